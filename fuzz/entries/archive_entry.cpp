#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "archiver/parse_listing.h"
#include "fuzz/entries/fuzz_entries.h"
#include "fuzz/sandbox.h"
#include "lha/read/archive_reader.h"
#include "lha/unlha.h"

namespace kobiki::fuzz {
namespace {

// Extracted files are capped so an input that expands well cannot fill
// the memory-backed temporary folder; hitting the cap is also how a full
// disk looks to the engine.
constexpr rlim_t kMaxFileSize = rlim_t{64} << 20;

// Testing and extracting decode every entry in full, so an input whose
// entries claim more than this is only listed: a few bytes of -lh5- can
// stand for gigabytes, which would take the fuzzer's time, not find bugs.
constexpr std::uint64_t kMaxDecodedPerInput = std::uint64_t{8} << 20;

// The archive lives in an anonymous memory file, reached by a path as the
// engine wants one.
class MemoryArchive {
 public:
  MemoryArchive() {
    fd_ = ::memfd_create("kobiki-fuzz-archive", MFD_CLOEXEC);
    Require(fd_ >= 0, "a memory file can be made");
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }
  const std::string& Fill(const std::uint8_t* data, std::size_t size) {
    Require(::ftruncate(fd_, 0) == 0, "the memory file can be emptied");
    Require(::pwrite(fd_, data, size, 0) == static_cast<ssize_t>(size),
            "the memory file takes the input");
    return path_;
  }

 private:
  int fd_ = -1;
  std::string path_;
};

struct Setup {
  Setup() {
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {
      kMaxFileSize, kMaxFileSize
    };
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  MemoryArchive archive;
  Sandbox sandbox{true};
};

Setup& TheSetup() {
  static Setup setup;  // removes its sandbox when the process exits
  return setup;
}

std::int32_t Run(const std::string& commandLine, std::string* output, std::int32_t size) {
  std::string buffer(static_cast<std::size_t>(size), '\0');
  const std::int32_t result = Unlha(0, commandLine.c_str(), size ? buffer.data() : nullptr, size);
  if (output) *output = buffer.c_str();
  return result;
}

// The listing either fits or asks for exactly what it needs, and a cut
// listing holds whole lines only.
void CheckListing(const std::string& archive) {
  const std::string command = "l \"" + archive + "\"";
  std::string cut;
  const std::int32_t first = Run(command, &cut, 200);
  if (first != kUnlhaDidNotFit) return;
  Require(cut.empty() || cut.back() == '\n', "a cut listing ends with a whole line");
  const std::int32_t needed = UnlhaOutputSize();
  std::string whole;
  const std::int32_t second = Run(command, &whole, needed);
  Require(second != kUnlhaDidNotFit, "the size the engine asked for is enough");
  Require(static_cast<std::int32_t>(whole.size()) + 1 == needed,
          "the listing needs exactly the size reported");
  Require(whole.starts_with(cut), "a cut listing is the start of the whole one");
  (void)ListingRows(whole);
}

std::uint64_t ClaimedOriginalBytes(const std::string& archive) {
  lha::ArchiveError error;
  std::unique_ptr<lha::ArchiveReader> reader = lha::ArchiveReader::Open(archive, error);
  std::uint64_t total = 0;
  lha::Entry entry;
  while (reader && reader->Next(entry, error) == lha::ArchiveReader::Step::kEntry) {
    total += std::min<std::uint64_t>(entry.originalSize, kMaxDecodedPerInput + 1);
    if (total > kMaxDecodedPerInput) break;
  }
  return total;
}

void CheckExtraction(Setup& setup, const std::string& archive) {
  Run("x -c \"" + archive + "\" \"" + setup.sandbox.base() + "/\" *.*", nullptr, 0);
  for (const std::string& problem : setup.sandbox.ClearAndReport()) {
    std::fprintf(stderr, "kobiki fuzz: %s\n", problem.c_str());
    Require(false, "extraction stays in its folder and leaves no temporary file");
  }
}

}  // namespace

int FuzzArchive(const std::uint8_t* data, std::size_t size) {
  Setup& setup = TheSetup();
  const std::string& archive = setup.archive.Fill(data, size);
  CheckListing(archive);
  if (ClaimedOriginalBytes(archive) > kMaxDecodedPerInput) return 0;
  Run("t \"" + archive + "\"", nullptr, 0);
  CheckExtraction(setup, archive);
  return 0;
}

}  // namespace kobiki::fuzz
