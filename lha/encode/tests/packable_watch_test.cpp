/*
 * Checks that PackableWatch, fed every position of a buffer in turn and then finished, reports
 * packable input for text, bytes limited to half the range and repeats inside the window, but not
 * for plain noise, repeats farther apart than the window, or a short tail after whole pieces of
 * noise.
 */
#include "lha/encode/packable_watch.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/sample_data.h"

namespace lha {
namespace {

using kobiki::testing::Noise;
using kobiki::testing::SampleText;

// Byte values drawn from half the range: random, but packs to 7 bits a byte.
std::string HalfRangeNoise(std::size_t size) {
  std::string out = Noise(size, 11);
  for (char& c : out) c = static_cast<char>(c & 0x7F);
  return out;
}

// Runs the watch over `bytes` with the given window and gives its verdict after Finish.
bool Watched(const std::string& bytes, std::uint32_t window) {
  std::string data = bytes + std::string(4, '\0');  // Look reads three bytes ahead
  PackableWatch watch(window);
  for (std::uint32_t pos = 0; pos < bytes.size(); ++pos) {
    watch.Look(pos, reinterpret_cast<const std::uint8_t*>(data.data()) + pos);
  }
  watch.Finish();
  return watch.sawPackable();
}

TEST(PackableWatchTest, TellsPackableStretchesFromNoise) {
  const std::string noise = Noise(200000, 3);
  const std::string block = Noise(5000, 4);
  struct Case {
    const char* name;
    std::string bytes;
    std::uint32_t window;
    bool packable;
  };
  // In the "within" case the second copy of `block` starts 5000 bytes after the first, inside
  // 8192. In the "beyond" case it starts 5000 + 9000 = 14000 bytes after, outside the window.
  const Case cases[] = {
      {"noise", noise, 65536, false},
      {"text", SampleText(50000), 8192, true},
      {"noise, then a short tail of text", noise + SampleText(2000), 8192, true},
      {"noise over half the byte values", HalfRangeNoise(100000), 65536, true},
      {"noise repeating itself within the window", noise + block + block, 8192, true},
      {"noise repeating itself beyond the window", noise + block + Noise(9000, 6) + block, 8192,
       false},
      // Noise fills whole 16 KiB pieces, the tail is judged alone.
      {"a tail too short to pay for anything", Noise(12 * 16384, 3) + std::string(500, 'a'), 8192,
       false},
  };
  for (const Case& c : cases) {
    // Names the failing case in the test output, since every case shares one expectation.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Watched(c.bytes, c.window), c.packable);
  }
}

}  // namespace
}  // namespace lha
