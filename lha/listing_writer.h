// The listing text of the `l` command, in the layout of
// docs/listing-layout.md. The window's parser reads it back by display
// columns, so every field lands on a fixed column whatever the name holds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "lha/read/archive_reader.h"

namespace lha {

class ListingWriter {
 public:
  ListingWriter();  // starts with the title and separator lines

  void AddEntry(const Entry& entry);
  // Closing separator and totals line; then the optional reason line.
  void Finish(const std::string& reason = {});

  const std::string& text() const { return text_; }

 private:
  std::string text_;
  std::uint64_t entries_ = 0;
  std::uint64_t originalTotal_ = 0;
  std::uint64_t packedTotal_ = 0;
  std::optional<std::int64_t> newest_;
};

// The five columns of the ratio field (37-41): "45.9%", " 100%", "9999%".
std::string RatioField(std::uint64_t packed, std::uint64_t original);

// Plain digits right-aligned in `width` columns; values too large for the
// field show as all nines so they never spill into the next field.
std::string SizeField(std::uint64_t value, int width);

}  // namespace lha
