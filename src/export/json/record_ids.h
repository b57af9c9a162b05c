// The stable ids of the JSON document's records: an id names a record by
// what it is, not by where the parse met it, so it stays the same when an
// unrelated file is added or the include order changes.
//
// An id is the record's kind and its name as a reader knows it, qualified
// by its module ("procedure:Geo::Find", "constant:#Max"). Only where two
// records of a kind would share an id (letter case ignored) do they get the
// path of their file as the sources write it ("@parts/util.pbi"), and where
// that is shared too, their line (":12"); records alike in all of that (two
// variables of one statement with one name, include lines naming one file)
// are told apart by a count in listing order ("~2").
//
// Thread safety: pure functions of their arguments; safe from any thread.
#pragma once

#include <string>
#include <vector>

#include "export/kinds.h"
#include "export/record_facts.h"

namespace scrivel {

// The kind as the document names it ("procedure", "linkedList").
const char* KindKey(Kind kind);

// The ids of the kind's records, by position in the model's list.
std::vector<std::string> StableIds(const RecordFacts& facts, Kind kind);

}  // namespace scrivel
