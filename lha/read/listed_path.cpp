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

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16LE as UTF-8; nullopt for what no name can hold (an odd length, an
// unpaired surrogate, U+0000). In a folder field 0xFFFF separates folders.
std::optional<std::string> Utf16ToUtf8(std::string_view bytes, bool folders) {
  if (bytes.empty() || bytes.size() % 2 != 0) return std::nullopt;
  auto unit = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) |
                                 static_cast<unsigned char>(bytes[i + 1]) << 8);
  };
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (folders && c == 0xFFFF) {
      out += '/';
      continue;
    }
    if (c == 0) return std::nullopt;
    if (c >= 0xDC00 && c <= 0xDFFF) return std::nullopt;
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 3 >= bytes.size()) return std::nullopt;
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(c, out);
  }
  return out;
}

// Decodes piece by piece between 0xFF bytes.
std::string DecodeStored(const Entry& entry, const std::string& stored) {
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
  return decoded;
}

// The path as decoded text, every separator turned into '/'. A usable
// UTF-16 name or folder field wins over its 0x01/0x02 counterpart.
std::string DecodedPath(const Entry& entry) {
  const std::optional<std::string> name =
      entry.utf16Name ? Utf16ToUtf8(*entry.utf16Name, false) : std::nullopt;
  const std::optional<std::string> folders =
      entry.utf16Directory ? Utf16ToUtf8(*entry.utf16Directory, true) : std::nullopt;
  std::string decoded;
  if (!name && !folders) {
    decoded = DecodeStored(entry, StoredPath(entry));
  } else {
    decoded = folders ? *folders : DecodeStored(entry, entry.rawDirectory);
    if (!decoded.empty() && decoded.back() != '/') decoded += '/';
    decoded +=
        name ? *name : DecodeStored(entry, entry.rawName.substr(0, entry.rawName.find('\0')));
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

// Writers of the MS-DOS family, whose attribute byte is an MS-DOS
// attribute. Amiga writers keep protection bits there (0x10: archived).
bool HasMsdosAttribute(const Entry& entry) {
  if (!entry.osId) return true;
  switch (*entry.osId) {
    case 'M':  // MS-DOS
    case '2':  // OS/2
    case 'W':  // Windows 95
    case 'w':  // Windows NT
      return true;
    default:
      return false;
  }
}

// OS/2 archivers pack a folder's extended attributes as the folder entry's
// data, with a compressing method; the MS-DOS attribute still says folder.
// A stored Unix mode of another file type has the last word.
bool IsAttributeFolder(const Entry& entry) {
  constexpr std::uint8_t kFolderAttribute = 0x10;
  if (!HasMsdosAttribute(entry) || !(entry.msdosAttribute & kFolderAttribute)) return false;
  return !entry.unixMode || (*entry.unixMode & S_IFMT) == 0 || S_ISDIR(*entry.unixMode);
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
  entry.isDirectory = !entry.isSymlink &&
                      (directoryMethod || IsAmigaFolderQuirk(entry) || IsAttributeFolder(entry));
  const std::vector<std::string> components = SafeComponents(decoded);
  entry.path = JoinPath(components);
  entry.lastComponent = components.empty() ? std::string() : components.back();
}

}  // namespace lha
