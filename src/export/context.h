// What every output reads and where it logs, and what became of a target:
// the outputs take these, not the dispatch that calls them.
//
// Thread safety: the catalog, page names and record facts may be read by many threads;
// the settings store is one thread's.
#pragma once

#include <cstdint>

#include "export/catalog.h"
#include "export/diagnostics.h"
#include "export/page_identities.h"
#include "export/record_facts.h"
#include "log/logger.h"
#include "model/model.h"
#include "settings/settings.h"

namespace scrivel {

// The catalog, the page names and the record facts are built once per run
// after the parse (the catalog over the model, the others over the catalog).
// The described pages read a catalog and page names of their own, without
// the records only the new outputs show (Catalog::Scope::kScanned): the
// same as catalog and pages when the model holds none.
struct ExportContext {
  const Catalog& catalog;
  const PageIdentities& pages;
  const RecordFacts& facts;
  SettingsStore& settings;
  MainLog log;
  const Catalog& describedCatalog;
  const PageIdentities& describedPages;
  // Built once the facts are; none where no output reads them.
  const Diagnostics& diagnostics;

  const Model& model() const { return catalog.model(); }
};

enum class ExportStatus : std::uint8_t {
  kWritten,     // every file of the target was written whole
  kIncomplete,  // some file could not be written (each one logged)
  kSkipped,     // a type that exports nothing
  kStopped,     // the run was asked to stop; the files written are whole
};

}  // namespace scrivel
