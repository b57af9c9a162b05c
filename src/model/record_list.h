// RecordList: the model's list of one kind of record, read and filled as a
// vector is, but held in chunks of a fixed number of records. Appending moves
// no record (but while the first chunk grows as a vector does), so a list of
// N records never needs room for an old and a new copy at once: a vector
// that doubles holds 3N at its last growth and 2N while it gives back its
// slack. Only the last chunk has room to spare.
//
// Thread safety: as a vector's: any number of threads may read one while
// none changes it.
#pragma once

#include <compare>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace scrivel {

template <typename T>
class RecordList {
 public:
  // Records a chunk (a power of two): 1,024 records of the largest kind
  // take about 150 KB, so an append that starts a chunk costs little.
  static constexpr std::size_t kChunkShift = 10;
  static constexpr std::size_t kChunk = std::size_t{1} << kChunkShift;

  template <bool IsConst>
  class Iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<IsConst, const T*, T*>;
    using reference = std::conditional_t<IsConst, const T&, T&>;
    using List = std::conditional_t<IsConst, const RecordList, RecordList>;

    Iterator() = default;
    Iterator(List* list, std::size_t at) : list_(list), at_(at) {}
    // NOLINTNEXTLINE: converts as a vector's iterator does
    operator Iterator<true>() const requires(!IsConst) { return {list_, at_}; }

    reference operator*() const { return (*list_)[at_]; }
    pointer operator->() const { return &(*list_)[at_]; }
    reference operator[](difference_type n) const { return (*list_)[Offset(n)]; }
    Iterator& operator++() { return ++at_, *this; }
    Iterator& operator--() { return --at_, *this; }
    Iterator operator++(int) { return {list_, at_++}; }
    Iterator operator--(int) { return {list_, at_--}; }
    Iterator& operator+=(difference_type n) { return at_ = Offset(n), *this; }
    Iterator& operator-=(difference_type n) { return at_ = Offset(-n), *this; }
    friend Iterator operator+(Iterator i, difference_type n) { return i += n; }
    friend Iterator operator+(difference_type n, Iterator i) { return i += n; }
    friend Iterator operator-(Iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const Iterator& a, const Iterator& b) {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }
    friend auto operator<=>(const Iterator& a, const Iterator& b) { return a.at_ <=> b.at_; }

   private:
    std::size_t Offset(difference_type n) const {
      return static_cast<std::size_t>(static_cast<difference_type>(at_) + n);
    }
    List* list_ = nullptr;
    std::size_t at_ = 0;
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;
  using value_type = T;
  using size_type = std::size_t;

  RecordList() = default;
  RecordList(std::initializer_list<T> records) {
    for (const T& record : records) push_back(record);
  }
  template <typename Input>
  RecordList(Input first, Input last) {
    for (; first != last; ++first) push_back(*first);
  }

  std::size_t size() const {
    return chunks_.empty() ? 0 : ((chunks_.size() - 1) << kChunkShift) + chunks_.back().size();
  }
  bool empty() const { return chunks_.empty(); }

  T& operator[](std::size_t i) { return chunks_[i >> kChunkShift][i & (kChunk - 1)]; }
  const T& operator[](std::size_t i) const { return chunks_[i >> kChunkShift][i & (kChunk - 1)]; }
  T& front() { return chunks_.front().front(); }
  const T& front() const { return chunks_.front().front(); }
  T& back() { return chunks_.back().back(); }
  const T& back() const { return chunks_.back().back(); }

  iterator begin() { return {this, 0}; }
  iterator end() { return {this, size()}; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  template <typename... Args>
  T& emplace_back(Args&&... args) {
    // The first chunk grows as a vector does, so a short list stays small;
    // later ones are made whole at once.
    if (chunks_.empty() || chunks_.back().size() == kChunk) {
      chunks_.emplace_back();
      if (chunks_.size() > 1) chunks_.back().reserve(kChunk);
    }
    return chunks_.back().emplace_back(std::forward<Args>(args)...);
  }
  void push_back(const T& record) { emplace_back(record); }
  void push_back(T&& record) { emplace_back(std::move(record)); }

  void clear() { chunks_.clear(); }
  // Appends default records or drops the last ones until there are n.
  void resize(std::size_t n) {
    while (size() > n) {
      chunks_.back().pop_back();
      if (chunks_.back().empty()) chunks_.pop_back();
    }
    while (size() < n) emplace_back();
  }
  // Gives back the last chunk's room to spare: a copy of at most one chunk.
  void shrink_to_fit() {
    if (!chunks_.empty()) chunks_.back().shrink_to_fit();
    chunks_.shrink_to_fit();
  }

  friend bool operator==(const RecordList& a, const RecordList& b) {
    return a.chunks_ == b.chunks_;
  }

 private:
  // Every chunk but the last holds kChunk records; none is empty.
  std::vector<std::vector<T>> chunks_;
};

}  // namespace scrivel
