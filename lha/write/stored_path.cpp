#include "lha/write/stored_path.h"

#include <iconv.h>

#include <vector>

namespace lha {
namespace {

// One conversion of a whole string; nullopt when any character has no form
// in the target set or the input is not valid in the source set.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* outPtr = out.data();
  std::size_t outLeft = out.size();
  const std::size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<std::size_t>(-1) || inLeft != 0) return std::nullopt;
  // A reversible conversion reports no irreversible substitutions.
  if (rc != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

bool IsValidUtf8(std::string_view text) { return Convert("UTF-8", "UTF-8", text).has_value(); }

// Shift-JIS bytes only when reading them back gives the same text: a few
// characters have one-way mappings into CP932.
std::optional<std::string> ToShiftJis(std::string_view text) {
  auto sjis = Convert("CP932", "UTF-8", text);
  if (!sjis) return std::nullopt;
  auto back = Convert("UTF-8", "CP932", *sjis);
  if (!back || *back != text) return std::nullopt;
  return sjis;
}

// Readers show and extract control characters as '?', so a name holding
// one would not come back as itself.
bool HasControlCharacter(std::string_view text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

}  // namespace

std::optional<StoredPath> EncodeStoredPath(std::string_view path, bool isFolder, std::string& why) {
  if (path.empty()) {
    why = "empty name";
    return std::nullopt;
  }
  if (!IsValidUtf8(path)) {
    why = "the name is not valid UTF-8";
    return std::nullopt;
  }
  // Readers treat a backslash as a folder separator; storing one would
  // change the name.
  if (path.find('\\') != std::string_view::npos) {
    why = "the name contains a backslash";
    return std::nullopt;
  }
  if (HasControlCharacter(path)) {
    why = "the name contains a control character";
    return std::nullopt;
  }
  const std::vector<std::string_view> parts = Components(path);
  for (auto part : parts) {
    if (part.empty() || part == "." || part == "..") {
      why = "the path has an empty, \".\" or \"..\" component";
      return std::nullopt;
    }
  }

  StoredPath stored;
  const auto sjis = ToShiftJis(path);
  stored.codePage = sjis ? kCodePageShiftJis : kCodePageUtf8;
  // '/' is the same byte in both sets and never a Shift-JIS trail byte, so
  // the converted path splits at the same places.
  const std::vector<std::string_view> encoded = sjis ? Components(*sjis) : parts;
  const std::size_t folders = isFolder ? encoded.size() : encoded.size() - 1;
  for (std::size_t i = 0; i < folders; ++i) {
    stored.directory.append(encoded[i]);
    stored.directory.push_back('\xFF');
  }
  if (!isFolder) stored.name = std::string(encoded.back());
  return stored;
}

std::optional<StoredPath> EncodeStoredSymlink(std::string_view linkPath, std::string_view target,
                                              std::string& why) {
  if (!EncodeStoredPath(linkPath, false, why)) return std::nullopt;
  if (target.empty() || !IsValidUtf8(target) || target.find('\\') != std::string_view::npos ||
      HasControlCharacter(target)) {
    why = "the link's target cannot be stored";
    return std::nullopt;
  }
  const std::string whole = std::string(linkPath) + "|" + std::string(target);
  const auto sjis = ToShiftJis(whole);
  StoredPath stored;
  stored.codePage = sjis ? kCodePageShiftJis : kCodePageUtf8;
  const std::vector<std::string_view> parts =
      Components(sjis ? std::string_view(*sjis) : std::string_view(whole));
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    stored.directory.append(parts[i]);
    stored.directory.push_back('\xFF');
  }
  stored.name = std::string(parts.back());
  return stored;
}

}  // namespace lha
