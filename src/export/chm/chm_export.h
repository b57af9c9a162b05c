// The CHM target: the HTML directory, then the described pages (or, with
// "Pages = Site", the site's pages for the help viewer), the project file,
// the contents file (and keyword index) and the compiler run.
//
// Thread safety: one call at a time: it writes through the settings store.
#pragma once

#include "export/context.h"
#include "model/model.h"

namespace scrivel {

// Makes the HTML directory (prefix + "HTML" in target.Output.directory)
// and, when it cannot be made or used, logs it and returns kIncomplete with
// the earlier project and contents files left. Then runs every stage, each
// whatever the one before it did, logging each stage's name. Returns
// kWritten, kIncomplete (a file not written, each one logged) or kStopped
// (asked to stop while the pages were written: the project and contents
// files are then left as they were).
[[nodiscard]] ExportStatus Scrivel_CHM_Export(ExportContext& context, const ExportTarget& target);

}  // namespace scrivel
