// The JSON document of a frozen model: everything the parse recorded, with
// the record facts the site shows too (doc tags, summaries, declarations and
// parameters as written, lines), every record's stable id and page name, as
// one UTF-8 text. docs/json.md describes the schema.
//
// Thread safety: pure function of its arguments; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "export/page_identities.h"
#include "export/record_facts.h"

namespace scrivel {

// Raised with every change a reader must know about (a key renamed or
// removed, a meaning changed); new keys alone do not raise it.
inline constexpr std::int32_t kJsonSchemaVersion = 2;

// The document for the catalog's model, indented by two spaces, lines
// ended by "\n" on every build, a "\n" after the last. Every text is UTF-8
// by the one text policy (RecordFacts::Utf8), so any bytes give a valid
// document.
std::string Scrivel_JSON_Document(const RecordFacts& facts, const PageIdentities& pages);

}  // namespace scrivel
