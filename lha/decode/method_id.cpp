/*
 * Turns a method id from an archive header into a Method by exact comparison against a fixed
 * table. Anything not listed, including ids in other letter case, becomes kUnknown, which
 * MakeDecoder refuses.
 */
#include <array>
#include <utility>

#include "lha/decode/decoder.h"

namespace lha {

Method MethodFromId(std::string_view id) {
  // Three ids share kStored; each name appears once, so the order of entries does not matter.
  static constexpr std::array<std::pair<std::string_view, Method>, 16> kIds = {{
      {"-lh0-", Method::kStored},
      {"-lz4-", Method::kStored},
      {"-pm0-", Method::kStored},
      {"-lhd-", Method::kDirectory},
      {"-lh1-", Method::kLh1},
      {"-lh2-", Method::kLh2},
      {"-lh3-", Method::kLh3},
      {"-lh4-", Method::kLh4},
      {"-lh5-", Method::kLh5},
      {"-lh6-", Method::kLh6},
      {"-lh7-", Method::kLh7},
      {"-lhx-", Method::kLhx},
      {"-lzs-", Method::kLzs},
      {"-lz5-", Method::kLz5},
      {"-pm1-", Method::kPm1},
      {"-pm2-", Method::kPm2},
  }};
  for (const auto& [name, method] : kIds) {
    if (id == name) return method;
  }
  return Method::kUnknown;
}

}  // namespace lha
