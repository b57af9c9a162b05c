#include "export/json/json_document.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "export/field_parts.h"
#include "export/json/record_ids.h"
#include "export/kinds.h"
#include "model/model.h"

namespace scrivel {

namespace {

// Insertion order is the schema's key order.
using Json = nlohmann::ordered_json;

// A text of the model by the one text policy.
Json Text(std::string_view text) { return Json(RecordFacts::Utf8(text)); }

// The model keeps flags as small integers. The comparison makes them true or false in the output
// instead of 0 or 1, and any value other than 0 counts as true.
Json Flag(std::uint8_t flag) { return Json(flag != 0); }

// The parts of a "|"-joined model text, as the pages split it; none for "".
Json Parts(std::string_view joined) {
  Json parts = Json::array();
  // Returns early so that "" gives [] and not a list holding one empty text. Empty parts inside a
  // longer text stay, because docs pair with names by position.
  if (joined.empty()) return parts;
  for (const std::string_view part : SplitParts(joined, '|')) parts.push_back(Text(part));
  return parts;
}

// What every record of a kind shares, read by the kind functions below.
struct Record {
  const RecordFacts& facts;
  const PageIdentities& pages;
  // The position counts within the model list of the ref's kind. The kind functions index with it
  // unchecked, so kind and position must belong together.
  RecordRef ref;

  const Model& model() const { return facts.model(); }
};

// The comments chosen as the record's documentation, beside the raw ones
// of "written".
Json DocumentationJson(const RecordFacts::Documentation& documentation) {
  Json json = Json::object();
  json["text"] = documentation.comment;
  json["from"] = std::string(RecordFacts::FromName(documentation.from));
  json["group"] = documentation.group;
  json["declare"] = documentation.declare;
  json["documented"] = documentation.Documented();
  return json;
}

// The doc tags as the record facts read them (the site's reading), and the
// to-dos of the record's body.
Json DocTagsJson(const DocTags& doc, const std::vector<BodyLabel>& bodyTodos = {}) {
  Json tags = Json::object();
  tags["author"] = doc.author;
  tags["desc"] = doc.description;
  tags["return"] = doc.returns;
  tags["links"] = doc.links;
  tags["sample"] = doc.sample;
  Json params = Json::array();
  for (const auto& [name, text] : doc.parameters) {
    Json json = Json::object();
    json["name"] = name;
    json["text"] = text;
    params.push_back(std::move(json));
  }
  tags["params"] = std::move(params);
  tags["todos"] = doc.todos;
  tags["notes"] = doc.notes;
  tags["deprecated"] = doc.deprecated;
  tags["deprecation"] = doc.deprecation;
  Json body = Json::array();
  for (const BodyLabel& todo : bodyTodos) {
    Json json = Json::object();
    json["line"] = todo.line;
    json["text"] = todo.text;
    body.push_back(std::move(json));
  }
  tags["bodyTodos"] = std::move(body);
  return tags;
}

// The parameters of a declaration as written (interface methods and import
// functions, whose records the facts do not name one by one).
Json ParameterList(const std::vector<ParameterAsWritten>& parameters) {
  Json list = Json::array();
  for (const ParameterAsWritten& parameter : parameters) {
    Json json = Json::object();
    json["name"] = Text(parameter.Name);
    json["type"] = Text(parameter.Type == "()" ? std::string_view() : parameter.Type);
    json["default"] = Text(parameter.Default);
    json["comment"] = Text(parameter.Comment);
    list.push_back(std::move(json));
  }
  return list;
}

Json FactParameters(const std::vector<ParameterFacts>& parameters) {
  Json list = Json::array();
  for (const ParameterFacts& parameter : parameters) {
    Json json = Json::object();
    json["name"] = parameter.name;
    json["type"] = parameter.type;
    json["default"] = parameter.defaultValue;
    json["comment"] = parameter.comment;
    list.push_back(std::move(json));
  }
  return list;
}

// Each member gets the same six keys, whatever its kind. A text that was not given stays as ""
// instead of being left out, so readers need not test for a missing key.
Json MemberList(const std::vector<MemberAsWritten>& members) {
  Json list = Json::array();
  for (const MemberAsWritten& member : members) {
    Json json = Json::object();
    json["name"] = Text(member.Name);
    json["type"] = Text(member.Type);
    json["value"] = Text(member.Value);
    json["text"] = Text(member.Text);
    json["comment"] = Text(member.Comment);
    json["line"] = member.Line;
    list.push_back(std::move(json));
  }
  return list;
}

// Interface methods and the functions of an Import block.
Json MethodList(const std::vector<MethodAsWritten>& methods) {
  // Interface puts this list under "methods" and Import puts it under "functions", so a key added
  // here shows up in both.
  Json list = Json::array();
  for (const MethodAsWritten& method : methods) {
    Json json = Json::object();
    json["name"] = Text(method.Name);
    json["returnType"] = Text(method.ReturnType);
    json["parameters"] = ParameterList(method.Parameters);
    json["text"] = Text(method.Text);
    json["comment"] = Text(method.Comment);
    json["line"] = method.Line;
    list.push_back(std::move(json));
  }
  return list;
}

// The declaration as written, the same keys for every kind: the record
// facts, and the reader's texts beside them.
Json Written(const Record& record, const AsWritten& written) {
  const RecordFacts& facts = record.facts;
  Json json = Json::object();
  json["module"] = facts.ModuleOf(record.ref);
  json["isPublic"] = facts.IsPublic(record.ref);
  json["lastLine"] = facts.LastLineOf(record.ref);
  json["inProcedure"] = facts.InProcedureOf(record.ref);
  json["text"] = facts.SignatureOf(record.ref);
  json["body"] = Text(written.Body);
  // A comment of several records is the last one's alone.
  json["comment"] = Text(written.RepeatsComment != 0 ? std::string_view() : written.Comment.view());
  json["lineComment"] =
      Text(written.RepeatsLineComment != 0 ? std::string_view() : written.LineComment.view());
  json["parameters"] = FactParameters(facts.ParametersOf(record.ref));
  json["members"] = MemberList(written.Members);
  return json;
}

// Names and types pair by position; the scanner's " " for a parameter
// without a type is "".
Json Parameters(const ProcedureEntry& entry) {
  Json parameters = Json::array();
  // No names means no parameters. Splitting "" could otherwise leave one nameless entry.
  if (entry.ParameterNames.empty()) return parameters;
  const auto names = SplitParts(entry.ParameterNames, '|');
  const auto types = SplitParts(entry.ParameterTypes, '|');
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The names decide the length. With names "a|b" and types "s| " the result is a with "s" and b
    // with "". A missing type also gives "", and surplus types are ignored.
    const std::string_view type = i < types.size() && types[i] != " " ? types[i] : "";
    Json parameter = Json::object();
    parameter["name"] = Text(names[i]);
    parameter["type"] = Text(type);
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

// The keys that close every declaration, in order: its doc text, tags and
// summary, where it stands, what it says as written.
template <typename Entry>
void Placed(Json& json, const Record& record, const Entry& entry) {
  json["doc"] =
      Text(entry.Written->RepeatsDoc != 0 ? std::string_view() : std::string_view(entry.Doc));
  const RecordFacts::Documentation documentation = record.facts.DocumentationOf(record.ref);
  json["docTags"] = DocTagsJson(documentation.tags, record.facts.BodyTodosOf(record.ref));
  json["summary"] = documentation.Summary();
  json["documentation"] = DocumentationJson(documentation);
  json["fileIndex"] = entry.FileIndex;
  json["line"] = record.facts.FirstLineOf(record.ref);
  json["written"] = Written(record, entry.Written);
}

Json Procedure(const Record& record) {
  const ProcedureEntry& entry = record.model().ProcedureList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  // The declaration is worked out from the entry by DeclarationOf, not read from its Declaration
  // field.
  json["declaration"] = Text(DeclarationOf(entry));
  json["returnType"] = Text(entry.ReturnType);
  json["isC"] = Flag(entry.IsC);
  json["isDLL"] = Flag(entry.IsDLL);
  json["parameters"] = Parameters(entry);
  json["body"] = Text(entry.Body);
  Placed(json, record, entry);
  return json;
}

Json Constant(const Record& record) {
  const ConstantEntry& entry = record.model().ConstantList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  json["value"] = record.facts.ValueOf(record.ref);
  Placed(json, record, entry);
  return json;
}

// Arrays, linked lists and maps.
Json Collection(const Record& record, const ArrayEntry& entry) {
  Json json = Json::object();
  json["name"] = record.facts.NameOf(record.ref);
  json["isGlobal"] = Flag(entry.IsGlobal);
  Placed(json, record, entry);
  return json;
}

Json Macro(const Record& record) {
  const MacroEntry& entry = record.model().MacroList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  json["code"] = Text(entry.Code);
  Placed(json, record, entry);
  return json;
}

Json Enumeration(const Record& record) {
  const EnumerationEntry& entry = record.model().EnumerationList[record.ref.position];
  Json json = Json::object();
  json["name"] = record.facts.NameOf(record.ref);
  json["members"] = Parts(entry.Members);
  json["memberDocs"] = Parts(entry.MemberDocs);
  Placed(json, record, entry);
  return json;
}

Json Structure(const Record& record) {
  const StructureEntry& entry = record.model().StructureList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  // Union markers are not treated apart here. "Kind.l|StructureUnion|i.l" becomes three plain
  // items, and the nesting is left to the reader of the JSON.
  json["fields"] = Parts(entry.Fields);
  json["fieldDocs"] = Parts(entry.FieldDocs);
  Placed(json, record, entry);
  return json;
}

Json IncludeFile(const Record& record) {
  const IncludeEntry& entry = record.model().IncludeList[record.ref.position];
  Json json = Json::object();
  json["path"] = Text(entry.Path);
  json["file"] = Text(entry.File);
  json["recordsOf"] = entry.RecordsOf;
  json["fromIncludingFile"] = entry.FromHoldingFile != 0;
  return json;
}

Json Module(const Record& record) {
  const ModuleEntry& entry = record.model().ModuleList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  json["comment"] = Text(entry.Comment);
  json["fileComment"] = Text(entry.FileComment);
  json["doc"] = Text(entry.Doc);
  const RecordFacts::Documentation documentation = record.facts.DocumentationOf(record.ref);
  json["docTags"] = DocTagsJson(documentation.tags, record.facts.BodyTodosOf(record.ref));
  json["summary"] = documentation.Summary();
  json["documentation"] = DocumentationJson(documentation);
  json["fileIndex"] = entry.FileIndex;
  json["line"] = entry.Line;
  json["lastLine"] = entry.LastLine;
  json["moduleFileIndex"] = entry.ModuleFileIndex;
  json["moduleLine"] = entry.ModuleLine;
  json["moduleLastLine"] = entry.ModuleLastLine;
  return json;
}

Json Prototype(const Record& record) {
  const PrototypeEntry& entry = record.model().PrototypeList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  json["isC"] = Flag(entry.IsC);
  json["returnType"] = Text(entry.ReturnType);
  Placed(json, record, entry);
  return json;
}

Json Interface(const Record& record) {
  const InterfaceEntry& entry = record.model().InterfaceList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  json["extends"] = record.facts.ExtendsOf(record.ref);
  json["methods"] = MethodList(entry.Methods);
  Placed(json, record, entry);
  return json;
}

Json Variable(const Record& record) {
  const VariableEntry& entry = record.model().VariableList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  json["type"] = Text(entry.Type);
  json["value"] = Text(entry.Value);
  json["keyword"] = Text(entry.Keyword);
  Placed(json, record, entry);
  return json;
}

// Each function a declaration of its own: an id (the import's, "::" and
// its anchor) and the anchor of its row on the import's page.
Json Import(const Record& record, const std::string& id) {
  const ImportEntry& entry = record.model().ImportList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  json["library"] = Text(entry.Library);
  json["isC"] = Flag(entry.IsC);
  Json functions = MethodList(entry.Functions);
  const std::vector<MemberFacts> facts = record.facts.MembersOf(record.ref);
  for (std::size_t i = 0; i < functions.size() && i < facts.size(); ++i) {
    Json function = Json::object();
    function["id"] = id + "::" + facts[i].anchor;
    function["anchor"] = facts[i].anchor;
    for (auto it = functions[i].begin(); it != functions[i].end(); ++it) {
      function.emplace(it.key(), std::move(*it));
    }
    functions[i] = std::move(function);
  }
  json["functions"] = std::move(functions);
  Placed(json, record, entry);
  return json;
}

Json Declare(const Record& record) {
  const DeclareEntry& entry = record.model().DeclareList[record.ref.position];
  Json json = Json::object();
  json["name"] = Text(entry.Name);
  json["isC"] = Flag(entry.IsC);
  json["isDLL"] = Flag(entry.IsDLL);
  json["returnType"] = Text(entry.ReturnType);
  // Written as the model holds it, without looking up the procedure it refers to.
  json["procedure"] = entry.Procedure;
  Placed(json, record, entry);
  return json;
}

// The document's key for a kind's list.
const char* ListKey(Kind kind) {
  // These strings are the top-level keys readers look up, so changing one changes the format. The
  // switch has no default, which lets compilers warn when a new Kind has no case. Without a case
  // its list would end up under the key "".
  switch (kind) {
    case Kind::kProcedure:
      return "procedures";
    case Kind::kConstant:
      return "constants";
    case Kind::kLinkedList:
      return "linkedLists";
    case Kind::kArray:
      return "arrays";
    case Kind::kMacro:
      return "macros";
    case Kind::kEnumeration:
      return "enumerations";
    case Kind::kStructure:
      return "structures";
    case Kind::kIncludeFile:
      return "includeFiles";
    case Kind::kModule:
      return "modules";
    case Kind::kPrototype:
      return "prototypes";
    case Kind::kInterface:
      return "interfaces";
    case Kind::kVariable:
      return "variables";
    case Kind::kMap:
      return "maps";
    case Kind::kImport:
      return "imports";
    case Kind::kDeclare:
      return "declares";
  }
  return "";
}

// The ids of a kind's records and of the Declares, which a procedure names.
struct Ids {
  const std::vector<std::string>& own;
  const std::vector<std::string>& declares;
};

// What the site shows in the place of what: a procedure's Declares, a
// repeat's first record, the first's repeats.
void Folding(Json& json, const Record& record, const Ids& ids) {
  const RecordFolds& folds = record.facts.Folds();
  if (record.ref.kind == Kind::kProcedure) {
    Json declares = Json::array();
    for (const std::uint32_t position : folds.DeclaresOf(record.ref)) {
      declares.push_back(ids.declares[position]);
    }
    json["declares"] = std::move(declares);
  }
  const std::optional<RecordRef> first = folds.VariantOf(record.ref);
  json["variantOf"] = first ? ids.own[first->position] : std::string();
  Json variants = Json::array();
  for (const std::uint32_t position : folds.VariantsOf(record.ref)) {
    variants.push_back(ids.own[position]);
  }
  json["variants"] = std::move(variants);
}

Json RecordJson(const Record& record, const Ids& ids) {
  Json json;
  switch (record.ref.kind) {
    case Kind::kProcedure:
      json = Procedure(record);
      break;
    case Kind::kConstant:
      json = Constant(record);
      break;
    case Kind::kLinkedList:
      json = Collection(record, record.model().LinkedListList[record.ref.position]);
      break;
    case Kind::kArray:
      json = Collection(record, record.model().ArrayList[record.ref.position]);
      break;
    case Kind::kMacro:
      json = Macro(record);
      break;
    case Kind::kEnumeration:
      json = Enumeration(record);
      break;
    case Kind::kStructure:
      json = Structure(record);
      break;
    case Kind::kIncludeFile:
      json = IncludeFile(record);
      break;
    case Kind::kModule:
      json = Module(record);
      break;
    case Kind::kPrototype:
      json = Prototype(record);
      break;
    case Kind::kInterface:
      json = Interface(record);
      break;
    case Kind::kVariable:
      json = Variable(record);
      break;
    case Kind::kMap:
      json = Collection(record, record.model().MapList[record.ref.position]);
      break;
    case Kind::kImport:
      json = Import(record, ids.own[record.ref.position]);
      break;
    case Kind::kDeclare:
      json = Declare(record);
      break;
  }
  if (record.ref.kind != Kind::kIncludeFile && record.ref.kind != Kind::kModule) {
    Folding(json, record, ids);
  }
  json["pageName"] = Text(record.pages.Name(record.ref));
  // The record's id and kind lead its object.
  Json head = Json::object();
  head["id"] = ids.own[record.ref.position];
  head["kind"] = KindKey(record.ref.kind);
  // Moved, not copied: a record's texts may be long.
  for (auto it = json.begin(); it != json.end(); ++it) head.emplace(it.key(), std::move(*it));
  return head;
}

Json Project(const ProjectSettings& settings) {
  Json json = Json::object();
  json["name"] = Text(settings.Name);
  json["author"] = Text(settings.Author);
  json["filename"] = Text(settings.Filename);
  return json;
}

// Writes the document as it is composed: the frame (braces, keys, commas,
// line ends and indentation) here, each record dumped by nlohmann on its
// own and freed, so the bytes equal one dump of the whole tree without the
// tree ever being whole.
class DocumentWriter {
 public:
  DocumentWriter(std::int32_t indent, const JsonSink& sink) : indent_(indent), sink_(sink) {}

  // A key of the top object and its value.
  void Member(const char* key, const Json& value) {
    Key(key);
    Value(value, 1);
  }
  void BeginList(const char* key) {
    Key(key);
    Put('[');
    listEmpty_ = true;
  }
  void Item(const Json& value) {
    if (!listEmpty_) Put(',');
    Break(2);
    listEmpty_ = false;
    Value(value, 2);
  }
  void EndList() {
    if (!listEmpty_) Break(1);
    Put(']');
  }
  // The closing brace and the last line end; false when a write failed.
  bool End() {
    if (!first_) Break(0);
    Put('}');
    Put('\n');
    Flush();
    return ok_;
  }

 private:
  void Key(const char* key) {
    Put(first_ ? '{' : ',');
    first_ = false;
    Break(1);
    Put('"');
    buffer_ += key;
    buffer_ += indent_ < 0 ? "\":" : "\": ";
  }
  // A line end and the indentation of the depth, when indented.
  void Break(int depth) {
    if (indent_ < 0) return;
    Put('\n');
    buffer_.append(static_cast<std::size_t>(indent_ * depth), ' ');
  }
  // Strings escape their line ends, so every LF of a dump starts a line of
  // the value's own, indented again by its depth.
  void Value(const Json& value, int depth) {
    // Every text is valid UTF-8 by then; replacing keeps dump from
    // throwing even if one were not.
    const std::string text = value.dump(indent_, ' ', false, Json::error_handler_t::replace);
    if (indent_ <= 0) {
      buffer_ += text;
    } else {
      const std::size_t prefix = static_cast<std::size_t>(indent_ * depth);
      std::size_t start = 0;
      for (std::size_t end = text.find('\n'); end != std::string::npos;
           end = text.find('\n', start)) {
        buffer_.append(text, start, end + 1 - start);
        buffer_.append(prefix, ' ');
        start = end + 1;
      }
      buffer_.append(text, start);
    }
    if (buffer_.size() >= kChunk) Flush();
  }
  void Put(char c) { buffer_ += c; }
  void Flush() {
    if (ok_ && !buffer_.empty()) ok_ = sink_(buffer_);
    buffer_.clear();
  }

  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  const std::int32_t indent_;
  const JsonSink& sink_;
  std::string buffer_;
  bool first_ = true;
  bool listEmpty_ = true;
  bool ok_ = true;
};

// The main source file, then every include entry that read a file of its
// own (the others name a file read before: RecordsOf says which).
void WriteFiles(const RecordFacts& facts, DocumentWriter& writer) {
  const Model& model = facts.model();
  writer.BeginList("files");
  Json main = Json::object();
  main["fileIndex"] = -1;
  main["path"] = Text(model.Settings.Filename);
  main["readPath"] = Text(facts.ReadPathOf(-1));
  main["entry"] = -1;
  writer.Item(main);
  for (std::size_t i = 0; i < model.IncludeList.size(); ++i) {
    const IncludeEntry& entry = model.IncludeList[i];
    const auto index = static_cast<std::int32_t>(i);
    if (entry.RecordsOf != index && entry.RecordsOf != kOwnRecords) continue;
    Json file = Json::object();
    file["fileIndex"] = index;
    file["path"] = Text(entry.Path + entry.File);
    file["readPath"] = Text(facts.ReadPathOf(index));
    file["entry"] = index;
    writer.Item(file);
  }
  writer.EndList();
}

void WriteUseModules(const Model& model, DocumentWriter& writer) {
  writer.BeginList("useModules");
  for (const UseModuleEntry& entry : model.UseModuleList) {
    Json json = Json::object();
    json["name"] = Text(entry.Name);
    json["isUnuse"] = Flag(entry.IsUnuse);
    json["module"] = Text(entry.Module);
    json["inProcedure"] = Text(entry.InProcedure);
    json["fileIndex"] = entry.FileIndex;
    json["line"] = entry.Line;
    writer.Item(json);
  }
  writer.EndList();
}

void WriteDiagnostics(const Diagnostics& diagnostics, DocumentWriter& writer) {
  writer.BeginList("diagnostics");
  for (const Diagnostic& diagnostic : diagnostics.All()) {
    Json json = Json::object();
    json["name"] = std::string(NameText(diagnostic.name));
    json["path"] = Text(diagnostic.path);
    json["line"] = diagnostic.line;
    json["column"] = diagnostic.column;
    json["text"] = diagnostic.text;
    writer.Item(json);
  }
  writer.EndList();
}

}  // namespace

bool Scrivel_JSON_Write(const RecordFacts& facts, const PageIdentities& pages,
                        const Diagnostics& diagnostics, std::int32_t indent, const JsonSink& sink) {
  const Model& model = facts.model();
  DocumentWriter writer(indent, sink);
  writer.Member("schemaVersion", Json(kJsonSchemaVersion));
  writer.Member("project", Project(model.Settings));
  WriteFiles(facts, writer);
  const std::vector<std::string> declares = StableIds(facts, Kind::kDeclare);
  for (const KindTraits& traits : kKinds) {
    writer.BeginList(ListKey(traits.kind));
    const std::vector<std::string> own =
        traits.kind == Kind::kDeclare ? std::vector<std::string>() : StableIds(facts, traits.kind);
    const Ids ids{traits.kind == Kind::kDeclare ? declares : own, declares};
    for (std::size_t i = 0; i < ids.own.size(); ++i) {
      writer.Item(RecordJson({facts, pages, {traits.kind, static_cast<std::uint32_t>(i)}}, ids));
    }
    writer.EndList();
  }
  WriteUseModules(model, writer);
  WriteDiagnostics(diagnostics, writer);
  return writer.End();
}

std::string Scrivel_JSON_Document(const RecordFacts& facts, const PageIdentities& pages,
                                  std::int32_t indent) {
  std::string text;
  const Diagnostics diagnostics(facts);
  static_cast<void>(
      Scrivel_JSON_Write(facts, pages, diagnostics, indent, [&text](std::string_view bytes) {
        text += bytes;
        return true;
      }));
  return text;
}

}  // namespace scrivel
