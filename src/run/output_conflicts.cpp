#include "run/output_conflicts.h"

#include <cstddef>
#include <unordered_map>

#include "export/target_outputs.h"
#include "platform/platform.h"

namespace scrivel {

namespace {

struct Place {
  TargetOutput output;
  std::size_t target = 0;
};

// Calls visit(key, own) for the key and for the key of every directory
// holding it, nearest first, until visit returns false.
template <typename Visit>
void ForKeyAndHolders(const std::string& key, Visit visit) {
  if (!visit(key, true)) return;
  std::size_t end = key.size();
  while (end > 0) {
    const std::size_t slash = key.rfind('/', end - 1);
    if (slash == std::string::npos) return;
    // The root keeps its "/" (and a drive its "c:/").
    const std::size_t length = slash == 0 || key[slash - 1] == ':' ? slash + 1 : slash;
    if (length >= end) return;
    if (!visit(key.substr(0, length), false)) return;
    end = slash;
  }
}

std::string Conflict(const std::string& holder, const std::string& holderWhat, bool same,
                     const std::string& held, const std::string& heldWhat) {
  return "ERROR : <" + holder + "> " + holderWhat + (same ? " is <" : " holds <") + held + ">, " +
         heldWhat;
}

}  // namespace

std::vector<ReadFile> FilesTheRunReads(const std::string& projectPath, const Model& model) {
  std::vector<ReadFile> read;
  if (!projectPath.empty()) read.push_back({projectPath, "the project file"});
  if (!model.Settings.Filename.empty()) {
    read.push_back({model.Settings.Filename, "the main source file"});
  }
  for (std::size_t i = 0; i < model.IncludePaths.size(); ++i) {
    if (i < model.IncludeRead.size() && model.IncludeRead[i] != 0) {
      read.push_back({model.IncludePaths[i], "an include file"});
    }
  }
  for (const ExportTarget& target : model.ExportList) {
    if (target.Type == kExportHTML && !target.Home.empty()) {
      read.push_back({target.Home, "the Home file"});
    }
  }
  return read;
}

std::string FindOutputConflict(const std::vector<ExportTarget>& targets,
                               const std::vector<ReadFile>& read) {
  std::vector<Place> places;
  for (std::size_t t = 0; t < targets.size(); ++t) {
    for (TargetOutput& output : TargetOutputs(targets[t])) places.push_back({std::move(output), t});
  }
  // Files by their key, folders by theirs: each output is a key of its own,
  // each read file or output is looked up with the keys of its holders.
  std::unordered_map<std::string, std::size_t> files;
  std::unordered_map<std::string, std::size_t> folders;
  std::vector<std::string> keys;
  keys.reserve(places.size());
  for (std::size_t i = 0; i < places.size(); ++i) {
    keys.push_back(platform::ComparablePath(places[i].output.path));
    (places[i].output.folder ? folders : files).try_emplace(keys.back(), i);
  }

  std::string error;
  // The output that is key or holds it, when it belongs to another target
  // than skip (none for a read file).
  const auto find = [&](const std::string& key, bool own, std::size_t skip) -> const Place* {
    if (own) {
      const auto file = files.find(key);
      if (file != files.end() && places[file->second].target != skip) return &places[file->second];
    }
    const auto folder = folders.find(key);
    if (folder != folders.end() && places[folder->second].target != skip) {
      return &places[folder->second];
    }
    return nullptr;
  };

  constexpr std::size_t kNoTarget = static_cast<std::size_t>(-1);
  for (const ReadFile& file : read) {
    ForKeyAndHolders(platform::ComparablePath(file.path), [&](const std::string& key, bool own) {
      const Place* place = find(key, own, kNoTarget);
      if (place == nullptr) return true;
      error = Conflict(place->output.path, place->output.what, own, file.path,
                       std::string(file.what) + ", which the run reads");
      return false;
    });
    if (!error.empty()) return error;
  }
  for (std::size_t i = 0; i < places.size(); ++i) {
    const Place& mine = places[i];
    ForKeyAndHolders(keys[i], [&](const std::string& key, bool own) {
      const Place* place = find(key, own, mine.target);
      if (place == nullptr) return true;
      error =
          Conflict(place->output.path, place->output.what, own, mine.output.path, mine.output.what);
      return false;
    });
    if (!error.empty()) return error;
  }
  return error;
}

}  // namespace scrivel
