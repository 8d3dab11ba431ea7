/*
 * Builds the list's header line by cutting each column title from a padded text. Counting is by
 * UTF-8 characters, not bytes, so a Japanese title is never split inside a character.
 */
#include "app/header_text.h"

#include <string_view>
#include <vector>

#include "lha/format/display_width.h"

namespace kobiki {
namespace {

std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> characters;
  for (std::size_t pos = 0; pos < text.size();) {
    // Each step advances by the encoded length of the character at pos.
    const std::size_t length = lha::DecodeUtf8At(text, pos).length;
    characters.push_back(text.substr(pos, length));
    pos += length;
  }
  return characters;
}

std::string Joined(const std::vector<std::string_view>& characters, std::size_t from,
                   std::size_t to) {
  std::string text;
  // A range past the end is clipped, so from at or beyond the size gives an empty text.
  for (std::size_t i = from; i < to && i < characters.size(); ++i) text += characters[i];
  return text;
}

std::string FirstCharacters(std::string_view text, std::size_t count) {
  return Joined(Characters(text), 0, count);
}

std::string LastCharacters(std::string_view text, std::size_t count) {
  const std::vector<std::string_view> characters = Characters(text);
  // Example: "        オリジナル" has 13 characters; a count of 6 starts at 7 and gives one blank and
  // オリジナル. A text shorter than count is kept whole.
  const std::size_t from = characters.size() > count ? characters.size() - count : 0;
  return Joined(characters, from, characters.size());
}

}  // namespace

std::string HeaderText() {
  // Each title is cut from a fixed text, so the pieces keep their widths.
  const std::string pieces[] = {
      FirstCharacters("ファイル名      ", 6),  LastCharacters("        オリジナル", 6),
      LastCharacters("          　圧縮後", 6), FirstCharacters("圧縮率", 3),
      FirstCharacters("  日付  ", 5),          FirstCharacters("  時間  ", 5),
  };
  std::string text = pieces[0];
  // Titles are joined by single blanks only.
  for (std::size_t i = 1; i < std::size(pieces); ++i) text += " " + pieces[i];
  return text;
}

}  // namespace kobiki
