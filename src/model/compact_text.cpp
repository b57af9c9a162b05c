#include "model/compact_text.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>

namespace scrivel {

namespace {

constexpr std::size_t kMostBytes = std::numeric_limits<std::uint32_t>::max();

}  // namespace

// Blocks come from malloc so that growing and trimming one can resize it in
// place (a large block is remapped, not copied): a long text never needs
// its old and new room at once.
void CompactText::Free() noexcept {
  if (!InPlace()) std::free(Held());
  std::memset(raw_, 0, sizeof(raw_));
}

CompactText::Block* CompactText::NewBlock(std::size_t room, std::string_view text) {
  if (room > kMostBytes) throw std::bad_alloc();
  void* memory = std::malloc(sizeof(Block) + room);
  if (memory == nullptr) throw std::bad_alloc();
  Block* block =
      new (memory) Block{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(room)};
  if (!text.empty()) std::memcpy(Bytes(block), text.data(), text.size());
  return block;
}

void CompactText::Resize(std::size_t room) {
  Block* block = Held();
  if (room > kMostBytes) throw std::bad_alloc();
  void* memory = std::realloc(block, sizeof(Block) + room);
  if (memory == nullptr) throw std::bad_alloc();
  block = static_cast<Block*>(memory);
  block->room = static_cast<std::uint32_t>(room);
  Hold(block);
}

void CompactText::PutInPlace(std::string_view text) {
  unsigned char bytes[kInPlace];
  if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
  Free();
  if (text.empty()) return;
  raw_[0] = static_cast<unsigned char>(text.size() << 1 | 1U);
  std::memcpy(raw_ + 1, bytes, text.size());
}

CompactText& CompactText::assign(std::string_view text) {
  if (text.size() > kMostBytes) throw std::bad_alloc();
  if (text.size() <= kInPlace) {
    PutInPlace(text);
    return *this;
  }
  Block* block = InPlace() ? nullptr : Held();
  if (block && text.size() <= block->room) {
    // memmove: the text may be a part of this one.
    std::memmove(Bytes(block), text.data(), text.size());
    block->size = static_cast<std::uint32_t>(text.size());
    return *this;
  }
  // Longer than this text's room, so no part of it.
  Block* fresh = NewBlock(text.size(), text);
  Free();
  Hold(fresh);
  return *this;
}

CompactText& CompactText::append(std::string_view text) {
  if (text.empty()) return *this;
  const std::size_t size = this->size();
  if (text.size() > kMostBytes - size) throw std::bad_alloc();
  const std::size_t wanted = size + text.size();
  if (InPlace() || Held() == nullptr) {
    if (wanted <= kInPlace) {
      unsigned char bytes[kInPlace];
      std::memcpy(bytes, data(), size);
      std::memcpy(bytes + size, text.data(), text.size());
      PutInPlace(std::string_view(reinterpret_cast<const char*>(bytes), wanted));
      return *this;
    }
    Block* fresh = NewBlock(std::max(wanted, 2 * kInPlace), view());
    std::memcpy(Bytes(fresh) + size, text.data(), text.size());
    fresh->size = static_cast<std::uint32_t>(wanted);
    Free();
    Hold(fresh);
    return *this;
  }
  if (wanted > Held()->room) {
    // Doubling, so a text built piece by piece is moved a few times in all.
    // A text that is a part of this one is found again after the move.
    const char* own = Bytes(Held());
    const std::less<const char*> before;
    const bool part = !before(text.data(), own) && before(text.data(), own + size);
    const std::size_t offset = part ? static_cast<std::size_t>(text.data() - own) : 0;
    Resize(std::min(kMostBytes, std::max(wanted, 2 * static_cast<std::size_t>(Held()->room))));
    if (part) text = std::string_view(Bytes(Held()) + offset, text.size());
  }
  Block* block = Held();
  std::memmove(Bytes(block) + size, text.data(), text.size());
  block->size = static_cast<std::uint32_t>(wanted);
  return *this;
}

void CompactText::reserve(std::size_t size) {
  if (size <= kInPlace) return;
  if (InPlace() || Held() == nullptr) {
    Block* fresh = NewBlock(size, view());
    Free();
    Hold(fresh);
    return;
  }
  if (Held()->room < size) Resize(size);
}

void CompactText::shrink_to_fit() {
  if (InPlace() || Held() == nullptr) return;
  const Block* block = Held();
  if (block->size <= kInPlace) {
    PutInPlace(view());
  } else if (block->room > block->size) {
    Resize(block->size);
  }
}

}  // namespace scrivel
