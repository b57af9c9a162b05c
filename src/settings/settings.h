// The settings store: INI-style preferences files. One file is current at a
// time; it is read whole on open, reads and writes work on its entries in
// memory, and it is written back on close only when something was written.
// Nothing is logged or shown here: callers report failures.
//
// Thread safety: a store is used from one thread at a time, its reads too
// (they go through the current group). Stores share nothing, but two on one
// file write it back in the order they close.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {

struct SettingsEntry {
  enum class Kind { kGroup, kComment, kKey };
  Kind kind = Kind::kKey;
  std::string name;   // group or key name
  std::string value;  // key value or comment text
};

class SettingsStore {
 public:
  SettingsStore() = default;
  // Closes the current file as CloseSettingsFile does.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Closes the current file first, then reads the file at path whole. Returns
  // 1 when it could be read, else 0 with no entries: reads then give their
  // defaults, and writes are kept only so that the Windows build can create
  // a missing file on close (the Linux build writes nothing back then).
  [[nodiscard]] int OpenSettingsFile(const std::string& path);
  // Closes the current file first; creates the file, emptying it when it
  // exists. Returns 1 when created, else 0 (no file is current then).
  [[nodiscard]] int CreateSettingsFile(const std::string& path);
  // 1 when a header matched, ignoring ASCII case (or for the empty name: the
  // section before the first header); 0 when no file is current or no header
  // matched, and the name then becomes the pending group.
  int SelectSettingsGroup(const std::string& name);
  // The key's value in the current section without blanks at its ends, or
  // defaultValue when no file is current, a group is pending or the key is
  // missing.
  // In a UTF-8 file (one that began with the byte order mark) the value is
  // converted to ISO-8859-1, and one that cannot be (a character beyond
  // U+00FF, bytes that are not UTF-8) reads as the empty text; a sequence cut
  // off at its end is dropped.
  std::string ReadSettingText(const std::string& key, const std::string& defaultValue);
  // The value as the file holds it, without blanks at its ends and never
  // converted (UTF-8 when IsUtf8()); nullopt where ReadSettingText gives its
  // default. For values that must not lose a byte: paths name files.
  std::optional<std::string> ReadSettingAsWritten(const std::string& key);
  // The value's leading decimal integer (0 when it starts with no digit),
  // cut to its low 32 bits; defaultValue in the same cases as above. Read
  // from the bytes as written: digits are the same in either encoding, so a
  // value that would not convert still gives its number.
  std::int32_t ReadSettingNumber(const std::string& key, std::int32_t defaultValue);
  // Replaces the key's value (and its name, letter case included) or adds the
  // key at the end of the current section; a pending group is appended first.
  void WriteSettingText(const std::string& key, const std::string& value);
  // Adds a comment after the insert position; 1, or 0 when no file is current.
  [[nodiscard]] int WriteSettingsComment(const std::string& text);
  // Writes the file back when something was written, then forgets it.
  // Returns 0 when that write failed (the file may then be incomplete), else 1.
  [[nodiscard]] int CloseSettingsFile();

  // Whether the last open or create succeeded and the file is still current.
  bool IsOpen() const { return open_; }
  // Whether the current file began with the UTF-8 byte order mark.
  bool IsUtf8() const { return utf8_; }

 private:
  // Entry indices count the file's non-blank lines, parsed or not.
  std::optional<std::size_t> FindKey(const std::string& storedKey) const;  // parsed only
  std::optional<std::string_view> FindValue(const std::string& storedKey) const;
  std::size_t SectionEnd() const;
  std::string ToStored(const std::string& text) const;
  void MaterialisePendingGroup();
  void InsertEntry(std::size_t at, SettingsEntry entry);
  // Turns text_ into entries_, before the first write.
  void Parse();
  void Reset();

  bool current_ = false;  // reads and writes act on the entries
  bool open_ = false;     // the file itself was opened or created
  std::string path_;
  bool utf8_ = false;
  bool changed_ = false;
  bool createOnClose_ = false;  // the file was missing when opened
  // The file's text after its byte order mark until the first write
  // (parsed_ false), then entries_.
  std::string text_;
  bool parsed_ = true;
  std::vector<SettingsEntry> entries_;
  std::optional<std::size_t> currentGroup_;  // index of the selected header
  std::optional<std::string> pendingGroup_;  // held as stored (UTF-8 when utf8_)
  std::optional<std::size_t> insertAfter_;   // entry after which comments go
};

}  // namespace scrivel
