// Cost of gathering the page list: an HTML directory of N empty pages in
// one subdirectory (as a project of N procedures writes them) and a few
// beside it, listed, joined and sorted (the tree is made anew for each
// size, so the 400,000 case takes a while to set up). Run it under heaptrack with
// --benchmark_filter to see the heap it needs at N pages.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "export/chm/page_list.h"
#include "log/logger.h"
#include "platform/platform.h"

namespace scrivel {
namespace {

// The tree for count pages under root, which must not exist yet.
void MakePageTree(const std::filesystem::path& root, std::size_t count) {
  namespace fs = std::filesystem;
  const fs::path functions = root / "HTML" / "Functions";
  fs::create_directories(functions);
  for (const char* category : {"Arrays", "Constants", "Macros", "Structures"}) {
    fs::create_directories(root / "HTML" / category);
    for (int i = 0; i < 100; ++i) {
      std::FILE* file = std::fopen(
          (root / "HTML" / category / ("c" + std::to_string(i) + ".html")).string().c_str(), "wb");
      if (file != nullptr) std::fclose(file);
    }
  }
  for (const char* top : {"index.html", "Functions.html", "Arrays.html", "file0.html"}) {
    std::FILE* file = std::fopen((root / "HTML" / top).string().c_str(), "wb");
    if (file != nullptr) std::fclose(file);
  }
  char name[32];
  for (std::size_t i = 0; i < count; ++i) {
    std::snprintf(name, sizeof name, "p%06zu.html", (i * 7919) % count);
    std::FILE* file = std::fopen((functions / name).string().c_str(), "wb");
    if (file != nullptr) std::fclose(file);
  }
}

void BM_GatherPageList(benchmark::State& state) {
  // A name of its own, made anew and removed after, as the other
  // benchmarks' trees are: a fixed name in a shared temporary directory
  // could be another user's.
  std::random_device random;
  const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                     ("scrivel-page-list-bench-" + std::to_string(random()));
  MakePageTree(root, static_cast<std::size_t>(state.range(0)));
  platform::OutputDirectory parent;
  platform::OutputDirectory html;
  if (!parent.Open(root.string()) || !parent.OpenChild("HTML", html)) {
    std::filesystem::remove_all(root);
    state.SkipWithError("no page tree");
    return;
  }
  Logging logging;
  const MainLog log(logging, logging.CreateLogger(-1));
  for (auto _ : state) {
    const PageList pages = GatherPageList(html, log);
    benchmark::DoNotOptimize(pages.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_GatherPageList)->Arg(10000)->Arg(400000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivel
