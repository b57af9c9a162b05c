#include "model/compact_text.h"

#include <algorithm>
#include <limits>
#include <new>

namespace scrivel {

namespace {

constexpr std::size_t kMostBytes = std::numeric_limits<std::uint32_t>::max();

}  // namespace

void CompactText::Free() noexcept {
  if (!InPlace()) {
    Block* block = Held();
    if (block) ::operator delete(block);
  }
  std::memset(raw_, 0, sizeof(raw_));
}

CompactText::Block* CompactText::NewBlock(std::size_t room, std::string_view text) {
  if (room > kMostBytes) throw std::bad_alloc();
  void* memory = ::operator new(sizeof(Block) + room);
  Block* block =
      new (memory) Block{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(room)};
  if (!text.empty()) std::memcpy(Bytes(block), text.data(), text.size());
  return block;
}

void CompactText::Rebuild(std::string_view first, std::string_view second, std::size_t room) {
  const std::size_t size = first.size() + second.size();
  if (size < first.size() || size > kMostBytes) throw std::bad_alloc();
  if (room <= kInPlace) {
    unsigned char bytes[kInPlace];
    if (!first.empty()) std::memcpy(bytes, first.data(), first.size());
    if (!second.empty()) std::memcpy(bytes + first.size(), second.data(), second.size());
    Free();
    if (size == 0) return;
    raw_[0] = static_cast<unsigned char>(size << 1 | 1U);
    std::memcpy(raw_ + 1, bytes, size);
    return;
  }
  Block* block = NewBlock(room, first);
  if (!second.empty()) std::memcpy(Bytes(block) + first.size(), second.data(), second.size());
  block->size = static_cast<std::uint32_t>(size);
  Free();
  Hold(block);
}

CompactText& CompactText::assign(std::string_view text) {
  Block* block = InPlace() ? nullptr : Held();
  if (block && text.size() > kInPlace && text.size() <= block->room) {
    // memmove: the text may be a part of this one.
    if (!text.empty()) std::memmove(Bytes(block), text.data(), text.size());
    block->size = static_cast<std::uint32_t>(text.size());
    return *this;
  }
  Rebuild(text, {}, text.size());
  return *this;
}

CompactText& CompactText::append(std::string_view text) {
  if (text.empty()) return *this;
  const std::size_t size = this->size();
  if (text.size() > kMostBytes - size) throw std::bad_alloc();
  Block* block = InPlace() ? nullptr : Held();
  if (block && size + text.size() <= block->room) {
    std::memmove(Bytes(block) + size, text.data(), text.size());
    block->size = static_cast<std::uint32_t>(size + text.size());
    return *this;
  }
  // Doubling from the room held, so a text built piece by piece is copied a
  // few times in all; a text that still fits stays in place.
  const std::size_t room = block ? block->room : kInPlace;
  const std::size_t wanted = size + text.size();
  Rebuild(view(), text,
          !block && wanted <= kInPlace ? wanted : std::min(kMostBytes, std::max(wanted, 2 * room)));
  return *this;
}

void CompactText::reserve(std::size_t size) {
  if (size <= kInPlace) return;
  const Block* block = InPlace() ? nullptr : Held();
  if (block && block->room >= size) return;
  Rebuild(view(), {}, size);
}

void CompactText::shrink_to_fit() {
  const Block* block = InPlace() ? nullptr : Held();
  if (block && block->room > block->size) Rebuild(view(), {}, block->size);
}

}  // namespace scrivel
