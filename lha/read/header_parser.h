// One LHA header, any level, from its bytes.
//
// The parser pulls bytes through a callback because a header's length is
// only known while reading it (level 1 learns it from its extended-header
// chain). It checks every length against what was read, the level-0/1
// checksum and the header CRC, and fills the stored fields of an Entry;
// decoding the name into a listed path is the caller's next step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "lha/read/archive_reader.h"

namespace lha {

// Level 3 and long level-1 chains could claim far more; nothing real comes
// near this, and it bounds what one header may make the reader hold.
inline constexpr std::size_t kMaxReadHeaderSize = std::size_t{1} << 20;

// The first n bytes of the header, fewer only at the end of the file.
using HeaderBytes = std::function<std::span<const std::uint8_t>(std::size_t n)>;

enum class HeaderStatus {
  kOk,
  kTruncated,  // the file ends inside the header
  kInvalid,    // lengths, checksum or CRC do not hold
};

struct HeaderOutcome {
  HeaderStatus status = HeaderStatus::kOk;
  std::string problem;  // for kInvalid: what did not hold, as a phrase
};

// Fills every stored field of `entry` except the offsets, which the caller
// knows. rawHeader receives the whole header.
HeaderOutcome ParseHeader(const HeaderBytes& bytes, Entry& entry);

// Bytes 2..6 look like a method id of the LHA family ("-lh5-", "-pm2-").
// The self-extractor scan uses this as its cheap first test.
bool LooksLikeMethodId(std::span<const std::uint8_t> header);

}  // namespace lha
