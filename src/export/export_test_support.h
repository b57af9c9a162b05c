// Test support: a logger whose file lies in a test's private directory, and
// the export context the stages take, built on it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/export.h"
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

struct Exporter {
  explicit Exporter(const TempDir& dir) : testLog(dir) {}

  Model model;
  HtmlWriter html;
  SettingsStore settings;
  TestLog testLog;
  ExportContext context{model, html, settings, testLog.log};

  std::vector<std::string> Logged() const { return testLog.Logged(); }
};

}  // namespace scrivel::testutil
