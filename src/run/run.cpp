#include "run/run.h"

#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "export/context.h"
#include "export/diagnostics.h"
#include "export/export.h"
#include "log/logger.h"
#include "model/model.h"
#include "run/output_conflicts.h"
#include "run/project_file.h"
#include "run/starter_project.h"
#include "settings/settings.h"
#include "source/include_walk.h"
#include "source/patterns.h"

namespace scrivel {

namespace {

constexpr const char* kLogFormat = "[%yyyy.%mm.%dd %hh:%ii:%ss](%cat) - %content";
constexpr const char* kUsage = "Usage: scrivel <project file>";
// What --help prints after the usage line.
constexpr const char* kHelp =
    "       scrivel --init [main file]\n"
    "       scrivel --help | -h | --version\n"
    "Writes HTML pages, a CHM project file and a CHM contents file for the\n"
    "PureBasic sources that the project file names. The log goes to\n"
    "LogFile.log in the directory Scrivel under the temporary directory.\n"
    "--init writes scrivel.ini, a project file with every group and key, for\n"
    "the main file given or else the first .pb file here; it never replaces\n"
    "a file.\n"
    "Exit status: 0 when every output file was written, 128 + the signal\n"
    "number when interrupted, 1 otherwise.\n";

// Whether an output reads what the declaration reader keeps (modules,
// comments, texts as written, the kinds the described pages lack) and the
// diagnostics made of it, or the run prints them: the described pages read
// none of it, so without such a target the second pass over the sources is
// not made.
bool ReadsDeclarations(const Model& model) {
  if (model.Diagnostics.print) return true;
  for (const ExportTarget& target : model.ExportList) {
    if (target.Type != kExportCHM || target.CHM.SitePages) return true;
  }
  return false;
}

// The diagnostics the project file asks for, after every output is
// written: on errors and in the log. Returns how many.
std::size_t PrintDiagnostics(const Model& model, const Diagnostics& diagnostics, const MainLog& log,
                             std::ostream* errors) {
  if (!model.Diagnostics.print) return 0;
  std::size_t printed = 0;
  for (const Diagnostic& diagnostic : diagnostics.All()) {
    if ((model.Diagnostics.printed & BitOf(diagnostic.name)) == 0) continue;
    const std::string line = FormatDiagnostic(diagnostic);
    if (errors != nullptr) *errors << line << '\n';
    log("WARNING : " + line);
    ++printed;
  }
  return printed;
}

struct Exported {
  bool written = true;
  std::size_t warnings = 0;  // diagnostics printed
};

// written is false when an output directory does not exist (said on
// errors) or a target was not written whole. The model is not changed from
// here on.
Exported ExportAll(const Model& model, SettingsStore& settings, const MainLog& log,
                   std::ostream* errors) {
  log("Export docs");
  const Catalog catalog(model);
  const PageIdentities pages(catalog);
  const RecordFacts facts(catalog);
  const Diagnostics diagnostics = ReadsDeclarations(model) ? Diagnostics(facts) : Diagnostics();
  // The records only the new outputs show follow all others in their
  // lists: the last record of each kind tells whether there are any.
  bool unscanned = false;
  for (const KindTraits& traits : kKinds) {
    const std::size_t count = CountOf(model, traits.kind);
    if (IsDescribed(traits.kind) && count > 0) {
      unscanned =
          unscanned || IsUnscanned(model, {traits.kind, static_cast<std::uint32_t>(count - 1)});
    }
  }
  std::optional<Catalog> scannedCatalog;
  std::optional<PageIdentities> scannedPages;
  if (unscanned) {
    scannedCatalog.emplace(model, Catalog::Scope::kScanned);
    scannedPages.emplace(*scannedCatalog);
  }
  ExportContext context{catalog,
                        pages,
                        facts,
                        settings,
                        log,
                        scannedCatalog ? *scannedCatalog : catalog,
                        scannedPages ? *scannedPages : pages,
                        diagnostics};
  bool directoriesExist = true;
  bool written = true;
  // The dispatch may not add targets, but index access keeps the walk safe
  // even if a later export kind ever does.
  for (std::size_t i = 0; i < model.ExportList.size(); ++i) {
    const ExportTarget& target = model.ExportList[i];
    log("> Export : Type (" + std::to_string(target.Type) + ") - File (" + target.Output.Path() +
        ")");
    const std::string& directory = target.Output.directory;
    if (!directory.empty() && platform::FileSize(directory) != -2) {
      directoriesExist = false;
      if (errors != nullptr) {
        *errors << "ERROR : <" << directory << "> the output directory does not exist\n";
      }
    }
    if (Scrivel_Export(context, target.Type, target) == ExportStatus::kIncomplete) {
      written = false;
    }
    if (platform::Interrupted()) break;
  }
  Exported exported;
  exported.written = directoriesExist && written;
  if (!platform::Interrupted()) {
    exported.warnings = PrintDiagnostics(model, diagnostics, log, errors);
  }
  return exported;
}

enum class MainSource { kMissingOrEmpty, kUnreadable, kReadable };

// A main source file that exists but cannot be opened or read would be
// scanned as an empty one, and its empty pages would replace good ones.
MainSource CheckMainSource(const std::string& path) {
  if (platform::FileSize(path) <= 0) return MainSource::kMissingOrEmpty;
  platform::File file;
  char first = 0;
  if (!file.Open(path, platform::OpenMode::kRead) || file.Read(&first, 1) != 1) {
    return MainSource::kUnreadable;
  }
  return MainSource::kReadable;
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

// How the phases of a run ended.
enum class Outcome { kWritten, kFailed, kInterrupted, kOutOfMemory };

// Reading the project file, the parse and the export, each begun only while
// no interruption was noted: a run asked to stop ends at the next boundary
// between them (or between export targets), with whole files only.
Outcome RunPhases(const RunContext& context, const PatternTable& patterns, Model& model,
                  SettingsStore& settings, const MainLog& log) {
  bool failed = false;
  const std::string projectPath =
      context.parameters.empty() ? std::string() : context.parameters[0];
  const ProjectFileError projectError = ReadProjectFile(projectPath, settings, model, log);
  if (!projectError.line.empty()) {
    failed = true;
    if (context.errors != nullptr) {
      *context.errors << projectError.line << '\n';
      if (!projectError.inValue) *context.errors << kUsage << '\n';
    }
  }
  if (platform::Interrupted()) return Outcome::kInterrupted;

  const MainSource main = CheckMainSource(model.Settings.Filename);
  if (main == MainSource::kReadable) {
    log("=====");
    const platform::MessageBoxFn noMessage = [](const std::string&, const std::string&) {};
    PatternMatcher matcher(patterns);
    ScanContext scan{matcher, model, context.showMessage ? context.showMessage : noMessage};
    ParseSources(scan, log, ReadsDeclarations(model));
    ReleaseSlack(model);
    // What the parse freed (line buffers, the lists' old capacity) is not
    // needed by the export.
    platform::GiveBackFreeMemory();
    if (platform::Interrupted()) return Outcome::kInterrupted;
    log("=====");
    // The include files are known only now; nothing has been written yet.
    const std::string conflict =
        FindOutputConflict(model.ExportList, FilesTheRunReads(projectPath, model));
    if (!conflict.empty()) {
      log(conflict);
      if (context.errors != nullptr) *context.errors << conflict << '\n';
      return Outcome::kFailed;
    }
    const Exported exported = ExportAll(model, settings, log, context.errors);
    if (!exported.written) failed = true;
    if (platform::Interrupted()) return Outcome::kInterrupted;
    if (model.Diagnostics.strict && exported.warnings > 0) {
      failed = true;
      const std::string line = "ERROR : " + std::to_string(exported.warnings) +
                               (exported.warnings == 1 ? " warning" : " warnings") +
                               " and Strict = 1";
      log(line);
      if (context.errors != nullptr) *context.errors << line << '\n';
    }
    log("=====");
  } else if (projectError.line.empty()) {
    failed = true;
    if (context.errors != nullptr) {
      *context.errors << "ERROR : <" << model.Settings.Filename
                      << (main == MainSource::kUnreadable
                              ? "> the main source file cannot be read\n"
                              : "> the main source file is missing or empty\n");
    }
  }
  return failed ? Outcome::kFailed : Outcome::kWritten;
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
    if (first == "--init") {
      return InitProject({context.parameters.begin() + 1, context.parameters.end()}, std::string(),
                         context.output, context.errors);
    }
  }

  // Held so that a run out of memory can give back what it built and still
  // write its log.
  auto model = std::make_unique<Model>();
  Logging logging;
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

  Outcome outcome = Outcome::kWritten;
  try {
    outcome = RunPhases(context, patterns, *model, settings, log);
  } catch (const std::bad_alloc&) {
    model.reset();
    // Whatever was being written is abandoned; the run reports the failure.
    static_cast<void>(settings.CloseSettingsFile());
    outcome = Outcome::kOutOfMemory;
  }
  if (outcome == Outcome::kOutOfMemory || outcome == Outcome::kInterrupted) {
    const char* line =
        outcome == Outcome::kOutOfMemory ? "ERROR : out of memory" : "ERROR : interrupted";
    try {
      log(line);
    } catch (const std::bad_alloc&) {
      // The line still goes to standard error below.
    }
    if (context.errors != nullptr) *context.errors << line << '\n';
  }

  if (writeFailures.Count() > 0) {
    if (outcome == Outcome::kWritten) outcome = Outcome::kFailed;
    if (context.errors != nullptr) {
      *context.errors << "ERROR : <" << writeFailures.First() << "> ";
      if (writeFailures.Count() > 1) {
        *context.errors << "and " << writeFailures.Count() - 1 << " more files ";
      }
      *context.errors << "could not be written\n";
    }
  }

  try {
    if (!logDirectory->IsOpen()) {
      if (context.errors != nullptr) *context.errors << logging.ComposeLogFile(mainLogger);
    } else if (logging.WriteLogFile(mainLogger) == 0 && context.errors != nullptr) {
      *context.errors << "ERROR : <" << logging.GetLoggerFile(mainLogger)
                      << "> could not be written\n";
    }
  } catch (const std::bad_alloc&) {
    if (context.errors != nullptr) {
      *context.errors << "ERROR : out of memory: the log could not be written whole\n";
    }
    if (outcome == Outcome::kWritten) outcome = Outcome::kOutOfMemory;
  }
  patterns.ReleaseAll();
  switch (outcome) {
    case Outcome::kWritten:
      return 0;
    case Outcome::kInterrupted:
      return 128 + platform::InterruptionSignal();
    default:
      return 1;
  }
}

}  // namespace scrivel
