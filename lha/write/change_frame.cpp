/*
 * Ends a rewrite and reports a change's outcome: FinishRewrite writes the end marker and the old
 * trailing bytes, then commits, and RunChange turns thrown failures into an ArchiveError.
 */
#include "lha/write/change_frame.h"

#include <cstdint>
#include <new>

#include "lha/result.h"
#include "lha/write/write_failure.h"

namespace lha {

void FinishRewrite(const ExistingArchive& existing, ArchiveRewrite& out) {
  const std::uint8_t endMarker = 0;
  out.Append(&endMarker, 1);
  existing.CopyTrailingBytes(out);
  // Commit comes after every byte is written, so any earlier throw leaves the old archive as it
  // was.
  out.Commit();
}

ArchiveError RunChange(const std::function<void()>& change) {
  try {
    change();
    return {};
  } catch (const WriteFailure& failure) {
    return {failure.code(), failure.what()};
  } catch (const std::bad_alloc&) {
    return {kUnlhaWriteFailed, "Out of memory while writing the archive."};
  }
}

}  // namespace lha
