// The JSON document and the HTML site of one run say the same of every
// record: its module, line, declaration, summary and parameters. Each side
// is read as its reader reads it: the document as JSON, the site from what
// its pages show (the item page's trail, declaration, "Defined in" line and
// parameter table, the kind index's summary), so a fault in either
// renderer, or facts that one output works out otherwise, shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "export/site/signature_wrap.h"
#include "platform/platform.h"
#include "run_in_process.h"
#include "test_util.h"

namespace scrivel {
namespace {

namespace fs = std::filesystem;

struct Project {
  std::string name;
  fs::path main;
};

std::vector<Project> GoldenProjects() {
  std::vector<Project> projects;
  for (const auto& entry :
       fs::directory_iterator(fs::path(SCRIVEL_SOURCE_DIR) / "tests" / "golden")) {
    if (fs::is_regular_file(entry.path() / "src" / "main.pb")) {
      projects.push_back({entry.path().filename().string(), entry.path() / "src" / "main.pb"});
    }
  }
  return projects;
}

// Two public projects kept beside the source tree, not in it.
fs::path CorpusDirectory() {
  return fs::path(SCRIVEL_SOURCE_DIR).parent_path() / "shared" / "corpus";
}

// The text a page shows of some HTML: tags dropped, entities read.
std::string Shown(std::string_view html) {
  std::string text;
  bool inTag = false;
  for (std::size_t i = 0; i < html.size(); ++i) {
    const char c = html[i];
    if (inTag) {
      inTag = c != '>';
    } else if (c == '<') {
      inTag = true;
    } else if (c == '&') {
      const std::size_t end = html.find(';', i);
      const std::string_view entity = html.substr(i, end - i + 1);
      if (entity == "&amp;") {
        text += '&';
      } else if (entity == "&lt;") {
        text += '<';
      } else if (entity == "&gt;") {
        text += '>';
      } else if (entity == "&quot;") {
        text += '"';
      } else {
        text += entity;
      }
      i = end;
    } else if (c != '\r') {
      text += c;
    }
  }
  return text;
}

// The HTML between the first open after from and the close after it ("" for
// none).
std::string_view Between(std::string_view html, std::string_view open, std::string_view close,
                         std::size_t from = 0) {
  const std::size_t start = html.find(open, from);
  if (start == std::string_view::npos) return {};
  const std::size_t end = html.find(close, start + open.size());
  if (end == std::string_view::npos) return {};
  return html.substr(start + open.size(), end - start - open.size());
}

std::vector<std::string_view> All(std::string_view html, std::string_view open,
                                  std::string_view close) {
  std::vector<std::string_view> parts;
  for (std::size_t at = html.find(open); at != std::string_view::npos;
       at = html.find(open, at + 1)) {
    parts.push_back(Between(html, open, close, at));
  }
  return parts;
}

std::string Decoded(std::string_view href) {
  std::string path;
  for (std::size_t i = 0; i < href.size(); ++i) {
    if (href[i] == '%' && i + 2 < href.size()) {
      path += static_cast<char>(std::stoi(std::string(href.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      path += href[i];
    }
  }
  return path;
}

// The site folder of a kind the document names, "" for the kinds without
// declaration pages.
std::string Folder(const std::string& kind) {
  static const std::map<std::string, std::string> folders = {
      {"procedure", "procedures"},
      {"constant", "constants"},
      {"linkedList", "linked-lists"},
      {"array", "arrays"},
      {"macro", "macros"},
      {"enumeration", "enumerations"},
      {"structure", "structures"},
      {"prototype", "prototypes"},
      {"interface", "interfaces"},
      {"variable", "variables"},
      {"map", "maps"},
      {"import", "imports"},
      {"declare", "declares"},
  };
  const auto found = folders.find(kind);
  return found == folders.end() ? std::string() : found->second;
}

// What a record's item page and its kind's index show.
struct SiteRecord {
  std::string module;
  std::int64_t line = 0;
  std::string signature;
  std::string summary;
  std::vector<std::vector<std::string>> parameters;  // name, type, default
};

SiteRecord ReadSite(const fs::path& site, const std::string& folder, const std::string& page,
                    const std::map<std::string, std::string>& summaries) {
  SiteRecord record;
  const std::string html = testutil::ReadFile((site / folder / (page + ".html")).string());
  // The trail: Home › module (or "Top level") › kind.
  const std::vector<std::string_view> trail =
      All(Between(html, "<p class=\"facts\">", "</p>"), "\">", "</a>");
  if (trail.size() >= 2 && trail[1] != "Top level") record.module = Shown(trail[1]);
  record.signature = Shown(Between(html, "<pre class=\"signature\"><code>", "</code></pre>"));
  const std::string defined = Shown(Between(html, "<p class=\"defined\">", "</p>"));
  const std::size_t line = defined.rfind(", line ");
  if (line != std::string::npos) record.line = std::stoll(defined.substr(line + 7));
  const std::string_view table = Between(html, "<h2 id=\"parameters\">", "</table>");
  const bool defaults = table.find("<th>Default</th>") != std::string_view::npos;
  for (const std::string_view row : All(table, "<tr id=", "</tr>")) {
    const std::string_view cellsHtml = row.substr(std::min(row.find("<td>"), row.size()));
    const std::vector<std::string_view> cells = All(cellsHtml, "<td>", "</td>");
    std::vector<std::string> parameter;
    for (std::size_t k = 0; k < (defaults ? 3u : 2u) && k < cells.size(); ++k) {
      // The cell's link to copy is no part of what it says.
      std::string_view cell = cells[k];
      cell = cell.substr(0, std::min(cell.find("<a class=\"anchor\""), cell.size()));
      parameter.push_back(Shown(cell));
    }
    if (!defaults) parameter.emplace_back();
    record.parameters.push_back(std::move(parameter));
  }
  const auto summary = summaries.find(folder + "/" + page + ".html");
  if (summary != summaries.end()) record.summary = summary->second;
  return record;
}

// Each kind index's summaries by the page they stand beside.
std::map<std::string, std::string> IndexSummaries(const fs::path& site) {
  std::map<std::string, std::string> summaries;
  for (const auto& entry : fs::directory_iterator(site)) {
    if (entry.path().extension() != ".html") continue;
    const std::string html = testutil::ReadFile(entry.path().string());
    for (const std::string_view row : All(html, "<tr", "</tr>")) {
      const std::string href(Between(row, "<td><a href=\"", "\""));
      if (href.empty()) continue;
      summaries[Decoded(href)] = Shown(Between(row, "</td><td>", "</td>"));
    }
  }
  return summaries;
}

// The declaration pages of each kind's folder by what a reader tells them
// apart by: the folder, the module of the trail, the "Defined in" line and
// the declaration, the index's summary; the site's names are its own.
using PageKey = std::vector<std::string>;
std::map<PageKey, std::vector<std::string>> PagesByWhatTheyShow(
    const fs::path& site, const std::map<std::string, std::string>& summaries) {
  std::map<PageKey, std::vector<std::string>> pages;
  for (const auto& folder : fs::directory_iterator(site)) {
    if (!folder.is_directory()) continue;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path().extension() != ".html") continue;
      const std::string html = testutil::ReadFile(entry.path().string());
      const std::vector<std::string_view> trail =
          All(Between(html, "<p class=\"facts\">", "</p>"), "\">", "</a>");
      const std::string module =
          trail.size() >= 2 && trail[1] != "Top level" ? Shown(trail[1]) : std::string();
      const std::string page =
          folder.path().filename().string() + "/" + entry.path().filename().string();
      const auto summary = summaries.find(page);
      pages[{folder.path().filename().string(), module,
             Shown(Between(html, "<p class=\"defined\">", "</p>")),
             Shown(Between(html, "<pre class=\"signature\"><code>", "</code></pre>")),
             summary == summaries.end() ? std::string() : summary->second}]
          .push_back(entry.path().stem().string());
    }
  }
  return pages;
}

bool IsHiddenConstant(const std::string& name) {
  std::string shortName;
  for (const char c : name) {
    if (c != '#') shortName += c;
  }
  return shortName.starts_with("PB_");
}

void ExpectAgreement(const std::vector<Project>& projects) {
  for (const Project& project : projects) {
    SCOPED_TRACE(project.name);
    testutil::TempDir temp;
    const std::string out = testutil::OutputDirectory(temp);
    const testutil::InProcessRun run = testutil::RunInProcess(
        temp, "[PROJECT]\nFilename = " + project.main.string() + "\nName = " + project.name +
                  "\n[PROJECT_FORMAT]\nExportJSON = 1\nExportHTML = 1\n[EXPORT_JSON]\n"
                  "FileOutput = " +
                  out + "doc.json\n[EXPORT_HTML]\nPathOutput = " + out + "site\n");
    ASSERT_EQ(run.exitCode, 0);
    const fs::path site = temp.path() / "out" / "site";
    const nlohmann::json document =
        nlohmann::json::parse(testutil::ReadFile((temp.path() / "out" / "doc.json").string()));
    const std::map<std::string, std::string> summaries = IndexSummaries(site);
    const std::map<PageKey, std::vector<std::string>> pages = PagesByWhatTheyShow(site, summaries);
    // Files as "Defined in" names them: the main file by its name.
    std::map<std::int64_t, std::string> files;
    for (const nlohmann::json& file : document["files"]) {
      std::string path = file["path"];
      if (file["fileIndex"] == -1) path = fs::path(path).filename().string();
      files[file["fileIndex"]] = path;
    }
    std::size_t compared = 0;
    for (const auto& [key, list] : document.items()) {
      if (!list.is_array()) continue;
      for (const nlohmann::json& record : list) {
        if (!record.is_object() || !record.contains("kind")) continue;
        const std::string folder = Folder(record["kind"]);
        if (folder.empty()) continue;
        const std::string id = record["id"];
        SCOPED_TRACE(id);
        const bool hidden = folder == "constants" && IsHiddenConstant(record["name"]);
        // A Declare with its procedure and a repeat of a name are shown on
        // the page of the procedure or of the first of the name.
        const bool folded = !record.value("variantOf", std::string()).empty() ||
                            (folder == "declares" && record["procedure"] >= 0);
        if (hidden || folded) continue;
        // The page that shows what the record's file, line, declaration
        // and summary are.
        const std::int64_t line = record["line"];
        const std::string file = files.at(record["fileIndex"]);
        const auto found = pages.find(
            {folder, record.value("written", nlohmann::json::object()).value("module", ""),
             "Defined in " + file + (line > 0 ? ", line " + std::to_string(line) : ""),
             WrapSignature(record["written"]["text"].get<std::string>(), "\n"), record["summary"]});
        ASSERT_NE(found, pages.end()) << "no page shows the record";
        const std::string page = found->second.front();
        const SiteRecord shown = ReadSite(site, folder, page, summaries);
        const nlohmann::json& written = record["written"];
        EXPECT_EQ(shown.module, written["module"]);
        EXPECT_EQ(shown.line, record["line"]);
        // The site shows a long one a parameter a line.
        EXPECT_EQ(shown.signature, WrapSignature(written["text"].get<std::string>(), "\n"));
        EXPECT_EQ(shown.summary, record["summary"]);
        // The page lists the declaration's parameters first, then any
        // "@param" that names none of them.
        const nlohmann::json& parameters = written["parameters"];
        ASSERT_GE(shown.parameters.size(), parameters.size());
        for (std::size_t k = 0; k < parameters.size(); ++k) {
          EXPECT_EQ(shown.parameters[k],
                    (std::vector<std::string>{parameters[k]["name"], parameters[k]["type"],
                                              parameters[k]["default"]}));
        }
        ++compared;
      }
    }
    EXPECT_GT(compared, 0u);
  }
}

TEST(OutputsAgree, TheDocumentAndTheSiteSayTheSameOfEveryRecordOfTheGoldenProjects) {
  const std::vector<Project> projects = GoldenProjects();
  ASSERT_GE(projects.size(), 6u);
  ExpectAgreement(projects);
}

TEST(OutputsAgree, TheDocumentAndTheSiteSayTheSameOfEveryRecordOfTheCorpusProjects) {
  const fs::path corpus = CorpusDirectory();
  if (!fs::is_directory(corpus)) GTEST_SKIP() << corpus << " is not there";
  ExpectAgreement({{"d3hex", corpus / "d3hex" / "Main.pb"},
                   {"pbframework", corpus / "pbframework" / "PbFw_Main_Inculde.pbi"}});
}

}  // namespace
}  // namespace scrivel
