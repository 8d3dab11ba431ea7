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

class LzhEncoder {
 public:
  // `method` must be kLh5, kLh6 or kLh7. `expectedSize`, when known, keeps
  // the memory for small inputs small; any amount of input still works.
  LzhEncoder(PackMethod method, PackedSink& sink, std::uint64_t expectedSize = UINT64_MAX);
  ~LzhEncoder();
  LzhEncoder(const LzhEncoder&) = delete;
  LzhEncoder& operator=(const LzhEncoder&) = delete;

  // Plain bytes in; packed bytes reach the sink a block at a time.
  void Write(const std::uint8_t* data, std::size_t size);
  // Packs what is left, pads the last byte with zero bits and hands it on.
  void Finish();

  // Packed bytes handed to the sink so far.
  std::uint64_t packedSize() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// Packs a whole buffer at once.
std::vector<std::uint8_t> PackBuffer(PackMethod method, std::span<const std::uint8_t> plain);

}  // namespace lha
