#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "log/logger.h"
#include "platform/platform.h"

namespace scrivel {
namespace {

// The line while it is expanded: pieces of format text, between which the
// message's own texts sit as values. Replacements search the format pieces
// only, so a placeholder inside a file name or a category is kept as it is.
struct Piece {
  std::string text;
  std::string_view value;  // a value's text, which outlives the expansion
  bool isValue = false;
};

// Replaces every occurrence of placeholder in the format pieces in one
// left-to-right pass; the inserted text is not searched again by this
// replacement. A value splits its piece; a text goes into it.
void ReplaceAll(std::vector<Piece>& pieces, std::string_view placeholder,
                std::string_view replacement, bool isValue) {
  const bool present = std::any_of(pieces.begin(), pieces.end(), [placeholder](const Piece& p) {
    return !p.isValue && p.text.find(placeholder) != std::string::npos;
  });
  if (!present) return;
  std::vector<Piece> out;
  for (Piece& piece : pieces) {
    std::size_t found = piece.isValue ? std::string::npos : piece.text.find(placeholder);
    if (found == std::string::npos) {
      out.push_back(std::move(piece));
      continue;
    }
    std::string rest;
    std::size_t from = 0;
    while (found != std::string::npos) {
      rest.append(piece.text, from, found - from);
      if (isValue) {
        out.push_back({std::move(rest), {}, false});
        out.push_back({{}, replacement, true});
        rest.clear();
      } else {
        rest.append(replacement);
      }
      from = found + placeholder.size();
      found = piece.text.find(placeholder, from);
    }
    rest.append(piece.text, from, std::string::npos);
    out.push_back({std::move(rest), {}, false});
  }
  // Format pieces never meet (a value stands between any two); empty ones
  // left by a split go.
  std::erase_if(out, [](const Piece& piece) { return !piece.isValue && piece.text.empty(); });
  pieces = std::move(out);
}

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  if (value >= 0 && value < 10) text.insert(text.begin(), '0');
  return text;
}

}  // namespace

std::string ExpandLogFormat(const Logger& logger, const LogMessage& message) {
  std::string line;
  AppendExpandedLogFormat(logger, message, {}, line);
  return line;
}

void AppendExpandedLogFormat(const Logger& logger, const LogMessage& message, std::string_view end,
                             std::string& out) {
  if (logger.Format.find('%') == std::string::npos) {
    out.reserve(out.size() + logger.Format.size() + end.size());
    out += logger.Format;
    out += end;
    return;
  }
  std::string line = logger.Format;

  const platform::LocalDateTime when = platform::FromClockSeconds(message.Date);
  const std::string year = std::to_string(when.year);
  const std::string shortYear = year.size() > 2 ? year.substr(year.size() - 2) : year;

  const std::string month = std::to_string(when.month), month2 = TwoDigits(when.month);
  const std::string day = std::to_string(when.day), day2 = TwoDigits(when.day);
  const std::string hour = std::to_string(when.hour), hour2 = TwoDigits(when.hour);
  const std::string minute = std::to_string(when.minute), minute2 = TwoDigits(when.minute);
  const std::string second = std::to_string(when.second), second2 = TwoDigits(when.second);
  const std::string level = std::to_string(message.Level);

  struct Replacement {
    std::string_view placeholder;
    std::string_view value;
    bool isValue = false;  // the message's own text, inserted as it is
  };
  // The order matters: longer date placeholders before their short forms.
  const std::array<Replacement, 21> replacements = {{
      {"%yyyy", year},
      {"%yy", shortYear},
      {"%mm", month2},
      {"%m", month},
      {"%dd", day2},
      {"%d", day},
      {"%hh", hour2},
      {"%h", hour},
      {"%ii", minute2},
      {"%i", minute},
      {"%ss", second2},
      {"%s", second},
      {"%cat", message.Category, true},
      {"%level", level, true},
      {"%content", message.Content, true},
      {"%%", "%"},
      {"%n", "\n"},
      {"%r", "\r"},
      {"%t", "\t"},
      {"%v", "\v"},
      {"%f", "\f"},
  }};
  std::vector<Piece> pieces{{std::move(line), {}, false}};
  for (const Replacement& r : replacements) ReplaceAll(pieces, r.placeholder, r.value, r.isValue);
  std::size_t size = end.size();
  for (const Piece& piece : pieces) size += piece.isValue ? piece.value.size() : piece.text.size();
  out.reserve(out.size() + size);
  for (const Piece& piece : pieces)
    out += piece.isValue ? piece.value : std::string_view(piece.text);
  out += end;
}

}  // namespace scrivel
