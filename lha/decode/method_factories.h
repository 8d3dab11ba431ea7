// One factory per method family; MakeDecoder picks among them.
#pragma once

#include <cstdint>
#include <memory>

#include "lha/decode/decoder.h"

namespace lha {

// Serves -lh0-, -lz4- and -pm0-, which MethodFromId all maps to kStored.
std::unique_ptr<Decoder> MakeStoredDecoder(ByteSource& packed, std::uint64_t originalSize);
// -lh4- -lh5- -lh6- -lh7- -lhx- and LHARK's -lh7-.
std::unique_ptr<Decoder> MakeStaticHuffmanDecoder(Method method, ByteSource& packed,
                                                  std::uint64_t originalSize,
                                                  std::uint8_t ringFill);
// ringFill is handed on to LzDecoder as its last constructor argument.
std::unique_ptr<Decoder> MakeLh1Decoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill);
std::unique_ptr<Decoder> MakeLh2Decoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill);
std::unique_ptr<Decoder> MakeLh3Decoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill);
std::unique_ptr<Decoder> MakeLzsDecoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill);
// No ringFill: the -lz5- decoder writes its own fixed pattern into the history.
std::unique_ptr<Decoder> MakeLz5Decoder(ByteSource& packed, std::uint64_t originalSize);
// No ringFill either: -pm1- rejects any copy that reaches before the file's start, so the initial
// history is never read.
std::unique_ptr<Decoder> MakePm1Decoder(ByteSource& packed, std::uint64_t originalSize);
std::unique_ptr<Decoder> MakePm2Decoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill);

}  // namespace lha
