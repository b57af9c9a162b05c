// The export dispatch: one call per export target, handing it to the output
// of its type.
//
// Thread safety: one dispatch at a time: targets share the settings store.
#pragma once

#include <cstdint>

#include "export/context.h"
#include "model/model.h"

namespace scrivel {

// kExportCHM runs the CHM export for target, kExportJSON the JSON export,
// kExportHTML the HTML site; any other type does nothing (kSkipped).
[[nodiscard]] ExportStatus Scrivel_Export(ExportContext& context, std::int32_t type,
                                          const ExportTarget& target);

}  // namespace scrivel
