#include "html/html_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace scrivel {
namespace {

// Keeps what it is given, and where each piece came from.
struct Collector : HtmlSink {
  void Write(std::string_view bytes) override {
    text += bytes;
    pieces.push_back(bytes);
  }
  std::string text;
  std::vector<std::string_view> pieces;
};

// The same calls on any page; long is larger than the limit used below.
void Compose(HtmlPage& page, const std::string& title, const std::string& longText) {
  page.SetGenerator("gen");
  page.SetTitle(title);
  page.AddInlineStyle("p {}");
  page.RawHeading(1, page.Title());
  page.Heading(2, Markup::Raw("Syntax"));
  HtmlFontStyle bold;
  bold.Bold = 1;
  page.Open("span", nullptr, &bold);
  page.AddRaw(longText);
  page.Close("span");
  for (int i = 0; i < 20; ++i) {
    page.AddRawLink("Functions/a.html", "name", "()");
    page.LineBreak();
    page.Add(Markup::Text("a < b"));
  }
  page.RawHeading(3, longText);
}

TEST(HtmlPage, SpilledPageHasTheBytesOfThePageComposedWhole) {
  const std::string longText(300, 'n');
  struct Case {
    const char* label;
    std::string title;
  };
  const Case cases[] = {{"short title", "T"}, {"title longer than the limit", longText + "()"}};
  for (const Case& c : cases) {
    HtmlPage whole;
    Compose(whole, c.title, longText);
    const std::string expected = whole.Take();
    EXPECT_FALSE(whole.Spilled());

    Collector sink;
    HtmlPage spilled;
    constexpr std::size_t kLimit = 64;
    spilled.SpillTo(sink, kLimit);
    Compose(spilled, c.title, longText);
    EXPECT_TRUE(spilled.Spilled()) << c.label;
    const std::string rest = spilled.Take();
    EXPECT_EQ(sink.text + rest, expected) << c.label;
    // The long text went to the sink as it stands, not copied; every other
    // piece stays near the limit (a tag may pass it).
    EXPECT_TRUE(std::any_of(sink.pieces.begin(), sink.pieces.end(), [&](std::string_view piece) {
      return piece.data() == longText.data();
    })) << c.label;
    for (const std::string_view piece : sink.pieces) {
      if (piece.size() > 2 * kLimit) {
        EXPECT_TRUE(piece == longText || piece == c.title) << c.label << ": " << piece.size();
      }
    }
    EXPECT_LE(rest.size(), kLimit + 32) << c.label;
  }
}

TEST(HtmlPage, APageWithinTheLimitGoesWholeToTake) {
  Collector sink;
  HtmlPage page;
  page.SpillTo(sink, 1 << 20);
  page.SetTitle("T");
  page.Heading(1, Markup::Text("<T>"));
  HtmlPage plain;
  plain.SetTitle("T");
  plain.Heading(1, Markup::Text("<T>"));
  EXPECT_EQ(page.Take(), plain.Take());
  EXPECT_FALSE(page.Spilled());
  EXPECT_TRUE(sink.text.empty());
}

}  // namespace
}  // namespace scrivel
