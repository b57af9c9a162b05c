#include "export/chm/chm_project.h"

#include <algorithm>

#include "export/chm/help_files.h"
#include "export/chm/page_list.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

// Writes the lines after the options: before, then the page list under
// "[FILES]", about a megabyte at a time, so a large project's list never
// sits in memory as text. False when a write failed.
bool WriteFileSection(platform::ReplacingFile& file, const PageList& pages,
                      std::string_view before = {}) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  const std::size_t listed = pages.TextSize() + pages.size() * (5 + platform::kLineEnd.size());
  std::string files;
  // A line past the chunk grows the text once at most.
  files.reserve(before.size() + 64 + std::min(listed, kChunk + 1024));
  const auto line = [&files](std::string_view text) {
    files += text;
    files += platform::kLineEnd;
  };
  files += before;
  line("");
  line("[FILES]");
  line("HTML\\index.html");
  bool written = true;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const PageList::Page page = pages[i];
    if (page.IsPath("index.html")) continue;  // listed first already; exact case only
    files += "HTML\\";
    page.AppendPath(files);
    files += platform::kLineEnd;
    if (files.size() >= kChunk) {
      written = file.Write(files) && written;
      files.clear();
    }
  }
  return file.Write(files) && written;
}

// The help viewer's language: a Windows language id, "0x" and up to four
// hex digits.
bool IsLanguageId(std::string_view text) {
  if (text.size() < 3 || text.size() > 6 ||
      (text.substr(0, 2) != "0x" && text.substr(0, 2) != "0X")) {
    return false;
  }
  for (const char c : text.substr(2)) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

// The [WINDOWS] section: the default window with the navigation pane
// (tabs Contents, Index and Search), the home page and the usual buttons.
std::string WindowSection(const std::string& title, const std::string& stem) {
  // The caption sits in double quotes: those of the title become single.
  std::string caption;
  for (const char c : title) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) continue;
    caption += c == '"' ? '\'' : c;
  }
  const std::string_view nl = platform::kLineEnd;
  std::string section;
  section += nl;
  section += "[WINDOWS]";
  section += nl;
  // Navigation: tri-pane, auto-sync, Search tab, title from the page;
  // buttons: hide/show, back, forward, home, options, print.
  section += std::string(kHelpWindow) + "=\"" + caption + "\",\"" + HelpContentsName(stem) +
             "\",\"" + HelpIndexName(stem) +
             "\",\"HTML\\index.html\",\"HTML\\index.html\",,,,,0x2520,,0x304e,,,,,,,,0";
  section += nl;
  return section;
}

bool GenerateProjectFile(ExportContext& context, const std::string& outputDirectory,
                         const std::string& fileOutput, const PageList& pages,
                         const std::string* siteLanguage) {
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
  settings.WriteSettingText("Contents file", HelpContentsName(stem));
  if (siteLanguage != nullptr) settings.WriteSettingText("Index file", HelpIndexName(stem));
  settings.WriteSettingText("Title", context.model().Settings.Name);
  settings.WriteSettingText("Default topic", "HTML\\index.html");
  settings.WriteSettingText("Default Window", kHelpWindow);
  settings.WriteSettingText("Display compile progress", "No");
  settings.WriteSettingText("Full-text search", "Yes");
  if (siteLanguage == nullptr) {
    settings.WriteSettingText("Language",
                              "0x40c Fran\xE7"
                              "ais (France)");
  } else if (IsLanguageId(*siteLanguage)) {
    settings.WriteSettingText("Language", *siteLanguage);
  } else {
    if (!siteLanguage->empty()) {
      context.log("> CHM : Language : " + *siteLanguage + " is no language id, 0x409 written");
    }
    settings.WriteSettingText("Language", "0x409 English (United States)");
  }
  written = settings.CloseSettingsFile() != 0 && written;
  if (siteLanguage != nullptr) {
    const std::string windows = WindowSection(context.model().Settings.Name, stem);
    if (written) {
      written = pages.empty() ? file.Write(windows) : WriteFileSection(file, pages, windows);
    }
  } else if (written && !pages.empty()) {
    written = WriteFileSection(file, pages);
  }
  if (!written || !file.Commit()) {
    context.log.CouldNotWrite(path);
    return false;
  }
  return true;
}

}  // namespace

bool Scrivel_CHM_GenerateHHP(ExportContext& context, const std::string& outputDirectory,
                             const std::string& fileOutput, const PageList& pages) {
  return GenerateProjectFile(context, outputDirectory, fileOutput, pages, nullptr);
}

bool Scrivel_CHM_GenerateSiteHHP(ExportContext& context, const std::string& outputDirectory,
                                 const std::string& fileOutput, const std::string& language,
                                 const PageList& pages) {
  return GenerateProjectFile(context, outputDirectory, fileOutput, pages, &language);
}

}  // namespace scrivel
