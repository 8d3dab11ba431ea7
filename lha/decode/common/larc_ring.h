// LArc addresses its ring by absolute position rather than by distance; with
// the write position known, the two are the same thing.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lha {

// The distance back from ring position `writeAt` to `position`, in a ring of
// `ringSize` (a power of two). Equal positions mean a whole ring back.
inline std::size_t RingDistance(std::uint64_t writeAt, std::uint32_t position,
                                std::size_t ringSize) {
  const std::size_t distance = static_cast<std::size_t>(writeAt - position) & (ringSize - 1);
  return distance == 0 ? ringSize : distance;
}

}  // namespace lha
