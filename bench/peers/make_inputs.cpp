// Writes the inputs of the side-by-side benchmark (bench/peers/run-peers.sh)
// into the folder given as the one argument, from fixed seeds, so every run
// and every machine measures the same bytes:
//   text.txt   20 MiB of prose-like text (two thousand words drawn with a
//              skewed frequency, sentences, numbers), which packs to about
//              the ratio real text does;
//   big.txt    100 MB of the same kind of text, for the memory bound;
//   small/     5,000 files of 1 to 13 KB (about 35 MB) in 50 folders;
//   mixed/     a 40 MB tree of text, structured binary and random
//              (already compressed) files of varied sizes.
// Files that exist with the right size are kept, so a second run is quick.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// std::mt19937 gives the same numbers everywhere; its distributions do not,
// so every draw below is done by hand.
class Draw {
 public:
  explicit Draw(unsigned seed) : rng_(seed) {}
  std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }
  std::uint32_t Next() { return static_cast<std::uint32_t>(rng_()); }

 private:
  std::mt19937 rng_;
};

const std::vector<std::string>& Vocabulary() {
  static const std::vector<std::string> words = [] {
    Draw draw(1);
    static const char kLetters[] = "etaoinshrdlcumwfgypbvkjxqz";
    std::vector<std::string> out;
    for (int i = 0; i < 2000; ++i) {
      std::string w;
      const std::uint32_t length = 2 + draw.Below(5) + draw.Below(5);
      // Common letters more often, as in any language.
      for (std::uint32_t k = 0; k < length; ++k) w += kLetters[draw.Below(1 + draw.Below(26))];
      out.push_back(w);
    }
    return out;
  }();
  return words;
}

// Text with a skewed word frequency over two thousand words, sentences,
// commas, numbers and line breaks.
std::string Prose(std::size_t size, unsigned seed) {
  const auto& words = Vocabulary();
  Draw draw(seed);
  std::string out;
  out.reserve(size + 64);
  std::size_t line = 0;
  bool capital = true;
  while (out.size() < size) {
    // The product of three uniform draws: a few words are very common, as
    // in any language.
    const std::uint64_t n = words.size();
    const std::uint64_t rank =
        static_cast<std::uint64_t>(draw.Below(n)) * draw.Below(n) / n * draw.Below(n) / n;
    std::string w = draw.Below(50) == 0 ? std::to_string(draw.Below(100000)) : words[rank];
    if (capital && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
    capital = false;
    out += w;
    line += w.size() + 1;
    const std::uint32_t mark = draw.Below(16);
    if (mark == 0) {
      out += '.';
      capital = true;
    } else if (mark == 1) {
      out += ',';
    }
    if (line > 60 + draw.Below(15)) {
      out += '\n';
      if (draw.Below(8) == 0) out += '\n';
      line = 0;
    } else {
      out += ' ';
    }
  }
  out.resize(size);
  return out;
}

// Records of little-endian counters, offsets and flags, as in object files
// and databases: compressible, but not like text.
std::string StructuredBinary(std::size_t size, unsigned seed) {
  Draw draw(seed);
  std::string out;
  out.reserve(size + 16);
  std::uint32_t counter = draw.Next() & 0xffff;
  while (out.size() < size) {
    counter += 1 + draw.Below(40);
    const std::uint32_t fields[4] = {counter, draw.Below(256) << 8, draw.Below(4),
                                     draw.Below(3) == 0 ? draw.Next() : 0u};
    for (std::uint32_t f : fields) {
      for (int b = 0; b < 4; ++b) out += static_cast<char>(f >> (8 * b));
    }
  }
  out.resize(size);
  return out;
}

std::string Random(std::size_t size, unsigned seed) {
  Draw draw(seed);
  std::string out(size, '\0');
  for (char& c : out) c = static_cast<char>(draw.Next() >> 24);
  return out;
}

template <typename Make>
void Write(const fs::path& path, std::size_t size, Make make) {
  std::error_code ec;
  if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == size) return;
  fs::create_directories(path.parent_path());
  const std::string bytes = make();
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  Write(folder / "text.txt", 20u << 20, [] { return Prose(20u << 20, 20); });
  Write(folder / "big.txt", 100000000, [] { return Prose(100000000, 100); });

  Draw sizes(35);
  for (unsigned i = 0; i < 5000; ++i) {
    const std::size_t size = 1000 + sizes.Below(12000);
    const fs::path path =
        folder / "small" / ("d" + std::to_string(i / 100)) / ("f" + std::to_string(i) + ".txt");
    Write(path, size, [&] { return Prose(size, 1000 + i); });
  }

  Draw tree(40);
  std::size_t total = 0;
  for (unsigned i = 0; total < 40000000; ++i) {
    const std::uint32_t kind = i % 3;
    const std::size_t size = 2000 + tree.Below(1u << (10 + tree.Below(11)));
    const std::string name = kind == 0 ? ".txt" : kind == 1 ? ".bin" : ".gz";
    const fs::path path =
        folder / "mixed" / ("d" + std::to_string(i % 7)) / ("m" + std::to_string(i) + name);
    Write(path, size, [&] {
      return kind == 0   ? Prose(size, 5000 + i)
             : kind == 1 ? StructuredBinary(size, 5000 + i)
                         : Random(size, 5000 + i);
    });
    total += size;
  }
  return 0;
}
