// Common frame of the LZ decoders: packed bits in, a sliding window out.
// A method only says how to decode symbols into the window (Fill); this
// class hands the results out in whatever pieces the caller asks for.
#pragma once

#include <cstdint>

#include "lha/decode/common/bit_reader.h"
#include "lha/decode/common/output_window.h"
#include "lha/decode/decoder.h"

namespace lha {

class LzDecoder : public Decoder {
 public:
  // The bit reader points into this object's own input buffer.
  LzDecoder(const LzDecoder&) = delete;
  LzDecoder& operator=(const LzDecoder&) = delete;

  std::size_t Read(std::uint8_t* out, std::size_t n) final;
  std::span<const std::uint8_t> ReadView(std::uint8_t* scratch, std::size_t n) final;

 protected:
  LzDecoder(ByteSource& packed, std::uint64_t originalSize, std::size_t window,
            std::size_t maxMatch);
  // For a method whose ring starts out holding `ringFill` throughout.
  LzDecoder(ByteSource& packed, std::uint64_t originalSize, std::size_t window,
            std::size_t maxMatch, std::uint8_t ringFill);

  // Decodes symbols from window_.Cursor() until it reaches window_.Stop(),
  // then commits. Must produce at least one byte.
  virtual void Fill() = 0;

  PackedInput input_;
  BitReader bits_;
  OutputWindow window_;

 private:
  bool failed_ = false;
};

}  // namespace lha
