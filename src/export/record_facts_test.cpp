/*
 * Checks the facts worked out of a model against literal expected values, with no source text
 * parsed. A test fills the model's lists by hand, calls Built for the catalog and the facts over
 * it, and then asks about records by kind and position, the position being the order in which the
 * entries were added to that kind's list. The model has to be complete before Built, because the
 * project's name, the modules and the folds are held by the facts and not read again. Many entries
 * set both the scanner's fields and those under Written, or leave one side out, to show which of
 * the two a fact is taken from.
 */
#include "export/record_facts.h"

#include <gtest/gtest.h>

namespace scrivel {
namespace {

// A model as the parse leaves it, filled by hand: what the scanner set and
// what the declaration reader kept as written.
struct Facts {
  // Declared first so that it is destroyed last: the facts hold a reference to the catalog, and
  // the catalog reads this model.
  Model model;
  std::optional<Catalog> catalog;
  // Optional because RecordFacts has no default constructor and cannot be copied in later; it is
  // made in place once the model is filled.
  std::optional<RecordFacts> facts;
  // Builds the catalog before the facts that refer to it. The reference returned is good while
  // this object lives and Built is not called again, since a second call replaces both objects.
  const RecordFacts& Built() {
    catalog.emplace(model);
    facts.emplace(*catalog);
    return *facts;
  }
};

TEST(RecordFacts, TextsAreUtf8ByOnePolicyAndDocTagsByOneReader) {
  Facts f;
  f.model.Settings.Name = "Gr\xFC\xDF";  // Latin-1
  ProcedureEntry& p = f.model.ProcedureList.emplace_back();
  p.Name = "Send";
  // This text is UTF-8 already and must come through unchanged, unlike the Latin-1 name above. The
  // literal is split before the "e" because a hex escape takes in every hex digit that follows it.
  // The "@" inside the address must not start a tag.
  p.Doc =
      "@desc Mail the author at a@b.com. Gr\xC3\xBC\xC3\x9F"
      "e\n@param to: whom";
  p.Written.Edit().Text = "Procedure Send(to.s)";
  // A lone E9 is not valid UTF-8, so it is read as Latin-1 and comes out as the two bytes C3 A9.
  p.Written.Edit().Comment = "caf\xE9";
  const RecordFacts& facts = f.Built();
  const RecordRef ref{Kind::kProcedure, 0};
  // FC becomes C3 BC and DF becomes C3 9F, one Latin-1 byte giving two UTF-8 bytes.
  EXPECT_EQ(facts.ProjectName(), "Gr\xC3\xBC\xC3\x9F");
  const DocTags doc = facts.DocOf(ref);
  EXPECT_EQ(doc.description,
            "Mail the author at a@b.com. Gr\xC3\xBC\xC3\x9F"
            "e");
  ASSERT_EQ(doc.parameters.size(), 1u);
  EXPECT_EQ(doc.parameters[0].second, "whom");
  // The description goes before the comment in a summary, and the dot inside "b.com" does not end
  // the sentence because no blank follows it.
  EXPECT_EQ(facts.SummaryOf(ref), "Mail the author at a@b.com.");
  EXPECT_EQ(facts.CommentOf(ref), "caf\xC3\xA9");
}

TEST(RecordFacts, DeclarationsAsWritten) {
  Facts f;
  // The scanner cuts an array's name where its pattern stops.
  ArrayEntry& array = f.model.ArrayList.emplace_back();
  // The name stops at the comma of "8, 8"; the whole name has to come from the written text on the
  // next line.
  array.Name = "Grid.l(8";
  array.Written.Edit().Text = "Dim Grid.l(8, 8)";
  ArrayEntry& unread = f.model.ArrayList.emplace_back();
  // With no written text, the name stays as the scanner has it and the signature is rebuilt by
  // putting "Dim" before it.
  unread.Name = "Cells(4)";
  // The written text of a variable lacks its keyword, as one Global or Define line may declare
  // several; SignatureOf has to put the keyword back.
  const auto variable = [&f](const char* keyword, const char* type, const char* text) {
    VariableEntry& v = f.model.VariableList.emplace_back();
    v.Keyword = keyword;
    v.Type = type;
    v.Written.Edit().Text = text;
  };
  // The type is already in the text, so the signature must not add it to the keyword as well.
  variable("Global", "i", "Planted.i = 0");
  // Here the type stands only in the Type field, so it is joined to the keyword: "Define.l Count".
  variable("Define", "l", "Count");
  // The keyword keeps the letters it was written with, and an empty type adds no dot.
  variable("threaded", "", "*Last");
  // The type follows a blank and differs from the variable's name only in letter case. It must
  // still be found in the text, or the signature would read "Global.Box box .Box = New()".
  variable("Global", "Box", "box .Box = New()");
  EnumerationEntry& named = f.model.EnumerationList.emplace_back();
  named.Name = "Kind";
  // Members are held in one string, parted by "|".
  named.Members = "#KindA = 1|#KindB";
  named.Line = 9;
  EnumerationEntry& anonymous = f.model.EnumerationList.emplace_back();
  // Without a name of its own the enumeration has an empty NameOf, and DisplayNameOf falls back on
  // the first member, "#First".
  anonymous.Members = "#First|#Second";
  const RecordFacts& facts = f.Built();

  EXPECT_EQ(facts.NameOf({Kind::kArray, 0}), "Grid.l(8, 8)");
  EXPECT_EQ(facts.NameOf({Kind::kArray, 1}), "Cells(4)");
  EXPECT_EQ(facts.DisplayNameOf({Kind::kArray, 0}), "Grid");
  EXPECT_EQ(facts.SignatureOf({Kind::kArray, 1}), "Dim Cells(4)");
  EXPECT_EQ(facts.SignatureOf({Kind::kVariable, 0}), "Global Planted.i = 0");
  EXPECT_EQ(facts.SignatureOf({Kind::kVariable, 1}), "Define.l Count");
  EXPECT_EQ(facts.SignatureOf({Kind::kVariable, 2}), "threaded *Last");
  EXPECT_EQ(facts.SignatureOf({Kind::kVariable, 3}), "Global box .Box = New()");
  EXPECT_EQ(facts.NameOf({Kind::kEnumeration, 0}), "Kind");
  EXPECT_EQ(facts.NameOf({Kind::kEnumeration, 1}), "");
  EXPECT_EQ(facts.DisplayNameOf({Kind::kEnumeration, 1}), "Enumeration #First");
  // The described pages know no line of an enumeration; the new outputs do.
  EXPECT_EQ(facts.FirstLineOf({Kind::kEnumeration, 0}), 9);
  EXPECT_EQ(DescribedLineOf(f.model, {Kind::kEnumeration, 0}), 0);
}

TEST(RecordFacts, ParametersFromTheReaderElseFromTheScannersRecord) {
  Facts f;
  ProcedureEntry& read = f.model.ProcedureList.emplace_back();
  read.Name = "Read";
  AsWritten& written = read.Written.Edit();
  written.Text = "Procedure Read(List items.s(), n = 5)";
  // The values stand in the order name, type, default, comment. A type of "()" only marks a list
  // and must come out as no type.
  written.Parameters = {{"List items", "()", "", ""}, {"n", "", "5", "how many"}};
  ProcedureEntry& scanned = f.model.ProcedureList.emplace_back();
  scanned.Name = "Scanned";
  // No Written here, so the parameters are pieced together from the scanner's parallel lists,
  // parted by "|". The second type is a single blank, which counts as none.
  scanned.ParameterNames = "a|b";
  scanned.ParameterTypes = "l| ";
  // Defaults are found only in this text. The comma inside the quotes must not part parameters, or
  // the default of b would end after the x.
  scanned.Declaration = " Scanned(a.l, b = \"x,y\")";
  const RecordFacts& facts = f.Built();

  const auto read_ = facts.ParametersOf({Kind::kProcedure, 0});
  ASSERT_EQ(read_.size(), 2u);
  EXPECT_EQ(read_[0].type, "");  // "()" alone: a list of no type
  EXPECT_EQ(read_[1].defaultValue, "5");
  EXPECT_EQ(read_[1].comment, "how many");
  const auto scanned_ = facts.ParametersOf({Kind::kProcedure, 1});
  ASSERT_EQ(scanned_.size(), 2u);
  EXPECT_EQ(scanned_[0].type, "l");
  EXPECT_EQ(scanned_[1].type, "");
  EXPECT_EQ(scanned_[1].defaultValue, "\"x,y\"");
  EXPECT_EQ(facts.SignatureOf({Kind::kProcedure, 1}), "Procedure Scanned(a.l, b = \"x,y\")");
}

TEST(RecordFacts, AProcedureWithoutDocumentationTakesItsDeclares) {
  Facts f;
  ProcedureEntry& procedure = f.model.ProcedureList.emplace_back();
  procedure.Name = "Find";
  // IsPublic is left unset here and set on the Declare below, so the two records differ in it.
  procedure.Written.Edit().Module = "Geo";
  DeclareEntry& declare = f.model.DeclareList.emplace_back();
  declare.Name = "Find";
  // A position in ProcedureList, which links the Declare to the procedure above.
  declare.Procedure = 0;
  declare.Doc = "@desc Finds a point.";
  declare.Written.Edit().Comment = "The finder";
  declare.Written.Edit().Module = "Geo";
  declare.Written.Edit().IsPublic = 1;
  const RecordFacts& facts = f.Built();
  const RecordRef ref{Kind::kProcedure, 0};
  EXPECT_EQ(facts.SummaryOf(ref), "Finds a point.");
  EXPECT_EQ(facts.CommentOf(ref), "The finder");
  EXPECT_TRUE(facts.IsDocumented(ref));
  EXPECT_EQ(facts.ModuleOf(ref), "Geo");
  // Only the documentation is taken over from the Declare; whether the procedure is public still
  // rests on its own record.
  EXPECT_FALSE(facts.IsPublic(ref));
  EXPECT_EQ(facts.DeclaredProcedureOf({Kind::kDeclare, 0})->position, 0u);
}

TEST(RecordFacts, LabelledCommentLinesAreTagsNotTheSummary) {
  Facts f;
  ProcedureEntry& p = f.model.ProcedureList.emplace_back();
  p.Name = "Plan";
  p.Line = 10;
  AsWritten& written = p.Written.Edit();
  written.Text = "Procedure Plan(a,\n  b)";
  written.Comment = "TODO: cache it\nPlans a route.\nDeprecated: use Route";
  // The body starts on the line after the declaration's last (12).
  written.Body =
      "  x = \"a;b\" ; todo: one\r\n"
      "  ; TODO: two\n  ; and more\n  ;\n  ; after an empty comment line\n"
      "  ; Note: no to-do\n"
      "  y = 1\n"
      "  ;FIXME";
  MacroEntry& m = f.model.MacroList.emplace_back();
  m.Name = "Twice";
  m.Line = 30;
  // A declaration of one line at 30 puts the first body line at 31.
  m.Written.Edit().Text = "Macro Twice(x)";
  m.Written.Edit().Body = "  ; TODO: parenthesise";
  StructureEntry& s = f.model.StructureList.emplace_back();
  s.Name = "Layout";
  // The last value of a member is its line in the file, which the to-do takes as it is. The second
  // comment has no label and so gives no to-do.
  s.Written.Edit().Members = {{"size", "l", "", "size.l", "TODO: move it", 41},
                              {"kind", "l", "", "kind.l", "the kind", 42}};
  const RecordFacts& facts = f.Built();
  const RecordRef plan{Kind::kProcedure, 0};
  const DocTags doc = facts.DocOf(plan);
  // In a record's own comment a label takes its line alone: "Plans a route." does not run on into
  // the to-do, as it would in a body, but stays as the comment and the summary.
  EXPECT_EQ(doc.todos, (std::vector<std::string>{"cache it"}));
  EXPECT_TRUE(doc.deprecated);
  EXPECT_EQ(doc.deprecation, "use Route");
  EXPECT_EQ(facts.CommentOf(plan), "Plans a route.");
  EXPECT_EQ(facts.SummaryOf(plan), "Plans a route.");
  const std::vector<BodyLabel> body = facts.BodyTodosOf(plan);
  // BodyLabel has no equality operator, so the labels are copied into pairs that can be compared
  // whole.
  std::vector<std::pair<std::int64_t, std::string>> found;
  for (const BodyLabel& label : body) found.emplace_back(label.line, label.text);
  // A ";" inside a string starts no comment; a to-do runs on until an empty
  // comment line; a note in a body is no to-do.
  EXPECT_EQ(found, (std::vector<std::pair<std::int64_t, std::string>>{
                       {12, "one"}, {13, "two\nand more"}, {19, "FIXME"}}));
  const std::vector<BodyLabel> macro = facts.BodyTodosOf({Kind::kMacro, 0});
  ASSERT_EQ(macro.size(), 1u);
  EXPECT_EQ(macro[0].line, 31);
  // A member's comment is its line's.
  const std::vector<BodyLabel> members = facts.BodyTodosOf({Kind::kStructure, 0});
  ASSERT_EQ(members.size(), 1u);
  EXPECT_EQ(members[0].line, 41);
  EXPECT_EQ(members[0].text, "move it");
}

TEST(RecordFacts, RepeatsFoldByModuleAndNameWithCaseIgnored) {
  Facts f;
  for (const auto& [module, name] : {std::pair{"Geo", "Find"}, std::pair{"GEO", "find"},
                                     std::pair{"", "Find"}, std::pair{"Other", "Find"}}) {
    ProcedureEntry& procedure = f.model.ProcedureList.emplace_back();
    procedure.Name = name;
    procedure.Written.Edit().Module = module;
  }
  const RecordFacts& facts = f.Built();
  const RecordFolds& folds = facts.Folds();
  // "GEO" and "find" match "Geo" and "Find" once case is ignored, so the second record is shown as
  // the first. The same name at top level or in another module remains a record of its own.
  EXPECT_EQ(folds.ShownAs({Kind::kProcedure, 1}), (RecordRef{Kind::kProcedure, 0}));
  EXPECT_FALSE(folds.IsFolded({Kind::kProcedure, 2}));
  EXPECT_FALSE(folds.IsFolded({Kind::kProcedure, 3}));
}

TEST(RecordFacts, ADeclareDiffersInItsReturnTypeOrDefaults) {
  struct Case {
    const char* what;
    const char* declaredType;
    std::vector<const char*> declaredDefaults;  // one per parameter
    bool differs;
  };
  // The procedure: Procedure.i F(a, b = 2)
  const std::vector<Case> cases = {
      {"the same", "i", {"", "2"}, false},
      {"a type in other letters, a default with blanks", "I", {"", " 2"}, false},
      {"another return type", "s", {"", "2"}, true},
      {"no return type: an integer, as the procedure's", "", {"", "2"}, false},
      {"another default", "i", {"", "3"}, true},
      {"one number written another way", "i", {"", "2.0e0"}, false},
      {"a name that reads like a number is no number", "i", {"", "e2"}, true},
      {"a default the procedure lacks", "i", {"1", "2"}, true},
      {"another count of parameters", "i", {""}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new model for each case keeps both records at position 0 of their lists.
    Facts f;
    ProcedureEntry& procedure = f.model.ProcedureList.emplace_back();
    procedure.Name = "F";
    procedure.ReturnType = "i";
    procedure.Written.Edit().Parameters = {{"a", "", "", ""}, {"b", "", "2", ""}};
    DeclareEntry& declare = f.model.DeclareList.emplace_back();
    declare.Name = "F";
    declare.ReturnType = c.declaredType;
    declare.Procedure = 0;
    const char* names[] = {"a", "b"};
    // The number of defaults sets the number of parameters, so the case with a single "" declares
    // one parameter against the procedure's two.
    for (std::size_t i = 0; i < c.declaredDefaults.size(); ++i) {
      declare.Written.Edit().Parameters.push_back({names[i], "", c.declaredDefaults[i], ""});
    }
    const RecordFacts& facts = f.Built();
    // Defaults are compared by meaning: " 2" and "2.0e0" equal "2", while "e2" is a name and
    // differs. An empty return type counts as "i".
    EXPECT_EQ(facts.DeclareDiffers({Kind::kDeclare, 0}, {Kind::kProcedure, 0}), c.differs);
  }
}

// A constant's value is what its whole statement holds after "=", over its
// lines and past a ";" in a string; an import's functions are found by
// anchors that differ where a name comes again (two CompilerIf branches).
TEST(RecordFacts, WholeValuesAndImportFunctionAnchors) {
  Facts f;
  // Value is what the scanner kept and Text what the reader kept; ValueOf takes the part of Text
  // after "=" and falls back on Value when Text is empty.
  const auto constant = [&](const char* value, const char* text) {
    ConstantEntry& c = f.model.ConstantList.emplace_back();
    c.Name = "#C";
    c.Value = value;
    c.Written.Edit().Text = text;
  };
  // The scanner's value ends with the first line. The whole value keeps the line break and the
  // indent of the second.
  constant("#A |", "#C = #A |\n     #B");
  constant("\"a", "#C = \"a;b\"");
  constant("7", "");  // the reader kept no text: the scanner's value
  ImportEntry& import = f.model.ImportList.emplace_back();
  // "Open" repeats "open" when case is ignored, so its anchor gets "-2" but keeps its own capital
  // letter.
  for (const char* name : {"open", "close", "Open"})
    import.Functions.push_back({name, "", name, "", {}, 1});
  const RecordFacts& facts = f.Built();
  EXPECT_EQ(facts.ValueOf({Kind::kConstant, 0}), "#A |\n     #B");
  EXPECT_EQ(facts.ValueOf({Kind::kConstant, 1}), "\"a;b\"");
  EXPECT_EQ(facts.ValueOf({Kind::kConstant, 2}), "7");
  std::vector<std::string> anchors;
  for (const MemberFacts& m : facts.MembersOf({Kind::kImport, 0})) anchors.push_back(m.anchor);
  EXPECT_EQ(anchors, (std::vector<std::string>{"open", "close", "Open-2"}));
}

// Which comment documents a record, and for what: its own, its group's, its
// Declare's, its file's.
TEST(RecordFacts, TheCommentsThatDocumentARecord) {
  using From = RecordFacts::Documentation::From;
  Facts f;
  const auto constant = [&f](const char* above, const char* group, const char* line) {
    AsWritten& w = f.model.ConstantList.emplace_back().Written.Edit();
    w.Comment = above;
    w.GroupComment = group;
    w.LineComment = line;
  };
  // The same text is given as the comment above and as the group's, so it counts for the group
  // alone and the record's own comment is just "Light grey".
  constant("Basic colours", "Basic colours", "Light grey");  // first of a run
  constant("", "Basic colours", "");                         // later in it
  // With no group, the block above and the end-of-line comment are both the record's own, joined
  // by an empty line.
  constant("The pen's width.", "", "in pixels");             // alone
  const auto procedure = [&f](const char* name, const char* above) {
    ProcedureEntry& p = f.model.ProcedureList.emplace_back();
    p.Name = name;
    p.Written.Edit().Comment = above;
  };
  // The first argument is a position in ProcedureList, so the calls to procedure and declare below
  // must keep their order: Mix is 0, Shade 1 and Same 2.
  const auto declare = [&f](std::int32_t procedure, const char* text, const char* line,
                            const char* lastParameter) {
    DeclareEntry& d = f.model.DeclareList.emplace_back();
    d.Procedure = procedure;
    d.Written.Edit().Text = text;
    d.Written.Edit().LineComment = line;
    d.Written.Edit().Parameters = {{"a", "", "", ""}, {"b", "", "", lastParameter}};
  };
  procedure("Mix", "Mixes by halves.");
  // Mix has a comment of its own, so this one is kept apart as the Declare's and does not replace
  // it.
  declare(0, "Declare Mix(a, b)", "Blends two colours", "");
  procedure("Shade", "");
  // The Declare runs over two lines, so the comment of its last parameter is the one that ends the
  // statement. It documents the Declare, and through it Shade, which has none.
  declare(1, "Declare Shade(a,\n b)", "", "Darkens a colour");
  // Has to follow the Declare of Shade directly, since back() is the entry added last.
  f.model.DeclareList.back().Written.Edit().GroupComment = "Colour functions";
  procedure("Same", "Says it once.");
  // Equal to the procedure's own comment, so it is expected to be left out and not said twice.
  declare(2, "Declare Same(a, b)", "Says it once.", "");
  ModuleEntry& module = f.model.ModuleList.emplace_back();
  module.Name = "Palette";
  module.FileComment =
      "Palette: the colours.\n\nCopyright 2024 Someone\nAll rights reserved.\n\nRGBA values.";
  ModuleEntry& fields = f.model.ModuleList.emplace_back();
  fields.Name = "Buffers";
  // In a header of labelled lines only the DESC texts are documentation, whatever the case of the
  // label. The empty DESC adds no line, and the summary joins the two remaining lines with a
  // blank.
  fields.FileComment =
      "FILE : buffers.pb\nNAME : Module Buffers\nDESC : Wraps memory buffers\nDESC :\n"
      "desc: and frees them.\n\nAUTHOR : Someone";
  ModuleEntry& above = f.model.ModuleList.emplace_back();
  above.Name = "Pen";
  above.Comment = "Draws lines.";
  // Must lose to the comment above the module; the file's header is used only where there is none.
  above.FileComment = "Not this one.";
  const RecordFacts& facts = f.Built();

  struct Case {
    RecordRef ref;
    const char* comment;
    From from;
    const char* group;
    const char* declare;
    const char* summary;
  };
  const Case cases[] = {
      {{Kind::kConstant, 0}, "Light grey", From::kLine, "Basic colours", "", "Light grey"},
      {{Kind::kConstant, 1}, "", From::kNone, "Basic colours", "", "Basic colours"},
      {{Kind::kConstant, 2},
       "The pen's width.\n\nin pixels",
       From::kAboveAndLine,
       "",
       "",
       "The pen's width."},
      {{Kind::kProcedure, 0},
       "Mixes by halves.",
       From::kAbove,
       "",
       "Blends two colours",
       "Mixes by halves."},
      {{Kind::kProcedure, 1},
       "Darkens a colour",
       From::kDeclare,
       "Colour functions",
       "",
       "Darkens a colour"},
      {{Kind::kProcedure, 2}, "Says it once.", From::kAbove, "", "", "Says it once."},
      {{Kind::kModule, 0},
       "Palette: the colours.\n\nRGBA values.",
       From::kFile,
       "",
       "",
       "Palette: the colours."},
      {{Kind::kModule, 1},
       "Wraps memory buffers\nand frees them.",
       From::kFile,
       "",
       "",
       "Wraps memory buffers and frees them."},
      {{Kind::kModule, 2}, "Draws lines.", From::kAbove, "", "", "Draws lines."},
  };
  for (const Case& c : cases) {
    const RecordFacts::Documentation d = facts.DocumentationOf(c.ref);
    // Names the record in a failure message by its kind's index and its position, as all cases
    // share the same checks.
    const std::string what =
        std::to_string(IndexOf(c.ref.kind)) + ":" + std::to_string(c.ref.position);
    EXPECT_EQ(d.comment, c.comment) << what;
    EXPECT_EQ(d.from, c.from) << what;
    EXPECT_EQ(d.group, c.group) << what;
    EXPECT_EQ(d.declare, c.declare) << what;
    EXPECT_EQ(d.Summary(), c.summary) << what;
    // Holds for the second constant too, which has no comment of its own and is documented by its
    // group alone.
    EXPECT_TRUE(d.Documented()) << what;
  }
  EXPECT_EQ(facts.Modules()[0].comment, "Palette: the colours.\n\nRGBA values.");
}

// A long comment over a long run is shown whole once, not once per record.
TEST(RecordFacts, ALongGroupCommentIsWholeOnlyWhereItStands) {
  Facts f;
  // One SharedText goes to all three records, because the facts find a group's texts by the
  // address of the text its run shares. At 320 characters it is long enough to be cut, and its
  // first sentence ends before the run of "x".
  const SharedText group("Sizes of the board. " + std::string(300, 'x'));
  for (int i = 0; i < 3; ++i) {
    AsWritten& w = f.model.ConstantList.emplace_back().Written.Edit();
    w.GroupComment = group;
    if (i == 0) w.Comment = group;
  }
  f.model.ConstantList[0].Written.Edit().RepeatsComment = 0;
  const RecordFacts& facts = f.Built();
  // The record under the comment gets all of it; the other two get only the first sentence, "Sizes
  // of the board."
  EXPECT_EQ(facts.DocumentationOf({Kind::kConstant, 0}).group, group.view());
  for (std::uint32_t i : {1u, 2u}) {
    EXPECT_EQ(facts.DocumentationOf({Kind::kConstant, i}).group, "Sizes of the board.") << i;
  }
}

}  // namespace
}  // namespace scrivel
