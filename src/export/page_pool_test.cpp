#include "export/page_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/export_test_support.h"
#include "platform/platform.h"

namespace scrivel {
namespace {

using testutil::TempDir;
using testutil::TestLog;

const std::string kSep(1, platform::kPathSeparator);

std::string PageText(std::size_t index) { return std::string(100 + index % 50, 'a' + index % 26); }

// A writer into a fresh directory, with the pool forced to threads threads
// until it goes, also when an assertion ends the test early.
struct PoolSetup {
  explicit PoolSetup(int threads) : log(dir) {
    platform::SetWorkerThreadsForTesting(threads);
    opened = root.Open(dir.str());
  }
  ~PoolSetup() { platform::SetWorkerThreadsForTesting(0); }
  PoolSetup(const PoolSetup&) = delete;
  PoolSetup& operator=(const PoolSetup&) = delete;

  TempDir dir;
  TestLog log;
  platform::OutputDirectory root;
  bool opened = false;
  PageWriter writer{root, log.log};
};

struct PoolRun {
  std::vector<std::string> written;
  std::size_t failed = 0;
  bool interrupted = false;
  std::vector<std::string> logged;
};

// 300 pages: most write one file, some none, some two; pages into a
// directory that cannot be made fail, and so do those the seam refuses.
PoolRun WriteTestPages(int threads, std::span<const std::size_t> groups = {}) {
  PoolSetup pool(threads);
  EXPECT_TRUE(pool.opened);
  const TempDir& dir = pool.dir;
  PageWriter& writer = pool.writer;
  testutil::WriteFile(dir / "Blocked", "x");
  writer.MakeDirectory("Sub");
  writer.MakeDirectory("Blocked");
  platform::SetWriteFailureForTesting(
      [](const std::string& path) { return path.ends_with("3.html"); });
  WritePages(
      writer, 300,
      [](std::size_t index, PageWriter& own) {
        const std::string name = "p" + std::to_string(index) + ".html";
        if (index % 5 == 0) return;
        const std::string folder = index % 17 == 1 ? "Blocked" : index % 2 == 0 ? "Sub" : "";
        own.Write(folder.empty() ? name : folder + kSep + name, PageText(index));
        if (index % 11 == 1) own.Write("second" + name, PageText(index));
      },
      groups);
  platform::SetWriteFailureForTesting(nullptr);
  const WriteReport report = writer.TakeReport();
  for (const std::string& path : report.written) {
    const std::string name = path.substr(path.find_last_of(kSep + "d") + 1);
    const std::size_t index = std::stoul(name.substr(name.find('p') + 1));
    EXPECT_EQ(testutil::ReadFile(dir.str() + path), PageText(index)) << path;
  }
  std::vector<std::string> logged = pool.log.Logged();
  for (std::string& line : logged) line.replace(line.find(dir.str()), dir.str().size(), "<dir>");
  return {report.written, report.failed, report.interrupted, logged};
}

TEST(PagePool, AnyNumberOfThreadsGivesWhatOneThreadWritesAndLogs) {
  const PoolRun one = WriteTestPages(1);
  ASSERT_GT(one.failed, 20u);
  ASSERT_EQ(one.logged.size(), one.failed);
  ASSERT_GT(one.written.size(), 200u);
  // Groups change the order pages are taken in, not what is reported.
  // Starts out of order or past the end are no groups' and lose no page.
  const std::vector<std::size_t> groups{0, 7, 8, 150, 151, 120, 151, 299, 400};
  for (const bool grouped : {false, true}) {
    for (const int threads : {2, 3, 8}) {
      const PoolRun many = WriteTestPages(threads, grouped ? groups : std::vector<std::size_t>{});
      EXPECT_EQ(many.written, one.written) << threads << grouped;
      EXPECT_EQ(many.failed, one.failed) << threads << grouped;
      EXPECT_EQ(many.logged, one.logged) << threads << grouped;
      EXPECT_FALSE(many.interrupted) << threads << grouped;
    }
  }
}

TEST(PagePool, ThreadsStartInGroupsOfTheirOwn) {
  constexpr int kThreads = 4;
  constexpr std::size_t kGroupPages = 40;
  PoolSetup pool(kThreads);
  ASSERT_TRUE(pool.opened);
  PageWriter& writer = pool.writer;
  const std::vector<std::size_t> groups{0, kGroupPages, 2 * kGroupPages, 3 * kGroupPages};
  // The first page of each thread waits until every thread has one, so the
  // first pages are those the threads took before any finished.
  std::mutex mutex;
  std::condition_variable allStarted;
  std::vector<std::size_t> first;
  WritePages(
      writer, kThreads * kGroupPages,
      [&](std::size_t index, PageWriter&) {
        std::unique_lock lock(mutex);
        if (first.size() >= kThreads) return;
        first.push_back(index / kGroupPages);
        allStarted.notify_all();
        allStarted.wait_for(lock, std::chrono::seconds(10),
                            [&] { return first.size() >= kThreads; });
      },
      groups);
  std::sort(first.begin(), first.end());
  EXPECT_EQ(first, (std::vector<std::size_t>{0, 1, 2, 3}));
}

TEST(PagePool, AfterAStopNoPageStartsAndEveryFileWrittenIsWhole) {
  constexpr std::size_t kPages = 400;
  constexpr std::size_t kStopAt = 100;
  constexpr int kThreads = 4;
  PoolSetup pool(kThreads);
  ASSERT_TRUE(pool.opened);
  PageWriter& writer = pool.writer;
  // Counted from the stop, not by index: on a loaded machine the other
  // threads may be far past the stopping page before it starts.
  std::atomic<bool> stopped{false};
  std::atomic<std::size_t> startedAfterStop{0};
  WritePages(writer, kPages, [&](std::size_t index, PageWriter& own) {
    if (stopped.load()) ++startedAfterStop;
    if (index == kStopAt) {
      platform::SetInterruptionForTesting(15);
      stopped.store(true);
    }
    own.Write("p" + std::to_string(index) + ".html", PageText(index));
  });
  platform::SetInterruptionForTesting(0);

  const WriteReport report = writer.TakeReport();
  EXPECT_TRUE(report.interrupted);
  EXPECT_EQ(report.failed, 0u);
  EXPECT_TRUE(pool.log.Logged().empty());
  // A page already under way on another thread may still finish; no thread
  // starts one after it saw the stop, so each of the others starts at most
  // the one it had passed its check for.
  EXPECT_LE(startedAfterStop.load(), static_cast<std::size_t>(kThreads - 1));
  std::size_t files = 0;
  std::size_t last = 0;
  for (const std::string& path : report.written) {
    const std::size_t index = std::stoul(path.substr(1));
    EXPECT_TRUE(files == 0 || index > last) << path;  // in page order
    EXPECT_EQ(testutil::ReadFile(pool.dir.str() + path), PageText(index)) << path;
    last = index;
    ++files;
  }
  EXPECT_EQ(
      static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(pool.dir.path()),
                                             std::filesystem::directory_iterator())),
      files);
}

TEST(PagePool, AnExceptionOfOnePageStopsThePoolAndReachesTheCaller) {
  PoolSetup pool(4);
  ASSERT_TRUE(pool.opened);
  EXPECT_THROW(WritePages(pool.writer, 200,
                          [](std::size_t index, PageWriter& own) {
                            if (index == 50) throw std::runtime_error("page 50");
                            own.Write("p" + std::to_string(index), "x");
                          }),
               std::runtime_error);
}

}  // namespace
}  // namespace scrivel
