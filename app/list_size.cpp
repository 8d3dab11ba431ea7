/*
 * Turns the window's outer size into List1's new size, or none when too small.
 */
#include "app/list_size.h"

#include <algorithm>

namespace kobiki {

std::optional<ListSize> ListSizeForWindow(int width, int height) {
  if (height <= 700 || width <= 120) return std::nullopt;
  return ListSize{std::max(width - 200, 0), std::max(height - 1000, 0)};
}

}  // namespace kobiki
