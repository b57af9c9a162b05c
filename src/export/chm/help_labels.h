// Labels of the help file's contents and index that tell their entries
// apart: entries of a list that share a label get the first of their
// details that is not the same for all of them ("Create (Window.pbi)"), then
// more, until each is alone or has no detail left.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <string>
#include <vector>

namespace scrivel {

struct HelpLabel {
  std::string text;                  // the label as it stands alone
  std::vector<std::string> details;  // added in order, only as far as needed
};

// The label shown for each entry of one list, in the order given: text, or
// text + " (" + the details chosen, joined with ", ", + ")".
std::vector<std::string> DistinctLabels(const std::vector<HelpLabel>& labels);

// Labels of one list shown by more than one entry (each such label once).
std::size_t SharedLabelCount(const std::vector<std::string>& shown);

}  // namespace scrivel
