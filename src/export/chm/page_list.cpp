#include "export/chm/page_list.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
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

constexpr std::size_t kBlock = std::size_t{1} << 16;
// A part's first block starts small and doubles: a directory of one page
// costs little.
constexpr std::size_t kFirstBlock = 256;
constexpr std::size_t kMostBlocks = std::size_t{1} << 16;

using Blocks = std::vector<std::vector<char>>;

// A record: the directory's number and the name's size, 7 bits a byte
// (the high bit says more follows), then the name.
std::size_t PutNumber(char* at, std::uint64_t value) {
  std::size_t n = 0;
  for (; value >= 0x80; value >>= 7) at[n++] = static_cast<char>((value & 0x7F) | 0x80);
  at[n++] = static_cast<char>(value);
  return n;
}

std::uint64_t TakeNumber(const char*& at) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return value;
  }
}

// Makes room for bytes at the end of the last block, growing it up to
// kBlock; false when a new block must follow.
bool GrowLast(Blocks& blocks, std::size_t bytes) {
  if (blocks.empty()) return false;
  std::vector<char>& last = blocks.back();
  const std::size_t need = last.size() + bytes;
  if (need <= last.capacity()) return true;
  if (need > kBlock) return false;
  last.reserve(std::min(kBlock, std::max(2 * last.capacity(), need)));
  return true;
}

// Ends the last block: more than a little spare room is given back.
void Seal(Blocks& blocks) {
  if (!blocks.empty() && blocks.back().capacity() - blocks.back().size() > kBlock / 8) {
    blocks.back().shrink_to_fit();
  }
}

// A place names a block in 16 bits.
void CheckRoomForBlock(const Blocks& blocks) {
  if (blocks.size() >= kMostBlocks) throw std::bad_alloc();
}

// Eight bytes at a time, ASCII capitals made small, in an order that
// compares as the bytes do.
std::uint64_t FoldedWord(const char* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  const std::uint64_t low = word & ~kHigh;
  // The high bit of a byte: at least 'A', above 'Z', and a byte below 0x80.
  const std::uint64_t atLeastA = low + 0x3F3F3F3F3F3F3F3FULL;
  const std::uint64_t aboveZ = low + 0x2525252525252525ULL;
  const std::uint64_t capital = atLeastA & ~aboveZ & ~word & kHigh;
  return word | (capital >> 2);
}

// Three-way comparison of the bytes of a and b with ASCII capitals made
// small, as unsigned bytes: the order NameLess gives.
int FoldedCompare(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    const std::uint64_t wa = FoldedWord(a.data() + i);
    const std::uint64_t wb = FoldedWord(b.data() + i);
    if (wa != wb) return wa < wb ? -1 : 1;
  }
  for (; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(FoldAscii(a[i]));
    const auto cb = static_cast<unsigned char>(FoldAscii(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A path in up to three pieces: directory, backslash, name.
using Pieces = std::array<std::string_view, 3>;

int FoldedCompare(const Pieces& a, const Pieces& b) {
  std::size_t ia = 0;
  std::size_t ib = 0;
  std::string_view ra = a[0];
  std::string_view rb = b[0];
  for (;;) {
    while (ra.empty() && ia + 1 < a.size()) ra = a[++ia];
    while (rb.empty() && ib + 1 < b.size()) rb = b[++ib];
    if (ra.empty() || rb.empty()) return ra.empty() ? (rb.empty() ? 0 : -1) : 1;
    const std::size_t n = std::min(ra.size(), rb.size());
    const int c = FoldedCompare(ra.substr(0, n), rb.substr(0, n));
    if (c != 0) return c;
    ra.remove_prefix(n);
    rb.remove_prefix(n);
  }
}

// A run of the list as one thread gathers it: the top level's files
// between two of its directories, or one directory's pages.
struct Part {
  std::uint32_t directory = 0;  // 0 for top-level files
  PageList::Part pages;
  // Paths left out, as logged, in listing order.
  std::vector<std::string> leftOut;
};

void ListDirectoryPart(const platform::OutputDirectory& html, const PageList& list, Part& part) {
  const std::string name(list.Directory(part.directory));
  platform::OutputDirectory directory;
  if (!html.OpenChild(name, directory)) return;
  const bool nameOk = !HoldsControlCharacter(name);
  const bool listed = directory.List("*.html", [&](std::string_view file, bool isDirectory) {
    if (isDirectory) return;
    if (!nameOk || HoldsControlCharacter(file)) {
      std::string path = name;
      path += platform::kPathSeparator;
      path += file;
      part.leftOut.push_back(std::move(path));
      return;
    }
    part.pages.Add(part.directory, file);
  });
  // A listing that failed part way counts as none.
  if (!listed) part = Part{part.directory, {}, {}};
}

}  // namespace

std::string PageList::Page::Path() const {
  std::string path;
  AppendPath(path);
  return path;
}

void PageList::Page::AppendPath(std::string& out) const {
  // Paths inside the CHM files always use the backslash.
  if (!directory.empty()) {
    out += directory;
    out += '\\';
  }
  out += name;
}

bool PageList::Page::IsPath(std::string_view path) const {
  if (directory.empty()) return name == path;
  return path.size() == directory.size() + 1 + name.size() && path.starts_with(directory) &&
         path[directory.size()] == '\\' && path.ends_with(name);
}

void PageList::Part::Add(std::uint32_t directory, std::string_view name) { Put(directory, name); }

std::uint32_t PageList::Part::Put(std::uint32_t directory, std::string_view name) {
  char head[20];
  std::size_t headSize = PutNumber(head, directory);
  headSize += PutNumber(head + headSize, name.size());
  const std::size_t bytes = headSize + name.size();
  mostDirectory_ = std::max(mostDirectory_, directory);
  if (!GrowLast(blocks_, bytes)) {
    Seal(blocks_);
    CheckRoomForBlock(blocks_);
    std::vector<char> block;
    block.reserve(std::max(bytes, blocks_.empty() ? kFirstBlock : kBlock));
    blocks_.push_back(std::move(block));
  }
  std::vector<char>& last = blocks_.back();
  const auto place = static_cast<std::uint32_t>((blocks_.size() - 1) << 16 | last.size());
  last.insert(last.end(), head, head + headSize);
  last.insert(last.end(), name.begin(), name.end());
  ++count_;
  return place;
}

PageList::PageList() : directories_(1) {}

PageList::PageList(const std::vector<std::string>& pages) : PageList() {
  places_.reserve(pages.size());
  for (const std::string& page : pages) Add(page);
}

std::uint32_t PageList::AddDirectory(std::string_view name) {
  if (directories_.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  directories_.emplace_back(name);
  return static_cast<std::uint32_t>(directories_.size() - 1);
}

void PageList::Add(std::uint32_t directory, std::string_view name) {
  if (directory >= directories_.size()) {
    throw std::invalid_argument("a page of an unknown directory");
  }
  places_.push_back(text_.Put(directory, name));
  pathBytes_ += name.size() + (directory == 0 ? 0 : directories_[directory].size() + 1);
}

void PageList::Append(Part&& part) {
  if (part.mostDirectory_ >= directories_.size()) {
    throw std::invalid_argument("a page of an unknown directory");
  }
  Blocks& blocks = text_.blocks_;
  for (std::vector<char>& block : part.blocks_) {
    std::size_t at = 0;
    if (GrowLast(blocks, block.size())) {
      at = blocks.back().size();
      blocks.back().insert(blocks.back().end(), block.begin(), block.end());
      std::vector<char>().swap(block);
    } else {
      Seal(blocks);
      CheckRoomForBlock(blocks);
      blocks.push_back(std::move(block));
    }
    const auto index = static_cast<std::uint32_t>(blocks.size() - 1);
    const std::vector<char>& joined = blocks.back();
    const char* const start = joined.data();
    for (const char* record = start + at; record != start + joined.size();) {
      const auto offset = static_cast<std::uint32_t>(record - start);
      const std::uint64_t directory = TakeNumber(record);
      const std::uint64_t size = TakeNumber(record);
      places_.push_back(index << 16 | offset);
      pathBytes_ += size + (directory == 0 ? 0 : directories_[directory].size() + 1);
      text_.count_ += 1;
      record += size;
    }
  }
  part = Part();
}

PageList::Page PageList::operator[](std::size_t i) const {
  const std::uint32_t place = places_[i];
  const char* record = text_.blocks_[place >> 16].data() + (place & 0xFFFF);
  const std::uint64_t directory = TakeNumber(record);
  const std::uint64_t size = TakeNumber(record);
  return {directories_[directory], std::string_view(record, size)};
}

void PageList::SortByName() {
  // Compared folded byte by byte, which orders as NameLess does; pages of
  // one directory compare by their names alone.
  const auto less = [this](std::uint32_t a, std::uint32_t b) {
    const char* ra = text_.blocks_[a >> 16].data() + (a & 0xFFFF);
    const char* rb = text_.blocks_[b >> 16].data() + (b & 0xFFFF);
    const std::uint64_t da = TakeNumber(ra);
    const std::uint64_t sa = TakeNumber(ra);
    const std::uint64_t db = TakeNumber(rb);
    const std::uint64_t sb = TakeNumber(rb);
    const std::string_view na(ra, sa);
    const std::string_view nb(rb, sb);
    if (da == db) return FoldedCompare(na, nb) < 0;
    const auto pieces = [this](std::uint64_t d, std::string_view n) {
      return d == 0 ? Pieces{n, {}, {}} : Pieces{directories_[d], "\\", n};
    };
    return FoldedCompare(pieces(da, na), pieces(db, nb)) < 0;
  };
  // Runs sorted on threads, then merged in pairs in list order: the result
  // is the one stable sort of the whole.
  constexpr std::size_t kLeastRun = 4096;
  const std::size_t runs = std::clamp<std::size_t>(
      places_.size() / kLeastRun, 1, static_cast<std::size_t>(platform::WorkerThreadCount()));
  std::vector<std::size_t> bounds(runs + 1);
  for (std::size_t r = 0; r <= runs; ++r) bounds[r] = places_.size() * r / runs;
  OnThreads(runs, [&](std::size_t r) {
    std::stable_sort(places_.begin() + static_cast<std::ptrdiff_t>(bounds[r]),
                     places_.begin() + static_cast<std::ptrdiff_t>(bounds[r + 1]), less);
  });
  for (std::size_t width = 1; width < runs; width *= 2) {
    const std::size_t merges = (runs + 2 * width - 1) / (2 * width);
    OnThreads(merges, [&](std::size_t m) {
      const std::size_t first = m * 2 * width;
      const std::size_t middle = std::min(first + width, runs);
      const std::size_t last = std::min(first + 2 * width, runs);
      if (middle == last) return;
      std::inplace_merge(places_.begin() + static_cast<std::ptrdiff_t>(bounds[first]),
                         places_.begin() + static_cast<std::ptrdiff_t>(bounds[middle]),
                         places_.begin() + static_cast<std::ptrdiff_t>(bounds[last]), less);
    });
  }
}

std::vector<std::string> PageList::Names() const {
  std::vector<std::string> names;
  names.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) names.push_back((*this)[i].Path());
  return names;
}

PageList GatherPageList(const platform::OutputDirectory& html, const MainLog& log) {
  // Windows takes "*.*" as every name, dotless directory names included.
  constexpr std::string_view kEveryEntry = platform::kIsWindows ? "*.*" : "*";

  // The top level in listing order, each directory a part of its own,
  // listed on the threads; then put together in that order.
  PageList pages;
  std::vector<Part> parts;
  std::vector<std::size_t> directories;
  const bool listed = html.List(kEveryEntry, [&](std::string_view name, bool isDirectory) {
    if (isDirectory) {
      if (name == "." || name == "..") return;
      directories.push_back(parts.size());
      parts.push_back({pages.AddDirectory(name), {}, {}});
      return;
    }
    if (parts.empty() || parts.back().directory != 0) parts.emplace_back();
    Part& top = parts.back();
    if (HoldsControlCharacter(name)) {
      top.leftOut.emplace_back(name);
    } else {
      top.pages.Add(0, name);
    }
  });
  if (!listed) return PageList();
  OnThreads(directories.size(),
            [&](std::size_t d) { ListDirectoryPart(html, pages, parts[directories[d]]); });

  std::size_t count = 0;
  for (const Part& part : parts) count += part.pages.size();
  pages.Reserve(count);
  for (Part& part : parts) {
    for (const std::string& path : part.leftOut) {
      log("WARNING : <" + Shown(html.Path()) + Shown(path) +
          "> is left out of the project and contents files: its name holds a control character");
    }
    pages.Append(std::move(part.pages));
    part = Part();
  }
  pages.SortByName();
  return pages;
}

}  // namespace scrivel
