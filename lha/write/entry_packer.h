// Writes one new entry (header, then data) at the end of a new archive.
#pragma once

#include <sys/stat.h>

#include <string>

#include "lha/encode/pack_method.h"
#include "lha/write/archive_rewrite.h"
#include "lha/write/stored_path.h"

namespace lha {

// A regular file, read from `sourcePath` and packed with `method`; stored
// instead when packing would not make it smaller. Throws WriteFailure.
void PackFileEntry(const std::string& sourcePath, const struct stat& info, const StoredPath& stored,
                   PackMethod method, ArchiveRewrite& out);

// A folder entry (-lhd-): no data.
void PackFolderEntry(const struct stat& info, const StoredPath& stored, ArchiveRewrite& out);

// A symbolic link: a -lhd- entry whose path is "link|target".
void PackSymlinkEntry(const struct stat& info, const StoredPath& storedWithTarget,
                      ArchiveRewrite& out);

}  // namespace lha
