/*
 * Orders names without regard to ASCII case by comparing folded bytes as unsigned values, so bytes
 * above 127 sort after ASCII and a prefix precedes longer names.
 */
#include "source/model.h"

namespace scrivel {

namespace {
unsigned char Fold(char c) {
  auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}
}  // namespace

bool NameLess(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = Fold(a[i]);
    const unsigned char y = Fold(b[i]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

}  // namespace scrivel
