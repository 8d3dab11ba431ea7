#include "lha/decode/tests/test_support.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "lha/format/crc16.h"

namespace lha::testing {

std::size_t VectorSource::Read(std::uint8_t* buf, std::size_t n) {
  const std::size_t count = std::min({n, piece_, bytes_.size() - pos_});
  if (count == 0) return 0;
  std::memcpy(buf, bytes_.data() + pos_, count);
  pos_ += count;
  return count;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string CorpusPath(const std::string& relative) {
  return std::string(KOBIKI_CORPUS_DIR) + "/" + relative;
}

std::vector<std::uint8_t> DecodeAll(Method method, std::vector<std::uint8_t> packed,
                                    std::uint64_t originalSize, std::size_t piece,
                                    std::uint8_t ringFill) {
  VectorSource source(std::move(packed));
  auto decoder = MakeDecoder(method, source, originalSize, ringFill);
  if (!decoder) throw std::runtime_error("no decoder");
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> buf(piece);
  while (std::size_t got = decoder->Read(buf.data(), buf.size())) {
    out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got));
  }
  return out;
}

std::uint16_t Crc(const std::vector<std::uint8_t>& bytes) {
  return Crc16(0, bytes.data(), bytes.size());
}

std::vector<std::uint8_t> PackBits(const std::string& bits) {
  std::vector<std::uint8_t> out;
  int used = 8;
  for (char c : bits) {
    if (c != '0' && c != '1') continue;
    if (used == 8) {
      out.push_back(0);
      used = 0;
    }
    if (c == '1') out.back() |= static_cast<std::uint8_t>(0x80 >> used);
    ++used;
  }
  return out;
}

}  // namespace lha::testing
