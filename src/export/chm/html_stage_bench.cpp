// Cost of the HTML stage per record: a generated model of N records spread
// over the categories and include files, written into a temporary directory.
// The time per record must stay flat from 1,000 to 100,000 records.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "export/chm/html_stage.h"
#include "platform/platform.h"

namespace scrivel {
namespace {

// The same record count gives the same model each time, with nothing random in it, so runs can be
// compared. The six cases take turns by i % 6, which spreads the kinds evenly.
Model GeneratedModel(std::size_t records) {
  Model model;
  // About 50 records for each include file at either size: 1,000 records give 21 files, 100,000
  // give 2,001. The + 1 keeps the count above zero for the modulo in file.
  const std::size_t files = records / 50 + 1;
  for (std::size_t f = 0; f < files; ++f) {
    model.IncludeList.push_back({f % 3 == 0 ? "lib" : "", "file" + std::to_string(f) + ".pbi"});
  }
  const auto file = [files](std::size_t i) { return static_cast<std::int32_t>(i % files); };
  for (std::size_t i = 0; i < records; ++i) {
    // Steps through the numbers out of order so the names don't arrive sorted: with 1,000 records,
    // i = 1 gives 919 and i = 2 gives 838. Neither benchmarked size shares a factor with 7919, so
    // no number comes twice.
    const std::string n = std::to_string((i * 7919) % records);
    switch (i % 6) {
      case 0: {
        ProcedureEntry p;
        p.Name = "Proc" + n;
        p.ParameterNames = "a|b";
        p.ParameterTypes = "l| ";
        p.Doc = "@desc Does " + n + "\n@+ and more\n@return x";
        p.Body = "\r\nProcedureReturn a << 1\r\nEndProcedure";
        p.FileIndex = file(i);
        model.ProcedureList.push_back(std::move(p));
        break;
      }
      case 1: {
        ConstantEntry c;
        c.Name = "#C" + std::to_string(i % (records / 2 + 1));  // many duplicates
        c.Value = n;
        c.FileIndex = file(i);
        c.Line = static_cast<std::int64_t>(i);
        model.ConstantList.push_back(std::move(c));
        break;
      }
      case 2: {
        ArrayEntry a;
        a.Name = "Arr" + n + ".Point(#C" + n + ")";
        a.FileIndex = file(i);
        model.ArrayList.push_back(std::move(a));
        break;
      }
      case 3: {
        StructureEntry s;
        s.Name = "S" + n;
        s.Fields = "a.l|StructureUnion|b.l|EndStructureUnion|c.l";
        s.FieldDocs = "first|||last";
        s.FileIndex = file(i);
        model.StructureList.push_back(std::move(s));
        break;
      }
      case 4: {
        MacroEntry m;
        m.Name = "M" + n;
        m.Code = "Macro M(a)\r\n(a > 1)\r\nEndMacro";
        m.FileIndex = file(i);
        model.MacroList.push_back(std::move(m));
        break;
      }
      default: {
        LinkedListEntry l;
        l.Name = "L" + n + ".s()";
        l.FileIndex = file(i);
        model.LinkedListList.push_back(std::move(l));
        break;
      }
    }
  }
  return model;
}

void BM_HtmlStage(benchmark::State& state) {
  const auto records = static_cast<std::size_t>(state.range(0));
  std::random_device random;
  const auto root =
      std::filesystem::temp_directory_path() / ("scrivel-bench-" + std::to_string(random()));
  for (auto _ : state) {
    // Clearing the old tree, building the model and opening the directory stay off the clock. Each
    // pass starts with an empty HTML directory, so its pages are new files.
    state.PauseTiming();
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "HTML");
    const Model model = GeneratedModel(records);
    Logging logging;
    const std::string directory =
        (root / "HTML").string() + std::string(1, platform::kPathSeparator);
    platform::OutputDirectory html;
    if (!html.Open(directory)) {
      state.SkipWithError("the HTML directory cannot be opened");
      break;
    }
    // Timed from here are the catalog, the page names and the stage, and also the destruction of
    // the loop's objects at the end of the pass.
    state.ResumeTiming();
    const Catalog catalog(model);
    const PageIdentities pages(catalog);
    const WriteReport report = Scrivel_CHM_GenerateHTML(catalog, pages, MainLog(logging, 0), html);
    benchmark::DoNotOptimize(report.failed);
  }
  std::filesystem::remove_all(root);
  // The rate is records per second, and inverting it gives seconds per record: 2 s for 100,000
  // records shows as 20 microseconds.
  state.counters["per_record"] = benchmark::Counter(
      static_cast<double>(records),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_HtmlStage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace scrivel
