// A text that several records may hold at once: the comment of a line of
// many statements, or of one statement of many variables, kept once however
// many records it belongs to. Reads as the text; equal when the texts are.
//
// Thread safety: a frozen text may be read by any number of threads; Edit
// only by the one thread that fills the model.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace scrivel {

class SharedText {
 public:
  SharedText() = default;
  explicit SharedText(std::string_view text)
      : held_(text.empty() ? nullptr : std::make_shared<std::string>(text)) {}

  SharedText& operator=(std::string_view text) { return *this = SharedText(text); }

  std::string_view view() const { return held_ ? std::string_view(*held_) : std::string_view(); }
  operator std::string_view() const { return view(); }  // NOLINT: reads as the text
  std::string str() const { return std::string(view()); }
  bool empty() const { return view().empty(); }
  std::size_t size() const { return view().size(); }
  // The text to change, copied first when another record holds it too.
  std::string& Edit() {
    if (!held_ || held_.use_count() > 1) held_ = std::make_shared<std::string>(view());
    return *held_;
  }

  friend bool operator==(const SharedText& a, const SharedText& b) { return a.view() == b.view(); }
  friend bool operator==(const SharedText& a, std::string_view b) { return a.view() == b; }

 private:
  std::shared_ptr<std::string> held_;
};

}  // namespace scrivel
