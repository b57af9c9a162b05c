/*
 * Writes files into one output tree through open directory handles and keeps a running report of
 * successes and failures. Each path is cut at its last separator: Directory finds the front part
 * in a cache of handles, and the rest is the file name. Write does this in one call; Pieces puts
 * the same steps off until its first bytes. Workers read the cache of the writer that made them,
 * and TakeHeld and Adopt bring their reports and unlogged failures back to it.
 */
#include "export/page_writer.h"

#include <algorithm>
#include <utility>

#include "platform/platform.h"

namespace scrivel {

void WriteReport::Merge(WriteReport other) {
  // Grown by doubling: reserving the exact size on every merge would copy
  // the whole list each time, and the pool merges a report per few pages.
  if (written.capacity() < written.size() + other.written.size()) {
    // With 10 paths in a capacity of 10 and 3 coming in, this reserves max(13, 20) = 20, which
    // leaves room for 7 more before the next copy.
    written.reserve(std::max(written.size() + other.written.size(), 2 * written.capacity()));
  }
  for (std::string& path : other.written) written.push_back(std::move(path));
  failed += other.failed;
  interrupted = interrupted || other.interrupted;
}

void PageWriter::MakeDirectory(const std::string& relative) {
  // A directory that is already there is as good as a new one, once checked.
  // One that cannot be made is left closed: its files fail as they come.
  platform::OutputDirectory directory;
  const std::size_t separator = relative.rfind(platform::kPathSeparator);
  const platform::OutputDirectory* parent =
      separator == std::string::npos ? &root_ : Directory(relative.substr(0, separator));
  // With no separator, npos + 1 wraps to 0 and substr gives the whole name, so one expression
  // serves top-level and nested directories.
  if (parent == nullptr || !parent->MakeChild(relative.substr(separator + 1), directory)) {
    directory = platform::OutputDirectory();
  }
  for (auto& [name, known] : directories_) {
    if (name == relative) {
      known = std::move(directory);
      return;
    }
  }
  directories_.emplace_back(relative, std::move(directory));
}

// Looks in this writer's list, then in the parent's, then opens the directory from the one above
// it by calling itself: "a/b/c" needs "a/b", which needs "a". A failure is kept as a closed
// handle, so later files there fail without another try.
const platform::OutputDirectory* PageWriter::Directory(const std::string& relative) {
  for (const auto& [name, known] : directories_) {
    if (name == relative) return known.IsOpen() ? &known : nullptr;
  }
  // A handle may be shared once open; the parent's list does not change
  // while its workers live.
  if (parent_ != nullptr) {
    for (const auto& [name, known] : parent_->directories_) {
      if (name == relative) return known.IsOpen() ? &known : nullptr;
    }
  }
  platform::OutputDirectory directory;
  const std::size_t separator = relative.rfind(platform::kPathSeparator);
  const platform::OutputDirectory* parent =
      separator == std::string::npos ? &root_ : Directory(relative.substr(0, separator));
  if (parent == nullptr || !parent->OpenChild(relative.substr(separator + 1), directory)) {
    directory = platform::OutputDirectory();
  }
  directories_.emplace_back(relative, std::move(directory));
  const platform::OutputDirectory& opened = directories_.back().second;
  return opened.IsOpen() ? &opened : nullptr;
}

void PageWriter::Write(const std::string& relative, std::string_view bytes) {
  if (Stopped()) return;
  const std::size_t separator = relative.rfind(platform::kPathSeparator);
  const platform::OutputDirectory* directory =
      separator == std::string::npos ? &root_ : Directory(relative.substr(0, separator));
  const std::string name =
      separator == std::string::npos ? relative : relative.substr(separator + 1);
  if (directory == nullptr || !directory->WriteFile(name, bytes)) {
    Failed(relative);
    return;
  }
  if (listWritten_) report_.written.push_back(relative);
}

void PageWriter::Failed(const std::string& relative) {
  ++report_.failed;
  if (parent_ != nullptr) {
    unlogged_.push_back(root_.Path() + relative);
  } else {
    log_.CouldNotWrite(root_.Path() + relative);
  }
}

void PageWriter::Pieces::Write(std::string_view bytes) {
  // Only the first call gets here, as the state leaves kNone on each path below. A stop request is
  // thus asked about once, and a file already begun is carried on.
  if (state_ == State::kNone) {
    if (writer_.Stopped()) {
      state_ = State::kStopped;
      return;
    }
    const std::size_t separator = relative_.rfind(platform::kPathSeparator);
    const platform::OutputDirectory* directory =
        separator == std::string::npos ? &writer_.root_
                                       : writer_.Directory(relative_.substr(0, separator));
    const std::string name =
        separator == std::string::npos ? relative_ : relative_.substr(separator + 1);
    state_ = directory != nullptr && file_.Create(*directory, name) ? State::kOpen : State::kFailed;
  }
  if (state_ == State::kOpen && !file_.Write(bytes)) state_ = State::kFailed;
}

void PageWriter::Pieces::Finish(std::string_view rest) {
  switch (state_) {
    case State::kNone:
      writer_.Write(relative_, rest);
      return;
    case State::kStopped:
      return;
    case State::kOpen:
    case State::kFailed:
      // A failed write makes Finish fail, and a file created before it
      // failed is removed there.
      if (state_ == State::kOpen) file_.Write(rest);
      if (file_.Finish()) {
        if (writer_.listWritten_) writer_.report_.written.push_back(relative_);
        return;
      }
      break;
  }
  writer_.Failed(relative_);
}

bool PageWriter::Stopped() {
  // Once noted, the flag stays set until TakeReport clears it, even if the platform no longer
  // reports the interruption.
  if (!report_.interrupted && platform::Interrupted()) report_.interrupted = true;
  return report_.interrupted;
}

WriteReport PageWriter::TakeReport() { return std::exchange(report_, WriteReport{}); }

// The worker starts with an empty report and cache. A set parent_ is what makes Directory consult
// this writer and Failed hold paths back; it is this writer's address, so this writer must not
// move.
PageWriter PageWriter::Worker() const {
  PageWriter worker(root_, log_, listWritten_);
  worker.parent_ = this;
  return worker;
}

HeldWrites PageWriter::TakeHeld() { return HeldWrites{TakeReport(), std::exchange(unlogged_, {})}; }

void PageWriter::Adopt(HeldWrites held) {
  for (const std::string& path : held.unlogged) log_.CouldNotWrite(path);
  report_.Merge(std::move(held.report));
}

}  // namespace scrivel
