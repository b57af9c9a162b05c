// Test support: runs the HTML stage on a model in a private temporary
// directory and reads back what it wrote.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "export/chm/html_stage.h"
#include "export/chm/layout.h"
#include "log/logger.h"
#include "platform/platform.h"
#include "platform/text.h"
#include "test_util.h"

namespace scrivel::testutil {

// The head every page of the stage carries, for the title given.
inline std::string ExpectedHead(const std::string& title) {
  const std::string end(platform::kLineEnd);
  return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
         "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\r\n"
         "<html>\r\n<head>\r\n<title>" +
         title +
         "</title>\r\n"
         "<meta name=\"generator\" content=\"HM_Scrivel from Harrowmere - Talvenoak\" />\r\n"
         "<style type=\"text/css\">\r\n"
         "body {font-family:Arial;background-color:#FFFFDF;}" +
         end + "h1 {font-family:arial; text-align:center; font-size: 1.1em; font-weight: bold;}" +
         end + "h2 {font-family:arial; font-weight: bold; font-size: 0.8em;} " + end +
         "a {font-family:Arial; color:#009999;}" + end +
         "p, div {font-family:Arial;font-size:12px;margin:0px 0px 0px 20px;}" + end +
         "</style>\r\n</head>\r\n";
}

inline std::string ExpectedPage(const std::string& title, const std::string& body) {
  return ExpectedHead(title) + "<body>\r\n" + body + "\r\n</body>\r\n</html>";
}

inline const char* kFooterOpen = "<p style=\"text-align:center;margin:15px 0px 0px 0px;\">";
inline const char* kNameSpan = "<span style=\"color:#006666;font-weight:bold;\">";

// What a run derives from a model before its pages: the catalog, the page
// names and the renamed pages the contents file shows.
struct RunPages {
  explicit RunPages(const Model& model) : catalog(model), pages(catalog) {}
  std::string Name(Kind kind, std::uint32_t position) const {
    return std::string(pages.Name({kind, position}));
  }
  RenamedPages Renamed() const { return DescribedLayout(pages).RenamedPagePaths(catalog); }

  Catalog catalog;
  PageIdentities pages;
};

class StageOutput {
 public:
  StageOutput() {
    EXPECT_FALSE(root_.empty());
    std::filesystem::create_directory(root_ / "HTML");
  }

  // Runs the stage on model as a run would after the parse; Report() then
  // tells what it wrote.
  void Run(const Model& model) {
    Logging logging;
    const Catalog catalog(model);
    const PageIdentities pages(catalog);
    platform::OutputDirectory html;
    EXPECT_TRUE(html.Open(html_));
    report_ = Scrivel_CHM_GenerateHTML(catalog, pages, MainLog(logging, 0), html);
  }
  const WriteReport& Report() const { return report_; }

  // relative uses "/" between directories.
  std::string Path(const std::string& relative) const {
    std::string path = html_;
    for (char c : relative) path += c == '/' ? platform::kPathSeparator : c;
    return path;
  }
  bool Exists(const std::string& relative) const { return std::filesystem::exists(Path(relative)); }
  std::string Read(const std::string& relative) const {
    EXPECT_TRUE(Exists(relative)) << relative;
    return ReadFile(Path(relative));
  }
  // The body line of a page: what stands between "<body>" and "</body>".
  std::string Body(const std::string& relative) const {
    const std::string page = Read(relative);
    const std::string open = "<body>\r\n";
    const std::size_t begin = page.find(open);
    const std::size_t end = page.rfind("\r\n</body>");
    if (begin == std::string::npos || end == std::string::npos || end < begin + open.size()) {
      ADD_FAILURE() << relative << " has no body";
      return {};
    }
    return page.substr(begin + open.size(), end - begin - open.size());
  }
  // Every href of every page written that names no file of the tree, as
  // "page: href"; and every page whose name another page of its directory
  // has too with ASCII case ignored, as "twin: page".
  std::vector<std::string> DeadLinksAndTwins() const {
    namespace fs = std::filesystem;
    std::vector<std::string> faults;
    std::map<std::string, std::string> folded;
    for (const auto& entry : fs::recursive_directory_iterator(HtmlRoot())) {
      if (!entry.is_regular_file()) continue;
      const std::string relative = fs::relative(entry.path(), HtmlRoot()).generic_string();
      std::string key = relative;
      for (char& c : key) c = FoldAscii(c);
      const auto [twin, isNew] = folded.emplace(key, relative);
      if (!isNew) faults.push_back("twin: " + twin->second + " and " + relative);
      const std::string page = ReadFile(entry.path().string());
      const std::string marker = "href=\"";
      for (std::size_t at = page.find(marker); at != std::string::npos;
           at = page.find(marker, at + 1)) {
        const std::size_t begin = at + marker.size();
        const std::string href = page.substr(begin, page.find('"', begin) - begin);
        // The link as a browser reads it: no fragment, no query, no escapes
        // (the described pages write none).
        if (href.find_first_of("#?%") != std::string::npos ||
            !fs::is_regular_file(entry.path().parent_path() / fs::path(href))) {
          faults.push_back(relative + ": " + href);
        }
      }
    }
    return faults;
  }
  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path HtmlRoot() const { return root_ / "HTML"; }

 private:
  TempDir dir_;
  WriteReport report_;
  const std::filesystem::path& root_ = dir_.path();
  const std::string html_ = dir_.str() + "HTML" + platform::kPathSeparator;
};

}  // namespace scrivel::testutil
