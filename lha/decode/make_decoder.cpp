/*
 * Picks a decoder for a method, the packed input and the expected output size. Unknown methods
 * yield null, empty files and directories get a decoder that produces nothing, and every other
 * method goes to its family's factory, with ringFill when that family takes one.
 */
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

// An empty file may carry any method and no data at all; its packed bytes
// are never read.
class EmptyDecoder final : public Decoder {
 public:
  std::size_t Read(std::uint8_t*, std::size_t) override { return 0; }
};

}  // namespace

std::unique_ptr<Decoder> MakeDecoder(Method method, ByteSource& packed, std::uint64_t originalSize,
                                     std::uint8_t ringFill) {
  // Unknown is refused before the size test, so even an empty entry with an unrecognised method
  // yields null.
  if (method == Method::kUnknown) return nullptr;
  // Zero-length output needs no decoding, whatever method the entry names.
  if (originalSize == 0 || method == Method::kDirectory) return std::make_unique<EmptyDecoder>();
  switch (method) {
    case Method::kStored:
      return MakeStoredDecoder(packed, originalSize);
    case Method::kLh1:
      return MakeLh1Decoder(packed, originalSize, ringFill);
    case Method::kLh2:
      return MakeLh2Decoder(packed, originalSize, ringFill);
    case Method::kLh3:
      return MakeLh3Decoder(packed, originalSize, ringFill);
    case Method::kLh4:
    case Method::kLh5:
    case Method::kLh6:
    case Method::kLh7:
    case Method::kLhx:
    case Method::kLhark7:
      // All six share one block format and differ only in window and code layout, chosen inside
      // this factory.
      return MakeStaticHuffmanDecoder(method, packed, originalSize, ringFill);
    case Method::kLzs:
      return MakeLzsDecoder(packed, originalSize, ringFill);
    case Method::kLz5:
      return MakeLz5Decoder(packed, originalSize);
    case Method::kPm1:
      return MakePm1Decoder(packed, originalSize);
    case Method::kPm2:
      return MakePm2Decoder(packed, originalSize, ringFill);
    // Listed so the switch names every method; both return earlier, so these only reach the final
    // null.
    case Method::kDirectory:
    case Method::kUnknown:
      break;
  }
  return nullptr;
}

}  // namespace lha
