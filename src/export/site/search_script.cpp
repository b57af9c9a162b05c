#include "export/site/search_script.h"

namespace scrivel {

// The box stays inert until the search script is in.
const char* const kSearchScript = "";

}  // namespace scrivel
