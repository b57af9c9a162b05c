/*
 * Defines the name order that SortByName sorts by, and the trimming of a parsed model's spare
 * room. The two share no state.
 */
#include "model/model.h"

#include "platform/text.h"

namespace scrivel {

bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Unsigned, so bytes from 0x80 up sort after ASCII even where char is signed.
    const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
    const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
    if (x != y) return x < y;
  }
  // Equal names give false both ways, as std::stable_sort needs; "ab" sorts before "ABC" since 2 <
  // 3.
  return a.size() < b.size();
}

void ReleaseSlack(Model& model) {
  model.ModuleList.shrink_to_fit();
  model.UseModuleList.shrink_to_fit();
  model.PrototypeList.shrink_to_fit();
  model.InterfaceList.shrink_to_fit();
  model.VariableList.shrink_to_fit();
  model.MapList.shrink_to_fit();
  model.ImportList.shrink_to_fit();
  model.DeclareList.shrink_to_fit();
  model.ConstantList.shrink_to_fit();
  model.LinkedListList.shrink_to_fit();
  model.ArrayList.shrink_to_fit();
  model.MacroList.shrink_to_fit();
  model.EnumerationList.shrink_to_fit();
  model.StructureList.shrink_to_fit();
  model.IncludeList.shrink_to_fit();
  model.ProcedureList.shrink_to_fit();
  // Texts grown line by line keep up to as much room again as they hold.
  for (ProcedureEntry& entry : model.ProcedureList) {
    for (CompactText* text :
         {&entry.Declaration, &entry.Name, &entry.ReturnType, &entry.ParameterNames,
          &entry.ParameterTypes, &entry.Doc, &entry.Body}) {
      // A text of at most 7 bytes moves back into the record and its block is freed; a longer one
      // keeps a block of exactly its size.
      text->shrink_to_fit();
    }
  }
}

}  // namespace scrivel
