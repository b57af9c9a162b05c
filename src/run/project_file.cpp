#include "run/project_file.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "export/diagnostics.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace scrivel {

namespace {

// Reads the values of one group after another and keeps the first value
// that cannot be used as written: no value may silently become empty or
// shorter.
class ProjectValues {
 public:
  ProjectValues(SettingsStore& settings, const std::string& projectPath)
      : settings_(settings), projectPath_(projectPath) {}

  void Select(const std::string& group) {
    group_ = group;
    settings_.SelectSettingsGroup(group);
  }

  // A path names a file, so it keeps its bytes: a UTF-8 project file names
  // UTF-8 files. The Windows build's file calls read names in the ANSI code
  // page, so there a UTF-8 file's path is converted as the texts are, and
  // refused when it cannot be. The system reads a path only up to a NUL, so
  // one holding a NUL would name a shorter path, maybe a file of the user's.
  // A refused value is still returned, so that the log shows it as read.
  std::string Path(const std::string& key) {
    std::string value = settings_.ReadSettingAsWritten(key).value_or(std::string());
    if (value.find('\0') != std::string::npos) {
      Refuse(key, "it holds a NUL byte");
      return value;
    }
    if constexpr (platform::kIsWindows) {
      if (settings_.IsUtf8()) {
        std::optional<std::string> converted = Utf8ToLatin1Whole(value);
        if (!converted) {
          Refuse(key,
                 "a character beyond U+00FF or bytes that are not UTF-8 cannot be a file name");
          return value;
        }
        return std::move(*converted);
      }
    }
    return value;
  }

  // A text for the pages: ISO-8859-1 as the store gives it; a UTF-8 file's
  // text that cannot be converted keeps its bytes as written rather than
  // becoming empty or shorter.
  std::string Text(const std::string& key) {
    std::string value = settings_.ReadSettingAsWritten(key).value_or(std::string());
    if (!settings_.IsUtf8()) return value;
    std::optional<std::string> converted = Utf8ToLatin1Whole(value);
    return converted ? std::move(*converted) : value;
  }

  std::int32_t Number(const std::string& key) { return settings_.ReadSettingNumber(key, 0); }

  // The diagnostics key names: all of them for "all" or nothing, none for
  // "none", else the names listed (comma or blank separated); nullopt when
  // the key is not given.
  std::optional<std::uint32_t> Names(const std::string& key) {
    const std::optional<std::string> value = settings_.ReadSettingAsWritten(key);
    if (!value) return std::nullopt;
    std::uint32_t names = 0;
    std::size_t words = 0;
    std::size_t at = 0;
    while (at < value->size()) {
      const std::size_t end = value->find_first_of(", \t", at);
      const std::string word = value->substr(at, end == std::string::npos ? end : end - at);
      at = end == std::string::npos ? value->size() : end + 1;
      if (word.empty()) continue;
      ++words;
      if (word == "all") {
        names |= kAllDiagnostics;
      } else if (word == "none") {
        continue;
      } else if (const std::optional<DiagnosticName> name = DiagnosticNamed(word)) {
        names |= BitOf(*name);
      } else {
        Refuse(key, "\"" + word +
                        "\" is no diagnostic name (all, none, or of: undocumented, "
                        "broken-link, param, include, duplicate, declare)");
      }
    }
    return words == 0 ? kAllDiagnostics : names;
  }

  // An address pages link to: only http and https, so that no project file
  // makes a page run or open anything but a web page.
  std::string WebAddress(const std::string& key) {
    std::string value = Text(key);
    const auto starts = [&value](std::string_view scheme) {
      return value.size() > scheme.size() &&
             EqualsIgnoringAsciiCase(std::string_view(value).substr(0, scheme.size()), scheme);
    };
    if (!value.empty() && !starts("http://") && !starts("https://")) {
      Refuse(key, "only an http or https address can be used");
    }
    return value;
  }

  const std::string& Error() const { return error_; }

 private:
  void Refuse(const std::string& key, const std::string& why) {
    if (error_.empty()) {
      error_ = "ERROR : <" + projectPath_ + "> [" + group_ + "] " + key + " cannot be read: " + why;
    }
  }

  SettingsStore& settings_;
  const std::string& projectPath_;
  std::string group_;
  std::string error_;
};

// The length of path's directory part: up to and with its last separator.
std::size_t DirectoryLength(const std::string& path) {
  const std::size_t separator = path.find_last_of(platform::kPathSeparators);
  return separator == std::string::npos ? 0 : separator + 1;
}

}  // namespace

OutputPlace ChmOutputPlace(std::string pathOutput, std::string fileOutput) {
  // An existing directory named without its final separator gets it:
  // "out" means "out/", never files named "outHTML". Anything else (a
  // prefix such as "docs/manual-") is used as written.
  const bool endsWithSeparator =
      !pathOutput.empty() && platform::IsPathSeparator(pathOutput.back());
  if (!pathOutput.empty() && !endsWithSeparator && platform::FileSize(pathOutput) == -2) {
    pathOutput += platform::kPathSeparator;
  }
  const std::size_t length = DirectoryLength(pathOutput);
  return OutputPlace{pathOutput.substr(0, length), pathOutput.substr(length),
                     std::move(fileOutput)};
}

OutputPlace FileOutputPlace(const std::string& output) {
  const std::size_t length = DirectoryLength(output);
  return OutputPlace{output.substr(0, length), std::string(), output.substr(length)};
}

OutputPlace FolderOutputPlace(const std::string& output) {
  // The site's folder is made when missing, so the directory that must
  // exist is the one holding it: "docs/site/" is "docs/" and "site".
  std::string folder = output;
  while (!folder.empty() && platform::IsPathSeparator(folder.back())) folder.pop_back();
  const std::size_t length = DirectoryLength(folder);
  // "/" alone (or "C:\") names a directory with no parent to split off.
  if (length == folder.size()) return OutputPlace{output, std::string(), std::string()};
  return OutputPlace{folder.substr(0, length), std::string(), folder.substr(length)};
}

ProjectFileError ReadProjectFile(const std::string& path, SettingsStore& settings, Model& model,
                                 const MainLog& log) {
  if (platform::FileSize(path) <= 0) {
    std::string error = "ERROR : <" + path + "> has a filesize equal to 0";
    log(error);
    return {std::move(error)};
  }
  if (settings.OpenSettingsFile(path) == 0) {
    std::string error = "ERROR : <" + path + "> can't be opened as a preferences file";
    log(error);
    return {std::move(error)};
  }
  log("Load Prefs");

  ProjectValues values(settings, path);
  values.Select("PROJECT");
  ProjectSettings& project = model.Settings;
  project.Filename = values.Path("Filename");
  log("> Filename : " + project.Filename);
  project.Name = values.Text("Name");
  log("> Name : " + project.Name);
  project.Author = values.Text("Author");
  log("> Author : " + project.Author);
  // Not logged, so that a project with the key logs as one without it.
  project.Version = values.Text("Version");
  // Logged only when set, so that a project without the keys logs as before.
  DiagnosticSettings& diagnostics = model.Diagnostics;
  if (const std::optional<std::uint32_t> names = values.Names("Warnings")) {
    diagnostics.print = true;
    diagnostics.printed = *names;
    log("> Warnings : " + settings.ReadSettingText("Warnings", ""));
  }
  diagnostics.strict = (static_cast<std::uint32_t>(values.Number("Strict")) & 0xFFu) == 1u;
  if (diagnostics.strict) log("> Strict : 1");
  const std::string sarif = values.Path("SARIF");

  values.Select("PROJECT_FORMAT");
  const std::int32_t exportChm = values.Number("ExportCHM");
  // Only the lowest 8 bits of the value count.
  if ((static_cast<std::uint32_t>(exportChm) & 0xFFu) == 1u) {
    ExportTarget& target = model.ExportList.emplace_back();
    target.Type = 0;
    values.Select("EXPORT_CHM");
    std::string fileOutput = values.Path("FileOutput");
    target.Output = ChmOutputPlace(values.Path("PathOutput"), std::move(fileOutput));
    log("> CHM : FileOutput : " + target.Output.Path());
    target.CHM.CHMCompiler = values.Path("CHMCompiler");
    log("> CHM : CHMCompiler : " + target.CHM.CHMCompiler);
    // Logged only when set, so that a project without the key logs as before.
    target.CHM.SitePages = values.Text("Pages") == "Site";
    if (target.CHM.SitePages) {
      log("> CHM : Pages : Site");
      target.CHM.Language = values.Text("Language");
      log("> CHM : Language : " + target.CHM.Language);
    }
  }

  values.Select("PROJECT_FORMAT");
  const std::int32_t exportJson = values.Number("ExportJSON");
  if ((static_cast<std::uint32_t>(exportJson) & 0xFFu) == 1u) {
    ExportTarget& target = model.ExportList.emplace_back();
    target.Type = kExportJSON;
    values.Select("EXPORT_JSON");
    const std::string output = values.Path("FileOutput");
    target.Output = FileOutputPlace(output);
    log("> JSON : FileOutput : " + output);
    // Logged only when set, so that a project without the key logs as before.
    if (!settings.ReadSettingText("Indent", "").empty()) {
      target.JsonIndent = std::clamp(settings.ReadSettingNumber("Indent", -1), -1, 8);
      log("> JSON : Indent : " + std::to_string(target.JsonIndent));
    }
  }

  values.Select("PROJECT_FORMAT");
  const std::int32_t exportHtml = values.Number("ExportHTML");
  if ((static_cast<std::uint32_t>(exportHtml) & 0xFFu) == 1u) {
    ExportTarget& target = model.ExportList.emplace_back();
    target.Type = kExportHTML;
    values.Select("EXPORT_HTML");
    const std::string output = values.Path("PathOutput");
    target.Output = FolderOutputPlace(output);
    log("> HTML : PathOutput : " + output);
    target.Home = values.Path("Home");
    log("> HTML : Home : " + target.Home);
    // Logged only when set, so that a project without the key logs as before.
    target.SourceURL = values.WebAddress("SourceURL");
    if (!target.SourceURL.empty()) log("> HTML : SourceURL : " + target.SourceURL);
  }
  if (!sarif.empty()) {
    ExportTarget& target = model.ExportList.emplace_back();
    target.Type = kExportSARIF;
    target.Output = FileOutputPlace(sarif);
    log("> SARIF : " + sarif);
  }
  // Only read: nothing is written back, so closing cannot fail.
  static_cast<void>(settings.CloseSettingsFile());
  if (!values.Error().empty()) {
    // Nothing is parsed or written for a project that cannot be read whole.
    model.Settings = ProjectSettings{};
    model.Diagnostics = DiagnosticSettings{};
    model.ExportList.clear();
    log(values.Error());
    return {values.Error(), true};
  }
  return {};
}

}  // namespace scrivel
