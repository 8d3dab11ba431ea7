#include "lha/read/archive_scan.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "lha/read/header_parser.h"

namespace lha {
namespace {

constexpr std::string_view kAmigaStubMarker = "LhASFX";

HeaderBytes BytesAt(ArchiveFile& file, std::uint64_t offset) {
  return [&file, offset](std::size_t n) { return file.Peek(offset, n); };
}

// Where the walk of the archive at `offset` ends: just past its end marker
// or its last valid entry.
std::uint64_t EndOfArchiveAt(ArchiveFile& file, std::uint64_t offset) {
  while (offset < file.size() && IsValidHeaderAt(file, offset)) {
    Entry entry;
    ParseHeader(BytesAt(file, offset), entry);
    offset += entry.headerSize + entry.packedSize;
  }
  return offset + 1;
}

bool OnlyPadding(ArchiveFile& file) {
  const auto head = file.Peek(0, 256);
  if (file.size() > head.size()) return false;
  return std::all_of(head.begin(), head.end(),
                     [](std::uint8_t b) { return b == 0x00 || b == 0x1A; });
}

std::vector<std::uint8_t> ReadScanWindow(const ArchiveFile& file, std::uint64_t from) {
  const std::uint64_t end = std::min(file.size(), kScanLimit);
  std::vector<std::uint8_t> window(from < end ? end - from : 0);
  window.resize(file.ReadAt(from, window.data(), window.size()));
  return window;
}

bool ContainsAmigaMarker(const std::vector<std::uint8_t>& bytes, std::size_t before) {
  const auto stop = bytes.begin() + static_cast<std::ptrdiff_t>(before);
  return std::search(bytes.begin(), stop, kAmigaStubMarker.begin(), kAmigaStubMarker.end()) != stop;
}

// The first valid header at or after `from`.
std::optional<std::uint64_t> ScanFrom(ArchiveFile& file, std::uint64_t from) {
  const std::vector<std::uint8_t> window = ReadScanWindow(file, from);
  for (std::size_t i = 0; i + 21 < window.size(); ++i) {
    const std::span<const std::uint8_t> candidate(window.data() + i, window.size() - i);
    if (!LooksLikeMethodId(candidate) || candidate[20] > 3) continue;
    if (IsValidHeaderAt(file, from + i)) return from + i;
  }
  return std::nullopt;
}

}  // namespace

bool IsValidHeaderAt(ArchiveFile& file, std::uint64_t offset) {
  const auto head = file.Peek(offset, 21);
  if (head.size() < 21 || !LooksLikeMethodId(head) || head[20] > 3) return false;
  Entry entry;
  return ParseHeader(BytesAt(file, offset), entry).status == HeaderStatus::kOk;
}

namespace {

// At the very start any "-xxx-" id will do: an entry of an unknown method
// is still an entry, and the walk lists it as unsupported. A PMarc
// self-extractor opens with a fake "-pms-" header, which never is one.
bool HeaderShapeAtStart(ArchiveFile& file) {
  const auto head = file.Peek(0, 21);
  if (head.size() < 21 || head[2] != '-' || head[6] != '-' || head[20] > 3) return false;
  return std::string_view(reinterpret_cast<const char*>(head.data() + 2), 5) != "-pms-";
}

bool ValidHeaderAtStart(ArchiveFile& file) {
  Entry entry;
  return HeaderShapeAtStart(file) &&
         ParseHeader(BytesAt(file, 0), entry).status == HeaderStatus::kOk;
}

}  // namespace

ArchiveStart FindArchiveStart(ArchiveFile& file) {
  if (file.size() == 0 || OnlyPadding(file)) return {ScanResult::kEmpty, 0};
  if (ValidHeaderAtStart(file)) return {ScanResult::kFound, 0};
  if (HeaderShapeAtStart(file)) return {ScanResult::kDamagedStart, 0};

  std::optional<std::uint64_t> found = ScanFrom(file, 1);
  if (found) {
    // The Amiga stub embeds a small valid archive of its own before the real one.
    const std::vector<std::uint8_t> stub = ReadScanWindow(file, 0);
    if (ContainsAmigaMarker(stub, std::min<std::uint64_t>(*found, stub.size()))) {
      const std::optional<std::uint64_t> real = ScanFrom(file, EndOfArchiveAt(file, *found));
      if (real) found = real;
    }
  }
  if (!found) return {ScanResult::kNotArchive, 0};
  return {ScanResult::kFound, *found};
}

}  // namespace lha
