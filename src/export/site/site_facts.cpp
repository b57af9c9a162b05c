#include "export/site/site_facts.h"

#include "export/field_parts.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

namespace {

std::string_view FirstLine(std::string_view text) {
  return text.substr(0, std::min(text.find_first_of("\r\n"), text.size()));
}

// The texts between the top-level commas of the first bracket pair of a
// declaration ("" parts for none): strings and inner brackets hold no
// separator.
std::vector<std::string_view> BracketParts(std::string_view text) {
  std::vector<std::string_view> parts;
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return parts;
  int depth = 0;
  bool inString = false;
  std::size_t start = open + 1;
  for (std::size_t i = open + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      inString = c != '"';
    } else if (c == '"') {
      inString = true;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if (c == ')' || c == ']' || c == '}') {
      if (depth == 0) {
        parts.push_back(text.substr(start, i - start));
        return parts;
      }
      --depth;
    } else if (c == ',' && depth == 0) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(text.substr(start));
  return parts;
}

// What follows the first "=" of a parameter outside strings and brackets.
std::string_view DefaultOf(std::string_view parameter) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < parameter.size(); ++i) {
    const char c = parameter[i];
    if (inString) {
      inString = c != '"';
    } else if (c == '"') {
      inString = true;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      --depth;
    } else if (c == '=' && depth == 0) {
      return TrimSpaces(parameter.substr(i + 1));
    }
  }
  return {};
}

std::vector<SiteMember> Paired(std::string_view members, std::string_view docs) {
  std::vector<SiteMember> result;
  if (members.empty()) return result;
  const auto texts = SplitParts(members, '|');
  // The model keeps member docs only for the lines that carry one, so they
  // pair with their members only where every member has its own.
  const auto comments = docs.empty() ? std::vector<std::string_view>() : SplitParts(docs, '|');
  const bool pairs = comments.size() == texts.size();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    SiteMember member;
    member.text = std::string(TrimSpaces(texts[i]));
    if (pairs) member.comment = std::string(TrimSpaces(comments[i]));
    result.push_back(std::move(member));
  }
  return result;
}

std::string BaseName(std::string_view path) {
  const std::size_t at = path.find_last_of(platform::kPathSeparators);
  return std::string(at == std::string_view::npos ? path : path.substr(at + 1));
}

}  // namespace

SiteFacts::SiteFacts(const Catalog& catalog) : catalog_(catalog) {}

bool SiteFacts::IsDeclarationKind(Kind kind) { return TraitsOf(kind).inFiles; }

bool SiteFacts::IsTypeKind(Kind kind) {
  switch (kind) {
    case Kind::kStructure:
      return true;
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kLinkedList:
    case Kind::kArray:
    case Kind::kMacro:
    case Kind::kEnumeration:
    case Kind::kIncludeFile:
      return false;
  }
  return false;
}

bool SiteFacts::HasPage(RecordRef ref) const {
  if (!IsDeclarationKind(ref.kind)) return false;
  return ref.kind != Kind::kConstant || !Catalog::IsHidden(model().ConstantList[ref.position]);
}

std::string_view SiteFacts::ModuleOf(RecordRef) const { return {}; }

bool SiteFacts::IsPublic(RecordRef) const { return true; }

std::string_view SiteFacts::CommentOf(RecordRef) const { return {}; }

std::string SiteFacts::SignatureOf(RecordRef ref) const {
  const Model& m = model();
  const std::size_t i = ref.position;
  switch (ref.kind) {
    case Kind::kProcedure: {
      const ProcedureEntry& p = m.ProcedureList[i];
      return std::string("Procedure") + (p.IsC ? "C" : p.IsDLL ? "DLL" : "") + p.Declaration;
    }
    case Kind::kConstant: {
      const ConstantEntry& c = m.ConstantList[i];
      return c.Value.empty() ? c.Name : c.Name + " = " + c.Value;
    }
    case Kind::kLinkedList:
      return std::string(m.LinkedListList[i].IsGlobal ? "Global " : "") + "NewList " +
             m.LinkedListList[i].Name;
    case Kind::kArray:
      return std::string(m.ArrayList[i].IsGlobal ? "Global " : "") + "Dim " + m.ArrayList[i].Name;
    case Kind::kMacro:
      return std::string(FirstLine(m.MacroList[i].Code));
    case Kind::kEnumeration:
      return "Enumeration";
    case Kind::kStructure: {
      const std::string extends = ExtendsOf(ref);
      return "Structure " + m.StructureList[i].Name +
             (extends.empty() ? "" : " Extends " + extends);
    }
    case Kind::kIncludeFile:
      return "IncludeFile \"" + m.IncludeList[i].Path + m.IncludeList[i].File + "\"";
  }
  return {};
}

std::string SiteFacts::DisplayNameOf(RecordRef ref) const {
  const Model& m = model();
  const std::size_t i = ref.position;
  switch (ref.kind) {
    case Kind::kLinkedList:
    case Kind::kArray: {
      const std::string_view name = NameOf(m, ref);
      return std::string(name.substr(0, std::min(name.find_first_of(".("), name.size())));
    }
    case Kind::kEnumeration: {
      const std::vector<SiteMember> members = MembersOf(ref);
      if (members.empty()) return "Enumeration";
      const std::string& first = members.front().text;
      return "Enumeration " + std::string(TrimSpaces(
                                  std::string_view(first).substr(0, first.find_first_of(" =\t"))));
    }
    case Kind::kIncludeFile:
      return m.IncludeList[i].Path + m.IncludeList[i].File;
    case Kind::kProcedure:
    case Kind::kConstant:
    case Kind::kMacro:
    case Kind::kStructure:
      return std::string(NameOf(m, ref));
  }
  return {};
}

std::int64_t SiteFacts::LastLineOf(RecordRef ref) const { return LineOf(model(), ref); }

std::vector<SiteParameter> SiteFacts::ParametersOf(RecordRef ref) const {
  std::vector<SiteParameter> parameters;
  if (ref.kind != Kind::kProcedure) return parameters;
  const ProcedureEntry& p = model().ProcedureList[ref.position];
  if (p.ParameterNames.empty()) return parameters;
  const auto names = SplitParts(p.ParameterNames, '|');
  const auto types = SplitParts(p.ParameterTypes, '|');
  // Defaults are read from the declaration as written, its parameters
  // split as the parse splits them.
  const auto written = BracketParts(p.Declaration);
  for (std::size_t n = 0; n < names.size(); ++n) {
    SiteParameter parameter;
    parameter.name = std::string(names[n]);
    if (n < types.size() && types[n] != " ") parameter.type = std::string(types[n]);
    if (written.size() == names.size()) parameter.defaultValue = std::string(DefaultOf(written[n]));
    parameters.push_back(std::move(parameter));
  }
  return parameters;
}

std::string SiteFacts::ReturnTypeOf(RecordRef ref) const {
  if (ref.kind != Kind::kProcedure) return {};
  return model().ProcedureList[ref.position].ReturnType;
}

std::vector<SiteMember> SiteFacts::MembersOf(RecordRef ref) const {
  if (ref.kind == Kind::kStructure) {
    const StructureEntry& s = model().StructureList[ref.position];
    return Paired(s.Fields, s.FieldDocs);
  }
  if (ref.kind == Kind::kEnumeration) {
    const EnumerationEntry& e = model().EnumerationList[ref.position];
    return Paired(e.Members, e.MemberDocs);
  }
  return {};
}

std::string SiteFacts::ExtendsOf(RecordRef) const { return {}; }

std::optional<RecordRef> SiteFacts::DeclaredProcedureOf(RecordRef) const { return std::nullopt; }

std::vector<std::string> SiteFacts::UsedModulesOf(std::int32_t) const { return {}; }

std::string SiteFacts::SourcePathOf(std::int32_t fileIndex) const {
  const Model& m = model();
  if (fileIndex == -1) return m.Settings.Filename;
  if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) >= m.IncludeList.size()) return {};
  const IncludeEntry& entry = m.IncludeList[static_cast<std::size_t>(fileIndex)];
  const auto at = static_cast<std::size_t>(fileIndex);
  return entry.RecordsOf == fileIndex && at < m.IncludePaths.size() ? m.IncludePaths[at]
                                                                    : std::string();
}

std::string SiteFacts::FileNameOf(std::int32_t fileIndex) const {
  const Model& m = model();
  if (fileIndex == -1) return BaseName(m.Settings.Filename);
  if (fileIndex < 0 || static_cast<std::size_t>(fileIndex) >= m.IncludeList.size()) return {};
  const IncludeEntry& entry = m.IncludeList[static_cast<std::size_t>(fileIndex)];
  return entry.Path + entry.File;
}

std::vector<std::int32_t> SiteFacts::SourceFiles() const {
  std::vector<std::int32_t> files{-1};
  const auto& includes = model().IncludeList;
  for (std::size_t i = 0; i < includes.size(); ++i) {
    if (includes[i].RecordsOf == static_cast<std::int32_t>(i)) {
      files.push_back(static_cast<std::int32_t>(i));
    }
  }
  return files;
}

}  // namespace scrivel
