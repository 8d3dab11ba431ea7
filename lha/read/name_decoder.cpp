/*
 * Turns stored name bytes into UTF-8 through the system's iconv. ChooseNameEncoding picks one
 * encoding for all of an entry's name bytes by testing its rules in a fixed order. DecodeName then
 * applies that encoding to each piece. A failed conversion in DecodeName falls back to Latin-1, so
 * a name always yields some text. Converters are cached per thread and per charset, and Convert
 * resets a cached converter's shift state before each use.
 */
#include "lha/read/name_decoder.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <memory>

#include "lha/format/display_width.h"

namespace lha {
namespace {

// These two code pages map straight to an encoding without probing the bytes.
constexpr std::uint32_t kCodePageUtf8 = 65001;
constexpr std::uint32_t kCodePageShiftJis = 932;
constexpr std::uint8_t kOsAmiga = 'A';

// One converter per character set and thread: opening one is far dearer
// than converting a name, and listing converts thousands.
iconv_t ConverterFrom(const std::string& charset) {
  struct Closer {
    std::map<std::string, iconv_t> open;
    ~Closer() {
      for (auto& [name, cd] : open) {
        // A failed iconv_open is cached as (iconv_t)-1 too, so a missing charset is not reopened
        // for every name, and closing skips it.
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
      }
    }
  };
  thread_local Closer cache;
  auto found = cache.open.find(charset);
  if (found == cache.open.end()) {
    found = cache.open.emplace(charset, iconv_open("UTF-8", charset.c_str())).first;
  }
  return found->second;
}

std::optional<std::string> Convert(std::string_view raw, const std::string& charset) {
  iconv_t cd = ConverterFrom(charset);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // The cached converter may hold shift state from the last name, so it is reset first.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);  // reset shift state
  // Allows four output bytes per input byte plus 8 spare. If a conversion needs more, iconv fails
  // and the name counts as not convertible.
  std::string out(raw.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(raw.data());
  std::size_t inLeft = raw.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  // Any iconv failure, including an invalid or cut-off sequence, yields nullopt rather than a
  // partial result.
  if (iconv(cd, &in, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
    return std::nullopt;
  // Trims the buffer to what iconv actually wrote.
  out.resize(out.size() - outLeft);
  return out;
}

bool IsAscii(std::string_view raw) {
  return std::all_of(raw.begin(), raw.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Valid UTF-8 throughout, with at least one multi-byte character.
bool IsUtf8(std::string_view raw) {
  for (std::size_t pos = 0; pos < raw.size();) {
    const Utf8Char c = DecodeUtf8At(raw, pos);
    // A length above 1 is taken as a valid multi-byte character, and a 1-byte non-ASCII result
    // counts as invalid.
    const bool validMultiByte = c.length > 1;
    const bool ascii = c.length == 1 && c.codePoint < 0x80;
    if (!validMultiByte && !ascii) return false;
    pos += c.length;
  }
  return true;
}

std::string Latin1ToUtf8(std::string_view raw) {
  if (auto converted = Convert(raw, "ISO-8859-1")) return *converted;
  return std::string(raw);
}

// Builds an iconv charset name from the code page number, for example 1252 gives "CP1252".
std::string CharsetOfCodePage(std::uint32_t codePage) { return "CP" + std::to_string(codePage); }

}  // namespace

bool ConvertsFrom(std::string_view raw, const char* charset) {
  return Convert(raw, charset).has_value();
}

NameEncoding ChooseNameEncoding(std::string_view raw, const NameHints& hints) {
  if (hints.codePage == kCodePageUtf8) return NameEncoding::kUtf8;
  if (hints.codePage == kCodePageShiftJis) return NameEncoding::kCp932;
  // Any other header code page is used only when iconv takes every byte. Otherwise the byte tests
  // below decide.
  if (hints.codePage && ConvertsFrom(raw, CharsetOfCodePage(*hints.codePage).c_str())) {
    return NameEncoding::kCodePage;
  }
  if (IsAscii(raw)) return NameEncoding::kAscii;
  if (IsUtf8(raw)) return NameEncoding::kUtf8;
  // Amiga names go to Latin-1 before the Shift-JIS probe is tried.
  if (hints.osId == kOsAmiga) return NameEncoding::kLatin1;
  if (ConvertsFrom(raw, "CP932")) return NameEncoding::kCp932;
  return NameEncoding::kLatin1;
}

std::string DecodeName(std::string_view raw, NameEncoding encoding, std::uint32_t codePage) {
  std::optional<std::string> converted;
  switch (encoding) {
    case NameEncoding::kAscii:
      return std::string(raw);
    case NameEncoding::kUtf8:
      // A kUtf8 choice can come from a code page header alone, so invalid bytes still fall back to
      // Latin-1 here.
      if (IsAscii(raw) || IsUtf8(raw)) return std::string(raw);
      break;
    case NameEncoding::kCp932:
      converted = Convert(raw, "CP932");
      break;
    case NameEncoding::kCodePage:
      converted = Convert(raw, CharsetOfCodePage(codePage));
      break;
    case NameEncoding::kLatin1:
      break;
  }
  return converted ? *converted : Latin1ToUtf8(raw);
}

}  // namespace lha
