/*
 * Writes an archive of level-2 stored entries back to back, each header built by
 * lha::BuildLevel2Header and followed by its text, and closes it with a zero byte.
 */
#include "bench/window/many_entries_archive.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "lha/format/crc16.h"
#include "lha/write/level2_header.h"

namespace kobiki::bench {

bool WriteManyEntriesArchive(const std::string& path, int entries) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  // The loop also stops as soon as the stream fails, and the final bool then reports that failure.
  for (int i = 0; i < entries && out; ++i) {
    char folder[16], name[32], text[48];
    // Folders hold 100 entries each, so entry 123 goes to dir001; the name ends with the 0xFF byte
    // LHA folder headers use as a separator.
    std::snprintf(folder, sizeof folder, "dir%03d\xff", i / 100);
    std::snprintf(name, sizeof name, "file%06d.txt", i);
    const int length = std::snprintf(text, sizeof text, "entry %d of %d\n", i, entries);
    lha::NewHeader header;
    header.methodId = "-lh0-";
    header.packedSize = header.originalSize = static_cast<std::uint32_t>(length);
    header.modified = 860000000u + static_cast<std::uint32_t>(i);
    header.crc = lha::Crc16(0, text, static_cast<std::size_t>(length));
    header.unixMode = 0100644;
    header.directory = folder;
    header.name = name;
    const std::optional<std::vector<std::uint8_t>> bytes = lha::BuildLevel2Header(header);
    // A header that cannot be built ends the write at once, leaving a partial file behind.
    if (!bytes) return false;
    out.write(reinterpret_cast<const char*>(bytes->data()),
              static_cast<std::streamsize>(bytes->size()));
    out.write(text, length);
  }
  out.put('\0');
  return static_cast<bool>(out);
}

}  // namespace kobiki::bench
