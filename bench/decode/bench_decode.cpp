// Decoding speed of -lh5- and -lh7- against the other decoders on this
// system, in the same run: libarchive (bsdtar -xOf) and lhasa (lhasa -pq).
//
// A 21 MiB text is packed once with jLHA (a black box) into the build
// folder. Each benchmark then decodes the whole entry and checks its CRC,
// as extraction does. Times are CPU seconds (user + system) of the decoding
// process, so other work on a shared machine disturbs them little; wall
// time is shown as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/common/measured_child.h"
#include "lha/decode/decoder.h"
#include "lha/format/crc16.h"
#include "lha/read/archive_reader.h"

namespace {

namespace fs = std::filesystem;
using kobiki::bench::ChildCost;
using kobiki::bench::ProcessCpuSeconds;
using kobiki::bench::RunMeasured;

// That is 21 × 2^20 = 22,020,096 bytes. WriteText stops after the first word that reaches this
// size, and Archive rewrites the text only when the file is smaller than this.
constexpr std::size_t kTextBytes = 21u << 20;

// The folder is computed once and shared by Archive and BM_External.
const fs::path& WorkFolder() {
  static const fs::path folder = kobiki::bench::WorkFolder("bench-decode");
  return folder;
}

// Prose-like text from a fixed vocabulary: the mix of literals and short
// and long matches that real documents give an LZ decoder.
void WriteText(const fs::path& path) {
  static const char* const kWords[] = {
      "the",       "archive", "of",      "and",         "a",       "to",         "in",
      "is",        "file",    "that",    "for",         "it",      "header",     "with",
      "as",        "was",     "on",      "be",          "at",      "by",         "this",
      "had",       "not",     "are",     "but",         "from",    "or",         "have",
      "an",        "they",    "which",   "one",         "you",     "were",       "her",
      "all",       "she",     "there",   "would",       "their",   "we",         "him",
      "been",      "has",     "when",    "who",         "will",    "more",       "no",
      "if",        "out",     "so",      "said",        "what",    "up",         "its",
      "about",     "into",    "than",    "them",        "can",     "only",       "other",
      "new",       "some",    "could",   "time",        "these",   "two",        "may",
      "then",      "do",      "first",   "any",         "my",      "now",        "such",
      "like",      "our",     "over",    "man",         "me",      "even",       "most",
      "made",      "after",   "also",    "did",         "many",    "before",     "must",
      "through",   "back",    "years",   "where",       "much",    "your",       "way",
      "well",      "down",    "should",  "because",     "each",    "just",       "those",
      "people",    "Mr.",     "how",     "too",         "little",  "state",      "good",
      "very",      "make",    "world",   "still",       "own",     "see",        "men",
      "work",      "long",    "get",     "here",        "between", "both",       "life",
      "being",     "under",   "never",   "day",         "same",    "another",    "know",
      "while",     "last",    "might",   "us",          "great",   "old",        "year",
      "off",       "come",    "since",   "against",     "go",      "came",       "right",
      "used",      "take",    "three",   "compression", "window",  "dictionary", "Huffman",
      "decoder",   "stream",  "block",   "symbol",      "length",  "distance",   "method",
      "directory", "extract", "listing", "Kobiki",      "1995",    "LHA",        "version",
  };
  // The table holds 161 words.
  constexpr std::size_t kWordCount = sizeof kWords / sizeof kWords[0];
  std::string text;
  text.reserve(kTextBytes + 256);
  // An xorshift generator with a fixed seed gives the same text on every run, so text and archives
  // left by earlier runs still match a fresh one.
  std::uint64_t state = 0x2545F4914F6CDD1Dull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::size_t column = 0;
  bool sentenceStart = true;
  while (text.size() < kTextBytes) {
    // Skewed choice: the product of two uniform numbers favours the
    // common words at the front of the list.
    const std::uint64_t r = next();
    // The low 16 bits times the next 16 bits is below 2^32, so shifting by 24 leaves 0 to 255,
    // which % folds into the list. For example, two fields of 0x8000 give 2^30 >> 24 = 64, while
    // the largest product gives 255 % 161 = 94.
    const std::size_t index = (((r & 0xFFFF) * ((r >> 16) & 0xFFFF)) >> 24) % kWordCount;
    std::string word = kWords[index];
    // Only a lowercase first letter is raised, so "Mr.", "LHA" and "1995" are left as they are.
    if (sentenceStart && word[0] >= 'a' && word[0] <= 'z')
      word[0] = static_cast<char>(word[0] - 32);
    sentenceStart = false;
    // A word that would pass column 72 starts a new line. Otherwise a space goes before it only
    // when the line already has text.
    if (column + word.size() > 72) {
      text += '\n';
      column = 0;
    } else if (column > 0) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    // Bits from 40 up choose the punctuation. Values 0 to 6 (7 in 100) end the sentence with a
    // full stop, and 0 alone also ends the paragraph with a blank line. Values 7 to 11 (5 in 100)
    // add a comma.
    const std::uint64_t p = (r >> 40) % 100;
    if (p < 7) {
      text += '.';
      sentenceStart = true;
      if (p < 1) {
        text += "\n\n";
        column = 0;
      }
    } else if (p < 12) {
      text += ',';
    }
  }
  // Binary mode writes the bytes unchanged, so the file size equals text.size().
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The packed archive for jLHA's method digit ("5" or "7"); empty on failure.
std::string Archive(const std::string& digit) {
  // Packing is done at most once per method digit per process, and a failure is cached as an empty
  // path too.
  static std::map<std::string, std::string> made;
  if (auto it = made.find(digit); it != made.end()) return it->second;
  fs::create_directories(WorkFolder());
  const fs::path text = WorkFolder() / "text.txt";
  if (!fs::exists(text) || fs::file_size(text) < kTextBytes) WriteText(text);
  const fs::path archive = WorkFolder() / ("text-lh" + digit + ".lzh");
  // An archive already in the folder is reused as it is, without comparing it with the text.
  if (!fs::exists(archive)) {
    // jLHA stores the name as given, so run it beside the text.
    const std::string command = "cd '" + WorkFolder().string() + "' && jlha c2o" + digit + " '" +
                                archive.filename().string() + "' text.txt >/dev/null 2>&1";
    // If jLHA fails, any partial archive is deleted, so the existing-file check below yields an
    // empty path.
    if (std::system(command.c_str()) != 0) fs::remove(archive);
  }
  return made[digit] = fs::exists(archive) ? archive.string() : std::string();
}

// MB/s per (decoder, method), for the summary after the run.
std::map<std::string, std::map<std::string, double>> g_throughput;

// Throughput is bytes per iteration times iterations over the total seconds, with 1 MB = 10^6
// bytes. For example, 22,020,096 bytes × 10 iterations / 2.0 s CPU gives 110.1 MB/s. Each call
// overwrites the summary entry, so the last run of a benchmark is the one kept.
void Report(benchmark::State& state, const std::string& decoder, const std::string& method,
            std::uint64_t bytes, double cpu, double wall) {
  const double iterations = static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
  state.counters["wall_MBps"] = bytes * iterations / wall / 1e6;
  g_throughput[decoder][method] = bytes * iterations / cpu / 1e6;
}

// Each iteration reopens the archive and decodes its first entry in full through 64 KiB reads,
// adding every block to the CRC. The measured time therefore includes opening the archive and
// reading its header, as extraction does. The manual time is this process's CPU time for the
// iteration.
void BM_Kobiki(benchmark::State& state, const std::string& digit) {
  const std::string path = Archive(digit);
  if (path.empty()) {
    state.SkipWithError("jlha could not pack the text");
    return;
  }
  std::vector<std::uint8_t> buffer(64 * 1024);
  std::uint64_t bytes = 0;
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ProcessCpuSeconds();
    lha::ArchiveError error;
    auto reader = lha::ArchiveReader::Open(path, error);
    lha::Entry entry;
    if (!reader || reader->Next(entry, error) != lha::ArchiveReader::Step::kEntry) {
      state.SkipWithError("cannot read the archive");
      return;
    }
    auto packed = reader->OpenData(entry);
    auto decoder = lha::MakeDecoder(entry.method, *packed, entry.originalSize);
    std::uint16_t crc = 0;
    // Read returns 0 at the end of the entry, which ends the loop.
    while (std::size_t got = decoder->Read(buffer.data(), buffer.size())) {
      crc = lha::Crc16(crc, buffer.data(), got);
    }
    // A mismatch stops the benchmark with an error, so no speed is reported for wrong output.
    if (crc != entry.crc) {
      state.SkipWithError("CRC mismatch");
      return;
    }
    bytes = entry.originalSize;
    const double iterationCpu = ProcessCpuSeconds() - cpuStart;
    state.SetIterationTime(iterationCpu);
    cpu += iterationCpu;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  Report(state, "kobiki", "lh" + digit, bytes, cpu, wall);
}

// Each iteration spawns the tool with the archive path appended and discards its output. The time
// is the child's CPU time, which wait4 reports. Bytes are the size of the text file the archive
// was packed from.
void BM_External(benchmark::State& state, const std::string& name,
                 const std::vector<std::string>& command, const std::string& digit) {
  const std::string path = Archive(digit);
  if (path.empty()) {
    state.SkipWithError("jlha could not pack the text");
    return;
  }
  std::vector<std::string> args = command;
  args.push_back(path);
  double cpu = 0;
  double wall = 0;
  for (auto _ : state) {
    const ChildCost r = RunMeasured(args);
    if (!r.ok) {
      state.SkipWithError((name + " failed").c_str());
      return;
    }
    state.SetIterationTime(r.cpuSeconds);
    cpu += r.cpuSeconds;
    wall += r.wallSeconds;
  }
  Report(state, name, "lh" + digit, fs::file_size(WorkFolder() / "text.txt"), cpu, wall);
}

void RegisterAll() {
  // Each method gets three benchmarks. UseManualTime makes the CPU seconds passed to
  // SetIterationTime the reported time, and MinTime asks for at least 2 s of that time.
  for (const std::string digit : {"5", "7"}) {
    benchmark::RegisterBenchmark(("kobiki/lh" + digit).c_str(), BM_Kobiki, digit)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("bsdtar/lh" + digit).c_str(), BM_External, "bsdtar",
                                 std::vector<std::string>{"bsdtar", "-xOf"}, digit)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
    benchmark::RegisterBenchmark(("lhasa/lh" + digit).c_str(), BM_External, "lhasa",
                                 std::vector<std::string>{"lhasa", "-pq"}, digit)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(2.0);
  }
}

// A missing (decoder, method) pair reads as 0 through operator[], and a ratio is printed as 0
// whenever its divisor is 0.
void PrintSummary() {
  std::printf("\nThroughput by CPU time, MB/s (1 MB = 10^6 bytes of plain text)\n");
  std::printf("%-8s %10s %10s %10s %14s %14s\n", "method", "kobiki", "bsdtar", "lhasa",
              "kobiki/bsdtar", "kobiki/lhasa");
  for (const char* method : {"lh5", "lh7"}) {
    const double ours = g_throughput["kobiki"][method];
    const double bsdtar = g_throughput["bsdtar"][method];
    const double lhasa = g_throughput["lhasa"][method];
    std::printf("-%s-    %10.1f %10.1f %10.1f %13.2fx %13.2fx\n", method, ours, bsdtar, lhasa,
                bsdtar > 0 ? ours / bsdtar : 0.0, lhasa > 0 ? ours / lhasa : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // The summary comes after every benchmark has run and filled g_throughput.
  PrintSummary();
  return 0;
}
