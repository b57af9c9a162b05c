// Which declarations a name in documentation stands for, by the rules the
// site's links follow: "Module::Name" names that module's declaration; a
// bare name is looked for in the module of the text first, then in the
// modules its file uses (UseModule), then at top level; case is ignored.
// Unlike a link, which takes the first, a lookup gives every declaration
// the name finds at the first place that has any, so that a name of
// several can be told.
//
// Thread safety: immutable once built; any number of threads may read one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/kinds.h"
#include "export/record_facts.h"

namespace scrivel {

class DeclarationNames {
 public:
  // The entries of facts (RecordFacts::IsEntry) but enumerations, which
  // have no name of their own to be found by; facts must outlive the names.
  explicit DeclarationNames(const RecordFacts& facts);

  // The declarations name finds from a text of module in file fileIndex,
  // in listing order; empty when it finds none.
  std::vector<RecordRef> Find(std::string_view name, std::string_view module,
                              std::int32_t fileIndex) const;

 private:
  const RecordFacts& facts_;
  std::unordered_map<std::string, std::vector<RecordRef>> names_;
};

}  // namespace scrivel
