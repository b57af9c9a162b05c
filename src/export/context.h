// What every output reads and where it logs, and what became of a target:
// the outputs take these, not the dispatch that calls them.
//
// Thread safety: the catalog and page names may be read by many threads;
// the settings store is one thread's.
#pragma once

#include <cstdint>

#include "export/catalog.h"
#include "export/page_identities.h"
#include "log/logger.h"
#include "model/model.h"
#include "settings/settings.h"

namespace scrivel {

// The catalog and the page names are built once per run after the parse
// (the catalog over the model).
struct ExportContext {
  const Catalog& catalog;
  const PageIdentities& pages;
  SettingsStore& settings;
  MainLog log;

  const Model& model() const { return catalog.model(); }
};

enum class ExportStatus : std::uint8_t {
  kWritten,     // every file of the target was written whole
  kIncomplete,  // some file could not be written (each one logged)
  kSkipped,     // a type that exports nothing
  kStopped,     // the run was asked to stop; the files written are whole
};

}  // namespace scrivel
