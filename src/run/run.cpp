#include "run/run.h"

#include <iostream>
#include <string>

#include "export/export.h"
#include "html/html_document.h"
#include "log/logger.h"
#include "run/project_file.h"
#include "settings/settings.h"
#include "source/include_walk.h"
#include "source/model.h"
#include "source/patterns.h"

namespace scrivel {

namespace {

constexpr const char* kLogFormat = "[%yyyy.%mm.%dd %hh:%ii:%ss](%cat) - %content";
constexpr const char* kUsage = "Usage: scrivel <project file>";

void ExportAll(Model& model, HtmlWriter& html, SettingsStore& settings, const MainLog& log) {
  log("Export docs");
  ExportContext context{model, html, settings, log};
  // The dispatch may not add targets, but index access keeps the walk safe
  // even if a later export kind ever does.
  for (std::size_t i = 0; i < model.ExportList.size(); ++i) {
    const ExportTarget target = model.ExportList[i];
    log("> Export : Type (" + std::to_string(target.Type) + ") - File (" + target.PathOutput +
        target.FileOutput + ")");
    Scrivel_Export(context, target.Type, target);
  }
}

}  // namespace

RunContext SystemContext(int argc, char** argv) {
  RunContext context;
  for (int i = 1; i < argc; ++i) context.parameters.emplace_back(argv[i]);
  context.tempDirectory = platform::TempDirectory();
  context.showMessage = platform::ShowMessage;
  context.errors = &std::cerr;
  return context;
}

int Run(const RunContext& context) {
  HtmlWriter html;
  Logging logging;
  Model model;
  SettingsStore settings;
  PatternTable patterns;

  std::string failure;
  const std::span<const PatternSpec> table =
      context.patternTable.empty() ? DefaultPatterns() : context.patternTable;
  if (!patterns.CompileAll(table, failure)) {
    if (context.showMessage) context.showMessage("Scrivel", failure);
    patterns.ReleaseAll();
    return 0;
  }

  const std::int64_t mainLogger = logging.CreateLogger(-1);
  const std::string logDirectory = context.tempDirectory + "Scrivel" + platform::kPathSeparator;
  if (platform::FileSize(logDirectory) != -2) {
    platform::MakeDirectory(logDirectory, /*ownerOnly=*/true);
  }
  logging.SetLoggerFile(mainLogger, logDirectory + "LogFile.log");
  logging.SetLoggerFormat(mainLogger, kLogFormat);
  const MainLog log(logging, mainLogger);
  log("Initialisation Completed...");

  const std::string projectPath =
      context.parameters.empty() ? std::string() : context.parameters[0];
  const std::string projectError = ReadProjectFile(projectPath, settings, model, log);
  if (!projectError.empty() && context.errors != nullptr) {
    *context.errors << projectError << '\n' << kUsage << '\n';
  }

  if (platform::FileSize(model.Settings.Filename) > 0) {
    log("=====");
    const platform::MessageBoxFn noMessage = [](const std::string&, const std::string&) {};
    ScanContext scan{patterns, model, context.showMessage ? context.showMessage : noMessage};
    ParseSources(scan, log);
    log("=====");
    ExportAll(model, html, settings, log);
    log("=====");
  }

  logging.WriteLogFile(mainLogger);
  settings.CloseSettingsFile();
  patterns.ReleaseAll();
  return 0;
}

}  // namespace scrivel
