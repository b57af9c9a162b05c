// The declaration reader: a second, separate reading of each file the scanner
// has scanned, with the raw lines (indentation and comments intact) and
// PureBasic's own statement rules: ":" between statements outside strings
// (not the "::" of a module access), ";" comments outside strings, a line
// whose code ends with "," or an operator continued on the next, keywords as
// words of their own in any letter case. It adds to the records the scanner
// appended for the file what each declaration says as written (AsWritten),
// and appends the modules and the kinds the scanner does not know. The
// scanner's own fields are never touched.
//
// Cost: one pass over each file's bytes; nothing earlier is read again.
//
// Thread safety: one reader per parse, used from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/model.h"
#include "source/scanner.h"

namespace scrivel {

// The sizes of the scanner's lists before a file is scanned: the records
// after them are that file's.
struct ListSizes {
  std::size_t structures = 0, enumerations = 0, macros = 0, arrays = 0, linkedLists = 0,
              constants = 0, procedures = 0, includes = 0;
  static ListSizes Of(const Model& model);
};

class DeclarationReader {
 public:
  // model must outlive the reader.
  explicit DeclarationReader(Model& model) : model_(model) {}

  // Reads the file at path, whose records the scanner has just appended
  // after before, with fileIndex as their FileIndex. Returns false, adding
  // nothing, when the file cannot be opened.
  bool ReadFile(const std::string& path, std::int32_t fileIndex, const ListSizes& before);

  // Once every file is read: links each Declare to its procedure and marks
  // public the procedures of a Module whose DeclareModule block declares
  // them. Called once, after the last file.
  void Finish();

  // The ModuleList position of the module named name (ASCII case ignored),
  // appended when new.
  std::size_t ModuleNamed(const std::string& name);

  // The module block an include line stands in: the file it reads starts
  // inside that block.
  struct IncludedIn {
    std::size_t module;
    bool declareBlock;
  };
  void SetIncludedIn(std::size_t includeEntry, IncludedIn block) {
    includedIn_[includeEntry] = block;
  }

 private:
  Model& model_;
  std::unordered_map<std::string, std::size_t> modules_;    // folded name
  std::unordered_map<std::size_t, IncludedIn> includedIn_;  // by include entry
};

// What ScanFile calls once the scanner is done with a file: the context's
// reader reads it, or, without one, a reader of this file alone (finished
// at once); nothing when the context turns reading off.
void ReadDeclarations(const ScanContext& context, const std::string& path, std::int32_t fileIndex,
                      const ListSizes& before);

}  // namespace scrivel
