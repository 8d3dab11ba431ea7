// Text in the encodings archives use (Shift-JIS above all), through
// iconv, so a test can state a name as Japanese tools store it, or read
// back what another archiver wrote.
#pragma once

#include <optional>
#include <string>

namespace kobiki::testing {

// `text` converted from the iconv encoding `from` to `to`; nullopt when it
// cannot be.
std::optional<std::string> Convert(const char* to, const char* from, const std::string& text);

// UTF-8 as UTF-16LE, as extended headers 0x44 and 0x45 store names.
std::string Utf16Le(const std::string& utf8);

// UTF-8 as Shift-JIS (code page 932); throws std::runtime_error when a
// character has no Shift-JIS form.
std::string ShiftJis(const std::string& utf8);

}  // namespace kobiki::testing
