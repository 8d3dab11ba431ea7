// Each way a header can fail its own checks, named in the problem the
// reader reports. Fixtures are well-formed headers with one field broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "lha/read/header_parser.h"
#include "testing/archive_builder.h"

namespace lha {
namespace {

using kobiki::testing::BuildHeader;
using kobiki::testing::FixtureEntry;
using kobiki::testing::StoredFile;

// Hands ParseHeader a reader that always returns bytes from the start of the fixture, so each
// request of n is a total length, clamped to the string's size. A cut fixture therefore answers
// with a shorter span instead of reading past its end, which the kTruncated cases rely on.
HeaderOutcome Parse(const std::string& bytes, Entry& entry) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  return ParseHeader(
      [&](std::size_t n) { return std::span<const std::uint8_t>(data, std::min(n, bytes.size())); },
      entry);
}

// Builds a well-formed stored entry holding "data" at the given level; the default name is what
// the final loop expects back in rawName.
std::string Header(int level, const std::string& name = "name.txt") {
  return BuildHeader(StoredFile(level, name, "data"));
}

// Overwrites with.size() bytes from offset at; for offsets inside the header the length is
// unchanged, so only the one field is broken.
std::string Patched(std::string bytes, std::size_t at, std::string with) {
  bytes.replace(at, with.size(), with);
  return bytes;
}

// XOR with 0x55 changes the byte whatever its value, so the byte is certain to differ from what
// was computed over it.
std::string Flipped(std::string bytes, std::size_t at) {
  bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
  return bytes;
}

TEST(HeaderFaultTest, EachFaultIsNamed) {
  struct Case {
    const char* what;
    std::string bytes;
    HeaderStatus status;
    const char* problem;  // part of the phrase, for kInvalid
  };
  // Patches holding a zero byte are built with an explicit length, because a plain literal would
  // end at the first NUL and patch fewer bytes.
  const Case cases[] = {
      {"level 0 shorter than its fields", Patched(Header(0), 0, "\x13"), HeaderStatus::kInvalid,
       "too short"},
      {"level 0 name past the header", Patched(Header(0), 21, "\xC8"), HeaderStatus::kInvalid,
       "name runs past"},
      {"level 0 ending inside its CRC", Patched(Header(0, "a"), 0, "\x16"), HeaderStatus::kInvalid,
       "inside its CRC"},
      {"level 0 checksum", Flipped(Header(0), 1), HeaderStatus::kInvalid, "checksum"},
      {"level 1 shorter than its fields", Patched(Header(1), 0, "\x18"), HeaderStatus::kInvalid,
       "too short"},
      {"level 1 name past the header", Patched(Header(1), 21, "\x64"), HeaderStatus::kInvalid,
       "name runs past"},
      {"level 2 shorter than its fields", Patched(Header(2), 0, std::string("\x14\x00", 2)),
       HeaderStatus::kInvalid, "too short"},
      {"an extended header of two bytes", Patched(Header(2), 24, std::string("\x02\x00", 2)),
       HeaderStatus::kInvalid, "extended header is too short"},
      {"an extended header past the header", Patched(Header(2), 24, "\xFF\xFF"),
       HeaderStatus::kInvalid, "runs past the end"},
      {"level 3 word size", Patched(Header(3), 0, std::string("\x02\x00", 2)),
       HeaderStatus::kInvalid, "word size"},
      {"level 3 header size", Patched(Header(3), 24, std::string("\x0A\x00\x00\x00", 4)),
       HeaderStatus::kInvalid, "out of range"},
      {"unknown level", Patched(Header(1), 20, "\x05"), HeaderStatus::kInvalid, "level"},
      {"level 2 header CRC", Patched(Header(2), 27, "\x5A"), HeaderStatus::kInvalid, "CRC"},
      {"cut before the level", Header(2).substr(0, 15), HeaderStatus::kTruncated, ""},
      {"cut inside level 1's chain", Header(1).substr(0, Header(1).size() - 3),
       HeaderStatus::kTruncated, ""},
      {"cut inside level 3", Header(3).substr(0, 40), HeaderStatus::kTruncated, ""},
  };
  for (const Case& c : cases) {
    Entry entry;
    const HeaderOutcome outcome = Parse(c.bytes, entry);
    EXPECT_EQ(outcome.status, c.status) << c.what << ": " << outcome.problem;
    // The truncated cases give an empty problem, and find("") returns 0, so for them only the
    // status is checked.
    EXPECT_NE(outcome.problem.find(c.problem), std::string::npos)
        << c.what << ": " << outcome.problem;
  }
  // The unbroken headers parse, so each case above fails for its own fault.
  for (int level = 0; level <= 3; ++level) {
    Entry entry;
    EXPECT_EQ(Parse(Header(level), entry).status, HeaderStatus::kOk) << level;
    // rawName matching shows each level's name field was located, not merely that parsing returned
    // kOk.
    EXPECT_EQ(entry.rawName, "name.txt") << level;
  }
}

}  // namespace
}  // namespace lha
