#include "run/run.h"

#include <iostream>
#include <memory>
#include <string>

#include "export/export.h"
#include "html/html_document.h"
#include "log/logger.h"
#include "model/model.h"
#include "run/project_file.h"
#include "settings/settings.h"
#include "source/include_walk.h"
#include "source/patterns.h"

namespace scrivel {

namespace {

constexpr const char* kLogFormat = "[%yyyy.%mm.%dd %hh:%ii:%ss](%cat) - %content";
constexpr const char* kUsage = "Usage: scrivel <project file>";
// What --help prints after the usage line.
constexpr const char* kHelp =
    "       scrivel --help | -h | --version\n"
    "Writes HTML pages, a CHM project file and a CHM contents file for the\n"
    "PureBasic sources that the project file names. The log goes to\n"
    "LogFile.log in the directory Scrivel under the temporary directory.\n"
    "Exit status: 0 when every output file was written, 1 otherwise.\n";

// The directory part of an output path: up to its last separator, "" (the
// current directory) when it has none.
std::string DirectoryPart(const std::string& path) {
  const std::size_t at = path.find_last_of(platform::kPathSeparators);
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

// Returns false when an output directory does not exist (said on errors).
bool ExportAll(Model& model, HtmlWriter& html, SettingsStore& settings, const MainLog& log,
               std::ostream* errors) {
  log("Export docs");
  ExportContext context{model, html, settings, log};
  bool directoriesExist = true;
  // The dispatch may not add targets, but index access keeps the walk safe
  // even if a later export kind ever does.
  for (std::size_t i = 0; i < model.ExportList.size(); ++i) {
    const ExportTarget target = model.ExportList[i];
    log("> Export : Type (" + std::to_string(target.Type) + ") - File (" + target.PathOutput +
        target.FileOutput + ")");
    const std::string directory = DirectoryPart(target.PathOutput);
    if (!directory.empty() && platform::FileSize(directory) != -2) {
      directoriesExist = false;
      if (errors != nullptr) {
        *errors << "ERROR : <" << directory << "> the output directory does not exist\n";
      }
    }
    Scrivel_Export(context, target.Type, target);
  }
  return directoriesExist;
}

// Opens the log directory: the fixed one, else (POSIX) the user's own beside
// it; says on errors why the fixed one was not used. False when neither can
// be used: the log then goes to errors alone.
bool OpenLogDirectory(const RunContext& context, platform::PrivateDirectory& directory) {
  const std::string fixed = context.tempDirectory + "Scrivel" + platform::kPathSeparator;
  std::string problem;
  if (directory.Open(fixed, problem)) return true;
  std::string notice = "Scrivel: the log directory " + fixed + " " + problem;
  const std::string user = platform::UserIdText();
  bool opened = false;
  if (!user.empty()) {
    const std::string own = context.tempDirectory + "Scrivel-" + user + platform::kPathSeparator;
    std::string ownProblem;
    opened = directory.Open(own, ownProblem);
    if (!opened) notice += ", and " + own + " " + ownProblem;
  }
  notice += opened ? "; the log goes to " + directory.Path() + "LogFile.log"
                   : "; the log goes to standard error";
  if (context.errors != nullptr) *context.errors << notice << '\n';
  return opened;
}

}  // namespace

RunContext SystemContext(int argc, char** argv) {
  RunContext context;
  for (int i = 1; i < argc; ++i) context.parameters.emplace_back(argv[i]);
  context.tempDirectory = platform::TempDirectory();
  context.showMessage = platform::ShowMessage;
  context.errors = &std::cerr;
  context.output = &std::cout;
  return context;
}

int Run(const RunContext& context) {
  if (!context.parameters.empty()) {
    const std::string& first = context.parameters[0];
    const bool help = first == "--help" || first == "-h";
    if (help || first == "--version") {
      if (context.output != nullptr && help) {
        *context.output << kUsage << '\n' << kHelp;
      } else if (context.output != nullptr) {
        *context.output << "scrivel " SCRIVEL_VERSION "\n";
      }
      return 0;
    }
  }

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
    return 1;
  }

  const std::int64_t mainLogger = logging.CreateLogger(-1);
  auto logDirectory = std::make_shared<platform::PrivateDirectory>();
  if (OpenLogDirectory(context, *logDirectory)) {
    logging.SetLoggerFile(mainLogger, logDirectory->Path() + "LogFile.log");
    logging.SetLoggerDirectory(mainLogger, logDirectory);
  } else {
    logging.SetLoggerFile(mainLogger, std::string());
    logging.SetLoggerImmediate(mainLogger, 0);
  }
  logging.SetLoggerFormat(mainLogger, kLogFormat);
  WriteFailures writeFailures;
  const MainLog log(logging, mainLogger, &writeFailures);
  log("Initialisation Completed...");

  bool failed = false;
  const std::string projectPath =
      context.parameters.empty() ? std::string() : context.parameters[0];
  const std::string projectError = ReadProjectFile(projectPath, settings, model, log);
  if (!projectError.empty()) {
    failed = true;
    if (context.errors != nullptr) *context.errors << projectError << '\n' << kUsage << '\n';
  }

  if (platform::FileSize(model.Settings.Filename) > 0) {
    log("=====");
    const platform::MessageBoxFn noMessage = [](const std::string&, const std::string&) {};
    PatternMatcher matcher(patterns);
    ScanContext scan{matcher, model, context.showMessage ? context.showMessage : noMessage};
    ParseSources(scan, log);
    log("=====");
    if (!ExportAll(model, html, settings, log, context.errors)) failed = true;
    log("=====");
  } else if (projectError.empty()) {
    failed = true;
    if (context.errors != nullptr) {
      *context.errors << "ERROR : <" << model.Settings.Filename
                      << "> the main source file is missing or empty\n";
    }
  }

  if (writeFailures.Count() > 0) {
    failed = true;
    if (context.errors != nullptr) {
      *context.errors << "ERROR : <" << writeFailures.First() << "> ";
      if (writeFailures.Count() > 1) {
        *context.errors << "and " << writeFailures.Count() - 1 << " more files ";
      }
      *context.errors << "could not be written\n";
    }
  }

  if (!logDirectory->IsOpen()) {
    if (context.errors != nullptr) *context.errors << logging.ComposeLogFile(mainLogger);
  } else if (logging.WriteLogFile(mainLogger) == 0 && context.errors != nullptr) {
    *context.errors << "ERROR : <" << logging.GetLoggerFile(mainLogger)
                    << "> could not be written\n";
  }
  patterns.ReleaseAll();
  return failed ? 1 : 0;
}

}  // namespace scrivel
