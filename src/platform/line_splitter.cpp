/*
 * Finds line ends in the buffered bytes and makes room for further reads. The unread bytes lie
 * from begin_ up to end_; taking a line only moves begin_, and MakeRoom later shifts the rest to
 * the front, which ends the views given before.
 */
#include "platform/line_splitter.h"

#include <algorithm>
#include <cstring>

namespace scrivel::platform {

void LineSplitter::Reset() {
  limited_ = false;
  left_ = 0;
  buffer_.clear();
  buffer_.shrink_to_fit();
  begin_ = end_ = 0;
  ended_ = false;
  skipLf_ = false;
}

void LineSplitter::MakeRoom() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (buffer_.empty()) {
    buffer_.resize(readSize_);
  } else if (buffer_.size() == end_ || buffer_.size() - end_ < readSize_ / 2) {
    std::size_t grown = buffer_.size() * 2;
    // With 1,000 bytes held in a buffer of 1,024 and 100 still to come, a growth goes to 1,101
    // instead of 2,048.
    if (limited_) {
      // What is left fits: no need to grow.
      if (end_ < buffer_.size() && left_ <= buffer_.size() - end_) return;
      // Room for the rest and for the read that tells the end.
      grown = std::min(grown, std::max(end_ + left_ + 1, buffer_.size() + 1));
    }
    buffer_.resize(grown);
  }
}

bool LineSplitter::TakeLine(std::size_t& scanned, std::string_view& line) {
  // The caller keeps scanned between calls, so bytes already searched are not searched again after
  // another read.
  for (; scanned < end_; ++scanned) {
    const char c = buffer_[scanned];
    if (c == '\n' || c == '\r' || (c == '\0' && nulEndsLine_)) {
      line = std::string_view(buffer_.data() + begin_, scanned - begin_);
      begin_ = scanned + 1;
      skipLf_ = c == '\r';
      return true;
    }
  }
  return false;
}

bool LineSplitter::TakeRest(std::string_view& line) {
  if (begin_ == end_) return false;
  line = std::string_view(buffer_.data() + begin_, end_ - begin_);
  begin_ = end_;
  return true;
}

}  // namespace scrivel::platform
