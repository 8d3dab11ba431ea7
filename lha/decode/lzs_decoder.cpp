// -lzs- (early LArc): a 2 KiB ring and one flag bit per item.

#include "lha/decode/common/larc_ring.h"
#include "lha/decode/common/lz_decoder_base.h"
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

constexpr std::size_t kRingSize = 2048;
// Writes begin 17 bytes before the ring's end, at position 2031, and match positions are absolute
// ring positions within this layout.
constexpr std::size_t kFirstWrite = kRingSize - 17;
constexpr std::size_t kMinMatch = 2;
constexpr std::size_t kMaxMatch = 17;

class LzsDecoder final : public LzDecoder {
 public:
  LzsDecoder(ByteSource& packed, std::uint64_t originalSize, std::uint8_t ringFill)
      : LzDecoder(packed, originalSize, kRingSize, kMaxMatch, ringFill) {}

 private:
  void Fill() override {
    std::uint8_t* out = window_.Cursor();
    std::uint8_t* const stop = window_.Stop();
    std::uint8_t* const end = window_.End();
    while (out < stop) {
      bits_.Refill();
      // One flag bit per item: 1 is an 8-bit literal, 0 a match of an 11-bit ring position and a
      // 4-bit length.
      if (bits_.Take(1) == 1) {
        *out++ = static_cast<std::uint8_t>(bits_.Take(8));
        continue;
      }
      const std::uint32_t position = bits_.Take(11);
      // Four bits plus two give lengths 2 to 17, the kMaxMatch bound.
      const std::size_t length = bits_.Take(4) + kMinMatch;
      // The next write lands at the first write position plus the bytes produced so far;
      // RingDistance turns the absolute match position into a distance back from there.
      const std::size_t distance =
          RingDistance(kFirstWrite + window_.ProducedAt(out), position, kRingSize);
      out = CopyMatchUntil(out, distance, length, end);
    }
    window_.Commit(out);
  }
};

}  // namespace

std::unique_ptr<Decoder> MakeLzsDecoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill) {
  return std::make_unique<LzsDecoder>(packed, originalSize, ringFill);
}

}  // namespace lha
