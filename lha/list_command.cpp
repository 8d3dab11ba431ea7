/*
 * Runs the l command. It rejects switches, names and a base folder, then opens the archive and
 * feeds each entry to a ListingWriter. The listing text is appended to output, and the function
 * returns an unlha result code.
 */
#include "lha/commands.h"
#include "lha/listing_writer.h"
#include "lha/read/archive_reader.h"
#include "lha/result.h"

namespace lha {

std::int32_t RunList(const Command& command, std::string& output) {
  if (!command.switches.empty()) {
    output += "The switch " + command.switches.front() + " is not known to the command l.\n";
    return kUnlhaBadCommand;
  }
  if (!command.names.empty() || !command.baseFolder.empty()) {
    output += "The command l takes only an archive.\n";
    return kUnlhaBadCommand;
  }
  ArchiveError error;
  std::unique_ptr<ArchiveReader> reader = ArchiveReader::Open(command.archive, error);
  ListingWriter listing;
  // Only a corrupt first header still yields a listing, with zero entries and the reason. Other
  // open failures give just the message.
  if (!reader && error.code == kUnlhaCorrupt) {
    // A damaged first header is damage like any other: an empty listing and the reason.
    listing.Finish(error.message);
    output += listing.text();
    return error.code;
  }
  if (!reader) {
    output += error.message + "\n";
    return error.code;
  }
  Entry entry;
  ArchiveReader::Step step;
  // On kError the entries read so far stay listed, followed by the reason line, and the error code
  // is returned instead of kUnlhaOk.
  while ((step = reader->Next(entry, error)) == ArchiveReader::Step::kEntry)
    listing.AddEntry(entry);
  const bool damaged = step == ArchiveReader::Step::kError;
  listing.Finish(damaged ? error.message : std::string());
  output += listing.text();
  return damaged ? error.code : kUnlhaOk;
}

}  // namespace lha
