#include "lha/read/listed_path.h"

#include <sys/stat.h>

#include "lha/format/display_width.h"
#include "lha/read/name_decoder.h"

namespace lha {
namespace {

constexpr char kStoredSeparator = '\xFF';
constexpr std::uint8_t kOsAmiga = 'A';

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string ReplaceControls(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Char c = DecodeUtf8At(text, pos);
    if (IsControl(c.codePoint)) {
      out += '?';
    } else {
      out.append(text.substr(pos, c.length));
    }
    pos += c.length;
  }
  return out;
}

bool IsDriveLetter(std::string_view component) {
  return component.size() >= 2 && component[1] == ':' &&
         ((component[0] >= 'A' && component[0] <= 'Z') ||
          (component[0] >= 'a' && component[0] <= 'z'));
}

// Directory part, a separator when the writer left it off, then the name.
// A name field may carry a comment after a NUL; the name ends there.
std::string StoredPath(const Entry& entry) {
  std::string name = entry.rawName.substr(0, entry.rawName.find('\0'));
  std::string path = entry.rawDirectory;
  if (!path.empty() && path.back() != kStoredSeparator && !name.empty()) path += kStoredSeparator;
  return path + name;
}

// Decodes piece by piece between 0xFF bytes and turns every separator into '/'.
std::string DecodedPath(const Entry& entry) {
  const std::string stored = StoredPath(entry);
  std::string withoutSeparators;
  for (char c : stored) {
    if (c != kStoredSeparator) withoutSeparators += c;
  }
  const NameHints hints{entry.level, entry.osId, entry.codePage};
  const NameEncoding encoding = ChooseNameEncoding(withoutSeparators, hints);
  std::string decoded;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = stored.find(kStoredSeparator, start);
    const std::string_view piece = std::string_view(stored).substr(start, end - start);
    decoded += DecodeName(piece, encoding, entry.codePage.value_or(0));
    if (end == std::string::npos) break;
    decoded += '/';
    start = end + 1;
  }
  for (char& c : decoded) {
    if (c == '\\') c = '/';
  }
  return decoded;
}

bool ModeSaysSymlink(const Entry& entry) { return !entry.unixMode || S_ISLNK(*entry.unixMode); }

// Some Amiga writers stored folders as empty nameless -lh0- files.
bool IsAmigaFolderQuirk(const Entry& entry) {
  return entry.osId == kOsAmiga && entry.methodId == "-lh0-" && entry.originalSize == 0 &&
         entry.rawName.empty() && !entry.rawDirectory.empty();
}

}  // namespace

std::vector<std::string> SafeComponents(std::string_view decodedPath) {
  std::vector<std::string> components;
  std::size_t start = 0;
  while (start <= decodedPath.size()) {
    std::size_t end = decodedPath.find('/', start);
    if (end == std::string_view::npos) end = decodedPath.size();
    std::string_view component = decodedPath.substr(start, end - start);
    if (components.empty() && IsDriveLetter(component)) component.remove_prefix(2);
    if (!component.empty() && component != "." && component != "..") {
      components.push_back(ReplaceControls(component));
    }
    start = end + 1;
  }
  return components;
}

std::string JoinPath(const std::vector<std::string>& components) {
  std::string path;
  for (const std::string& component : components) {
    if (!path.empty()) path += '/';
    path += component;
  }
  return path;
}

void DecodeEntryPath(Entry& entry) {
  std::string decoded = DecodedPath(entry);
  const bool directoryMethod = entry.method == Method::kDirectory;
  const std::size_t bar = decoded.find('|');
  entry.isSymlink = directoryMethod && bar != std::string::npos && ModeSaysSymlink(entry);
  if (entry.isSymlink) {
    entry.symlinkTarget = decoded.substr(bar + 1);
    decoded.resize(bar);
  }
  entry.isDirectory = !entry.isSymlink && (directoryMethod || IsAmigaFolderQuirk(entry));
  const std::vector<std::string> components = SafeComponents(decoded);
  entry.path = JoinPath(components);
  entry.lastComponent = components.empty() ? std::string() : components.back();
}

}  // namespace lha
