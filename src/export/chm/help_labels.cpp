/*
 * Makes the labels of a list distinct by adding details in rounds. Each round groups the entries
 * by the label they show now, finds the first detail that differs within a group and rebuilds the
 * labels of the members that have it. Entries that no detail can part keep a common label, which
 * SharedLabelCount reports.
 */
#include "export/chm/help_labels.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace scrivel {

namespace {

// How far one entry has come; chosen holds positions in the entry's details, not the texts.
struct Progress {
  std::vector<std::size_t> chosen;  // the details shown, in order
  std::size_t next = 0;             // the first detail not yet looked at
};

std::string Shown(const HelpLabel& label, const Progress& progress) {
  if (progress.chosen.empty()) return label.text;
  std::string shown = label.text + " (";
  for (std::size_t i = 0; i < progress.chosen.size(); ++i) {
    if (i > 0) shown += ", ";
    shown += label.details[progress.chosen[i]];
  }
  return shown + ")";
}

}  // namespace

std::vector<std::string> DistinctLabels(const std::vector<HelpLabel>& labels) {
  std::vector<Progress> progress(labels.size());
  std::vector<std::string> shown(labels.size());
  for (std::size_t i = 0; i < labels.size(); ++i) shown[i] = labels[i].text;
  // Each round gives every group of entries that share a label the first
  // detail that is not the same for all of them; it ends, as labels have
  // only so many details.
  for (bool changed = true; changed;) {
    changed = false;
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < labels.size(); ++i) groups[shown[i]].push_back(i);
    for (const auto& [text, members] : groups) {
      if (members.size() < 2) continue;
      std::size_t longest = 0;
      std::size_t from = SIZE_MAX;
      for (const std::size_t i : members) {
        longest = std::max(longest, labels[i].details.size());
        from = std::min(from, progress[i].next);
      }
      std::size_t detail = from;
      for (; detail < longest; ++detail) {
        const std::vector<std::string>& first = labels[members.front()].details;
        const bool same = std::all_of(members.begin(), members.end(), [&](std::size_t i) {
          const std::vector<std::string>& own = labels[i].details;
          // A missing detail counts as a difference: for {"x"} and {"x", "y"} the search stops at
          // position 1, and only the second entry gains "y".
          return detail < own.size() && detail < first.size() && own[detail] == first[detail];
        });
        if (!same) break;
      }
      for (const std::size_t i : members) {
        progress[i].next = detail + 1;
        // When all details agree, detail has reached longest, so every member stops here and the
        // group stays shared.
        if (detail >= labels[i].details.size()) continue;
        progress[i].chosen.push_back(detail);
        // Changing shown inside the loop is sound, as groups holds its own copies of the labels
        // until the next round.
        shown[i] = Shown(labels[i], progress[i]);
        changed = true;
      }
    }
  }
  return shown;
}

std::size_t SharedLabelCount(const std::vector<std::string>& shown) {
  std::unordered_map<std::string, std::size_t> counts;
  for (const std::string& text : shown) ++counts[text];
  std::size_t shared = 0;
  // Counts labels, not entries: "A", "A", "A", "B" gives 1.
  for (const auto& [text, count] : counts) shared += count > 1 ? 1 : 0;
  return shared;
}

}  // namespace scrivel
