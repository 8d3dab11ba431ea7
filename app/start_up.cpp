#include "app/start_up.h"

#include "app/header_text.h"
#include "archiver/list_archive.h"
#include "commands/add_files.h"
#include "commands/open_archive.h"
#include "text/path_pieces.h"
#include "text/split_words.h"

namespace kobiki {
namespace {

// The desktop entry's form, "kobiki --open %f": a file manager hands over
// files it recognised as LHA archives by their content as well as by their
// name, so the file is opened whatever it is called. The file stands in
// Words 1, as an archive named alone does.
void OpenNamedArchive(Window& window, const std::vector<std::string>& arguments) {
  if (arguments.size() == 1) return;  // launched without a file: an empty window
  if (arguments.size() > 2) {
    window.Messages.Show("err", std::string(kOpenOption) +
                                    " には書庫をひとつだけ指定してください (" +
                                    std::to_string(arguments.size() - 1) + " 個指定されました)");
    return;
  }
  window.vars.Words[1] = AbsolutePath(arguments[1]);
  OpenArchiveAt(window, window.vars.Words[1]);
}

}  // namespace

std::string ReadmePathFrom(const std::function<const char*(const char*)>& environment) {
  for (const char* name : {"TMP", "TMPDIR"}) {
    const char* value = environment(name);
    if (value && *value) return std::string(value) + "/readme.txt";
  }
  return "/tmp/readme.txt";
}

void StartUp(Window& window, const StartUpContext& context) {
  SharedVariables& vars = window.vars;
  // Once, here: a relative TMP resolved at each view would follow the
  // view's own change of the current folder into tmp/tmp/tmp.
  vars.ReadmePath = AbsolutePath(ReadmePathFrom(context.environment));
  window.Engine.SetCursorMode(1);
  context.setHeaderText(HeaderText());

  const std::vector<std::string>& arguments = context.arguments;
  if (arguments.empty()) return;
  if (arguments[0] == kOpenOption) {
    OpenNamedArchive(window, arguments);
    return;
  }
  if (arguments.size() > static_cast<std::size_t>(kMaxWords)) {
    window.Messages.Show("err", "引数が多すぎます: ファイルは一度に " + std::to_string(kMaxWords) +
                                    " 個まで追加できます (" + std::to_string(arguments.size()) +
                                    " 個指定されました)");
    return;
  }
  const int count = static_cast<int>(arguments.size());
  // Absolute before any dialog sees them: views move the current folder,
  // and a file dialog reads a name starting with ':' as a resource of its
  // own. The engine stores an added file under its last component either way.
  for (int i = 0; i < count; ++i) vars.Words[i + 1] = AbsolutePath(arguments[i]);

  if (count == 1 && NamesAnArchive(arguments[0])) {
    OpenArchiveAt(window, arguments[0]);
    return;
  }
  AddFilesToArchive(window, count);
}

}  // namespace kobiki
