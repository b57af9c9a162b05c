// A whole run with every output on (the CHM target, the JSON document, the
// site) on fuzzed sources: the JSON document must parse, every page must be
// whole and well-formed, and no script, tag, event attribute or scheme link
// may come from a text of the sources.
//
// The input is the main source file, then optionally a line "%%include%%"
// and the include file inc.pbi, then optionally a line "%%home%%" and the
// Markdown Home file. The project file is fixed; one CHM target is all a
// project file holds, so an input that starts with the line "%%chm%%" gets
// the described CHM pages, any other the site's pages in the help file.
// Inputs whose includes (in any of the three files, which the sources may
// include) leave the scratch directory are passed over.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "run/run.h"
#include "source/file_parse.h"
#include "source/scan_test_support.h"

namespace {

namespace fs = std::filesystem;
using scrivel::fuzz::Below;
using scrivel::fuzz::Check;

constexpr std::string_view kDescribedMarker = "%%chm%%\n";
constexpr std::string_view kIncludeMarker = "\n%%include%%\n";
constexpr std::string_view kHomeMarker = "\n%%home%%\n";

// Texts of the project file reach the pages too: they carry markup of their
// own, which must come out as text.
std::string ProjectFile(bool sitePages) {
  return std::string(
             "[PROJECT]\nFilename = main.pb\nName = <b>Fuzz</b> \"&amp;\" 'q'\n"
             "Author = <script>alert(1)</script>\n"
             "[PROJECT_FORMAT]\nExportCHM = 1\nExportJSON = 1\nExportHTML = 1\n"
             "[EXPORT_CHM]\nPathOutput = out/chm/\nFileOutput = Fuzz.chm\nCHMCompiler =\n") +
         (sitePages ? "Pages = Site\n" : "") +
         "[EXPORT_JSON]\nFileOutput = out/doc.json\n"
         "[EXPORT_HTML]\nPathOutput = out/site\nHome = home.md\n";
}

struct Layout {
  fs::path root = scrivel::fuzz::Scratch().path();
  fs::path work = root / "work";
  fs::path temp = root / "tmp";
};

const Layout& Places() {
  static const Layout layout;
  return layout;
}

// A run that reads a device or a file of the machine could hang or read
// anything: every include must name a file in the scratch directory.
bool IncludesStayInside(const fs::path& file) {
  using namespace scrivel;
  Model model;
  const platform::MessageBoxFn box = [](const std::string&, const std::string&) {};
  static_cast<void>(
      ParseFile(ScanContext{testutil::CompiledMatcher(), model, box}, file.string(), -1));
  return std::all_of(model.IncludeList.begin(), model.IncludeList.end(), [](const IncludeEntry& e) {
    return Below((Places().work / (e.Path + e.File)).lexically_normal(), Places().root);
  });
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The character references the pages use in attribute values, decoded as a
// browser does before it reads an address.
std::string DecodeReferences(std::string_view value) {
  std::string decoded;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '&') {
      decoded.push_back(value[i]);
      continue;
    }
    const std::size_t end = value.find(';', i);
    if (end == std::string_view::npos) {
      decoded.push_back('&');
      continue;
    }
    const std::string name(value.substr(i + 1, end - i - 1));
    unsigned long code = 0;
    if (name == "amp") {
      code = '&';
    } else if (name == "lt") {
      code = '<';
    } else if (name == "gt") {
      code = '>';
    } else if (name == "quot") {
      code = '"';
    } else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      code = std::strtoul(name.c_str() + (hex ? 2 : 1), nullptr, hex ? 16 : 10);
    } else {
      decoded.push_back('&');
      continue;
    }
    decoded.push_back(code < 0x80 ? static_cast<char>(code) : '?');
    i = end;
  }
  return decoded;
}

// Whether a browser would follow address to anything but a page of the
// site, http(s) or mail: tabs and line ends are dropped anywhere, blanks
// and controls before it.
bool SchemeIsSafe(std::string_view raw) {
  std::string address;
  for (const char c : DecodeReferences(raw)) {
    if (c != '\t' && c != '\n' && c != '\r') address.push_back(c);
  }
  std::size_t begin = 0;
  while (begin < address.size() && static_cast<unsigned char>(address[begin]) <= ' ') ++begin;
  address = Lower(address.substr(begin));
  std::size_t i = 0;
  while (i < address.size() && (std::isalnum(static_cast<unsigned char>(address[i])) ||
                                address[i] == '+' || address[i] == '-' || address[i] == '.')) {
    ++i;
  }
  if (i == 0 || i >= address.size() || address[i] != ':' || !std::isalpha(address[0])) {
    return true;
  }
  const std::string scheme = address.substr(0, i);
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

struct Attribute {
  std::string name;
  std::string value;
};

struct Tag {
  std::string name;
  bool closing = false;
  std::vector<Attribute> attributes;
};

// What a kind of file may hold: the tags and attributes its writers emit.
struct Markup {
  std::set<std::string, std::less<>> tags;
  std::set<std::string, std::less<>> attributes;
  bool balanced = false;           // every element closed, in order
  bool comments = false;           // <!-- ... --> allowed
  std::string_view expectedStart;  // what the file starts with
  std::string_view expectedEnd;    // and ends with
};

const std::set<std::string, std::less<>> kVoidTags{"meta", "link", "input", "br", "hr", "img"};

// The site's frame and its writers', and what its Markdown renderer makes
// (an image becomes a link): a text's own markup, if it came through,
// would show a tag of another name or an attribute of its own.
const Markup& SitePage() {
  static const Markup markup{
      {"!doctype", "html",  "head",       "body",   "meta",   "title", "link",  "nav",
       "main",     "div",   "input",      "script", "a",      "p",     "span",  "pre",
       "code",     "table", "tr",         "td",     "th",     "ul",    "ol",    "li",
       "h1",       "h2",    "h3",         "h4",     "h5",     "h6",    "em",    "strong",
       "br",       "hr",    "blockquote", "img",    "button", "label", "footer"},
      {"lang",  "charset", "name", "content",     "http-equiv",   "rel",       "href",
       "class", "id",      "type", "placeholder", "autocomplete", "src",       "title",
       "start", "alt",     "for",  "hidden",      "aria-current", "aria-label"},
      true,
      false,
      "<!DOCTYPE html>\n<html",
      "</html>\n"};
  return markup;
}

const Markup& SitemapFile() {
  static const Markup markup{
      {"!doctype", "html", "head", "body", "meta", "ul", "li", "object", "param"},
      {"name", "content", "type", "value"},
      false,
      true,
      "<!DOCTYPE HTML PUBLIC",
      "</html>\n"};
  return markup;
}

// Reads the tags of text, stopping the fuzzer at the first that breaks
// markup's rules.
void CheckMarkup(const std::string& text, const Markup& markup, const std::string& file) {
  auto fail = [&file](const std::string& what, std::size_t at) {
    scrivel::fuzz::Fail(what + " in " + file + " at byte " + std::to_string(at));
  };
  if (!text.starts_with(markup.expectedStart)) fail("a page that does not start whole", 0);
  if (!text.ends_with(markup.expectedEnd)) fail("a page that is not whole", text.size());
  // The site's pages are valid HTML5 whatever the sources hold.
  if (markup.balanced) {
    for (std::size_t at = 0; at < text.size(); ++at) {
      const auto byte = static_cast<unsigned char>(text[at]);
      if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != '\f') ||
          byte == 0x7F) {
        fail("a control character", at);
      }
    }
  }
  std::vector<std::string> open;
  std::size_t htmlElements = 0;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string::npos) {
    const std::size_t start = i;
    if (text.compare(i, 4, "<!--") == 0) {
      if (!markup.comments) fail("a comment", start);
      const std::size_t end = text.find("-->", i + 4);
      if (end == std::string::npos) fail("an unclosed comment", start);
      i = end + 3;
      continue;
    }
    Tag tag;
    ++i;
    if (i < text.size() && text[i] == '/') {
      tag.closing = true;
      ++i;
    }
    const std::size_t nameStart = i;
    if (i < text.size() && text[i] == '!' && !tag.closing) ++i;
    while (i < text.size() && std::isalnum(static_cast<unsigned char>(text[i]))) ++i;
    tag.name = Lower(std::string_view(text).substr(nameStart, i - nameStart));
    if (tag.name.empty() || tag.name == "!") fail("a raw '<' in a text", start);
    if (!markup.tags.contains(tag.name)) fail("the tag <" + tag.name + ">", start);
    if (tag.name == "!doctype") {
      if (start != 0) fail("a second <!DOCTYPE>", start);
      i = text.find('>', i);
      if (i == std::string::npos) fail("an unclosed tag", start);
      ++i;
      continue;
    }
    // Attributes: name, name=value, name="value", name='value'.
    while (true) {
      while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
      if (i >= text.size()) fail("an unclosed tag", start);
      if (text[i] == '>') break;
      if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
        ++i;
        break;
      }
      const std::size_t attributeStart = i;
      while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
             text[i] != '>' && text[i] != '=' && text[i] != '/') {
        ++i;
      }
      Attribute attribute{Lower(std::string_view(text).substr(attributeStart, i - attributeStart)),
                          ""};
      if (attribute.name.empty()) fail("a stray character in a tag", i);
      if (i < text.size() && text[i] == '=') {
        ++i;
        const char quote = i < text.size() ? text[i] : '\0';
        if (quote == '"' || quote == '\'') {
          const std::size_t end = text.find(quote, i + 1);
          if (end == std::string::npos) fail("an unclosed attribute value", i);
          attribute.value = text.substr(i + 1, end - i - 1);
          i = end + 1;
        } else {
          const std::size_t valueStart = i;
          while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i])) &&
                 text[i] != '>') {
            ++i;
          }
          attribute.value = text.substr(valueStart, i - valueStart);
        }
      }
      if (!markup.attributes.contains(attribute.name)) {
        fail("the attribute " + attribute.name + " of <" + tag.name + ">", attributeStart);
      }
      if ((attribute.name == "href" || attribute.name == "src") && !SchemeIsSafe(attribute.value)) {
        fail("the address " + attribute.value, attributeStart);
      }
      // Addresses escape every byte beyond ASCII, so a link resolves in any
      // page encoding.
      if (markup.balanced && attribute.name == "href" &&
          std::any_of(attribute.value.begin(), attribute.value.end(),
                      [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        fail("a raw byte beyond ASCII in the address " + attribute.value, attributeStart);
      }
      tag.attributes.push_back(std::move(attribute));
    }
    ++i;  // past '>'
    if (!markup.balanced) continue;
    if (tag.closing) {
      if (open.empty() || open.back() != tag.name) fail("</" + tag.name + "> out of order", start);
      open.pop_back();
      continue;
    }
    if (open.empty()) {
      if (tag.name != "html" || ++htmlElements > 1)
        fail("<" + tag.name + "> outside <html>", start);
    } else if (open.size() == 1 && tag.name != "head" && tag.name != "body") {
      fail("<" + tag.name + "> directly in <html>", start);
    }
    if (tag.name == "script") {
      // Only the site's own two scripts, by address, and nothing inline.
      const auto src = std::find_if(tag.attributes.begin(), tag.attributes.end(),
                                    [](const Attribute& a) { return a.name == "src"; });
      const std::string address = src == tag.attributes.end() ? "" : src->value;
      const std::string file = address.substr(address.find_last_of('/') + 1);
      if (file != "search.js" && file != "search-index.js" && file != "theme.js") {
        fail("a script " + address, start);
      }
      if (text.compare(i, 9, "</script>") != 0) fail("an inline script", start);
    }
    if (!kVoidTags.contains(tag.name)) open.push_back(tag.name);
  }
  if (!open.empty()) fail("<" + open.back() + "> left open", text.size());
  if (markup.balanced && htmlElements != 1) fail("no <html> element", 0);
}

void CheckPages(const fs::path& directory, const Markup& markup) {
  Check(fs::is_regular_file(directory / "index.html"), "no index.html", directory.string());
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(directory)) {
    if (entry.path().extension() != ".html") continue;
    CheckMarkup(scrivel::testutil::ReadFile(entry.path().string()), markup, entry.path().string());
  }
}

// Splits off the part of text after marker, which text then no longer holds.
std::string Part(std::string& text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  if (at == std::string::npos) return {};
  std::string part = text.substr(at + marker.size());
  text.erase(at);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivel;
  std::string main(fuzz::AsText(data, size));
  const bool described = main.starts_with(kDescribedMarker);
  if (described) main.erase(0, kDescribedMarker.size());
  const std::string home = Part(main, kHomeMarker);
  const std::string include = Part(main, kIncludeMarker);

  const Layout& places = Places();
  fuzz::Empty(places.root);
  fs::create_directories(places.work / "out" / "chm");
  fs::create_directories(places.temp);
  testutil::WriteFile((places.work / "project.ini").string(), ProjectFile(!described));
  testutil::WriteFile((places.work / "main.pb").string(), main);
  testutil::WriteFile((places.work / "inc.pbi").string(), include);
  testutil::WriteFile((places.work / "home.md").string(), home);
  // The Home file is scanned too: a source may include it.
  for (const char* file : {"main.pb", "inc.pbi", "home.md"}) {
    if (!IncludesStayInside(places.work / file)) return -1;
  }

  RunContext context;
  context.parameters = {"project.ini"};
  context.tempDirectory = (places.temp / "").string();
  context.showMessage = [](const std::string&, const std::string&) {};
  std::ostringstream errors;
  context.errors = &errors;
  const fs::path here = fs::current_path();
  fs::current_path(places.work);
  const int status = Run(context);
  fs::current_path(here);
  // An empty main source file is refused, with nothing written.
  if (main.empty()) return 0;
  Check(status == 0, "the run failed", errors.str());

  const fs::path out = places.work / "out";
  Check(nlohmann::json::accept(testutil::ReadFile((out / "doc.json").string())),
        "the JSON document does not parse");
  CheckPages(out / "site", SitePage());
  if (described) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out / "chm")) {
      if (entry.path().extension() != ".html") continue;
      Check(testutil::ReadFile(entry.path().string()).ends_with("</html>"), "a page not whole",
            entry.path().string());
    }
  } else {
    CheckPages(out / "chm" / "HTML", SitePage());
    CheckMarkup(testutil::ReadFile((out / "chm" / "Fuzz_TOC.hhc").string()), SitemapFile(),
                "Fuzz_TOC.hhc");
    CheckMarkup(testutil::ReadFile((out / "chm" / "Fuzz_Index.hhk").string()), SitemapFile(),
                "Fuzz_Index.hhk");
  }
  return 0;
}
