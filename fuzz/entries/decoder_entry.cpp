#include <algorithm>
#include <vector>

#include "fuzz/entries/fuzz_entries.h"
#include "lha/decode/decoder.h"

namespace kobiki::fuzz {
namespace {

// Every method with data; a directory's "decoder" produces nothing by design.
constexpr lha::Method kMethods[] = {
    lha::Method::kStored, lha::Method::kLh1,    lha::Method::kLh2, lha::Method::kLh3,
    lha::Method::kLh4,    lha::Method::kLh5,    lha::Method::kLh6, lha::Method::kLh7,
    lha::Method::kLhx,    lha::Method::kLhark7, lha::Method::kLzs, lha::Method::kLz5,
    lha::Method::kPm1,    lha::Method::kPm2,
};
constexpr std::size_t kMethodCount = sizeof kMethods / sizeof kMethods[0];

// Bytes 0..4: method, ring fill and piece sizes, and the original size
// (up to 256 KiB, so one input stays quick however well it expands).
constexpr std::size_t kPrefix = 5;
constexpr std::uint64_t kMaxOriginal = std::uint64_t{1} << 18;
// Reads per input at most; smaller pieces only for smaller entries.
constexpr std::uint64_t kMaxReads = 4096;

// Serves the packed bytes in pieces of a fuzzed size, so decoders meet
// refills at every boundary.
class PieceSource : public lha::ByteSource {
 public:
  PieceSource(const std::uint8_t* data, std::size_t size, std::size_t piece)
      : data_(data), size_(size), piece_(piece) {}
  std::size_t Read(std::uint8_t* buf, std::size_t n) override {
    const std::size_t count = std::min({n, piece_, size_ - pos_});
    std::copy(data_ + pos_, data_ + pos_ + count, buf);
    pos_ += count;
    return count;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t piece_;
  std::size_t pos_ = 0;
};

}  // namespace

int FuzzDecoder(const std::uint8_t* data, std::size_t size) {
  if (size < kPrefix) return 0;
  const lha::Method method = kMethods[data[0] % kMethodCount];
  const std::uint8_t ringFill = (data[1] & 0x80) ? 0x00 : 0x20;
  const std::size_t inPiece = std::size_t{1} << (data[1] & 0x07);
  const std::uint64_t originalSize =
      (std::uint64_t{data[2]} << 16 | std::uint64_t{data[3]} << 8 | data[4]) % (kMaxOriginal + 1);
  const std::size_t outPiece = std::max<std::size_t>(
      (std::size_t{1} << ((data[1] >> 3) & 0x0F)) + ((data[1] >> 6) & 1), originalSize / kMaxReads);
  PieceSource packed(data + kPrefix, size - kPrefix, data[1] & 0x40 ? SIZE_MAX : inPiece);
  std::unique_ptr<lha::Decoder> decoder = lha::MakeDecoder(method, packed, originalSize, ringFill);
  Require(decoder != nullptr, "every known method has a decoder");
  std::vector<std::uint8_t> out(outPiece);
  std::uint64_t produced = 0;
  try {
    while (true) {
      const std::size_t got = decoder->Read(out.data(), out.size());
      Require(got <= out.size(), "a decoder fills no more than it was given");
      if (got == 0) break;
      produced += got;
      Require(produced <= originalSize, "a decoder stops at the original size");
    }
    Require(produced == originalSize,
            "a decoder that ends without an error produced the original size");
  } catch (const lha::DecodeError&) {
    // Corrupt or short data: the expected way to fail.
  }
  return 0;
}

}  // namespace kobiki::fuzz
