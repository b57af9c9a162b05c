#include "settings/settings.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "platform/text.h"
#include "platform/text_encoding.h"

namespace scrivel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) { return TrimBytes(text, " \t"); }

// Leading white space as the C library's number reading skips it.
std::int32_t LeadingInteger(std::string_view text) {
  const std::size_t start = text.find_first_not_of(" \t\n\r\v\f");
  if (start == std::string_view::npos) return 0;
  return LeadingInt32(text.substr(start), false);
}

// One line of the file as it reads: views into the file's text.
struct LineEntry {
  SettingsEntry::Kind kind = SettingsEntry::Kind::kKey;
  std::string_view name;
  std::string_view value;
};

LineEntry ParseLine(std::string_view line) {
  LineEntry entry;
  if (line.front() == ';') {
    entry.kind = SettingsEntry::Kind::kComment;
    line.remove_prefix(1);
    if (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    entry.value = line;
  } else if (line.front() == '[') {
    entry.kind = SettingsEntry::Kind::kGroup;
    line.remove_prefix(1);
    entry.name = line.substr(0, line.find(']'));
  } else {
    entry.kind = SettingsEntry::Kind::kKey;
    const std::size_t equals = line.find('=');
    std::string_view name = line.substr(0, equals);
    while (!name.empty() && IsBlank(name.back())) name.remove_suffix(1);
    entry.name = name;
    if (equals != std::string_view::npos) {
      std::string_view value = line.substr(equals + 1);
      while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
      entry.value = value;
    }
  }
  return entry;
}

// Calls visit(index, entry) for each entry of text (its non-blank lines) in
// order until visit returns false.
template <typename Visit>
void ForEachEntry(std::string_view rest, Visit visit) {
  std::size_t index = 0;
  while (!rest.empty()) {
    // Each read scans the text again: a plain byte loop keeps a long line cheap.
    const auto lineEnd =
        std::find_if(rest.begin(), rest.end(), [](char c) { return c == '\r' || c == '\n'; });
    const std::size_t end = lineEnd == rest.end()
                                ? std::string_view::npos
                                : static_cast<std::size_t>(lineEnd - rest.begin());
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    while (!rest.empty() && (rest.front() == '\r' || rest.front() == '\n')) rest.remove_prefix(1);
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty()) continue;
    if (!visit(index++, ParseLine(line))) return;
  }
}

}  // namespace

// A destructor cannot report: callers that wrote close the file themselves.
SettingsStore::~SettingsStore() { static_cast<void>(CloseSettingsFile()); }

void SettingsStore::Parse() {
  if (parsed_) return;
  parsed_ = true;
  ForEachEntry(text_, [this](std::size_t, const LineEntry& line) {
    entries_.push_back(SettingsEntry{line.kind, std::string(line.name), std::string(line.value)});
    return true;
  });
  // Swapped out, not assigned: assigning an empty text keeps the room.
  std::string().swap(text_);
}

int SettingsStore::OpenSettingsFile(const std::string& path) {
  static_cast<void>(CloseSettingsFile());  // as documented: callers close what they wrote
  const std::int64_t size = platform::FileSize(path);
  if (size == -2) return 0;  // a directory is never a preferences file
  path_ = path;
  current_ = true;
  std::string contents;
  if (!platform::ReadWholeFile(path, contents)) {
    // Only a file that was missing may be created on close; one that exists
    // but cannot be read is never overwritten.
    createOnClose_ = size == -1;
    return 0;
  }
  open_ = true;
  // Reads look the file's text up as it stands; it is parsed into entries
  // only for a write, so reading a project file costs no more than its size.
  if (std::string_view(contents).starts_with(kByteOrderMark)) {
    // Erased in place: a copy would hold the file twice.
    contents.erase(0, kByteOrderMark.size());
    utf8_ = true;
  }
  text_ = std::move(contents);
  parsed_ = false;
  return 1;
}

int SettingsStore::CreateSettingsFile(const std::string& path) {
  static_cast<void>(CloseSettingsFile());  // as documented: callers close what they wrote
  if (platform::FileSize(path) == -2 || !platform::WriteWholeFile(path, "")) return 0;
  path_ = path;
  current_ = true;
  open_ = true;
  return 1;
}

std::string SettingsStore::ToStored(const std::string& text) const {
  return utf8_ ? Latin1ToUtf8(text) : text;
}

int SettingsStore::SelectSettingsGroup(const std::string& name) {
  if (!current_) return 0;
  pendingGroup_.reset();
  currentGroup_.reset();
  if (name.empty()) {
    insertAfter_.reset();
    return 1;
  }
  const std::string stored = ToStored(name);
  const auto matches = [&stored](SettingsEntry::Kind kind, std::string_view groupName) {
    return kind == SettingsEntry::Kind::kGroup && EqualsIgnoringAsciiCase(groupName, stored);
  };
  if (parsed_) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (matches(entries_[i].kind, entries_[i].name)) {
        currentGroup_ = i;
        break;
      }
    }
  } else {
    ForEachEntry(text_, [&](std::size_t i, const LineEntry& line) {
      if (matches(line.kind, line.name)) currentGroup_ = i;
      return !currentGroup_;
    });
  }
  if (currentGroup_) {
    insertAfter_ = currentGroup_;
    return 1;
  }
  pendingGroup_ = stored;
  return 0;
}

std::size_t SettingsStore::SectionEnd() const {
  std::size_t i = currentGroup_ ? *currentGroup_ + 1 : 0;
  while (i < entries_.size() && entries_[i].kind != SettingsEntry::Kind::kGroup) ++i;
  return i;
}

std::optional<std::size_t> SettingsStore::FindKey(const std::string& storedKey) const {
  const std::size_t end = SectionEnd();
  for (std::size_t i = currentGroup_ ? *currentGroup_ + 1 : 0; i < end; ++i) {
    if (entries_[i].kind == SettingsEntry::Kind::kKey &&
        EqualsIgnoringAsciiCase(entries_[i].name, storedKey)) {
      return i;
    }
  }
  return std::nullopt;
}

std::optional<std::string_view> SettingsStore::FindValue(const std::string& storedKey) const {
  if (parsed_) {
    const auto found = FindKey(storedKey);
    if (!found) return std::nullopt;
    return entries_[*found].value;
  }
  const std::size_t first = currentGroup_ ? *currentGroup_ + 1 : 0;
  std::optional<std::string_view> value;
  ForEachEntry(text_, [&](std::size_t i, const LineEntry& line) {
    if (i < first) return true;
    if (line.kind == SettingsEntry::Kind::kGroup) return false;
    if (line.kind == SettingsEntry::Kind::kKey && EqualsIgnoringAsciiCase(line.name, storedKey)) {
      value = line.value;
    }
    return !value;
  });
  return value;
}

std::string SettingsStore::ReadSettingText(const std::string& key,
                                           const std::string& defaultValue) {
  if (!current_ || pendingGroup_) return defaultValue;
  const auto found = FindValue(ToStored(key));
  if (!found) return defaultValue;
  const std::string_view value = TrimBlanks(*found);
  return utf8_ ? Utf8ToLatin1(value) : std::string(value);
}

std::optional<std::string> SettingsStore::ReadSettingAsWritten(const std::string& key) {
  if (!current_ || pendingGroup_) return std::nullopt;
  const auto found = FindValue(ToStored(key));
  if (!found) return std::nullopt;
  return std::string(TrimBlanks(*found));
}

std::int32_t SettingsStore::ReadSettingNumber(const std::string& key, std::int32_t defaultValue) {
  if (!current_ || pendingGroup_) return defaultValue;
  const auto found = FindValue(ToStored(key));
  if (!found) return defaultValue;
  return LeadingInteger(*found);
}

void SettingsStore::InsertEntry(std::size_t at, SettingsEntry entry) {
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  if (currentGroup_ && *currentGroup_ >= at) ++*currentGroup_;
  if (insertAfter_ && *insertAfter_ >= at) ++*insertAfter_;
}

void SettingsStore::MaterialisePendingGroup() {
  Parse();
  if (!pendingGroup_) return;
  SettingsEntry header;
  header.kind = SettingsEntry::Kind::kGroup;
  header.name = std::move(*pendingGroup_);
  pendingGroup_.reset();
  entries_.push_back(std::move(header));
  currentGroup_ = entries_.size() - 1;
}

void SettingsStore::WriteSettingText(const std::string& key, const std::string& value) {
  if (!current_) return;
  MaterialisePendingGroup();
  std::string storedKey = ToStored(key);
  std::string storedValue = ToStored(value);
  changed_ = true;
  if (const auto found = FindKey(storedKey)) {
    entries_[*found].name = std::move(storedKey);
    entries_[*found].value = std::move(storedValue);
    insertAfter_ = *found;
    return;
  }
  const std::size_t at = SectionEnd();
  InsertEntry(
      at, SettingsEntry{SettingsEntry::Kind::kKey, std::move(storedKey), std::move(storedValue)});
  insertAfter_ = at;
}

int SettingsStore::WriteSettingsComment(const std::string& text) {
  if (!current_) return 0;
  MaterialisePendingGroup();
  const std::size_t at = insertAfter_ ? *insertAfter_ + 1 : 0;
  InsertEntry(at, SettingsEntry{SettingsEntry::Kind::kComment, {}, ToStored(text)});
  insertAfter_ = at;
  changed_ = true;
  return 1;
}

int SettingsStore::CloseSettingsFile() {
  bool written = true;
  if (current_ && changed_ && (open_ || (platform::kIsWindows && createOnClose_))) {
    std::size_t length = kByteOrderMark.size() + platform::kLineEnd.size();
    for (const SettingsEntry& entry : entries_) {
      length += entry.name.size() + entry.value.size() + 3 + platform::kLineEnd.size();
    }
    std::string contents;
    contents.reserve(length);
    if (utf8_) {
      contents += kByteOrderMark;
      contents += platform::kLineEnd;
    }
    for (const SettingsEntry& entry : entries_) {
      switch (entry.kind) {
        case SettingsEntry::Kind::kGroup:
          contents += '[';
          contents += entry.name;
          contents += ']';
          break;
        case SettingsEntry::Kind::kComment:
          contents += "; ";
          contents += entry.value;
          break;
        case SettingsEntry::Kind::kKey:
          contents += entry.name;
          contents += " = ";
          contents += entry.value;
          break;
      }
      contents += platform::kLineEnd;
    }
    // No entries means an empty file, without even the byte order mark.
    if (entries_.empty()) contents.clear();
    // A first name that begins with the mark's bytes would make the file read
    // back as UTF-8 without them; an empty line first keeps it as it is.
    if (!utf8_ && contents.starts_with(kByteOrderMark)) {
      contents.insert(0, platform::kLineEnd);
    }
    written = platform::WriteWholeFile(path_, contents);
  }
  Reset();
  return written ? 1 : 0;
}

void SettingsStore::Reset() {
  current_ = false;
  open_ = false;
  path_.clear();
  utf8_ = false;
  changed_ = false;
  createOnClose_ = false;
  parsed_ = true;
  std::string().swap(text_);
  std::vector<SettingsEntry>().swap(entries_);
  currentGroup_.reset();
  pendingGroup_.reset();
  insertAfter_.reset();
}

}  // namespace scrivel
