#include "export/page_pool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <span>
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

// A run of pages one thread takes at once; number is its place in the list.
struct Chunk {
  std::size_t number = 0;
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t group = 0;
};

// Hands out the chunks, each group's in list order, to the group with the
// fewest threads at work for the chunks it has left: creating a file holds
// its directory's lock, so threads spread over the directories wait less
// for each other than threads all writing into one.
class Chunks {
 public:
  Chunks(std::size_t count, std::size_t chunkPages, std::span<const std::size_t> groupStarts) {
    // A start that does not follow the one before is no group's.
    std::vector<std::size_t> starts{0};
    for (const std::size_t start : groupStarts) {
      if (start > starts.back()) starts.push_back(start);
    }
    for (std::size_t g = 0; g < starts.size(); ++g) {
      const std::size_t end = g + 1 < starts.size() ? std::min(starts[g + 1], count) : count;
      Group group;
      group.next = chunks_.size();
      for (std::size_t at = std::min(starts[g], count); at < end; at += chunkPages) {
        chunks_.push_back({chunks_.size(), at, std::min(end, at + chunkPages), groups_.size()});
      }
      group.end = chunks_.size();
      if (group.next < group.end) groups_.push_back(group);
    }
  }

  // The next chunk to write, or none when all are taken.
  std::optional<Chunk> Take() {
    const std::lock_guard lock(mutex_);
    Group* best = nullptr;
    for (Group& group : groups_) {
      if (group.next == group.end) continue;
      if (best == nullptr || Fewer(group, *best)) best = &group;
    }
    if (best == nullptr) return std::nullopt;
    ++best->active;
    return chunks_[best->next++];
  }

  void Finished(const Chunk& chunk) {
    const std::lock_guard lock(mutex_);
    --groups_[chunk.group].active;
  }

 private:
  struct Group {
    std::size_t next = 0;
    std::size_t end = 0;
    std::size_t active = 0;
  };

  // Fewer threads per chunk left (the larger group on a tie).
  static bool Fewer(const Group& a, const Group& b) {
    const std::size_t leftA = a.end - a.next;
    const std::size_t leftB = b.end - b.next;
    if (a.active * leftB != b.active * leftA) return a.active * leftB < b.active * leftA;
    return leftA > leftB;
  }

  std::vector<Chunk> chunks_;
  std::vector<Group> groups_;
  std::mutex mutex_;  // guards groups_
};

}  // namespace

void RunOnThreads(std::size_t threads, const std::function<void()>& work) {
  std::vector<std::thread> helpers;
  if (threads > 1) {
    platform::UseOneHeap();
    helpers.reserve(threads - 1);
    for (std::size_t i = 1; i < threads; ++i) {
      try {
        helpers.emplace_back(work);
      } catch (const std::system_error&) {
        break;  // fewer threads do the same work
      }
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

void FirstFailure::Keep() {
  const std::lock_guard lock(mutex_);
  if (!failure_) failure_ = std::current_exception();
  any_.store(true);
}

void FirstFailure::ThrowIfAny() {
  std::exception_ptr failure;
  {
    const std::lock_guard lock(mutex_);
    failure = failure_;
  }
  if (failure) std::rethrow_exception(failure);
}

void WritePages(PageWriter& writer, std::size_t count, const PageTask& page,
                std::span<const std::size_t> groupStarts) {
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
  Chunks chunks(count, chunkPages, groupStarts);
  InOrder results(writer);
  FirstFailure failure;

  // Whatever a thread throws, out of memory in the hand-over included, goes
  // to the caller's thread: an exception leaving a thread would end the run
  // without a word.
  const auto work = [&]() {
    try {
      PageWriter worker = writer.Worker();
      for (;;) {
        const std::optional<Chunk> chunk = chunks.Take();
        if (!chunk) break;
        for (std::size_t index = chunk->begin; index < chunk->end; ++index) {
          if (worker.Stopped() || failure.Any()) break;
          try {
            page(index, worker);
          } catch (...) {
            failure.Keep();
          }
        }
        chunks.Finished(*chunk);
        // Every chunk reports, an empty one too: later ones wait for it.
        results.Done(chunk->number, worker.TakeHeld());
      }
    } catch (...) {
      failure.Keep();
    }
  };
  RunOnThreads(threads, work);
  failure.ThrowIfAny();
}

}  // namespace scrivel
