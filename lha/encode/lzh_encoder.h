// Streaming encoder for -lh5-, -lh6- and -lh7-: LZ77 with hash chains and
// lazy matching, then static Huffman blocks. Memory stays bounded whatever
// the input size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "lha/encode/pack_method.h"

namespace lha {

class PackedSink {
 public:
  virtual ~PackedSink() = default;
  virtual void Write(const std::uint8_t* data, std::size_t size) = 0;
};

// Whether the encoder may stop packing input that does not get smaller.
enum class OnNoise { kKeepPacking, kGiveUp };

// What became of the input, known after Finish.
enum class PackOutcome {
  kPacked,
  // The first stretch did not get any smaller, nor did anything after it
  // look as if it would: the input is best stored. The sink has had only
  // the packed start.
  kGaveUp,
  // As kGaveUp, but a later stretch looked packable: pack it again with
  // OnNoise::kKeepPacking.
  kGaveUpTooSoon,
};

// Input past its first 64 KiB (-lh7-: 128 KiB) is parsed in stretches of
// that length, which two threads can share; the output is the same either
// way.
enum class ParseThreads { kOne, kTwo };

class LzhEncoder {
 public:
  // `method` must be kLh5, kLh6 or kLh7. `expectedSize`, when known, keeps
  // the memory for small inputs small; any amount of input still works.
  // With OnNoise::kGiveUp, input whose first stretch (16 KiB) does not pack
  // smaller at all, as already-compressed data, is not packed further but
  // only watched for anything that would pack; see outcome().
  LzhEncoder(PackMethod method, PackedSink& sink, std::uint64_t expectedSize = UINT64_MAX,
             OnNoise onNoise = OnNoise::kKeepPacking, ParseThreads threads = ParseThreads::kTwo);
  ~LzhEncoder();
  LzhEncoder(const LzhEncoder&) = delete;
  LzhEncoder& operator=(const LzhEncoder&) = delete;

  // Plain bytes in; packed bytes reach the sink a block at a time.
  void Write(const std::uint8_t* data, std::size_t size);
  // Packs what is left, pads the last byte with zero bits and hands it on.
  void Finish();

  // Packed bytes handed to the sink so far.
  std::uint64_t packedSize() const;

  PackOutcome outcome() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Packs a whole buffer at once.
std::vector<std::uint8_t> PackBuffer(PackMethod method, std::span<const std::uint8_t> plain);

}  // namespace lha
