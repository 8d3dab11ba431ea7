// The plain bytes of one entry, checked against its CRC.
//
// Some archives need a second try before their CRC holds: streams from a
// known LHa for UNIX encoder bug decode only with a zero-filled ring, and
// LHARK's -lh7- carries the same id as the ordinary one, so detection can
// guess wrong. A failed CRC therefore retries those variants; the sink is
// told to start over before each retry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "lha/read/archive_reader.h"

namespace lha {

class EntrySink {
 public:
  virtual ~EntrySink() = default;
  // False when the bytes could not be stored; `problem` then says why.
  virtual bool Write(const std::uint8_t* data, std::size_t size, std::string& problem) = 0;
  // Forget everything written so far (before a retry).
  virtual bool Restart(std::string& problem) = 0;
};

// Streams the entry into `sink`. Returns an error with code kUnlhaOk on
// success; otherwise kUnlhaUnsupported, kUnlhaCorrupt or kUnlhaWriteFailed.
ArchiveError ReadEntryData(const ArchiveReader& reader, const Entry& entry, EntrySink& sink);

// A sink that only lets the CRC be checked (the `t` command).
class DiscardSink : public EntrySink {
 public:
  bool Write(const std::uint8_t*, std::size_t, std::string&) override { return true; }
  bool Restart(std::string&) override { return true; }
};

}  // namespace lha
