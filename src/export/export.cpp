/*
 * Hands an export request to the one exporter whose type constant matches and returns that
 * exporter's status unchanged.
 */
#include "export/export.h"

#include "export/chm/chm_export.h"
#include "export/json/json_export.h"
#include "export/sarif_export.h"
#include "export/site/site_export.h"

namespace scrivel {

ExportStatus Scrivel_Export(ExportContext& context, std::int32_t type, const ExportTarget& target) {
  if (type == kExportCHM) return Scrivel_CHM_Export(context, target);
  if (type == kExportJSON) return Scrivel_JSON_Export(context, target);
  if (type == kExportHTML) return Scrivel_HTML_Export(context, target);
  if (type == kExportSARIF) return Scrivel_SARIF_Export(context, target);
  // No exporter ran for this type, so nothing was written; callers get a status, not an error.
  return ExportStatus::kSkipped;
}

}  // namespace scrivel
