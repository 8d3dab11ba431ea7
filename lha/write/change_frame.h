// What the engine's changes to an archive ("a", "d") have in common around
// their own work on the entries.
#pragma once

#include <functional>

#include "lha/read/archive_reader.h"
#include "lha/write/archive_rewrite.h"
#include "lha/write/existing_archive.h"

namespace lha {

// Ends the new version after its entries: the end marker, then whatever
// followed the old archive's end marker, kept byte for byte; then swaps it
// in. Throws WriteFailure.
void FinishRewrite(const ExistingArchive& existing, ArchiveRewrite& out);

// Runs `change` and gives its outcome as the engine's result: code 0, or
// the code and sentence of the failure that stopped it. Running out of
// memory is a failure to write like any other.
ArchiveError RunChange(const std::function<void()>& change);

}  // namespace lha
