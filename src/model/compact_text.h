// CompactText: a record's text in 8 bytes. A procedure record holds seven
// texts, most of them empty or a few bytes long; as std::strings they take
// 224 bytes a record whatever they hold. A CompactText holds up to 7 bytes
// in place and a longer text in one block of its own on the heap (its size,
// its room and its bytes), so an empty one costs nothing more than its 8.
// It reads as a std::string_view (and converts to one); it is filled by
// assigning or appending, and appending grows its room by doubling, so
// building a long text piece by piece stays linear.
//
// Thread safety: as a std::string's: any number of threads may read one
// while none changes it.
#pragma once

#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

namespace scrivel {

class CompactText {
 public:
  // Bytes held in place.
  static constexpr std::size_t kInPlace = 7;

  CompactText() noexcept = default;
  CompactText(std::string_view text) { assign(text); }    // NOLINT: a text as any other
  CompactText(const std::string& text) { assign(text); }  // NOLINT
  CompactText(const char* text) { assign(text); }         // NOLINT
  CompactText(const CompactText& other) { assign(other.view()); }
  CompactText(CompactText&& other) noexcept { Take(other); }
  CompactText& operator=(const CompactText& other) { return assign(other.view()); }
  CompactText& operator=(CompactText&& other) noexcept {
    if (this != &other) {
      Free();
      Take(other);
    }
    return *this;
  }
  CompactText& operator=(std::string_view text) { return assign(text); }
  CompactText& operator=(const std::string& text) { return assign(text); }
  CompactText& operator=(const char* text) { return assign(text); }
  ~CompactText() { Free(); }

  // Replaces the text; text may be a part of this one. Throws std::bad_alloc
  // (as every growth does) when a text would pass 4 GiB.
  CompactText& assign(std::string_view text);
  CompactText& append(std::string_view text);
  CompactText& operator+=(std::string_view text) { return append(text); }
  CompactText& operator+=(char c) { return append(std::string_view(&c, 1)); }
  void push_back(char c) { append(std::string_view(&c, 1)); }
  // Room for size bytes, so appends up to it move nothing.
  void reserve(std::size_t size);
  // Gives back room beyond the text's size.
  void shrink_to_fit();
  void clear() noexcept { Free(); }

  std::size_t size() const noexcept {
    if (InPlace()) return raw_[0] >> 1;
    const Block* block = Held();
    return block ? block->size : 0;
  }
  bool empty() const noexcept { return size() == 0; }
  const char* data() const noexcept {
    if (InPlace()) return reinterpret_cast<const char*>(raw_ + 1);
    const Block* block = Held();
    return block ? Bytes(block) : reinterpret_cast<const char*>(raw_ + 1);
  }
  std::string_view view() const noexcept { return {data(), size()}; }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: reads as its text
  std::string str() const { return std::string(view()); }

  friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
    return a.view() == b.view();
  }
  friend bool operator==(const CompactText& a, std::string_view b) noexcept {
    return a.view() == b;
  }
  friend bool operator==(const CompactText& a, const std::string& b) noexcept {
    return a.view() == b;
  }
  friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const CompactText& a, const CompactText& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::ostream& operator<<(std::ostream& out, const CompactText& text) {
    return out << text.view();
  }

 private:
  // The first byte tells the two forms apart: odd for a text held in place
  // (its size times two plus one, then its bytes), even for the address of
  // a block (blocks are aligned, so an address's lowest byte is even on
  // these little-endian machines); all zero for the empty text.
  static_assert(std::endian::native == std::endian::little);
  struct Block {
    std::uint32_t size;
    std::uint32_t room;
  };
  static const char* Bytes(const Block* block) noexcept {
    return reinterpret_cast<const char*>(block) + sizeof(Block);
  }
  static char* Bytes(Block* block) noexcept {
    return reinterpret_cast<char*>(block) + sizeof(Block);
  }

  bool InPlace() const noexcept { return (raw_[0] & 1U) != 0; }
  Block* Held() const noexcept {
    Block* block;
    std::memcpy(&block, raw_, sizeof(block));
    return block;
  }
  void Hold(Block* block) noexcept { std::memcpy(raw_, &block, sizeof(block)); }
  void Take(CompactText& other) noexcept {
    std::memcpy(raw_, other.raw_, sizeof(raw_));
    std::memset(other.raw_, 0, sizeof(other.raw_));
  }
  void Free() noexcept;
  // A block with room for room bytes holding text.
  static Block* NewBlock(std::size_t room, std::string_view text);
  // Gives the held block room bytes of room, keeping its text.
  void Resize(std::size_t room);
  // Makes this text, of at most kInPlace bytes (maybe a part of this one),
  // held in place.
  void PutInPlace(std::string_view text);

  alignas(8) unsigned char raw_[8] = {};
};

static_assert(sizeof(CompactText) == 8);
static_assert(alignof(void*) <= 8 && sizeof(void*) == 8, "a block's address fills the 8 bytes");

}  // namespace scrivel
