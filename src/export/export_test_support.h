// Test support: a logger whose file lies in a test's private directory, and
// the export context the stages take, built on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "export/chm/page_list.h"
#include "export/context.h"
#include "platform/platform.h"
#include "test_util.h"

namespace scrivel::testutil {

struct TestLog {
  Logging logging;
  std::int64_t logger = logging.CreateLogger(-1);
  MainLog log{logging, logger};

  explicit TestLog(const TempDir& dir) { logging.SetLoggerFile(logger, dir / "Test.log"); }
  // The contents of every message logged, in order.
  std::vector<std::string> Logged() const {
    std::vector<std::string> contents;
    for (const LogMessage& message : logging.MessageList()) contents.push_back(message.Content);
    return contents;
  }
};

// The page list of outputDirectory's HTML directory as the export gathers
// it (empty when there is none).
inline std::vector<std::string> ListedPages(const std::string& outputDirectory,
                                            const MainLog& log) {
  platform::OutputDirectory parent;
  platform::OutputDirectory html;
  if (!parent.Open(outputDirectory) || !parent.OpenChild("HTML", html)) return {};
  return GatherPageList(html, log).Names();
}

// As the parse leaves a project in directory (ending with the separator)
// whose include file gone.pbi it read is gone since, while missing.pbi it
// could not open: procedure One (line 1) in main.pb, Two (line 2) in
// gone.pbi. Writes main.pb.
inline void ParsedWithAFileGoneSince(Model& model, const std::string& directory) {
  WriteFile(directory + "main.pb", "Procedure.l One()\nEndProcedure\n");
  model.Settings.Filename = directory + "main.pb";
  model.Settings.Name = "P";
  model.IncludeList.push_back({"", "gone.pbi", 0});
  model.IncludeList.push_back({"", "missing.pbi", 1});
  model.IncludePaths = {directory + "gone.pbi", directory + "missing.pbi"};
  model.IncludeRead = {1, 0};
  for (const auto& [name, file, line] : {std::tuple{"One", -1, 1}, std::tuple{"Two", 0, 2}}) {
    ProcedureEntry& entry = model.ProcedureList.emplace_back();
    entry.Name = name;
    entry.Declaration = std::string(".l ") + name + "()";
    entry.FileIndex = file;
    entry.Line = line;
  }
}

// Fill model first: the first Context() freezes it, as a run does after the
// parse.
struct Exporter {
  explicit Exporter(const TempDir& dir) : testLog(dir) {}

  Model model;
  SettingsStore settings;
  TestLog testLog;

  ExportContext& Context() {
    if (!context) {
      catalog.emplace(model);
      pages.emplace(*catalog);
      facts.emplace(*catalog);
      describedCatalog.emplace(model, Catalog::Scope::kScanned);
      describedPages.emplace(*describedCatalog);
      diagnostics.emplace(*facts);
      context.emplace(ExportContext{*catalog, *pages, *facts, settings, testLog.log,
                                    *describedCatalog, *describedPages, *diagnostics});
    }
    return *context;
  }
  std::vector<std::string> Logged() const { return testLog.Logged(); }

 private:
  std::optional<Catalog> catalog;
  std::optional<PageIdentities> pages;
  std::optional<RecordFacts> facts;
  std::optional<Catalog> describedCatalog;
  std::optional<Diagnostics> diagnostics;
  std::optional<PageIdentities> describedPages;
  std::optional<ExportContext> context;
};

}  // namespace scrivel::testutil
