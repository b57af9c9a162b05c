// The settings store: INI-style preferences files. One file is current at a
// time; it is read whole on open, reads and writes work on its entries in
// memory, and it is written back on close only when something was written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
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
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Non-zero when the file could be opened (read and write, else read only).
  int OpenSettingsFile(const std::string& path);
  // Non-zero when the file was created (emptied when it existed).
  int CreateSettingsFile(const std::string& path);
  // 1 when a header matched (or for the empty name); 0 otherwise, and the
  // name becomes the pending group.
  int SelectSettingsGroup(const std::string& name);
  std::string ReadSettingText(const std::string& key, const std::string& defaultValue);
  std::int32_t ReadSettingNumber(const std::string& key, std::int32_t defaultValue);
  void WriteSettingText(const std::string& key, const std::string& value);
  int WriteSettingsComment(const std::string& text);
  void CloseSettingsFile();

  bool IsOpen() const { return open_; }

 private:
  std::optional<std::size_t> FindKey(const std::string& key) const;
  void MaterialisePendingGroup();
  void Reset();

  bool open_ = false;
  std::string path_;
  bool utf8_ = false;
  bool changed_ = false;
  bool existed_ = false;
  std::vector<SettingsEntry> entries_;
  std::optional<std::size_t> currentGroup_;  // index of the selected header
  std::optional<std::string> pendingGroup_;
  std::optional<std::size_t> insertAfter_;  // entry after which comments go
};

}  // namespace scrivel
