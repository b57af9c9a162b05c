// Test support: a logger whose file lies in a test's private directory, and
// the export context the stages take, built on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/chm/page_list.h"
#include "export/export.h"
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
      context.emplace(ExportContext{*catalog, *pages, *facts, settings, testLog.log});
    }
    return *context;
  }
  std::vector<std::string> Logged() const { return testLog.Logged(); }

 private:
  std::optional<Catalog> catalog;
  std::optional<PageIdentities> pages;
  std::optional<RecordFacts> facts;
  std::optional<ExportContext> context;
};

}  // namespace scrivel::testutil
