// libFuzzer's entry for one target; KOBIKI_FUZZ_ENTRY names the function
// of entries/fuzz_entries.h that the target drives.
#include <cstddef>
#include <cstdint>

#include "fuzz/entries/fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kobiki::fuzz::KOBIKI_FUZZ_ENTRY(data, size);
}
