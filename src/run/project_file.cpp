#include "run/project_file.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/platform.h"

namespace scrivel {

namespace {

// The system reads a path only up to a NUL, so an output path cut short there
// could name a file of the user's that the export would then replace; the
// output paths end at their first NUL, and the log shows what is used.
std::string OutputSetting(SettingsStore& settings, const std::string& key) {
  std::string value = settings.ReadSettingText(key, "");
  value.erase(std::min(value.find('\0'), value.size()));
  return value;
}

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

std::string ReadProjectFile(const std::string& path, SettingsStore& settings, Model& model,
                            const MainLog& log) {
  if (platform::FileSize(path) <= 0) {
    std::string error = "ERROR : <" + path + "> has a filesize equal to 0";
    log(error);
    return error;
  }
  if (settings.OpenSettingsFile(path) == 0) {
    std::string error = "ERROR : <" + path + "> can't be opened as a preferences file";
    log(error);
    return error;
  }
  log("Load Prefs");

  settings.SelectSettingsGroup("PROJECT");
  ProjectSettings& project = model.Settings;
  project.Filename = settings.ReadSettingText("Filename", "");
  log("> Filename : " + project.Filename);
  project.Name = settings.ReadSettingText("Name", "");
  log("> Name : " + project.Name);
  project.Author = settings.ReadSettingText("Author", "");
  log("> Author : " + project.Author);

  settings.SelectSettingsGroup("PROJECT_FORMAT");
  const std::int32_t exportChm = settings.ReadSettingNumber("ExportCHM", 0);
  // Only the lowest 8 bits of the value count.
  if ((static_cast<std::uint32_t>(exportChm) & 0xFFu) == 1u) {
    ExportTarget& target = model.ExportList.emplace_back();
    target.Type = 0;
    settings.SelectSettingsGroup("EXPORT_CHM");
    std::string fileOutput = OutputSetting(settings, "FileOutput");
    target.Output = ChmOutputPlace(OutputSetting(settings, "PathOutput"), std::move(fileOutput));
    log("> CHM : FileOutput : " + target.Output.Path());
    target.CHM.CHMCompiler = settings.ReadSettingText("CHMCompiler", "");
    log("> CHM : CHMCompiler : " + target.CHM.CHMCompiler);
    // Logged only when set, so that a project without the key logs as before.
    target.CHM.SitePages = settings.ReadSettingText("Pages", "") == "Site";
    if (target.CHM.SitePages) {
      log("> CHM : Pages : Site");
      target.CHM.Language = settings.ReadSettingText("Language", "");
      log("> CHM : Language : " + target.CHM.Language);
    }
  }

  settings.SelectSettingsGroup("PROJECT_FORMAT");
  const std::int32_t exportJson = settings.ReadSettingNumber("ExportJSON", 0);
  if ((static_cast<std::uint32_t>(exportJson) & 0xFFu) == 1u) {
    ExportTarget& target = model.ExportList.emplace_back();
    target.Type = kExportJSON;
    settings.SelectSettingsGroup("EXPORT_JSON");
    const std::string output = OutputSetting(settings, "FileOutput");
    target.Output = FileOutputPlace(output);
    log("> JSON : FileOutput : " + output);
    // Logged only when set, so that a project without the key logs as before.
    if (!settings.ReadSettingText("Indent", "").empty()) {
      target.JsonIndent = std::clamp(settings.ReadSettingNumber("Indent", -1), -1, 8);
      log("> JSON : Indent : " + std::to_string(target.JsonIndent));
    }
  }

  settings.SelectSettingsGroup("PROJECT_FORMAT");
  const std::int32_t exportHtml = settings.ReadSettingNumber("ExportHTML", 0);
  if ((static_cast<std::uint32_t>(exportHtml) & 0xFFu) == 1u) {
    ExportTarget& target = model.ExportList.emplace_back();
    target.Type = kExportHTML;
    settings.SelectSettingsGroup("EXPORT_HTML");
    const std::string output = OutputSetting(settings, "PathOutput");
    target.Output = FolderOutputPlace(output);
    log("> HTML : PathOutput : " + output);
    target.Home = OutputSetting(settings, "Home");
    log("> HTML : Home : " + target.Home);
  }
  // Only read: nothing is written back, so closing cannot fail.
  static_cast<void>(settings.CloseSettingsFile());
  return std::string();
}

}  // namespace scrivel
