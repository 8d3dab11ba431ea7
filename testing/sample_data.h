// Contents for files to pack: text that compresses, noise that does not,
// and a mix of both that changes its statistics from block to block.
// Seeded, so a failure repeats.
#pragma once

#include <cstddef>
#include <string>

namespace kobiki::testing {

// Words (a few of them Japanese) and line breaks drawn at random.
std::string SampleText(std::size_t size, unsigned seed = 7);
// Random bytes.
std::string Noise(std::size_t size, unsigned seed = 5);
// Text, noise and runs of one byte in turn, tens of kilobytes each.
std::string MixedData(std::size_t size, unsigned seed = 9);

}  // namespace kobiki::testing
