// The JSON document of a frozen model: everything the parse recorded, with
// the record facts the site shows too (doc tags, summaries, declarations and
// parameters as written, lines), every record's stable id and page name, as
// one UTF-8 document. docs/json.md describes the schema.
//
// Thread safety: pure function of its arguments; safe from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "export/diagnostics.h"
#include "export/page_identities.h"
#include "export/record_facts.h"

namespace scrivel {

// Raised with every change a reader must know about (a key renamed or
// removed, a meaning changed); new keys alone do not raise it.
inline constexpr std::int32_t kJsonSchemaVersion = 3;

// Takes the document's bytes in order, a piece at a time; false stops the
// writing.
using JsonSink = std::function<bool(std::string_view bytes)>;

// The indentation by which the document reads as nlohmann's dump(indent):
// kJsonCompact (-1) for no whitespace at all, 0 for a line end before each
// key and item without indentation, n for n blanks a level.
inline constexpr std::int32_t kJsonCompact = -1;

// Writes the document for the catalog's model to sink as it is composed,
// one record at a time, so no more than one record's tree is held; lines
// (when indented) ended by "\n" on every build, a "\n" after the last brace.
// Every text is UTF-8 by the one text policy (RecordFacts::Utf8), so any
// bytes give a valid document. False when the sink refused a piece.
bool Scrivel_JSON_Write(const RecordFacts& facts, const PageIdentities& pages,
                        const Diagnostics& diagnostics, std::int32_t indent, const JsonSink& sink);

// The whole document as one text (for tests and small models), with the
// diagnostics of facts.
std::string Scrivel_JSON_Document(const RecordFacts& facts, const PageIdentities& pages,
                                  std::int32_t indent = 2);

}  // namespace scrivel
