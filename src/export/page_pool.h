// The page pool: writes a list of pages on a few threads so that the result
// is what one thread writing them in list order gives (the same files, the
// same log lines in the same order, the same report), since most of a run's
// time goes to creating many small files, which the system does faster from
// several threads.
//
// Thread safety: WritePages calls page from several threads at once, each
// with a writer of its own; page must only read what it shares with the
// others, and log only through that writer.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <span>

#include "export/page_writer.h"

namespace scrivel {

// Runs work on the given number of threads, the calling one among them
// (fewer when the system starts no more), and returns when every one has
// returned. More than one thread makes the heap one for all
// (platform::UseOneHeap). work must not throw: see FirstFailure.
void RunOnThreads(std::size_t threads, const std::function<void()>& work);

// The first exception that several threads meet, to be thrown again on the
// caller's thread once they are done. Safe to share between threads.
class FirstFailure {
 public:
  // Keeps the exception being handled unless one is kept already; call it
  // inside a catch block.
  void Keep();
  bool Any() const { return any_.load(); }
  // Throws the kept exception again, if any.
  void ThrowIfAny();

 private:
  std::atomic<bool> any_{false};
  std::mutex mutex_;  // guards failure_
  std::exception_ptr failure_;
};

// Composes and writes one page of the list through writer.
using PageTask = std::function<void(std::size_t index, PageWriter& writer)>;

// Runs page for each index below count on platform::WorkerThreadCount()
// threads (the calling one among them), each holding one page at a time,
// and gives writer their results in index order: its report then lists the
// files as one thread would have written them, and the files that could not
// be written are logged in that order. Once the run is asked to stop no
// page is started; pages under way finish whole. With one thread, page runs
// on the caller's thread through writer itself. An exception thrown by page
// stops the other threads from starting pages and is thrown again here.
// groupStarts (ascending; a start not above the one before is ignored)
// cuts the list into runs of pages that write into one directory each: the
// threads then take pages of different groups at once, where a directory's
// lock would keep them waiting for each other. The order in which pages are
// reported stays that of the list.
void WritePages(PageWriter& writer, std::size_t count, const PageTask& page,
                std::span<const std::size_t> groupStarts = {});

}  // namespace scrivel
