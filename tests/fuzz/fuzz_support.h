// Helpers shared by the fuzz targets: a private scratch directory for the
// whole process and a check that stops the fuzzer with a readable reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

}  // namespace scrivel::fuzz
