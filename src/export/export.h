// The export dispatch: one call per export target, each reading the frozen
// model through the run's catalog and page names.
//
// Thread safety: one dispatch at a time: targets share the settings store.
#pragma once

#include <cstdint>

#include "export/catalog.h"
#include "export/page_identities.h"
#include "export/record_facts.h"
#include "log/logger.h"
#include "model/model.h"
#include "settings/settings.h"

namespace scrivel {

// What every output reads and where it logs. The catalog, the page names
// and the record facts are built once per run after the parse (the catalog
// over the model, the others over the catalog).
struct ExportContext {
  const Catalog& catalog;
  const PageIdentities& pages;
  const RecordFacts& facts;
  SettingsStore& settings;
  MainLog log;

  const Model& model() const { return catalog.model(); }
};

// What became of a target.
enum class ExportStatus : std::uint8_t {
  kWritten,     // every file of the target was written whole
  kIncomplete,  // some file could not be written (each one logged)
  kSkipped,     // a type that exports nothing
  kStopped,     // the run was asked to stop; the files written are whole
};

// kExportCHM runs the CHM export for target, kExportJSON the JSON export,
// kExportHTML the HTML site; any other type does nothing.
[[nodiscard]] ExportStatus Scrivel_Export(ExportContext& context, std::int32_t type,
                                          const ExportTarget& target);

}  // namespace scrivel
