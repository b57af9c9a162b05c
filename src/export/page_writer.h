// The page writer: writes the files of one output tree, each whole with one
// write (a file too large to be composed whole first in pieces, whole or
// absent all the same), logs every file that cannot be written, and reports
// what it wrote and what it could not.
//
// Thread safety: a writer is used by one thread at a time; threads that write
// at once each hold a Worker of one writer, whose results that writer adopts
// in page order (see export/page_pool.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "html/html_document.h"
#include "log/logger.h"
#include "platform/platform.h"

namespace scrivel {

struct [[nodiscard]] WriteReport {
  // Paths relative to the tree's root, with the build's separator, in the
  // order written; empty from a writer that does not list them.
  std::vector<std::string> written;
  // Files and directories that could not be written.
  std::size_t failed = 0;
  // The run was asked to stop (platform::Interrupted): files after that point
  // were not written, and are not counted as failed.
  bool interrupted = false;

  bool Ok() const { return failed == 0 && !interrupted; }
  // Appends other's files after this report's; either one interrupted
  // makes both.
  void Merge(WriteReport other);
};

// What a worker writer did since it was last asked: its report and the
// files it could not write, full paths as logged, not logged yet.
struct [[nodiscard]] HeldWrites {
  WriteReport report;
  std::vector<std::string> unlogged;
};

class PageWriter {
 public:
  // Writes into root (open; it must outlive the writer); failures go to
  // log.CouldNotWrite. Without listWritten the report lists no files: a
  // caller that reads the tree itself need not hold a path per page.
  PageWriter(const platform::OutputDirectory& root, MainLog log, bool listWritten = true)
      : root_(root), log_(log), listWritten_(listWritten) {}

  // The report is the one answer of the calls below: a file that cannot be
  // written is counted there and logged, and nothing else says so.

  // Makes (when missing) and opens the directory relative of the root (its
  // levels apart by the build's separator, the one holding it made or opened
  // before), checked as the platform checks output directories. When it
  // cannot be used, every file written into it fails at once, counted and
  // logged as any file that cannot be written.
  void MakeDirectory(const std::string& relative);
  // Writes the file relative (a name, after the directories that hold it
  // and the build's separator) anew with bytes, replacing any file there; counted
  // and logged when the file cannot be written whole. Once the run is asked
  // to stop, nothing more is written (the report says interrupted; nothing
  // is logged): every file written is whole.
  void Write(const std::string& relative, std::string_view bytes);
  // The run was asked to stop (platform::Interrupted, noted in the report
  // here too): callers need not compose more files.
  bool Stopped();

  // One file of the writer written as Write writes it, its bytes given in
  // pieces: the pieces given before Finish go to the file (created, as
  // Write creates one, with the first of them), so the whole text is never
  // held at once. A file given nothing before Finish is written by Write.
  // It counts as written, failed and logged (or not written at all, once
  // the run is asked to stop before the file is created) as Write's; a file
  // that fails part way, or is dropped unfinished, is removed.
  class Pieces : public HtmlSink {
   public:
    // writer must outlive the pieces.
    Pieces(PageWriter& writer, std::string relative)
        : writer_(writer), relative_(std::move(relative)) {}
    Pieces(const Pieces&) = delete;
    Pieces& operator=(const Pieces&) = delete;

    void Write(std::string_view bytes) override;
    // Writes rest after the pieces and ends the file, reported as Write's.
    void Finish(std::string_view rest);

   private:
    enum class State : std::uint8_t { kNone, kOpen, kFailed, kStopped };
    PageWriter& writer_;
    std::string relative_;
    platform::OutputFile file_;
    State state_ = State::kNone;
  };

  // What was written since the last call; the writer starts afresh.
  [[nodiscard]] WriteReport TakeReport();

  // A writer for another thread writing into the same tree: it uses the
  // directories this one made or opened (so this one must not be used while
  // the worker lives), opens any other itself, and holds back each file it
  // could not write instead of logging it, so that files written on several
  // threads are logged in page order.
  [[nodiscard]] PageWriter Worker() const;
  // A worker's results since the last call; the worker starts afresh.
  HeldWrites TakeHeld();
  // Logs held's files as this writer logs its own, in their order, and
  // appends held's report to this one's.
  void Adopt(HeldWrites held);

 private:
  // Counts and logs (or holds back) the file relative that was not written.
  void Failed(const std::string& relative);
  // The directory relative of the root, opened (not made) on first use when
  // MakeDirectory was not asked for it; nullptr when it cannot be used.
  const platform::OutputDirectory* Directory(const std::string& relative);

  const platform::OutputDirectory& root_;
  MainLog log_;
  bool listWritten_ = true;
  WriteReport report_;
  // Directories opened, by name; a closed handle for one that could not be.
  // A deque, so a handle stays where it is while more are opened.
  std::deque<std::pair<std::string, platform::OutputDirectory>> directories_;
  // A worker's: the writer it was made from, read only, and the files it
  // could not write.
  const PageWriter* parent_ = nullptr;
  std::vector<std::string> unlogged_;
};

}  // namespace scrivel
