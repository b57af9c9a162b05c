#include "export/page_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace scrivel {

namespace {

// Most pages a thread takes at once: enough that taking them costs nothing
// next to writing them. Short lists go in smaller chunks, so that every
// thread gets some and the threads stay busy to the end.
constexpr std::size_t kMostChunkPages = 16;

// The chunks' results, handed to the writer in chunk order as soon as every
// chunk before them is done. Chunks finished ahead of an earlier one wait
// here, with their paths only: their pages are written already.
class InOrder {
 public:
  explicit InOrder(PageWriter& writer) : writer_(writer) {}

  void Done(std::size_t chunk, HeldWrites held) {
    const std::lock_guard lock(mutex_);
    if (chunk != next_) {
      waiting_.emplace(chunk, std::move(held));
      return;
    }
    writer_.Adopt(std::move(held));
    ++next_;
    for (auto found = waiting_.find(next_); found != waiting_.end(); found = waiting_.find(next_)) {
      writer_.Adopt(std::move(found->second));
      waiting_.erase(found);
      ++next_;
    }
  }

 private:
  PageWriter& writer_;
  std::mutex mutex_;  // guards everything below and the writer
  std::size_t next_ = 0;
  std::map<std::size_t, HeldWrites> waiting_;
};

}  // namespace

void WritePages(PageWriter& writer, std::size_t count, const PageTask& page) {
  const std::size_t threads =
      std::min<std::size_t>(static_cast<std::size_t>(platform::WorkerThreadCount()), count);
  if (threads <= 1) {
    for (std::size_t index = 0; index < count; ++index) {
      if (writer.Stopped()) break;
      page(index, writer);
    }
    return;
  }

  const std::size_t chunkPages = std::clamp<std::size_t>(count / (threads * 4), 1, kMostChunkPages);
  const std::size_t chunks = (count + chunkPages - 1) / chunkPages;
  InOrder results(writer);
  std::atomic<std::size_t> nextChunk{0};
  std::atomic<bool> failed{false};
  std::exception_ptr failure;
  std::mutex failureMutex;  // guards failure

  const auto work = [&]() {
    PageWriter worker = writer.Worker();
    for (;;) {
      const std::size_t chunk = nextChunk.fetch_add(1);
      if (chunk >= chunks) break;
      const std::size_t end = std::min(count, (chunk + 1) * chunkPages);
      for (std::size_t index = chunk * chunkPages; index < end; ++index) {
        if (worker.Stopped() || failed.load()) break;
        try {
          page(index, worker);
        } catch (...) {
          const std::lock_guard lock(failureMutex);
          if (!failure) failure = std::current_exception();
          failed.store(true);
        }
      }
      // Every chunk reports, an empty one too: later ones wait for it.
      results.Done(chunk, worker.TakeHeld());
    }
  };

  platform::UseOneHeap();
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  for (std::size_t i = 1; i < threads; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads do the same work
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace scrivel
