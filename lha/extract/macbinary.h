// MacBinary, as the classic Macintosh LHA archiver stores every file.
//
// Such an entry (OS id 'm') holds a 128-byte MacBinary header, the data
// fork padded to 128 bytes, then the resource fork. Extraction writes the
// data fork alone under the entry's own name; `t` and the listing keep to
// the whole stream, whose CRC the header states. The stream is taken as
// MacBinary only when the header holds together with the entry's size;
// otherwise it stays whole, as a MacBinary file another archiver stored on
// purpose must.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lha/read/entry_data.h"

namespace lha {

inline constexpr std::size_t kMacBinaryHeaderSize = 128;

struct MacBinaryForks {
  std::uint32_t dataLength = 0;
  std::uint32_t resourceLength = 0;
};

// The forks when `header` (kMacBinaryHeaderSize bytes) is a MacBinary
// header that agrees with an entry of `entrySize` bytes.
std::optional<MacBinaryForks> ParseMacBinaryHeader(const std::uint8_t* header,
                                                   std::uint64_t entrySize);

// Passes only the data fork on to `inner` when the first 128 bytes are a
// MacBinary header that holds, and the whole stream otherwise. The
// decision waits for those 128 bytes; the CRC is still checked by the
// caller over everything written here.
class MacBinarySink : public EntrySink {
 public:
  MacBinarySink(EntrySink& inner, std::uint64_t entrySize);
  bool Write(const std::uint8_t* data, std::size_t size, std::string& problem) override;
  bool Restart(std::string& problem) override;
  // Set once the header was seen and held.
  const std::optional<MacBinaryForks>& forks() const { return forks_; }

 private:
  bool Pass(const std::uint8_t* data, std::size_t size, std::string& problem);

  EntrySink& inner_;
  std::uint64_t entrySize_;
  std::string header_;
  bool decided_ = false;
  std::optional<MacBinaryForks> forks_;
  std::uint64_t position_ = 0;  // stream offset of the next byte passed in
};

}  // namespace lha
