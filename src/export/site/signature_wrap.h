// A declaration's signature as the site shows it: one line while it fits the
// measure, else one parameter per line, each under the first as written
// code continues a line after a comma:
//   Procedure.i Create(Title.s,
//                      X.i = 0,
//                      Flags.i = #PB_Window_SystemMenu)
// A list that opens past half the measure goes on kSignatureIndent columns
// in instead. Commas inside parentheses, brackets, braces or strings do not split, and a
// comment after the code stays on the last line.
//
// Thread safety: pure functions; safe from any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scrivel {

// The measure of a signature line, in characters.
inline constexpr std::size_t kSignatureMeasure = 80;
inline constexpr std::size_t kSignatureIndent = 4;

// signature (one line, in the source's bytes: UTF-8 continuation bytes are
// not counted) wrapped past measure characters, its lines ended by lineEnd
// (the page's); as it is when it fits, holds a line end already, or has no
// list of two or more parameters.
std::string WrapSignature(std::string_view signature, std::string_view lineEnd,
                          std::size_t measure = kSignatureMeasure);

}  // namespace scrivel
