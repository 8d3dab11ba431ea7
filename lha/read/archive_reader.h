// Walking the entries of an LHA archive, header by header.
//
// The reader streams from the file: it holds one header at a time and never
// sizes a buffer by what a header claims about its data, so a small damaged
// archive cannot make it allocate much. Everything the engine's commands
// need about an entry is in Entry; the packed data is read on demand.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lha/decode/decoder.h"

namespace lha {

// Why a command failed: one of the kUnlha* results of lha/unlha.h and one
// plain sentence for the user.
struct ArchiveError {
  std::int32_t code = 0;
  std::string message;
};

struct Entry {
  // Where the entry lies in the archive file. Header and data are
  // contiguous: dataOffset == headerOffset + headerSize.
  std::uint64_t headerOffset = 0;
  std::uint32_t headerSize = 0;  // base header, extended headers and padding
  std::uint64_t dataOffset = 0;
  std::uint64_t packedSize = 0;
  std::vector<std::uint8_t> rawHeader;  // the headerSize bytes exactly as stored

  int level = 0;                     // 0..3
  std::string methodId;              // the five id bytes as stored, e.g. "-lh5-"
  Method method = Method::kUnknown;  // kLhark7 for LHARK's -lh7-
  std::uint64_t originalSize = 0;
  std::optional<std::uint16_t> crc;  // of the plain data; the oldest level-0 headers have none
  std::optional<std::uint8_t> osId;  // plain level-0 headers have none

  std::optional<std::int64_t> modified;  // Unix seconds, UTC
  std::uint8_t msdosAttribute = 0x20;
  std::optional<std::uint16_t> unixMode;  // st_mode, file-type bits included
  std::optional<std::uint32_t> codePage;  // from extended header 0x46

  // The stored path bytes: directory part with 0xFF between folders, then
  // the file name, exactly as in the header (for tools that copy entries).
  std::string rawDirectory;
  std::string rawName;
  // Extended headers 0x44 (name) and 0x45 (folders) as stored, UTF-16LE.
  // Windows archivers write them beside a placeholder in rawName and
  // rawDirectory; when they decode, they give the listed path.
  std::optional<std::string> utf16Name;
  std::optional<std::string> utf16Directory;

  // The listed path: decoded to UTF-8, '/' between folders, made safe (no
  // leading '/', no drive letter, no '.' or '..', controls shown as '?').
  // Empty when nothing usable remains; such an entry cannot be extracted.
  std::string path;
  std::string lastComponent;  // of path
  bool isDirectory = false;
  bool isSymlink = false;
  std::string symlinkTarget;  // decoded, '/' separators, NOT made safe
};

class ArchiveReader {
 public:
  enum class Step { kEntry, kEnd, kError };

  // Opens the archive and finds its first header, skipping any
  // self-extractor stub. Returns nullptr and fills `error` on failure.
  static std::unique_ptr<ArchiveReader> Open(const std::string& path, ArchiveError& error);
  ~ArchiveReader();

  // The next entry, the end of the archive, or a damaged header/truncated
  // archive (then `error` says what and where, and the walk is over).
  Step Next(Entry& entry, ArchiveError& error);

  // Offset of the first header (non-zero after a self-extractor stub).
  std::uint64_t archiveStart() const;
  // After kEnd: where the end marker or the end of file was found.
  std::uint64_t endOffset() const;

  // The entry's packed bytes. The source ends early when the file does.
  std::unique_ptr<ByteSource> OpenData(const Entry& entry) const;

 private:
  struct State;
  explicit ArchiveReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace lha
