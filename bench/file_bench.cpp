// Open and Save of the largest table (20 by 20) through a real file, the part of the Open and
// Save commands that is the program's own (the rest is the file dialog and the repaint, which
// startup/ui_timings measures on a display).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <string>

#include "core/model/estimates_file.h"
#include "core/model/table_commands.h"

namespace ocenium {
namespace {

struct LargestTable {
  AnalysisState state;
  EstimatesTable table;
  std::filesystem::path path = std::filesystem::temp_directory_path() /
                               ("ocenium-bench-" + std::to_string(::getpid()) + ".ocm");

  LargestTable() {
    LayOutTable(table, kMaxCount, kMaxCount);
    for (int i = 1; i <= kMaxCount; ++i) {
      for (int k = 1; k <= kMaxCount; ++k)
        table.SetCell(k, i, std::to_string((i * 37 + k * 11) % 101));
    }
    state.AlternativeCount = state.CriterionCount = kMaxCount;
    state.EstimatesAccepted = true;
    SaveEstimatesFile(state, table, path);
  }
  ~LargestTable() { std::filesystem::remove(path); }
  LargestTable(const LargestTable&) = delete;
  LargestTable& operator=(const LargestTable&) = delete;
};

void BM_OpenLargestTable(benchmark::State& s) {
  LargestTable file;
  for (auto _ : s) {
    AnalysisState state;
    EstimatesTable table;
    benchmark::DoNotOptimize(OpenEstimatesFile(state, table, file.path));
  }
}
BENCHMARK(BM_OpenLargestTable);

void BM_SaveLargestTable(benchmark::State& s) {
  LargestTable file;
  for (auto _ : s) SaveEstimatesFile(file.state, file.table, file.path);
}
BENCHMARK(BM_SaveLargestTable);

// Open of a FIFO whose writer has sent half a document and stalls: the time the window waits
// before it reports the file, on the clock.
void BM_OpenStalledFifo(benchmark::State& s) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("ocenium-bench-" + std::to_string(::getpid()) + ".fifo");
  ::mkfifo(path.c_str(), 0600);
  const int writer = ::open(path.c_str(), O_RDWR | O_CLOEXEC);  // held open, never closed
  for (auto _ : s) {
    const std::string half = "{\\rtf1 3\\par 2\\par 85";
    benchmark::DoNotOptimize(::write(writer, half.data(), half.size()));
    AnalysisState state;
    EstimatesTable table;
    try {
      OpenEstimatesFile(state, table, path);
    } catch (const std::exception&) {
      // The expected outcome: "Cannot open file".
    }
  }
  ::close(writer);
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenStalledFifo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(8);

}  // namespace
}  // namespace ocenium
