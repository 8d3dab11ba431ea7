// Listing an archive of 10,000 entries: the engine in process, the shell
// tool as a process, and lhasa as a process on the same archive.
//
// The archive is written here, level-1 stored entries in a few folders,
// so the benchmark needs nothing but itself.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "lha/engine.h"
#include "lha/format/crc16.h"

namespace {

// The number of entries in the written archive; it is also the item count per iteration, so the
// reported rate is entries listed per second.
constexpr int kEntries = 10000;

// Appends the low `bytes` bytes of `value`, lowest first, as LHA headers store numbers: Put(out,
// 0x1234, 2) appends 0x34 then 0x12.
void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// One level-1 entry holding `data` stored, its folder in an 0x02 header.
std::string StoredEntry(const std::string& folder, const std::string& name,
                        const std::string& data) {
  // The extended-header chain is type 0x02 with the folder and a closing 0xFF, then a zero
  // next-size that ends the chain.
  std::string chain;
  chain += '\x02';
  chain += folder + '\xFF';
  Put(chain, 0, 2);
  std::string h(2, '\0');
  h += "-lh0-";
  // Level 1 counts the extended headers in the packed size: "entry 0\n" under "folder0" gives 8 +
  // 11 = 19.
  Put(h, static_cast<std::uint32_t>(data.size() + chain.size()), 4);
  Put(h, static_cast<std::uint32_t>(data.size()), 4);
  Put(h, 0x3C210800, 4);  // 2010-01-01 01:00
  h += '\x20';
  h += '\x01';
  h += static_cast<char>(name.size());
  h += name;
  Put(h, lha::Crc16(0, data.data(), data.size()), 2);
  h += 'U';
  Put(h, static_cast<std::uint32_t>(chain.size()), 2);
  // The size byte counts everything but the two leading bytes: for "file0.txt" the header is 36
  // bytes, so this holds 34.
  h[0] = static_cast<char>(h.size() - 2);
  unsigned sum = 0;
  // The checksum is the low byte of the sum of every byte after those two, so it must be taken
  // after the size byte is set.
  for (std::size_t i = 2; i < h.size(); ++i) sum += static_cast<unsigned char>(h[i]);
  h[1] = static_cast<char>(sum);
  return h + chain + data;
}

class Fixture {
 public:
  Fixture() {
    char pattern[] = "/tmp/kobiki-bench-XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ + "/ten-thousand.lzh";
    std::string archive;
    for (int i = 0; i < kEntries; ++i) {
      const std::string number = std::to_string(i);
      // This spreads the entries over twenty folders of 500 entries each, by i % 20.
      archive += StoredEntry("folder" + std::to_string(i % 20), "file" + number + ".txt",
                             "entry " + number + "\n");
    }
    // A zero header size marks the end of the archive.
    archive += '\0';
    FILE* out = std::fopen(path_.c_str(), "wb");
    std::fwrite(archive.data(), 1, archive.size(), out);
    std::fclose(out);
  }
  ~Fixture() {
    std::remove(path_.c_str());
    ::rmdir(folder_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

const Fixture& TheArchive() {
  // The archive is written once, on first use and before any timed loop, and shared by all three
  // benchmarks; its destructor at exit removes the file and the folder.
  static const Fixture fixture;
  return fixture;
}

void RunShell(benchmark::State& state, const std::string& command) {
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError(("failed: " + command).c_str());
      break;
    }
  }
  // Set after the loop from the iterations actually run, so a break on failure counts only the
  // runs that finished.
  state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_EngineListInProcess(benchmark::State& state) {
  const std::string command = "l " + TheArchive().path();
  for (auto _ : state) {
    const lha::RunResult run = lha::RunCommandLine(command);
    if (run.result != kUnlhaOk) state.SkipWithError("listing failed");
    benchmark::DoNotOptimize(run.output.data());
  }
  state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_KobikiLhaList(benchmark::State& state) {
  RunShell(state,
           std::string(KOBIKI_BINARY_DIR) + "/kobiki-lha l " + TheArchive().path() + " >/dev/null");
}

void BM_LhasaList(benchmark::State& state) {
  RunShell(state, "lhasa l " + TheArchive().path() + " >/dev/null");
}

BENCHMARK(BM_EngineListInProcess)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KobikiLhaList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LhasaList)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
