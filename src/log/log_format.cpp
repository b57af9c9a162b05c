#include <array>
#include <string>
#include <string_view>

#include "log/logger.h"
#include "platform/platform.h"

namespace scrivel {
namespace {

// Replaces every occurrence of placeholder in line in one left-to-right pass;
// the inserted text is not searched again by this replacement.
void ReplaceAll(std::string& line, std::string_view placeholder, std::string_view replacement) {
  std::size_t found = line.find(placeholder);
  if (found == std::string::npos) return;
  std::string out;
  out.reserve(line.size() + replacement.size());
  std::size_t from = 0;
  while (found != std::string::npos) {
    out.append(line, from, found - from);
    out.append(replacement);
    from = found + placeholder.size();
    found = line.find(placeholder, from);
  }
  out.append(line, from, std::string::npos);
  line.swap(out);
}

std::string TwoDigits(int value) {
  std::string text = std::to_string(value);
  if (value >= 0 && value < 10) text.insert(text.begin(), '0');
  return text;
}

}  // namespace

std::string ExpandLogFormat(const Logger& logger, const LogMessage& message) {
  std::string line = logger.Format;
  if (line.find('%') == std::string::npos) return line;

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
  };
  // The order matters: longer date placeholders before their short forms, the
  // message's texts before the escapes so that their own "%" sequences expand.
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
      {"%cat", message.Category},
      {"%level", level},
      {"%content", message.Content},
      {"%%", "%"},
      {"%n", "\n"},
      {"%r", "\r"},
      {"%t", "\t"},
      {"%v", "\v"},
      {"%f", "\f"},
  }};
  for (const Replacement& r : replacements) ReplaceAll(line, r.placeholder, r.value);
  return line;
}

}  // namespace scrivel
