/*
 * Answers --version and --help before anything else starts.
 */
#include "app/program_options.h"

namespace kobiki {

std::optional<std::string> AnswerBeforeStart(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return std::nullopt;
  // Only the first argument is compared, so "kobiki a.lzh --help" opens the window instead of
  // printing help.
  if (arguments[0] == "--version") {
    return std::string(kProductName) + " " + kProductVersion + "\n";
  }
  if (arguments[0] == "--help") {
    return std::string(
        "使い方: kobiki [書庫.lzh | --open 書庫 | ファイル...]\n"
        "\n"
        "LHA 書庫 (.lzh .lha .lzs) の中を見て、解凍・削除・表示します。\n"
        "  引数なし        空のウィンドウを開きます\n"
        "  書庫ひとつ      その書庫を開いて一覧します\n"
        "  --open 書庫     名前によらず、その書庫を開いて一覧します\n"
        "  ファイル...     書き込む書庫を選んで、ファイルを追加します (20 個まで)\n"
        "\n"
        "  --help          この説明を表示します\n"
        "  --version       版を表示します\n");
  }
  // Any other first argument, such as an archive name or --open, gives no value.
  return std::nullopt;
}

}  // namespace kobiki
