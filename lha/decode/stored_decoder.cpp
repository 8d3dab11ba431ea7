// -lh0- -lz4- -pm0-: the packed data is the file.
#include <algorithm>

#include "lha/decode/method_factories.h"

namespace lha {
namespace {

class StoredDecoder final : public Decoder {
 public:
  StoredDecoder(ByteSource& packed, std::uint64_t originalSize)
      : packed_(packed), remaining_(originalSize) {}

  std::size_t Read(std::uint8_t* out, std::size_t n) override {
    std::size_t done = 0;
    // Caps the request at what the entry has left; once remaining_ is 0, want is 0, the loop is
    // skipped and 0 is returned without reading the packed source.
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(n, remaining_));
    while (done < want) {
      const std::size_t got = packed_.Read(out + done, want - done);
      // A short read only loops; the data counts as ended only when the source returns nothing.
      if (got == 0) throw DecodeError("The stored data ends before the file does.");
      done += got;
    }
    remaining_ -= done;
    return done;
  }

 private:
  ByteSource& packed_;
  std::uint64_t remaining_;
};

}  // namespace

std::unique_ptr<Decoder> MakeStoredDecoder(ByteSource& packed, std::uint64_t originalSize) {
  return std::make_unique<StoredDecoder>(packed, originalSize);
}

}  // namespace lha
