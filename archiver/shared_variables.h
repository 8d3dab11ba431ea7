// The variables that every command of the window shares. The window owns
// one instance for its whole life; commands read and write it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kobiki {

struct SharedVariables {
  std::string ArchivePath;            // the open archive; empty when none
  std::string ReadmePath;             // temporary folder + "/readme.txt"
  int32_t BufferSize = 0;             // size handed to the archiver
  std::string OutputBuffer;           // the archiver's last output (UTF-8)
  std::array<std::string, 21> Words;  // command-line words, slots 1..count
};

}  // namespace kobiki
