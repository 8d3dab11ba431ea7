#include "lha/decode/common/lz_decoder_base.h"

#include <cstring>

namespace lha {

LzDecoder::LzDecoder(ByteSource& packed, std::uint64_t originalSize, std::size_t window,
                     std::size_t maxMatch)
    : LzDecoder(packed, originalSize, window, maxMatch, 0) {}

LzDecoder::LzDecoder(ByteSource& packed, std::uint64_t originalSize, std::size_t window,
                     std::size_t maxMatch, std::uint8_t ringFill)
    : input_(packed), bits_(input_), window_(window, maxMatch, originalSize, ringFill) {}

std::size_t LzDecoder::Read(std::uint8_t* out, std::size_t n) {
  std::size_t done = 0;
  while (done < n) {
    const std::span<const std::uint8_t> view = ReadView(nullptr, n - done);
    if (view.empty()) break;
    std::memcpy(out + done, view.data(), view.size());
    done += view.size();
  }
  return done;
}

std::span<const std::uint8_t> LzDecoder::ReadView(std::uint8_t* /*scratch*/, std::size_t n) {
  // After an error the state is half-updated; decoding on would only
  // produce garbage.
  if (failed_) throw DecodeError("The packed data is corrupt.");
  try {
    // Bytes already decoded and not yet taken come first, in place.
    if (std::span<const std::uint8_t> ready = window_.TakeView(n); !ready.empty()) return ready;
    if (window_.remaining() == 0) return {};
    window_.MakeRoom();
    Fill();
    if (window_.remaining() == 0) bits_.CheckOverrun();
    return window_.TakeView(n);
  } catch (const DecodeError&) {
    failed_ = true;
    throw;
  }
}

}  // namespace lha
