// The JSON document of a frozen model: everything the parse recorded, with
// the catalog's doc tags and every record's page name, as one UTF-8 text.
// docs/json.md describes the schema.
//
// Thread safety: pure function of its arguments; safe from any thread.
#pragma once

#include <cstdint>
#include <string>

#include "export/catalog.h"
#include "export/page_identities.h"

namespace scrivel {

// Raised with every change a reader must know about (a key renamed or
// removed, a meaning changed); new keys alone do not raise it.
inline constexpr std::int32_t kJsonSchemaVersion = 1;

// The document for the catalog's model, indented by two spaces, lines
// ended by "\n" on every build, a "\n" after the last. Every text of the
// model is taken as ISO-8859-1 and written as UTF-8 (as the settings store
// writes UTF-8 files), so any bytes give a valid document.
std::string Scrivel_JSON_Document(const Catalog& catalog, const PageIdentities& pages);

}  // namespace scrivel
