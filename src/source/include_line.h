// An include statement read as the compiler reads it: the keyword first,
// then the name as an expression that the run evaluates where it can.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivel {

struct IncludeStatement {
  enum class Keyword : std::uint8_t { kNone, kFile, kPath };
  enum class Form : std::uint8_t {
    kNone,     // no include statement, or one with nothing after its keyword
    kNamed,    // name holds what it names
    kUnknown,  // names something the run cannot know (another constant, a call)
  };
  Keyword keyword = Keyword::kNone;
  Form form = Form::kNone;
  // The name starts at the directory of the file that holds the line
  // (#PB_Compiler_FilePath, or #PB_Compiler_File whose file name then
  // begins name): relative to that directory only, IncludePath aside.
  bool fromHoldingFile = false;
  std::string name;
  std::string_view argument;  // what follows the keyword, trimmed of blanks
  std::string_view written;   // the keyword and its argument
};

// Reads a statement's code part (its comment cut off) that begins, after
// blanks, with IncludeFile, XIncludeFile or IncludePath (any case) as a word
// of its own. The name is strings ("...", or ~"..." with its escapes) and,
// as its first term, #PB_Compiler_FilePath or #PB_Compiler_File, joined by
// "+", with blanks and brackets anywhere around them and none needed after
// the keyword. holdingFileName is the name, without directory, of the file
// that holds the statement.
IncludeStatement ReadIncludeStatement(std::string_view code, std::string_view holdingFileName);

}  // namespace scrivel
