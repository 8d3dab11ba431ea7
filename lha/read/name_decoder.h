// Stored name bytes to UTF-8.
//
// No header field reliably says how names are encoded, so the encoding is
// chosen from the bytes and the archive's hints: a code page header wins;
// then valid UTF-8; Latin-1 for Amiga archives; Shift-JIS (CP932), which
// Japanese tools wrote for decades; Latin-1 when nothing else fits.
// Conversions go through the system's iconv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lha {

enum class NameEncoding { kAscii, kUtf8, kCp932, kLatin1, kCodePage };

struct NameHints {
  int level = 0;
  std::optional<std::uint8_t> osId;
  std::optional<std::uint32_t> codePage;  // Windows code page from the header
};

// Decides for all name bytes of one entry (separators included, so the
// whole path is read in one encoding).
NameEncoding ChooseNameEncoding(std::string_view raw, const NameHints& hints);

// `raw` (no 0xFF separators) in UTF-8. `codePage` is used for kCodePage.
// Bytes the encoding cannot take are decoded as Latin-1 instead of lost.
std::string DecodeName(std::string_view raw, NameEncoding encoding, std::uint32_t codePage = 0);

// True when iconv converts the whole of `raw` from `charset`.
bool ConvertsFrom(std::string_view raw, const char* charset);

}  // namespace lha
