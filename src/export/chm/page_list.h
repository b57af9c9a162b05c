// The page list of an HTML output tree and the name stem of the compiled
// help file, shared by the CHM project file and the contents file.
//
// Thread safety: functions of the file system and their arguments; safe
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/logger.h"
#include "platform/platform.h"

namespace scrivel {

// The part of fileOutput before its first "." (all of it when it has none).
std::string FileOutputStem(const std::string& fileOutput);

// Whether the name holds a byte below 0x20 or 0x7F: such a name would break
// the lines of the project and contents files.
bool HoldsControlCharacter(std::string_view name);

// Page paths of an output tree, held compactly for a project of hundreds of
// thousands of pages: each directory's name once, and each page as its
// directory's number and its file name in blocks of text, with a 4-byte
// place a page (about 20 bytes a page of 12-byte names, sorting included).
class PageList {
 public:
  // One page: its path is directory, a backslash and name, or name alone
  // when directory is empty. Views valid until the list is next changed.
  struct Page {
    std::string_view directory;
    std::string_view name;

    std::string Path() const;
    // Appends the path to out.
    void AppendPath(std::string& out) const;
    bool IsPath(std::string_view path) const;
  };

  // Pages gathered apart from the list (on another thread, say) and joined
  // to its end by Append without a copy of their text.
  class Part {
   public:
    // Appends the page name of the list's directory number directory (as
    // AddDirectory gave it; 0 for none). Throws std::bad_alloc when the
    // text would pass what a place can address (1 GiB at least).
    void Add(std::uint32_t directory, std::string_view name);
    std::size_t size() const { return count_; }

   private:
    friend class PageList;
    // Adds the record; returns its place.
    std::uint32_t Put(std::uint32_t directory, std::string_view name);
    std::vector<std::vector<char>> blocks_;
    std::size_t count_ = 0;
    // The highest directory number added, checked once when joined.
    std::uint32_t mostDirectory_ = 0;
  };

  PageList();
  // The pages as given, in their order, each path as a name of no directory.
  PageList(const std::vector<std::string>& pages);  // NOLINT(google-explicit-constructor)

  // Registers a directory name for Add and Part::Add; returns its number
  // (1 and up).
  std::uint32_t AddDirectory(std::string_view name);
  std::string_view Directory(std::uint32_t directory) const { return directories_[directory]; }

  // Appends a page at the end: its whole path, or name in a directory of
  // AddDirectory. Throws as Part::Add does, std::invalid_argument for a
  // directory not registered.
  void Add(std::string_view page) { Add(0, page); }
  void Add(std::uint32_t directory, std::string_view name);
  // Room for count pages in all, so that parts joined up to that many
  // leave no slack.
  void Reserve(std::size_t count) { places_.reserve(count); }
  // Appends part's pages at the end, in their order; part is left empty.
  // Throws std::invalid_argument (nothing changed) when part names a
  // directory the list has not registered, std::bad_alloc as Part::Add does.
  void Append(Part&& part);
  // Sorts the pages in name order (NameLess) of their paths, stably, on up
  // to platform::WorkerThreadCount() threads.
  void SortByName();

  std::size_t size() const { return places_.size(); }
  bool empty() const { return places_.empty(); }
  Page operator[](std::size_t i) const;
  // The bytes of every page's path together.
  std::size_t TextSize() const { return pathBytes_; }
  std::vector<std::string> Names() const;

 private:
  std::vector<std::string> directories_;  // [0] is the empty name of no directory
  Part text_;
  // Where each page's record starts: its block in the high 16 bits and the
  // offset in the block in the low 16.
  std::vector<std::uint32_t> places_;
  std::size_t pathBytes_ = 0;
};

// Lists the HTML directory html: every file at its top level by name, and
// the ".html" files of each subdirectory (one level only, opened as the
// platform checks output directories, a directory that may not be used
// left out) as the directory's name, a backslash and the file's name, in
// both builds. Sorted in name order, stably. A name holding a control
// character is left out and logged with log. Empty when the directory
// cannot be listed.
PageList GatherPageList(const platform::OutputDirectory& html, const MainLog& log);

}  // namespace scrivel
