// Seeded generators on std::mt19937.
#include "testing/sample_data.h"

#include <random>

namespace kobiki::testing {

std::string SampleText(std::size_t size, unsigned seed) {
  static const char* const kWords[] = {
      "the ",  "archive ", "header ", "of ",   "LHA ",  "window ", "and ",   "Huffman ", "block\n",
      "code ", "match ",   "lazy ",   "0123 ", "tree ", "level ",  "-lh5- ", "日本 ",    "書庫\n"};
  constexpr std::size_t kCount = sizeof kWords / sizeof kWords[0];
  std::mt19937 rng(seed);
  std::string out;
  while (out.size() < size) out += kWords[rng() % kCount];
  out.resize(size);
  return out;
}

std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string out(size, '\0');
  // Each byte is the low 8 bits of one 32-bit draw.
  for (char& c : out) c = static_cast<char>(rng());
  return out;
}

std::string MixedData(std::size_t size, unsigned seed) {
  std::string out;
  for (unsigned part = 0; out.size() < size; ++part) {
    // Parts cycle text, noise, run; each text part is 997 bytes longer than the one before (part 0
    // is 40000 bytes, part 3 is 42991) and uses its own seed.
    if (part % 3 == 0) out += SampleText(40000 + part * 997, seed + part);
    if (part % 3 == 1) out += Noise(30000, seed + part);
    // The run's byte is seed + part * 37 cut to 8 bits, so it differs from one run to the next.
    if (part % 3 == 2) out += std::string(5000, static_cast<char>(seed + part * 37));
  }
  out.resize(size);
  return out;
}

}  // namespace kobiki::testing
