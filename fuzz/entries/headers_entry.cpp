/*
 * Parses the input as headers laid back to back and checks what the engine promises of each. A
 * refusal must say why. A parsed header must stay within its bytes and the read limit, and its
 * decoded path must pass the shared path and link checks and select itself. The walk stops at a
 * refused or incomplete header, at the end of the input, or after kMaxHeaders.
 */
#include <algorithm>
#include <span>
#include <string>

#include "fuzz/entries/fuzz_entries.h"
#include "lha/read/header_parser.h"
#include "lha/read/listed_path.h"
#include "lha/read/name_match.h"

namespace kobiki::fuzz {
namespace {

// Enough for any chain of small headers an input of -max_len holds.
constexpr int kMaxHeaders = 64;

}  // namespace

int FuzzHeaders(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  std::size_t offset = 0;
  for (int i = 0; i < kMaxHeaders && offset < size; ++i) {
    const std::span<const std::uint8_t> rest = input.subspan(offset);
    std::size_t asked = 0;
    // The parser pulls bytes through this callback and gets at most what remains; `asked` keeps
    // its largest request so the read limit can be checked afterward.
    const lha::HeaderBytes bytes = [&](std::size_t n) {
      asked = std::max(asked, n);
      return rest.first(std::min(n, rest.size()));
    };
    lha::Entry entry;
    const lha::HeaderOutcome outcome = lha::ParseHeader(bytes, entry);
    if (outcome.status == lha::HeaderStatus::kInvalid) {
      Require(!outcome.problem.empty(), "a refused header says why");
      return 0;
    }
    // Any status other than kOk or kInvalid ends the walk without further checks.
    if (outcome.status != lha::HeaderStatus::kOk) return 0;
    Require(entry.headerSize > 0 && entry.headerSize <= rest.size(),
            "a parsed header lies within the bytes read");
    Require(entry.rawHeader.size() == entry.headerSize, "the raw header is the whole header");
    Require(asked <= lha::kMaxReadHeaderSize, "a header never asks for more than the limit");
    Require(entry.level >= 0 && entry.level <= 3, "the level is 0 to 3");

    lha::DecodeEntryPath(entry);
    CheckListedPath(entry.path);
    Require(entry.path.empty() || entry.path.ends_with(entry.lastComponent),
            "the last component ends the path");
    Require(!(entry.isDirectory && entry.isSymlink), "a folder is no link");
    if (entry.isSymlink && !entry.path.empty()) CheckLinkTarget(entry.path, entry.symlinkTarget);
    if (!entry.path.empty()) {
      const lha::Selection selection = lha::SelectEntries({entry.path}, {entry.path});
      Require(selection.selected.size() == 1 && selection.selected[0],
              "an entry's own path selects it");
    }

    // Skips the header, then its packed data clamped to what is left, so a huge packedSize ends
    // the walk at the input's end rather than overflowing offset.
    offset += entry.headerSize;
    offset += static_cast<std::size_t>(std::min<std::uint64_t>(entry.packedSize, size - offset));
  }
  return 0;
}

}  // namespace kobiki::fuzz
