#include "platform/line_splitter.h"

#include <cstring>

namespace scrivel::platform {

void LineSplitter::Reset() {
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
    buffer_.resize(buffer_.size() * 2);
  }
}

bool LineSplitter::TakeLine(std::size_t& scanned, std::string_view& line) {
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
