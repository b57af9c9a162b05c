// Helpers shared by the tests: private temporary directories, whole-file
// reading and writing, texts made of lines, and the contents of log lines.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace scrivel::testutil {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TempDir {
 public:
  TempDir() {
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      auto candidate = std::filesystem::temp_directory_path() /
                       ("scrivel-test-" + std::to_string(random()) + std::to_string(attempt));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) {
        path_ = candidate;
        break;
      }
    }
  }
  ~TempDir() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The directory with a trailing separator, as the program's paths expect.
  std::string str() const { return (path_ / "").string(); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream contents;
  contents << in.rdbuf();
  return contents.str();
}

inline void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << contents;
}

// The lines, each followed by lineEnd (the build's line end unless given).
inline std::string Lines(const std::vector<std::string>& lines,
                         std::string_view lineEnd = platform::kLineEnd) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += lineEnd;
  }
  return text;
}

// The lines of a log written in the program's format, each cut down to what
// follows "](Main) - ". Lines that do not have that shape are kept whole.
inline std::vector<std::string> LogContents(const std::string& log, const std::string& lineEnd) {
  std::vector<std::string> contents;
  std::size_t start = 0;
  while (start < log.size()) {
    std::size_t end = log.find(lineEnd, start);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(start, end - start);
    const std::string marker = "](Main) - ";
    const std::size_t at = line.find(marker);
    contents.push_back(at == std::string::npos ? line : line.substr(at + marker.size()));
    start = end + lineEnd.size();
  }
  return contents;
}

}  // namespace scrivel::testutil
