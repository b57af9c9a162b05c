// The declaration reader: a reading of each file beside the scanner's, fed
// the same raw lines (indentation and comments intact; source/file_parse.h
// reads them once for both), with PureBasic's own statement rules
// (syntax/lexis.h): ":" between statements outside strings (not the "::"
// of a module access), ";" comments outside strings, a line whose code ends
// with "," or an operator continued on the next, keywords as words of their
// own in any letter case. It finds its blocks from its own statements, adds
// to the records the scanner appended for the file what each declaration
// says as written (AsWritten), and appends the modules and the kinds the
// scanner does not know. The scanner's own fields are never touched.
//
// Cost: one pass over each file's bytes; nothing earlier is read again.
//
// Thread safety: one reader per parse, used from one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/model.h"

namespace scrivel {

class FileRead;  // one file's reading, in declarations.cpp

class DeclarationReader {
 public:
  // model must outlive the reader.
  explicit DeclarationReader(Model& model);
  ~DeclarationReader();
  DeclarationReader(const DeclarationReader&) = delete;
  DeclarationReader& operator=(const DeclarationReader&) = delete;

  // A file's lines follow: the records the scanner appends from now on are
  // that file's, with fileIndex as their FileIndex.
  void BeginFile(std::int32_t fileIndex);
  // The file's next physical line as read, once the scanner has taken it:
  // the scanner's records of the line exist.
  void Line(std::string_view line);
  // The file ends: open blocks end at its last line.
  void EndFile();

  // Once every file is read: links each Declare to its procedure, marks
  // public the procedures of a Module whose DeclareModule block declares
  // them (every one of the name), and appends to the scanner's lists the
  // records of its kinds the reader made (NotScanned), after all of the
  // scanner's. Called once, after the last file.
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

  // The records of the scanner's kinds the reader makes as it reads,
  // appended by Finish. A deque keeps each where it was made.
  struct UnscannedRecords {
    std::deque<ConstantEntry> constants;
    std::deque<StructureEntry> structures;
    std::deque<EnumerationEntry> enumerations;
    std::deque<ArrayEntry> arrays;
    std::deque<LinkedListEntry> linkedLists;
  };
  UnscannedRecords& Unscanned() { return unscanned_; }

 private:
  Model& model_;
  std::unique_ptr<FileRead> file_;
  std::unordered_map<std::string, std::size_t> modules_;    // folded name
  std::unordered_map<std::size_t, IncludedIn> includedIn_;  // by include entry
  UnscannedRecords unscanned_;
};

}  // namespace scrivel
