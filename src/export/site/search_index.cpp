/*
 * Turns the entries into one script text, replacing repeated kind and module names by numbers.
 * Items are written first and members second, both drawing on one table of kinds, and the tables
 * themselves are dumped only after both loops have filled them. The order of the items must be
 * kept, because members refer to them by position.
 */
#include "export/site/search_index.h"

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>
#include <unordered_map>

#include "platform/platform.h"

namespace scrivel {

namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& json) {
  // Without the replace handler, dump throws on bytes that are not UTF-8.
  return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Each distinct text once, by its first place.
class Table {
 public:
  std::size_t Place(const std::string& text) {
    // The size is read before the text is appended, so a new text gets the index it is about to
    // take; a repeated one keeps its first.
    const auto [at, added] = places_.try_emplace(text, texts_.size());
    if (added) texts_.push_back(text);
    return at->second;
  }
  Json ToJson() const { return Json(texts_); }

 private:
  std::unordered_map<std::string, std::size_t> places_;
  std::vector<std::string> texts_;
};

}  // namespace

std::string SearchIndexScript(const SearchEntries& entries) {
  const std::string_view nl = platform::kLineEnd;
  Table kinds;
  Table modules;
  // Reserves place 0 for the top level, whatever module the first item has.
  modules.Place("");
  std::string items;
  for (std::size_t i = 0; i < entries.items.size(); ++i) {
    const SearchItem& item = entries.items[i];
    Json json =
        Json::array({item.name, kinds.Place(item.kind), modules.Place(item.module), item.url});
    // The summary comes last, so leaving it out shifts no other field.
    if (!item.summary.empty()) json.push_back(item.summary);
    items += Dump(json);
    if (i + 1 < entries.items.size()) items += ',';
    items += nl;
  }
  std::string members;
  for (std::size_t i = 0; i < entries.members.size(); ++i) {
    const SearchMember& member = entries.members[i];
    Json json = Json::array({member.name, kinds.Place(member.kind), member.parent});
    if (!member.summary.empty()) json.push_back(member.summary);
    members += Dump(json);
    if (i + 1 < entries.members.size()) members += ',';
    members += nl;
  }
  std::string script = "window.SCRIVEL_SEARCH = {\"root\": \"\", \"kinds\": ";
  script += Dump(kinds.ToJson());
  script += ", \"modules\": ";
  script += Dump(modules.ToJson());
  script += ",";
  script += nl;
  script += "\"items\": [";
  script += nl;
  script += items;
  script += "], \"members\": [";
  script += nl;
  script += members;
  script += "]};";
  script += nl;
  return script;
}

std::string SearchMemberName(std::string_view declared) {
  // Cutting at the last blank copes with several in a row: "Map  byName" is cut after index 4.
  const std::size_t blank = declared.find_last_of(" \t");
  if (blank != std::string_view::npos) declared.remove_prefix(blank + 1);
  return std::string(declared);
}

}  // namespace scrivel
