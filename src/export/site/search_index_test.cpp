/*
 * Checks the generated script as exact text where its layout matters, and by searching for
 * fragments where only the escaping does. The cases cover numbering of kinds and modules, hostile
 * or broken text, an index without entries, and the shortening of declared member names.
 */
#include "export/site/search_index.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace scrivel {
namespace {

// Ends every line, the last included, with the build's own line end, so the expected text holds on
// each platform.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + std::string(platform::kLineEnd);
  return text;
}

// Kinds and modules are written once and named by their place; a member
// names its item by place and has no address of its own.
TEST(SearchIndex, NamesKindsModulesAndItemsByPlace) {
  SearchEntries entries;
  // Kinds are numbered in order of appearance: module 0, structure 1, procedure 2. "Open" has no
  // module and so gets module 0, the reserved empty entry.
  entries.items = {{"Net", "", "module", "modules/Net.html", "Sockets."},
                   {"Point", "Net", "structure", "structures/Net-Point.html", ""},
                   {"Open", "", "procedure", "procedures/Open.html", "Opens it."}};
  // "field" is new and takes kind 3, after those of the items. Parent 1 is "Point", and the empty
  // summary of "x" leaves an array of three.
  entries.members = {{"x", "field", 1, ""}, {"*next", "field", 1, "The next one."}};
  EXPECT_EQ(
      SearchIndexScript(entries),
      Lines({"window.SCRIVEL_SEARCH = {\"root\": \"\", \"kinds\": "
             "[\"module\",\"structure\",\"procedure\",\"field\"], \"modules\": [\"\",\"Net\"],",
             "\"items\": [", "[\"Net\",0,0,\"modules/Net.html\",\"Sockets.\"],",
             "[\"Point\",1,1,\"structures/Net-Point.html\"],",
             "[\"Open\",2,0,\"procedures/Open.html\",\"Opens it.\"]", "], \"members\": [",
             "[\"x\",3,1],", "[\"*next\",3,1,\"The next one.\"]", "]};"}));
}

// The index is data: a text that would close a script or a string stays
// inside its JSON string, and bytes that are no UTF-8 become U+FFFD.
TEST(SearchIndex, TextsStayStrings) {
  SearchEntries entries;
  // The byte FF can never occur in UTF-8, while 01 is valid but must be escaped in JSON.
  entries.items = {{"</script><script>alert(1)</script>", "M\"od", "macro", "macros/a.html",
                    "line\nbreak \\ \x01 \xFF"}};
  // C3 opens a two-byte sequence that never ends, so a cut-off character is tested as well as an
  // impossible byte.
  entries.members = {{"#A\"", "enumeration member", 0, "\xC3"}};
  const std::string script = SearchIndexScript(entries);
  EXPECT_NE(script.find("\"M\\\"od\""), std::string::npos) << script;
  EXPECT_NE(script.find("\"line\\nbreak \\\\ \\u0001 \xEF\xBF\xBD\""), std::string::npos) << script;
  EXPECT_NE(script.find("[\"#A\\\"\",1,0,\"\xEF\xBF\xBD\"]"), std::string::npos) << script;
  // The control character may appear only in its escaped form.
  EXPECT_EQ(script.find('\x01'), std::string::npos);
}

TEST(SearchIndex, EmptyIndexIsWhole) {
  // Even with no items the modules hold the empty name, while the kinds stay empty.
  EXPECT_EQ(SearchIndexScript({}),
            Lines({"window.SCRIVEL_SEARCH = {\"root\": \"\", \"kinds\": [], \"modules\": [\"\"],",
                   "\"items\": [", "], \"members\": [", "]};"}));
}

TEST(SearchIndex, MemberNamesWithoutTheirDeclaringWord) {
  // Only text up to the last blank goes; a leading "*" or "#" is part of the name and stays.
  for (const auto& [declared, name] :
       std::initializer_list<std::pair<const char*, const char*>>{{"x", "x"},
                                                                  {"*next", "*next"},
                                                                  {"List items", "items"},
                                                                  {"Array cells", "cells"},
                                                                  {"Map  byName", "byName"},
                                                                  {"#KEY_SPACE", "#KEY_SPACE"},
                                                                  {"", ""}}) {
    EXPECT_EQ(SearchMemberName(declared), name) << declared;
  }
}

}  // namespace
}  // namespace scrivel
