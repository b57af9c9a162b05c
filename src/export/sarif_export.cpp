/*
 * Builds the diagnostics log as JSON in memory and replaces the output file with it. Each path is
 * brought to forward slashes and made absolute against the current directory, then written
 * relative to the main source's folder where it lies below that, otherwise as a file URI. The
 * export function only wraps SarifDocument with logging and the file handling.
 */
#include "export/sarif_export.h"

#include <nlohmann/json.hpp>

#include "platform/platform.h"

namespace scrivel {

namespace {

using Json = nlohmann::ordered_json;

std::string Slashed(std::string path) {
  for (char& c : path) c = platform::IsPathSeparator(c) ? '/' : c;
  return path;
}

bool IsAbsolute(const std::string& slashed) {
  // "C:/x" counts as absolute, "C:x" does not. The size test comes first so that both indexes are
  // in range.
  return slashed.starts_with('/') || (slashed.size() > 2 && slashed[1] == ':' && slashed[2] == '/');
}

// A path as a URI reference: every byte but the unreserved ones and "/"
// percent-encoded, so blanks, ":" and bytes beyond ASCII stay the file's.
std::string UriPath(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri;
  for (const char c : path) {
    // Plain char may be signed, and a negative value would index outside kHex. Byte 0xC3 gives 12
    // and 3, so "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 15];
    }
  }
  return uri;
}

std::string FileUri(const std::string& absoluteSlashed) {
  // "C:/x" is "file:///C:/x".
  return "file://" + std::string(absoluteSlashed.starts_with('/') ? "" : "/") +
         UriPath(absoluteSlashed);
}

}  // namespace

std::string SarifDocument(const Diagnostics& diagnostics, const RecordFacts& facts,
                          const std::string& current) {
  const std::string cwd = Slashed(current);
  const auto absolute = [&cwd](const std::string& path) {
    const std::string slashed = Slashed(path);
    // The two are joined as plain text, so cwd has to end with its separator: "/p/" and "sub/x"
    // give "/p/sub/x". With an empty cwd a relative path stays relative.
    return IsAbsolute(slashed) || cwd.empty() ? slashed : cwd + slashed;
  };
  std::string root = absolute(facts.ReadPathOf(-1));
  // Keeps the last slash: "/p/a/main.pb" leaves "/p/a/", so that "/p/ab/x" does not pass as lying
  // below it. A path without a slash leaves root empty, and no result is then written relative to
  // it.
  root.erase(root.rfind('/') == std::string::npos ? 0 : root.rfind('/') + 1);

  Json rules = Json::array();
  // A result's ruleIndex is the numeric value of its name, so kDiagnosticNames must list the names
  // in the order of their values, starting at 0.
  for (const DiagnosticName name : kDiagnosticNames) {
    rules.push_back({{"id", NameText(name)},
                     {"shortDescription", {{"text", DescriptionOf(name)}}},
                     {"defaultConfiguration", {{"level", "warning"}}}});
  }
  Json results = Json::array();
  for (const Diagnostic& d : diagnostics.All()) {
    const std::string path = absolute(facts.ReadPathOf(d.fileIndex));
    Json artifact;
    if (!root.empty() && path.starts_with(root)) {
      artifact = {{"uri", UriPath(path.substr(root.size()))}, {"uriBaseId", "SRCROOT"}};
    } else {
      artifact = {{"uri", IsAbsolute(path) ? FileUri(path) : UriPath(path)}};
    }
    Json region = {{"startLine", d.line > 0 ? d.line : 1}, {"startColumn", d.column}};
    results.push_back(
        {{"ruleId", NameText(d.name)},
         {"ruleIndex", static_cast<int>(d.name)},
         {"level", "warning"},
         {"message", {{"text", d.text}}},
         {"locations", Json::array({{{"physicalLocation",
                                      {{"artifactLocation", artifact}, {"region", region}}}}})}});
  }
  Json run = {
      {"tool", {{"driver", {{"name", "Scrivel"}, {"version", SCRIVEL_VERSION}, {"rules", rules}}}}},
      {"columnKind", "unicodeCodePoints"}};
  // The URI keeps root's final slash, which the relative URIs need to resolve inside the folder. A
  // root that is not absolute has no file URI, so the entry is left out.
  if (IsAbsolute(root)) run["originalUriBaseIds"] = {{"SRCROOT", {{"uri", FileUri(root)}}}};
  run["results"] = results;
  const Json log = {{"version", "2.1.0"},
                    {"$schema",
                     "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
                     "sarif-schema-2.1.0.json"},
                    {"runs", Json::array({run})}};
  // With the replace handler, bytes that are not valid UTF-8 become U+FFFD; the default handler
  // would throw and lose the whole log.
  return log.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

ExportStatus Scrivel_SARIF_Export(ExportContext& context, const ExportTarget& target) {
  const std::string path = target.Output.Path();
  context.log(">> Write File (" + path + ")");
  platform::ReplacingFile file;
  // The chain stops at the first step that fails, so Commit runs only after the whole document was
  // written.
  if (!file.Begin(path) ||
      !file.Write(
          SarifDocument(context.diagnostics, context.facts, platform::CurrentDirectory())) ||
      !file.Commit()) {
    context.log.CouldNotWrite(path);
    return ExportStatus::kIncomplete;
  }
  return ExportStatus::kWritten;
}

}  // namespace scrivel
