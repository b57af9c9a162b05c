#include "export/chm/chm_project.h"

#include <vector>

#include "export/chm/page_list.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

// The lines after the options: the page list under "[FILES]".
std::string FileSection(const std::vector<std::string>& pages) {
  // Sized up front: a growing text would hold up to three times its size.
  std::size_t size = 64;
  for (const std::string& page : pages) size += page.size() + 5 + platform::kLineEnd.size();
  std::string files;
  files.reserve(size);
  const auto line = [&files](std::string_view text) {
    files += text;
    files += platform::kLineEnd;
  };
  line("");
  line("[FILES]");
  line("HTML\\index.html");
  for (const std::string& page : pages) {
    if (page == "index.html") continue;  // listed first already; exact case only
    files += "HTML\\";
    line(page);
  }
  return files;
}

}  // namespace

bool Scrivel_CHM_GenerateHHP(ExportContext& context, const std::string& outputDirectory,
                             const std::string& fileOutput, const std::vector<std::string>& pages) {
  const std::string stem = FileOutputStem(fileOutput);
  const std::string path = outputDirectory + stem + ".hhp";
  if (stem.empty()) {
    context.log.CouldNotWrite(path);
    return false;
  }

  // The settings store fills a temporary file that replaces the old project
  // file only once it is whole: a failed or concurrent run never leaves a
  // cut or mixed one.
  platform::ReplacingFile file;
  SettingsStore& settings = context.settings;
  // Nothing is written when no temporary file could be made.
  if (!file.Begin(path) || settings.CreateSettingsFile(file.TemporaryPath()) == 0) {
    context.log.CouldNotWrite(path);
    return false;
  }
  bool written = settings.WriteSettingsComment(kProjectFileComment) != 0;
  // The group is pending in the new file; the first key places its header
  // right after the comment.
  settings.SelectSettingsGroup("OPTIONS");
  settings.WriteSettingText("Compatibility", "1.1 Or later");
  settings.WriteSettingText("Compiled file", fileOutput);
  settings.WriteSettingText("Contents file", stem + "_TOC.hhc");
  settings.WriteSettingText("Title", context.model().Settings.Name);
  settings.WriteSettingText("Default topic", "HTML\\index.html");
  settings.WriteSettingText("Default Window", "MAIN");
  settings.WriteSettingText("Display compile progress", "No");
  settings.WriteSettingText("Full-text search", "Yes");
  settings.WriteSettingText("Language",
                            "0x40c Fran\xE7"
                            "ais (France)");
  written = settings.CloseSettingsFile() != 0 && written;
  if (written && !pages.empty()) written = file.Write(FileSection(pages));
  if (!written || !file.Commit()) {
    context.log.CouldNotWrite(path);
    return false;
  }
  return true;
}

}  // namespace scrivel
