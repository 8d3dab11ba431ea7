/*
 * Chooses and opens an archive. OpenArchive fills in CMDialog1 for its Open form and turns the
 * dialog's answer into ArchivePath, while OpenArchiveAt sets the path directly. Both leave the
 * path in window.vars before calling ListArchive with only the window.
 */
#include "commands/open_archive.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <iterator>

#include "archiver/list_archive.h"

namespace kobiki {
namespace {

std::string Capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// On failure the path comes back unchanged rather than empty, so the listing is still tried with
// it.
std::string Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

}  // namespace

void OpenArchive(Window& window) {
  CommonDialog& dialog = window.CMDialog1;
  dialog.Filter = "Lhaﾌｧｲﾙ (*.LZH)|*.LZH|全てのﾌｧｲﾙ(*.*)|*.*|";
  dialog.FileName = "*.LZH";
  dialog.DialogTitle = "Lhaﾌｧｲﾙを読込み";
  dialog.FilterIndex = 1;
  dialog.Flags = CommonDialog::kFlagOverwritePrompt | CommonDialog::kFlagHideReadOnly;
  dialog.CancelError = true;

  const int code = dialog.ShowOpen();
  if (code == 0) {
    window.vars.ArchivePath = dialog.FileName;
  } else if (code == CommonDialog::kCancelled) {
    window.vars.ArchivePath.clear();
  }
  // This runs after both branches, so a dialog failure other than cancel lists the already open
  // archive again, and an empty path after cancel lists nothing.
  if (!window.vars.ArchivePath.empty()) ListArchive(window);
}

void OpenArchiveAt(Window& window, const std::string& path) {
  window.vars.ArchivePath = Absolute(path);
  ListArchive(window);
}

bool NamesAnArchive(const std::string& path) {
  // All three are LHA archives; the test is a plain substring of the text
  // in capitals, as the program has always made it.
  static constexpr const char* kMarks[] = {".LZH", ".LHA", ".LZS"};
  const std::string capitals = Capitals(path);
  return std::any_of(std::begin(kMarks), std::end(kMarks),
                     [&](const char* mark) { return capitals.find(mark) != std::string::npos; });
}

}  // namespace kobiki
