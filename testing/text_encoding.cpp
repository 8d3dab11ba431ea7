// iconv, one call per text.
#include "testing/text_encoding.h"

#include <iconv.h>

#include <stdexcept>

namespace kobiki::testing {

std::optional<std::string> Convert(const char* to, const char* from, const std::string& text) {
  iconv_t cd = ::iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // This allows four bytes per input byte plus four; if more are needed, iconv fails and the
  // result is nullopt.
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size(), outLeft = out.size();
  char* o = out.data();
  // A single iconv call converts everything, and the descriptor is closed whether or not it
  // succeeds.
  const bool ok = ::iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1);
  ::iconv_close(cd);
  if (!ok) return std::nullopt;
  // outLeft is the unused tail: a buffer of 12 with 4 bytes written leaves 8, so the result keeps
  // 4.
  out.resize(out.size() - outLeft);
  return out;
}

std::string Utf16Le(const std::string& utf8) {
  const std::optional<std::string> converted = Convert("UTF-16LE", "UTF-8", utf8);
  if (!converted) throw std::runtime_error("no UTF-16 form for " + utf8);
  return *converted;
}

std::string ShiftJis(const std::string& utf8) {
  const std::optional<std::string> converted = Convert("CP932", "UTF-8", utf8);
  if (!converted) throw std::runtime_error("no Shift-JIS form for " + utf8);
  return *converted;
}

}  // namespace kobiki::testing
