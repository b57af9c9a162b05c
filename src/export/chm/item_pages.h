// The item pages of the HTML stage: one page per declaration record and per
// include entry, written into the category directories. Doc texts come from
// the catalog's sections; a page whose file cannot be written is logged by
// the writer.
//
// Thread safety: as the index pages: the writer is the caller's thread's,
// everything else is read only, so pages of one stage may be written on
// several threads that each hold a writer of their own.
#pragma once

#include "export/chm/page_frame.h"
#include "export/kinds.h"

namespace scrivel {

// Writes the page of ref: hidden ("PB_") constants get none; an array page
// shows the value of the constant that names its size; an include entry's
// page lists the records of the file it names (its RecordsOf).
void WriteItemPage(const PageContext& context, RecordRef ref);

}  // namespace scrivel
