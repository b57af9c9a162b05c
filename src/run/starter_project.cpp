/*
 * Builds a commented starter project file and writes it into a directory without replacing one
 * that is there. InitProject takes the main file from its first parameter or, failing that, from
 * FirstMainFile's search of the directory, and stops if WritableAsValue refuses the name.
 * StarterProjectText then turns the name into the whole file text, with output names derived from
 * it by OutputStem, and the platform layer writes that text. An empty main file name is a normal
 * case all the way through: the text then asks the user to fill it in.
 */
#include "run/starter_project.h"

#include <string_view>

#include "model/model.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

// A line of the file: "; " and a comment, a "[GROUP]" header, a
// "Key = value" line or an empty line between groups.
struct Line {
  // Both members are views, so the strings they point to must outlive the Line.
  std::string_view text;
  std::string_view value = {};
};

// The part of path's file name before its first ".", which the outputs are
// named after; "Project" where that is empty.
std::string OutputStem(const std::string& path) {
  // "src/guide.v2.pb" gives the name "guide.v2.pb" and the stem "guide". A name without a dot is
  // kept whole, since find then returns npos, and ".pb" leaves an empty stem.
  const std::size_t separator = path.find_last_of(platform::kPathSeparators);
  const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  const std::string stem = name.substr(0, name.find('.'));
  return stem.empty() ? "Project" : stem;
}

bool EndsWithPb(std::string_view name) {
  // Without this test the subtraction below would wrap around for a shorter name and substr would
  // throw.
  if (name.size() < 3) return false;
  const std::string_view end = name.substr(name.size() - 3);
  return end[0] == '.' && (end[1] == 'p' || end[1] == 'P') && (end[2] == 'b' || end[2] == 'B');
}

}  // namespace

bool WritableAsValue(const std::string& text) {
  // The explicit length 3 puts the NUL into the searched set; a view made from the bare literal
  // would end before it.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return false;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // The empty test comes first because front and back must not be called on an empty string.
  return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

std::string StarterProjectText(const std::string& mainFile) {
  const std::string stem = OutputStem(mainFile);
  // Named locals, not temporaries inside the table: its lines keep views of them until the loop
  // below has copied the text.
  const std::string chm = stem + ".chm";
  const std::string json = stem + ".json";
  // Keys another part of the program may read are comments, so that the
  // file reads the same with or without them.
  const Line lines[] = {
      {"; Scrivel project file, made by scrivel --init. Relative paths are taken from"},
      {"; the directory Scrivel is started in; a ; starts a comment only at a line's start."},
      {"[PROJECT]"},
      {mainFile.empty() ? "; the main source file: none was found here, fill it in"
                        : "; the main source file; Scrivel reads it and every file it includes"},
      {"Filename", mainFile},
      {"; the project's name: the help file's title and the site's heading"},
      {"Name"},
      {"; the project's author, shown on the site's home page"},
      {"Author"},
      {"; the project's version, shown on the site's pages"},
      {"; Version = 1.0"},
      {"; warnings to print: all, none, or names of undocumented, broken-link, param, include,"
       " duplicate, declare"},
      {"; Warnings = all"},
      {"; 1: a printed warning ends the run with exit status 1, after every output is written"},
      {"; Strict = 1"},
      {"; a SARIF file of the warnings, for code-scanning services"},
      {"; SARIF = scrivel.sarif"},
      {""},
      {"[PROJECT_FORMAT]"},
      {"; 1 writes the HTML pages and CHM files of [EXPORT_CHM] (default 0)"},
      {"ExportCHM", "1"},
      {"; 1 writes the HTML site of [EXPORT_HTML] (default 0)"},
      {"ExportHTML", "1"},
      {"; 1 writes the JSON document of the whole model, [EXPORT_JSON] (default 0)"},
      {"ExportJSON", "1"},
      {""},
      {"[EXPORT_CHM]"},
      {"; the compiled help file; its part before the first . names the .hhp and _TOC.hhc files"},
      {"FileOutput", chm},
      {"; the output directory, which must exist; empty: the current directory"},
      {"PathOutput"},
      {"; the CHM compiler program, run on Windows only (hhc.exe); empty: none"},
      {"CHMCompiler"},
      {"; Site: the help file holds the site's pages, with a keyword index; empty: the plain "
       "pages"},
      {"Pages"},
      {"; with Pages = Site: the help file's language id (0x407 German); empty: 0x409 English"},
      {"Language"},
      {""},
      {"[EXPORT_HTML]"},
      {"; the site's folder, made when missing; the folder that holds it must exist"},
      {"PathOutput", "site"},
      {"; a Markdown file (a README) shown on the site's home page; empty: none"},
      {"Home"},
      {"; a link beside each \"Defined in\", {path} and {line} filled in; without it none"},
      {"; SourceURL = https://example.org/owner/repo/blob/main/{path}#L{line}"},
      {""},
      {"[EXPORT_JSON]"},
      {"; the JSON document; the folder that holds it must exist"},
      {"FileOutput", json},
      {"; blanks a level, 0 to 8, for people who read it; empty: compact"},
      {"Indent"},
  };
  std::string text;
  for (const Line& line : lines) {
    text += line.text;
    // The first character decides the kind of line, so a new key must not begin with ';' or '['.
    // {"ExportCHM", "1"} becomes "ExportCHM = 1", while {"Name"} becomes "Name =" with no blank
    // after the sign.
    const bool key = !line.text.empty() && line.text[0] != ';' && line.text[0] != '[';
    if (key) {
      text += " =";
      if (!line.value.empty()) {
        text += ' ';
        text += line.value;
      }
    }
    text += platform::kLineEnd;
  }
  return text;
}

std::string FirstMainFile(const std::string& directory) {
  std::vector<platform::DirectoryEntry> entries;
  // A directory that cannot be listed gives the same empty result as one without a match.
  if (!platform::ListDirectory(directory.empty() ? "." : directory, "*", entries)) return {};
  std::string first;
  bool found = false;
  for (const platform::DirectoryEntry& entry : entries) {
    if (entry.isDirectory || !EndsWithPb(entry.name)) continue;
    // The name is appended directly, so a directory that is not empty must end with a separator.
    // Entries whose size is reported as negative are passed over.
    if (platform::FileSize(directory + entry.name) < 0) continue;
    // Names equal but for letter case are ordered by their bytes, so the
    // choice never depends on the order the system lists them in.
    const bool before =
        NameLess(entry.name, first) || (!NameLess(first, entry.name) && entry.name < first);
    // The first match is taken through found, because first is still empty then and no name sorts
    // before an empty string.
    if (!found || before) {
      first = entry.name;
      found = true;
    }
  }
  return first;
}

int InitProject(const std::vector<std::string>& parameters, const std::string& directory,
                std::ostream* output, std::ostream* errors) {
  const std::string path = directory + kStarterProjectName;
  // An empty first parameter counts as none and starts the search; further parameters are ignored.
  const bool given = !parameters.empty() && !parameters[0].empty();
  const std::string mainFile = given ? parameters[0] : FirstMainFile(directory);
  // Runs before the write, so a refused name leaves no file behind. Names found by the search are
  // tested too, as a file name may itself begin with a blank.
  if (!WritableAsValue(mainFile)) {
    if (errors != nullptr) {
      *errors << "ERROR : the main file's name cannot be written in a project file: it holds a "
                 "line break or starts or ends with a blank\n";
    }
    return 1;
  }
  // Whether the file exists is learned from the write's own result, not from a separate test
  // beforehand.
  switch (platform::WriteNewFile(path, StarterProjectText(mainFile))) {
    case platform::NewFileResult::kWritten:
      if (output != nullptr) {
        *output << "Scrivel: wrote " << path
                << (mainFile.empty() ? " with no main file: fill in [PROJECT] Filename"
                                     : " for the main file " + mainFile)
                << '\n';
      }
      return 0;
    case platform::NewFileResult::kExists:
      if (errors != nullptr) {
        *errors << "ERROR : <" << path << "> exists already: --init never replaces it\n";
      }
      return 1;
    case platform::NewFileResult::kFailed:
      // Leaves the switch for the general error below.
      break;
  }
  if (errors != nullptr) *errors << "ERROR : <" << path << "> could not be written\n";
  return 1;
}

}  // namespace scrivel
