// Packing speed and size: our -lh5- and -lh7- against jLHA (`jlha c2o5`,
// `jlha c2o7`, a black box), with gzip -6 for context, on the same inputs
// in the same run.
//
// Inputs, made once in the build folder from files every Debian 12 system
// with the project's packages has:
//   text   - the C++ library headers (source text, about 3.6 MB);
//   mixed  - executables and a shared library (4 MB of machine code, tables
//            and strings).
// Each tool packs the whole input into a fresh archive. Times are CPU
// seconds (user + system) of the packing, so other work on a shared
// machine disturbs them little; wall time is a counter. "packed" is the
// entry's packed size as its archive header states it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/common/measured_child.h"
#include "lha/encode/lzh_encoder.h"
#include "lha/read/archive_reader.h"

namespace {

namespace fs = std::filesystem;
using kobiki::bench::ChildCost;

constexpr std::size_t kInputLimit = 4u << 20;

const fs::path& WorkFolder() {
  static const fs::path folder = kobiki::bench::WorkFolder("bench-encode");
  return folder;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Concatenate(const std::vector<fs::path>& files) {
  std::string out;
  for (const auto& f : files) {
    if (out.size() >= kInputLimit) break;
    out += ReadAll(f);
  }
  if (out.size() > kInputLimit) out.resize(kInputLimit);
  return out;
}

std::string TextInput() {
  std::vector<fs::path> headers;
  for (const auto& e : fs::directory_iterator("/usr/include/c++/12/bits")) {
    if (e.path().extension() == ".h") headers.push_back(e.path());
  }
  std::sort(headers.begin(), headers.end());
  return Concatenate(headers);
}

std::string MixedInput() {
  return Concatenate(
      {"/usr/bin/7zz", "/usr/bin/bsdtar", "/usr/lib/x86_64-linux-gnu/libstdc++.so.6"});
}

// The input file for `name`, written on first use.
fs::path Input(const std::string& name) {
  const fs::path path = WorkFolder() / name;
  if (!fs::exists(path)) {
    fs::create_directories(WorkFolder());
    const std::string bytes = name == "text" ? TextInput() : MixedInput();
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  return path;
}

// Runs a command in the work folder and measures it.
ChildCost Spawn(const std::vector<std::string>& argv, const std::string& stdoutPath = "/dev/null") {
  return kobiki::bench::RunMeasured(argv, WorkFolder().string(), stdoutPath);
}

std::uint64_t PackedSizeInArchive(const fs::path& archive) {
  lha::ArchiveError error;
  auto reader = lha::ArchiveReader::Open(archive.string(), error);
  lha::Entry entry;
  if (!reader || reader->Next(entry, error) != lha::ArchiveReader::Step::kEntry) return 0;
  return entry.packedSize;
}

void Report(benchmark::State& state, std::uint64_t inputSize, std::uint64_t packed, double wall) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * inputSize));
  state.counters["packed"] = static_cast<double>(packed);
  state.counters["ratio%"] = 100.0 * static_cast<double>(packed) / static_cast<double>(inputSize);
  state.counters["wall_s"] = wall;
}

// Our encoder inside this process: the engine's own cost of packing.
void BM_KobikiEncoder(benchmark::State& state, lha::PackMethod method, const std::string& input) {
  const std::string bytes = ReadAll(Input(input));
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::size_t packed = 0;
  for (auto _ : state) {
    packed = lha::PackBuffer(method, {data, bytes.size()}).size();
    benchmark::DoNotOptimize(packed);
  }
  Report(state, bytes.size(), packed, 0);
}

// The whole add through the shell tool, as a user would run it.
void BM_KobikiTool(benchmark::State& state, const std::string& option, const std::string& input) {
  const fs::path in = Input(input);
  const fs::path archive = WorkFolder() / ("kobiki" + option + "-" + input + ".lzh");
  const std::string tool = std::string(KOBIKI_BINARY_DIR) + "/kobiki-lha";
  double wall = 0;
  for (auto _ : state) {
    fs::remove(archive);
    const ChildCost cost =
        Spawn({tool, "a", option, archive.filename().string(), in.filename().string()});
    if (!cost.ok) state.SkipWithError("kobiki-lha failed");
    state.SetIterationTime(cost.cpuSeconds);
    wall = cost.wallSeconds;
  }
  Report(state, fs::file_size(in), PackedSizeInArchive(archive), wall);
}

void BM_Jlha(benchmark::State& state, const std::string& command, const std::string& input) {
  const fs::path in = Input(input);
  const fs::path archive = WorkFolder() / ("jlha-" + command + "-" + input + ".lzh");
  double wall = 0;
  for (auto _ : state) {
    fs::remove(archive);
    const ChildCost cost =
        Spawn({"jlha", command, archive.filename().string(), in.filename().string()});
    if (!cost.ok || !fs::exists(archive)) state.SkipWithError("jlha failed or is missing");
    state.SetIterationTime(cost.cpuSeconds);
    wall = cost.wallSeconds;
  }
  Report(state, fs::file_size(in), PackedSizeInArchive(archive), wall);
}

void BM_Gzip6(benchmark::State& state, const std::string& input) {
  const fs::path in = Input(input);
  const fs::path out = WorkFolder() / (input + ".gz");
  double wall = 0;
  for (auto _ : state) {
    const ChildCost cost = Spawn({"gzip", "-6", "-c", in.filename().string()}, out.string());
    if (!cost.ok) state.SkipWithError("gzip failed");
    state.SetIterationTime(cost.cpuSeconds);
    wall = cost.wallSeconds;
  }
  Report(state, fs::file_size(in), fs::file_size(out), wall);
}

void RegisterAll() {
  for (const std::string input : {"text", "mixed"}) {
    benchmark::RegisterBenchmark(("kobiki_encoder/lh5/" + input).c_str(), BM_KobikiEncoder,
                                 lha::PackMethod::kLh5, input)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark(("kobiki_encoder/lh7/" + input).c_str(), BM_KobikiEncoder,
                                 lha::PackMethod::kLh7, input)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    for (const std::string option : {"-lh5", "-lh7"}) {
      benchmark::RegisterBenchmark(("kobiki-lha_a" + option + "/" + input).c_str(), BM_KobikiTool,
                                   option, input)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(3);
    }
    for (const std::string command : {"c2o5", "c2o7"}) {
      benchmark::RegisterBenchmark(("jlha_" + command + "/" + input).c_str(), BM_Jlha, command,
                                   input)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(2);
    }
    benchmark::RegisterBenchmark(("gzip-6/" + input).c_str(), BM_Gzip6, input)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
