// -lz5- (LArc): byte-oriented LZSS over a 4 KiB ring that starts out holding
// a fixed pattern the encoder may copy from.

#include "lha/decode/common/larc_ring.h"
#include "lha/decode/common/lz_decoder_base.h"
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

constexpr std::size_t kRingSize = 4096;
constexpr std::size_t kFirstWrite = kRingSize - 18;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxMatch = 18;

void FillInitialRing(std::uint8_t* ring) {
  std::size_t at = 0;
  for (int v = 0; v < 256; ++v) {
    for (int copy = 0; copy < 13; ++copy) ring[at++] = static_cast<std::uint8_t>(v);
  }
  for (int v = 0; v < 256; ++v) ring[at++] = static_cast<std::uint8_t>(v);
  for (int v = 255; v >= 0; --v) ring[at++] = static_cast<std::uint8_t>(v);
  while (at < 3968) ring[at++] = 0x00;
  while (at < kFirstWrite) ring[at++] = 0x20;
  // The tail under the first writes: 0x00 is what reproduces real archives.
  while (at < kRingSize) ring[at++] = 0x00;
}

class Lz5Decoder final : public LzDecoder {
 public:
  Lz5Decoder(ByteSource& packed, std::uint64_t originalSize)
      : LzDecoder(packed, originalSize, kRingSize, kMaxMatch) {
    // The history ends at the first write position, so it starts with the
    // ring contents just after it.
    std::uint8_t ring[kRingSize];
    FillInitialRing(ring);
    std::uint8_t* history = window_.History();
    for (std::size_t i = 0; i < kRingSize; ++i) history[i] = ring[(kFirstWrite + i) % kRingSize];
  }

 private:
  void Fill() override {
    std::uint8_t* out = window_.Cursor();
    std::uint8_t* const stop = window_.Stop();
    std::uint8_t* const end = window_.End();
    while (out < stop) {
      // Each flag byte governs the next eight items, lowest bit first.
      if (flagsLeft_ == 0) {
        flags_ = bits_.Read(8);
        flagsLeft_ = 8;
      }
      const bool literal = flags_ & 1;
      flags_ >>= 1;
      --flagsLeft_;
      bits_.Refill();
      if (literal) {
        *out++ = static_cast<std::uint8_t>(bits_.Take(8));
        continue;
      }
      const std::uint32_t low = bits_.Take(8);
      const std::uint32_t high = bits_.Take(8);
      const std::uint32_t position = low | ((high & 0xF0) << 4);
      const std::size_t length = (high & 0x0F) + kMinMatch;
      const std::size_t distance =
          RingDistance(kFirstWrite + window_.ProducedAt(out), position, kRingSize);
      out = CopyMatchUntil(out, distance, length, end);
    }
    window_.Commit(out);
  }

  std::uint32_t flags_ = 0;
  int flagsLeft_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> MakeLz5Decoder(ByteSource& packed, std::uint64_t originalSize) {
  return std::make_unique<Lz5Decoder>(packed, originalSize);
}

}  // namespace lha
