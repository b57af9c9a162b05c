/*
 * Lists the paths an export target would produce, each with a folder flag and a wording for
 * messages, by switching on the target's type. It only builds strings and does not look at the
 * disk.
 */
#include "export/target_outputs.h"

#include "export/chm/help_files.h"
#include "export/chm/page_list.h"
#include "platform/platform.h"

namespace scrivel {

std::vector<TargetOutput> TargetOutputs(const ExportTarget& target) {
  const OutputPlace& place = target.Output;
  std::vector<TargetOutput> outputs;
  switch (target.Type) {
    case kExportCHM: {
      const std::string base = place.Base();
      outputs.push_back({base + "HTML", true, "the CHM pages' folder"});
      const std::string stem = FileOutputStem(place.name);
      // An empty stem leaves out the files named after it, while the HTML folder stays listed.
      if (!stem.empty()) {
        outputs.push_back({base + stem + ".hhp", false, "the CHM project file"});
        outputs.push_back({base + HelpContentsName(stem), false, "the CHM contents file"});
        if (target.CHM.SitePages) {
          outputs.push_back({base + HelpIndexName(stem), false, "the CHM keyword index"});
        }
      }
      // This tests the full name, not the stem, because the path is used as given.
      if (!place.name.empty()) outputs.push_back({place.Path(), false, "the compiled help file"});
      break;
    }
    case kExportJSON:
      if (!place.name.empty()) outputs.push_back({place.Path(), false, "the JSON document"});
      break;
    case kExportSARIF:
      if (!place.name.empty()) outputs.push_back({place.Path(), false, "the SARIF file"});
      break;
    case kExportHTML:
      outputs.push_back({place.Path(), true, "the site's folder"});
      break;
    default:
      break;
  }
  return outputs;
}

}  // namespace scrivel
