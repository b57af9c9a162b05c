/*
 * Builds the script as one string: a fixed head, one compact JSON object per item in the order
 * given, then the closing brackets.
 */
#include "export/site/search_index.h"

#include <nlohmann/json.hpp>

#include "platform/platform.h"

namespace scrivel {

std::string SearchIndexScript(const std::vector<SearchItem>& items) {
  using Json = nlohmann::ordered_json;
  const std::string_view nl = platform::kLineEnd;
  std::string script = "window.SCRIVEL_SEARCH = {\"root\": \"\", \"items\": [";
  script += nl;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const SearchItem& item = items[i];
    Json json = Json::object();
    json["n"] = item.name;
    json["q"] = item.qualified;
    json["k"] = item.kind;
    json["u"] = item.url;
    json["s"] = item.summary;
    // An indent of -1 keeps each object on one line; the replace handler matters because the
    // default one throws on invalid UTF-8.
    script += json.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (i + 1 < items.size()) script += ',';
    script += nl;
  }
  script += "]};";
  script += nl;
  return script;
}

}  // namespace scrivel
