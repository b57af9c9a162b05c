// The scanner on arbitrary bytes: it must not fail, the keyword pre-test must
// not change a single record, and no record may name a page outside its
// category directory.
#include <string>
#include <string_view>

#include "export/catalog.h"
#include "export/page_identities.h"
#include "fuzz_support.h"
#include "source/scan_test_support.h"
#include "source/scanner.h"

namespace {

using scrivel::fuzz::Check;

// Pages are "<category>/" + name + ".html": a name without separators (nor
// a drive or stream colon, nor a NUL that would cut the path) stays there.
bool IsPlainComponent(std::string_view name) {
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

void CheckPageNames(const scrivel::Model& model) {
  using namespace scrivel;
  const Catalog catalog(model);
  const PageIdentities pages(catalog);
  for (const KindTraits& traits : kKinds) {
    const std::size_t count = CountOf(model, traits.kind);
    for (std::uint32_t i = 0; i < count; ++i) {
      const RecordRef ref{traits.kind, i};
      Check(IsPlainComponent(pages.Name(ref)), traits.name, std::string(NameOf(model, ref)));
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace scrivel;
  PatternMatcher& matcher = testutil::CompiledMatcher();
  static const std::string path = fuzz::Scratch() / "source.pb";
  testutil::WriteFile(path, std::string(fuzz::AsText(data, size)));

  int messages = 0;
  const platform::MessageBoxFn box = [&messages](const std::string&, const std::string&) {
    ++messages;
  };
  Model filtered;
  Model unfiltered;
  ScanFile(ScanContext{matcher, filtered, box, true}, path, 3);
  ScanFile(ScanContext{matcher, unfiltered, box, false}, path, 3);
  Check(messages == 0, "the scanner could not open its file");

  const std::string withTest = testutil::DumpRecords(filtered);
  const std::string withoutTest = testutil::DumpRecords(unfiltered);
  Check(withTest == withoutTest, "the keyword pre-test changed the records",
        "with the pre-test:\n" + withTest + "without it:\n" + withoutTest);
  CheckPageNames(filtered);
  return 0;
}
