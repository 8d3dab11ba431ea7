// The header line of Label1, standing over the columns of the list rows.
#pragma once

#include <string>

namespace kobiki {

// Six titles joined by single blanks, 36 characters in 57 display columns:
// "ファイル名" over the names, "オリジナル" and "圧縮後" ending where the
// two size columns end (23 and 34), "圧縮率" over the ratio (36-41), and
// "日付", "時間" inside the date and time columns.
std::string HeaderText();

}  // namespace kobiki
