// Helpers shared by the fuzz targets: a private scratch directory for the
// whole process and a check that stops the fuzzer with a readable reason.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "test_util.h"

namespace scrivel::fuzz {

// Made on first use, removed at exit: each fuzzing process has its own.
inline const testutil::TempDir& Scratch() {
  static const testutil::TempDir dir;
  return dir;
}

// A finding: libFuzzer saves the input that made the process abort.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(detail.size()), detail.data());
  }
  std::abort();
}

inline void Check(bool holds, std::string_view what, std::string_view detail = {}) {
  if (!holds) Fail(what, detail);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Empties dir (made when missing) but keeps it, so a current directory
// inside it stays valid.
inline void Empty(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::filesystem::remove_all(entry);
  }
}

// Whether path lies in tree (both normal, both absolute).
inline bool Below(const std::filesystem::path& path, const std::filesystem::path& tree) {
  const auto [end, _] = std::mismatch(tree.begin(), tree.end(), path.begin(), path.end());
  return end == tree.end();
}

}  // namespace scrivel::fuzz
