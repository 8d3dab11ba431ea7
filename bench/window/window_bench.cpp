// How long the window takes to show a big archive, against the engine's own
// listing of the same archive in the same run.
//
//   EngineListing   lha::RunCommandLine("l ...") in process: the engine's
//                   own work, one run with no caller buffer
//   ToolListing     the shell tool: kobiki-lha l <archive> > /dev/null
//   WindowOpen      OpenArchive on the window's real list, clipboard, wait
//                   cursor and engine, until the rows are in the list and
//                   the list has painted. It goes through EngineArchiver
//                   and Unlha with the window's own buffer and did-not-fit
//                   retry on purpose: that path is part of what it measures.
//
// Target: WindowOpen at most twice EngineListing, and 10,000 entries under
// half a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <cstdlib>
#include <map>

#include "app/desktop_ports.h"
#include "app/engine_archiver.h"
#include "app/list_box_view.h"
#include "archiver/parse_listing.h"
#include "archiver/testing/fake_window.h"
#include "bench/window/many_entries_archive.h"
#include "commands/open_archive.h"
#include "lha/engine.h"

namespace {

const std::string& ArchiveOf(int entries) {
  static std::map<int, std::string> paths;
  auto it = paths.find(entries);
  if (it != paths.end()) return it->second;
  const std::string path =
      QDir::temp().filePath(QString("kobiki-bench-%1.lzh").arg(entries)).toStdString();
  if (!kobiki::bench::WriteManyEntriesArchive(path, entries)) std::abort();
  return paths[entries] = path;
}

void EngineListing(benchmark::State& state) {
  const std::string commandLine = "l " + ArchiveOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const lha::RunResult run = lha::RunCommandLine(commandLine);
    if (run.result != kUnlhaOk) state.SkipWithError("the engine could not list the archive");
    benchmark::DoNotOptimize(run.output.data());
  }
}

void ToolListing(benchmark::State& state) {
  const std::string command = std::string(KOBIKI_BINARY_DIR "/kobiki-lha l ") +
                              ArchiveOf(static_cast<int>(state.range(0))) + " > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("kobiki-lha l failed");
  }
}

std::string ListingOf(int entries) { return lha::RunCommandLine("l " + ArchiveOf(entries)).output; }

// The parser alone, on the engine's listing.
void ParseOnly(benchmark::State& state) {
  const std::string listing = ListingOf(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(kobiki::ListingRows(listing));
}

// The clipboard alone, with the same listing.
void ClipboardOnly(benchmark::State& state) {
  const std::string listing = ListingOf(static_cast<int>(state.range(0)));
  kobiki::DesktopClipboard clipboard;
  for (auto _ : state) clipboard.SetText(listing);
}

void WindowOpen(benchmark::State& state) {
  const std::string& archive = ArchiveOf(static_cast<int>(state.range(0)));
  kobiki::testing::EventLog log;
  kobiki::SharedVariables vars;
  kobiki::ListBoxView list;
  kobiki::testing::FakeCommonDialog dialog(log);  // answers at once: no one to click
  kobiki::WaitCursor screen;
  kobiki::testing::FakeMessageBox messages(log);
  kobiki::DesktopClipboard clipboard;
  kobiki::testing::FakeProgramStarter programs(log);
  kobiki::testing::FakeCurrentFolder folder(log);
  kobiki::EngineArchiver engine;
  kobiki::Window window{vars,      list,     dialog, screen, messages,
                        clipboard, programs, folder, engine, 0};
  list.resize(400, 240);
  list.show();
  QCoreApplication::processEvents();
  for (auto _ : state) {
    dialog.replies.push_back({0, archive});
    kobiki::OpenArchive(window);
    list.repaint();
  }
  if (list.RowCount() != state.range(0) + 1 || !messages.shown.empty()) {
    state.SkipWithError("the window did not show every entry");
  }
}

BENCHMARK(EngineListing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ToolListing)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ClipboardOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
