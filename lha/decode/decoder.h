// Decoders for every compression method the engine reads.
//
// A decoder pulls packed bytes from a ByteSource and hands out exactly the
// entry's original size in plain bytes, in pieces of any size, so memory
// stays bounded by the method's window whatever the entry's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lha {

enum class Method {
  kStored,     // -lh0- -lz4- -pm0-
  kDirectory,  // -lhd-: no data
  kLh1,
  kLh2,
  kLh3,
  kLh4,
  kLh5,
  kLh6,
  kLh7,
  kLhx,
  kLhark7,  // LHARK's incompatible -lh7-
  kLzs,
  kLz5,
  kPm1,
  kPm2,
  kUnknown,
};

// The method named by the five id bytes of a header ("-lh5-"). LHARK's
// -lh7- carries the same id; the header reader decides that one.
Method MethodFromId(std::string_view id);

// Corrupt or truncated packed data. The message is a plain sentence.
//
// Thrown rather than returned: damage shows deep inside a decoder's inner
// loop (a table lookup, a bit refill), and unwinding to the one catch per
// entry keeps those loops free of a result check on every symbol.
class DecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into buf; 0 means the packed data has ended.
  virtual std::size_t Read(std::uint8_t* buf, std::size_t n) = 0;
};

class Decoder {
 public:
  virtual ~Decoder() = default;
  // Up to n plain bytes into out; 0 only once the original size has been
  // produced. Throws DecodeError on corrupt data, or when the packed data
  // runs out more than a few bytes before the original size is reached.
  virtual std::size_t Read(std::uint8_t* out, std::size_t n) = 0;

  // Like Read, but may hand out the bytes where the decoder keeps them
  // instead of copying them into `scratch` (which must hold n bytes): a
  // caller that only checks and writes the bytes saves one copy. The view
  // is valid until the next call.
  virtual std::span<const std::uint8_t> ReadView(std::uint8_t* scratch, std::size_t n) {
    return {scratch, Read(scratch, n)};
  }
};

// `ringFill` is the initial byte of the sliding window for the methods
// whose ring starts filled (0x20 normally; 0x00 for the retry that some
// LHa for UNIX archives need). Returns nullptr for kUnknown.
std::unique_ptr<Decoder> MakeDecoder(Method method, ByteSource& packed, std::uint64_t originalSize,
                                     std::uint8_t ringFill = 0x20);

}  // namespace lha
