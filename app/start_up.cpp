#include "app/start_up.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/header_text.h"
#include "archiver/list_archive.h"
#include "commands/add_files.h"
#include "text/split_words.h"

namespace kobiki {
namespace {

std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Viewing an entry changes the current folder, so a relative archive path
// would stop naming the archive after the first view.
std::string Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

}  // namespace

std::string ReadmePathFrom(const std::function<const char*(const char*)>& environment) {
  for (const char* name : {"TMP", "TMPDIR"}) {
    const char* value = environment(name);
    if (value && *value) return std::string(value) + "/readme.txt";
  }
  return "/tmp/readme.txt";
}

bool NamesAnArchive(const std::string& argument) {
  // All three are LHA archives; the test is a plain substring of the text
  // in capitals, as the program has always made it.
  static constexpr const char* kMarks[] = {".LZH", ".LHA", ".LZS"};
  const std::string capitals = Capitals(argument);
  return std::any_of(std::begin(kMarks), std::end(kMarks),
                     [&](const char* mark) { return capitals.find(mark) != std::string::npos; });
}

void StartUp(Window& window, const StartUpContext& context) {
  SharedVariables& vars = window.vars;
  vars.ReadmePath = ReadmePathFrom(context.environment);
  window.Engine.SetCursorMode(1);
  context.setHeaderText(HeaderText());

  const std::vector<std::string>& arguments = context.arguments;
  if (arguments.empty()) return;
  if (arguments.size() > static_cast<std::size_t>(kMaxWords)) {
    window.Messages.Show("err", "引数が多すぎます: ファイルは一度に " + std::to_string(kMaxWords) +
                                    " 個まで追加できます (" + std::to_string(arguments.size()) +
                                    " 個指定されました)");
    return;
  }
  const int count = static_cast<int>(arguments.size());
  for (int i = 0; i < count; ++i) vars.Words[i + 1] = arguments[i];

  if (count == 1 && NamesAnArchive(arguments[0])) {
    vars.ArchivePath = Absolute(arguments[0]);
    ListArchive(window);
    return;
  }
  AddFilesToArchive(window, count);
}

}  // namespace kobiki
