// The log line format and the logger on arbitrary formats, messages, dates
// and filters. With the program's own format the category and the message
// appear in the line as they are, whatever they hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz_support.h"
#include "log/logger.h"

namespace {

using scrivel::fuzz::Check;

constexpr const char* kProgramFormat = "[%yyyy.%mm.%dd %hh:%ii:%ss](%cat) - %content";
constexpr const char* kDatePart = "[%yyyy.%mm.%dd %hh:%ii:%ss]";

void CheckProgramFormat(const scrivel::LogMessage& message) {
  using namespace scrivel;
  Logger program;
  program.Format = kProgramFormat;
  Logger date;
  date.Format = kDatePart;
  const std::string expected =
      ExpandLogFormat(date, message) + "(" + message.Category + ") - " + message.Content;
  const std::string line = ExpandLogFormat(program, message);
  Check(line == expected, "a message is not inserted as it is", line + "\n" + expected);
}

// A few logger calls chosen by the input; the file stays in the scratch area.
void RunLogger(FuzzedDataProvider& input, const std::string& format) {
  using namespace scrivel;
  static const std::string file = fuzz::Scratch() / "fuzz.log";
  Logging logging;
  const std::int64_t id = input.ConsumeBool() ? -1 : 7;
  const std::int64_t made = logging.CreateLogger(id);
  const std::int64_t handle = id == -1 ? made : id;  // a slot number is its own handle
  logging.SetLoggerFile(handle, file);
  logging.SetLoggerFormat(handle, format);
  logging.SetLoggerImmediate(handle, input.ConsumeIntegral<std::int32_t>());
  logging.SetLoggerLevel(handle, input.ConsumeIntegral<std::int32_t>());
  logging.SetLoggerName(handle, input.ConsumeRandomLengthString(16));
  for (int i = 0; i < 3 && input.ConsumeBool(); ++i) {
    logging.SetLogFilter(handle, input.ConsumeIntegralInRange<std::int32_t>(0, 4),
                         input.ConsumeIntegralInRange<std::int32_t>(0, 7),
                         input.ConsumeRandomLengthString(16));
  }
  for (int i = 0; i < 8 && input.remaining_bytes() > 0; ++i) {
    const std::string content = input.ConsumeRandomLengthString(48);
    const std::string category = input.ConsumeRandomLengthString(12);
    logging.AddLogMessage(handle, content, category, input.ConsumeIntegral<std::int32_t>());
  }
  Check(logging.WriteLogFile(handle) == 1, "the log file could not be rewritten");
  if (input.ConsumeBool()) logging.ClearLogFilters(handle);
  logging.ClearLogMessages(handle);
  logging.FreeLogger(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivel;
  FuzzedDataProvider input(data, size);
  Logger logger;
  logger.Format = input.ConsumeRandomLengthString(64);
  LogMessage message;
  message.Content = input.ConsumeRandomLengthString(64);
  message.Category = input.ConsumeRandomLengthString(16);
  message.Level = input.ConsumeIntegral<std::int32_t>();
  message.Date = input.ConsumeIntegral<std::int32_t>();

  ExpandLogFormat(logger, message);
  ParseLogNumber(message.Content);
  CheckProgramFormat(message);
  RunLogger(input, logger.Format);
  return 0;
}
