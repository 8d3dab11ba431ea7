// The methods the engine writes, and their five-byte ids.
#pragma once

#include <optional>
#include <string_view>

namespace lha {

enum class PackMethod { kStored, kLh5, kLh6, kLh7 };

inline std::string_view PackMethodId(PackMethod method) {
  switch (method) {
    case PackMethod::kStored:
      return "-lh0-";
    case PackMethod::kLh5:
      return "-lh5-";
    case PackMethod::kLh6:
      return "-lh6-";
    case PackMethod::kLh7:
      return "-lh7-";
  }
  return "-lh0-";
}

// Dictionary size in bits: 13, 15 and 16 give the 8, 32 and 64 KiB windows.
inline int DictionaryBits(PackMethod method) {
  switch (method) {
    case PackMethod::kLh5:
      return 13;
    case PackMethod::kLh6:
      return 15;
    case PackMethod::kLh7:
      return 16;
    case PackMethod::kStored:
      break;
  }
  return 0;
}

// "-lh5" style switch of the add command, without the closing dash.
inline std::optional<PackMethod> PackMethodFromSwitch(std::string_view word) {
  if (word == "-lh0") return PackMethod::kStored;
  if (word == "-lh5") return PackMethod::kLh5;
  if (word == "-lh6") return PackMethod::kLh6;
  if (word == "-lh7") return PackMethod::kLh7;
  return std::nullopt;
}

}  // namespace lha
