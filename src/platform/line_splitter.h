// Cuts a byte stream that arrives in reads of any size into lines, for the
// file line reader and the child program's output alike. A line ends at CR,
// LF or a CR LF pair, also when the CR ends one read and the LF starts the
// next; optionally a NUL byte ends a line too. The last line needs no line
// end, and a stream ending with one gives no extra empty line. Memory use is
// bounded by the longest line.
//
// Thread safety: a splitter is used from one thread at a time; splitters
// share nothing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel::platform {

class LineSplitter {
 public:
  // readSize: bytes asked of the source per read; the buffer grows beyond it
  // only for longer lines.
  LineSplitter(std::size_t readSize, bool nulEndsLine)
      : readSize_(readSize), nulEndsLine_(nulEndsLine) {}

  // Reads the next line into line, without its line end, calling
  // read(data, size) for more bytes as needed; read returns how many it put
  // at data, 0 once the stream has ended (it is not called again after
  // that). Returns false when the stream has ended and nothing is left
  // (line is then empty).
  template <typename Read>
  [[nodiscard]] bool ReadLine(std::string& line, Read&& read) {
    std::string_view view;
    const bool got = ReadLine(view, read);
    line.assign(view);
    return got;
  }
  // The same, giving a view into the splitter's buffer, valid until the
  // next call or Reset: a long line is then held once, not twice.
  template <typename Read>
  [[nodiscard]] bool ReadLine(std::string_view& line, Read&& read) {
    line = std::string_view();
    if (skipLf_) {
      if (begin_ == end_) Fill(read);
      if (begin_ < end_ && buffer_[begin_] == '\n') ++begin_;
      skipLf_ = false;
    }
    std::size_t scanned = begin_;
    for (;;) {
      if (TakeLine(scanned, line)) return true;
      const std::size_t offset = scanned - begin_;
      if (!Fill(read)) break;
      scanned = begin_ + offset;
    }
    return TakeRest(line);
  }

  // Forgets every byte and frees the buffer; the next line starts a new stream.
  void Reset();
  // The stream gives at most bytes more: the buffer then grows no larger
  // than a line can need.
  void LimitStream(std::size_t bytes) {
    limited_ = true;
    left_ = bytes;
  }

 private:
  template <typename Read>
  bool Fill(Read& read) {
    if (ended_) return false;
    MakeRoom();
    const std::size_t got = read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) {
      ended_ = true;
      return false;
    }
    end_ += got;
    if (limited_) left_ -= got < left_ ? got : left_;
    return true;
  }
  // Moves the unread bytes to the front; grows the buffer only when the free
  // space left is less than half a read.
  void MakeRoom();
  // Looks for a line end from scanned on; with one, takes the line before it
  // and returns true, else leaves scanned at the end of the bytes.
  bool TakeLine(std::size_t& scanned, std::string_view& line);
  // At the end of the stream: the unfinished line, if any.
  bool TakeRest(std::string_view& line);

  std::size_t readSize_;
  bool nulEndsLine_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;
  bool skipLf_ = false;   // the last line ended with CR: a LF right after it belongs to it
  bool limited_ = false;  // left_ holds what the stream can still give
  std::size_t left_ = 0;
};

}  // namespace scrivel::platform
