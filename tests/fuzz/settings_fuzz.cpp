// The settings store on an arbitrary file: reading, writing a key and a
// comment, and writing the file back. A key written with a value that fits
// on one line reads back as that value, and writing back a file that was
// written back already changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/text.h"
#include "settings/settings.h"

namespace {

using scrivel::fuzz::Check;

bool OnOneLine(std::string_view text) {
  return text.find_first_of("\r\n") == std::string_view::npos;
}

// The trim of the settings store itself.
std::string_view TrimBlanks(std::string_view text) { return scrivel::TrimBytes(text, " \t"); }

// A group, key and value the file format can hold as they are: a key line
// loses blanks around the name, a name cannot start a comment or a header
// or hold "=", and a header ends at its first "]".
bool Representable(const std::string& group, const std::string& key, const std::string& value) {
  return OnOneLine(group) && group.find(']') == std::string::npos && OnOneLine(key) &&
         key == TrimBlanks(key) && key.find('=') == std::string::npos && !key.starts_with(';') &&
         !key.starts_with('[') && OnOneLine(value);
}

void ReadProjectKeys(scrivel::SettingsStore& settings) {
  settings.SelectSettingsGroup("PROJECT");
  settings.ReadSettingText("Filename", "");
  settings.SelectSettingsGroup("PROJECT_FORMAT");
  settings.ReadSettingNumber("ExportCHM", 0);
  settings.SelectSettingsGroup("EXPORT_CHM");
  settings.ReadSettingText("PathOutput", "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivel;
  FuzzedDataProvider input(data, size);
  const std::string group = input.ConsumeRandomLengthString(40);
  const std::string key = input.ConsumeRandomLengthString(40);
  const std::string value = input.ConsumeRandomLengthString(80);
  const std::string comment = input.ConsumeRandomLengthString(40);
  const bool withComment = input.ConsumeBool();
  const std::string file = input.ConsumeRemainingBytesAsString();

  static const std::string path = fuzz::Scratch() / "prefs.ini";
  testutil::WriteFile(path, file);
  {
    SettingsStore settings;
    Check(settings.OpenSettingsFile(path) == 1, "an existing file could not be opened");
    ReadProjectKeys(settings);
    settings.SelectSettingsGroup(group);
    settings.ReadSettingNumber(key, 0);
    settings.WriteSettingText(key, value);
    if (withComment) Check(settings.WriteSettingsComment(comment) == 1, "a comment was refused");
    Check(settings.CloseSettingsFile() == 1, "the file could not be written back");
  }
  if (!Representable(group, key, value) || (withComment && !OnOneLine(comment))) return 0;

  const std::string written = testutil::ReadFile(path);
  {
    SettingsStore settings;
    Check(settings.OpenSettingsFile(path) == 1, "the written file could not be opened");
    settings.SelectSettingsGroup(group);
    const std::string missing = "\x01 missing";
    const std::string read = settings.ReadSettingText(key, missing);
    Check(read == TrimBlanks(value), "a written key does not read back",
          "read [" + read + "] for [" + value + "] in\n" + written);
    // Writing the same value again makes the file read back to itself.
    settings.WriteSettingText(key, value);
    Check(settings.CloseSettingsFile() == 1, "the file could not be written back");
  }
  const std::string rewritten = testutil::ReadFile(path);
  Check(rewritten == written, "writing a file back changed it",
        "first:\n" + written + "\nthen:\n" + rewritten);
  return 0;
}
