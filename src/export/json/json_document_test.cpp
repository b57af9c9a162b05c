#include "export/json/json_document.h"

#include <gtest/gtest.h>

#include <string>

namespace scrivel {
namespace {

std::string DocumentOf(const Model& model) {
  const Catalog catalog(model);
  const PageIdentities pages(catalog);
  const RecordFacts facts(catalog);
  return Scrivel_JSON_Document(facts, pages);
}

// Each text of the model reaches the document as a JSON string of its
// characters: what a reader needs escaped is escaped, a text in UTF-8
// stays as it is, any other's bytes are their ISO-8859-1 characters.
TEST(JsonDocument, TextsAreEscapedAndConvertedToUtf8) {
  struct Case {
    std::string bytes;
    std::string written;  // between the quotes
  };
  const Case cases[] = {
      {"a\"b", "a\\\"b"},
      {"C:\\dir\\", "C:\\\\dir\\\\"},
      {"/", "/"},
      {"\n\r\t\b\f", "\\n\\r\\t\\b\\f"},
      {std::string("\0\x01\x1f", 3), "\\u0000\\u0001\\u001f"},
      {"\x7f", "\x7f"},
      {"\xE9t\xE9", "\xC3\xA9t\xC3\xA9"},
      {"\xA4\x80\xFF", "\xC2\xA4\xC2\x80\xC3\xBF"},
      {"Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {"<b>&amp;</b>", "<b>&amp;</b>"},
  };
  for (const Case& c : cases) {
    Model model;
    model.Settings.Author = c.bytes;
    ConstantEntry& constant = model.ConstantList.emplace_back();
    constant.Name = "#C";
    constant.Value = c.bytes;
    const std::string document = DocumentOf(model);
    EXPECT_NE(document.find("\"author\": \"" + c.written + "\""), std::string::npos) << document;
    EXPECT_NE(document.find("\"value\": \"" + c.written + "\""), std::string::npos) << document;
  }
}

// Keys in a fixed order, every kind's list there even when empty, LF line
// ends on every build.
TEST(JsonDocument, EmptyModelHasEveryListInOrder) {
  const std::string document = DocumentOf(Model());
  EXPECT_EQ(document.find('\r'), std::string::npos);
  ASSERT_TRUE(document.ends_with("}\n"));
  std::size_t at = 0;
  for (const char* key :
       {"\"schemaVersion\": 3,", "\"project\":", "\"files\":", "\"procedures\": []",
        "\"constants\": []", "\"linkedLists\": []", "\"arrays\": []", "\"macros\": []",
        "\"enumerations\": []", "\"structures\": []", "\"includeFiles\": []"}) {
    const std::size_t found = document.find(key, at);
    ASSERT_NE(found, std::string::npos) << key << " after " << at << " in " << document;
    at = found;
  }
}

// A parameter without a type has "" (the model's " "); names without their
// types still get one each; only entries that read their file are files.
TEST(JsonDocument, ParametersPairAndFilesAreThoseRead) {
  Model model;
  model.Settings.Filename = "main.pb";
  ProcedureEntry& procedure = model.ProcedureList.emplace_back();
  procedure.Name = "P";
  procedure.ParameterNames = "a|b|c";
  procedure.ParameterTypes = "l| ";
  model.IncludeList.push_back({"inc/", "a.pbi", 0});
  model.IncludeList.push_back({"inc/", "a.pbi", 0});
  model.IncludeList.push_back({"", "b.pbi", 2});
  model.IncludePaths = {"/p/inc/a.pbi", "", "/p/b.pbi"};
  const std::string document = DocumentOf(model);
  std::string compact;
  for (const char c : document) {
    if (c != ' ' && c != '\n') compact += c;
  }
  EXPECT_NE(compact.find("\"parameters\":[{\"name\":\"a\",\"type\":\"l\"},{\"name\":\"b\",\"type\":"
                         "\"\"},{\"name\":\"c\",\"type\":\"\"}]"),
            std::string::npos)
      << document;
  EXPECT_NE(compact.find("\"files\":[{\"fileIndex\":-1,\"path\":\"main.pb\",\"readPath\":"
                         "\"main.pb\",\"entry\":-1},{\"fileIndex\":0,\"path\":\"inc/a.pbi\","
                         "\"readPath\":\"/p/inc/a.pbi\",\"entry\":0},{\"fileIndex\":2,\"path\":"
                         "\"b.pbi\",\"readPath\":\"/p/b.pbi\",\"entry\":2}]"),
            std::string::npos)
      << document;
}

// The document indented by two blanks, as another indentation writes it:
// each line's blanks by the level, the "\n"s and the blank after each ":"
// left out for the compact form (the fixture's texts hold no ": ").
std::string Reindented(const std::string& two, std::int32_t indent) {
  std::string out;
  std::size_t start = 0;
  while (start < two.size()) {
    const std::size_t end = two.find('\n', start);
    const std::size_t lead = two.find_first_not_of(' ', start);
    std::string line = two.substr(lead, end - lead);
    if (indent < 0) {
      for (std::size_t at = line.find("\": "); at != std::string::npos;
           at = line.find("\": ", at)) {
        line.erase(at + 2, 1);
      }
      out += line;
    } else {
      out += std::string((lead - start) / 2 * static_cast<std::size_t>(indent), ' ') + line + '\n';
    }
    start = end + 1;
  }
  return indent < 0 ? out + '\n' : out;
}

// Written record by record, the document reads the same by every
// indentation: compact (no whitespace), line ends alone, one, two (the
// golden documents), eight blanks; over empty and full lists, nested
// objects, texts with escaped line ends.
TEST(JsonDocument, EachIndentationWritesTheSameDocument) {
  Model model;
  model.Settings.Name = "Line\nbreak";
  for (const char* name : {"#A", "#B"}) {
    ConstantEntry& constant = model.ConstantList.emplace_back();
    constant.Name = name;
    constant.Value = "1 ; \"x\"";
    constant.Doc = "@desc First\n@param p text";
  }
  ProcedureEntry& procedure = model.ProcedureList.emplace_back();
  procedure.Name = "P";
  procedure.ParameterNames = "a|b";
  procedure.ParameterTypes = "l| ";
  model.UseModuleList.push_back({"M", 0, "", 0, 3, ""});
  const Catalog catalog(model);
  const PageIdentities pages(catalog);
  const RecordFacts facts(catalog);
  const std::string two = Scrivel_JSON_Document(facts, pages, 2);
  ASSERT_NE(two.find("\n      \"kind\": \"constant\""), std::string::npos) << two;
  for (const std::int32_t indent : {kJsonCompact, 0, 1, 8}) {
    EXPECT_EQ(Scrivel_JSON_Document(facts, pages, indent), Reindented(two, indent)) << indent;
  }
  EXPECT_TRUE(
      Scrivel_JSON_Document(facts, pages, kJsonCompact).starts_with("{\"schemaVersion\":3,"));
}

}  // namespace
}  // namespace scrivel
