// Scanner throughput on generated PureBasic source: mostly ordinary code
// lines inside procedures, with declarations and doc comments between them.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/platform.h"
#include "source/file_parse.h"
#include "source/patterns.h"

namespace scrivel {
namespace {

// Builds about 8 MiB of source text in memory, writes it to a temporary file and times how long
// ParseFile and the declaration reader take over that file. Two benchmarks share one body and
// differ only in the keywordFilter flag put into the ScanContext, so their gap shows what that
// flag costs or saves. Generation, the file write and pattern compilation come before the timed
// loop.
std::string Letters(int number) {
  std::string name;
  // Digits come out lowest first: 0 gives "A", 25 gives "Z", 26 gives "AB". The do-while makes 0
  // yield a letter too, and different numbers never share a name.
  do {
    name.push_back(static_cast<char>('A' + number % 26));
    number /= 26;
  } while (number > 0);
  return name;
}

std::string GeneratedSource(std::size_t targetBytes) {
  std::string source;
  // The size is tested only before a unit is added, so the last one runs past the target; the
  // extra 4096 bytes hold that overshoot without a reallocation.
  source.reserve(targetBytes + 4096);
  source +=
      "; Generated for measuring the scanner\r\nIncludePath \"lib/\"\r\n"
      "XIncludeFile \"common.pbi\"\r\n\r\n";
  for (int unit = 0; source.size() < targetBytes; ++unit) {
    const std::string id = Letters(unit);
    source += ";@desc Computes the value " + id + "\r\n;@return The total\r\n";
    source += "Procedure.l Compute" + id + "(count.l, label.s, *target.Point" + id + ")\r\n";
    source += "  Protected i.l, total.l = 0\r\n";
    source += "  For i = 0 To count\r\n";
    source += "    total + i * 2 ; accumulate\r\n";
    source += "    If total > 1000\r\n      total = total / 2\r\n    EndIf\r\n";
    source += "  Next\r\n";
    source += "  *target\\x = total : *target\\y = count\r\n";
    source += "  Debug \"Total of \" + label + \": \" + Str(total)\r\n";
    source += "  ProcedureReturn total\r\nEndProcedure\r\n\r\n";
    source += "#Limit_" + id + " = 100 ;@ upper bound\r\n";
    source += "Global Dim Values" + id + ".l(#Limit_" + id + ")\r\n";
    source += ";@desc A point\r\nStructure Point" + id +
              "\r\n  x.l ;@ horizontal\r\n  y.l\r\n"
              "EndStructure\r\n\r\n";
    source += "x = Compute" + id + "(10, \"run\", @origin)\r\n";
    source += "If x > 5 : MessageRequester(\"Info\", \"Done \" + Str(x)) : EndIf\r\n";
    source += "; a plain comment line\r\n\r\n";
  }
  return source;
}

void ScanGenerated(benchmark::State& state, bool keywordFilter) {
  const std::string source = GeneratedSource(8 * 1024 * 1024);
  const std::string path = platform::TempDirectory() + "scrivel-parse-bench.pb";
  if (!platform::WriteWholeFile(path, source)) {
    state.SkipWithError("cannot write the generated source");
    return;
  }
  PatternTable patterns;
  std::string failure;
  if (!patterns.CompileAll(failure)) {
    state.SkipWithError(failure.c_str());
    return;
  }
  // Shared by all iterations, so its match buffer and JIT stack are allocated once, outside the
  // timing.
  PatternMatcher matcher(patterns);
  const platform::MessageBoxFn box = [](const std::string&, const std::string&) {};
  for (auto _ : state) {
    // A fresh model for each pass keeps records from piling up; building and destroying it is part
    // of the measured time.
    Model model;
    DeclarationReader declarations(model);
    static_cast<void>(
        ParseFile(ScanContext{matcher, model, box, keywordFilter}, path, -1, &declarations));
    declarations.Finish();
    const std::size_t records = model.ProcedureList.size();
    benchmark::DoNotOptimize(records);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  platform::RemoveFile(path);
}

void BM_ScanFile(benchmark::State& state) { ScanGenerated(state, true); }
void BM_ScanFileWithoutKeywordTest(benchmark::State& state) { ScanGenerated(state, false); }

BENCHMARK(BM_ScanFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanFileWithoutKeywordTest)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace scrivel
