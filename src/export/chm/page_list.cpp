#include "export/chm/page_list.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <new>
#include <string_view>
#include <utility>

#include "export/page_pool.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace scrivel {

std::string FileOutputStem(const std::string& fileOutput) {
  return fileOutput.substr(0, fileOutput.find('.'));
}

bool HoldsControlCharacter(std::string_view name) {
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

namespace {

// The path as a log line can hold it: control characters as "\x" + two
// hex digits.
std::string Shown(std::string_view path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

// Runs task(i) for each i below count on up to platform::WorkerThreadCount()
// threads, the calling one among them. The first exception thrown by a task
// stops the tasks not started yet and is thrown again here.
template <typename Task>
void OnThreads(std::size_t count, const Task& task) {
  const std::size_t threads =
      std::min<std::size_t>(static_cast<std::size_t>(platform::WorkerThreadCount()), count);
  std::atomic<std::size_t> next{0};
  FirstFailure failure;
  RunOnThreads(threads, [&]() {
    for (std::size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
      try {
        task(i);
      } catch (...) {
        failure.Keep();
        next.store(count);
      }
    }
  });
  failure.ThrowIfAny();
}

// A run of the list as one thread gathers it: the top level's files
// between two of its directories, or one directory's pages.
struct Part {
  std::string directory;  // empty for top-level files
  PageList pages;
  // Paths left out, as logged, in listing order.
  std::vector<std::string> leftOut;
};

void ListDirectoryPart(const platform::OutputDirectory& html, Part& part) {
  platform::OutputDirectory directory;
  std::vector<platform::DirectoryEntry> files;
  if (!html.OpenChild(part.directory, directory) || !directory.List("*.html", files)) return;
  const bool nameOk = !HoldsControlCharacter(part.directory);
  std::string page;
  for (const platform::DirectoryEntry& file : files) {
    if (file.isDirectory) continue;
    if (!nameOk || HoldsControlCharacter(file.name)) {
      part.leftOut.push_back(part.directory + platform::kPathSeparator + file.name);
      continue;
    }
    // Paths inside the CHM files always use the backslash.
    page.assign(part.directory);
    page += '\\';
    page += file.name;
    part.pages.Add(page);
  }
}

}  // namespace

PageList::PageList(const std::vector<std::string>& pages) {
  for (const std::string& page : pages) Add(page);
}

void PageList::Add(std::string_view page) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (page.size() > kMost - text_.size()) throw std::bad_alloc();
  spans_.push_back(
      {static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(page.size())});
  text_ += page;
}

void PageList::Append(const PageList& other) {
  constexpr std::size_t kMost = std::numeric_limits<std::uint32_t>::max();
  if (other.text_.size() > kMost - text_.size()) throw std::bad_alloc();
  const auto shift = static_cast<std::uint32_t>(text_.size());
  spans_.reserve(spans_.size() + other.spans_.size());
  for (const Span& span : other.spans_) spans_.push_back({span.offset + shift, span.size});
  text_ += other.text_;
}

void PageList::SortByName() {
  // Compared as bytes of a folded copy, which orders as NameLess does.
  std::string folded = text_;
  for (char& c : folded) c = FoldAscii(c);
  const auto less = [&folded](const Span& a, const Span& b) {
    return std::string_view(folded).substr(a.offset, a.size) <
           std::string_view(folded).substr(b.offset, b.size);
  };
  // Runs sorted on threads, then merged in pairs in list order: the result
  // is the one stable sort of the whole.
  constexpr std::size_t kLeastRun = 4096;
  const std::size_t runs = std::clamp<std::size_t>(
      spans_.size() / kLeastRun, 1, static_cast<std::size_t>(platform::WorkerThreadCount()));
  std::vector<std::size_t> bounds(runs + 1);
  for (std::size_t r = 0; r <= runs; ++r) bounds[r] = spans_.size() * r / runs;
  OnThreads(runs, [&](std::size_t r) {
    std::stable_sort(spans_.begin() + static_cast<std::ptrdiff_t>(bounds[r]),
                     spans_.begin() + static_cast<std::ptrdiff_t>(bounds[r + 1]), less);
  });
  for (std::size_t width = 1; width < runs; width *= 2) {
    const std::size_t merges = (runs + 2 * width - 1) / (2 * width);
    OnThreads(merges, [&](std::size_t m) {
      const std::size_t first = m * 2 * width;
      const std::size_t middle = std::min(first + width, runs);
      const std::size_t last = std::min(first + 2 * width, runs);
      if (middle == last) return;
      std::inplace_merge(spans_.begin() + static_cast<std::ptrdiff_t>(bounds[first]),
                         spans_.begin() + static_cast<std::ptrdiff_t>(bounds[middle]),
                         spans_.begin() + static_cast<std::ptrdiff_t>(bounds[last]), less);
    });
  }
}

std::vector<std::string> PageList::Names() const {
  std::vector<std::string> names;
  names.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) names.emplace_back((*this)[i]);
  return names;
}

PageList GatherPageList(const platform::OutputDirectory& html, const MainLog& log) {
  // Windows takes "*.*" as every name, dotless directory names included.
  constexpr std::string_view kEveryEntry = platform::kIsWindows ? "*.*" : "*";

  PageList pages;
  std::vector<platform::DirectoryEntry> entries;
  if (!html.List(kEveryEntry, entries)) return pages;

  // The top level in listing order, each directory a part of its own,
  // listed on the threads; then put together in that order.
  std::vector<Part> parts;
  std::vector<std::size_t> directories;
  for (platform::DirectoryEntry& entry : entries) {
    if (entry.isDirectory) {
      if (entry.name == "." || entry.name == "..") continue;
      directories.push_back(parts.size());
      parts.push_back({std::move(entry.name), {}, {}});
      continue;
    }
    if (parts.empty() || !parts.back().directory.empty()) parts.emplace_back();
    Part& top = parts.back();
    if (HoldsControlCharacter(entry.name)) {
      top.leftOut.push_back(std::move(entry.name));
    } else {
      top.pages.Add(entry.name);
    }
  }
  std::vector<platform::DirectoryEntry>().swap(entries);
  OnThreads(directories.size(),
            [&](std::size_t d) { ListDirectoryPart(html, parts[directories[d]]); });

  for (Part& part : parts) {
    for (const std::string& path : part.leftOut) {
      log("WARNING : <" + Shown(html.Path()) + Shown(path) +
          "> is left out of the project and contents files: its name holds a control character");
    }
    pages.Append(part.pages);
    part = Part();
  }
  pages.SortByName();
  return pages;
}

}  // namespace scrivel
