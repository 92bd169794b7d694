// The parts of the Windows platform layer that run inside the test program:
// the UTF-8 and UTF-16 conversions at the system's border, and the clock.
// The console and the files are tested from outside, by the whole-run
// cases run against l9static.exe under Wine (scripts/test-windows).

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/system_clock.h"
#include "platform/windows_text.h"

namespace {

TEST(WindowsText, ValidUtf8BecomesUtf16) {
  std::wstring wide;
  ASSERT_TRUE(utf8ToWide("PR\xC3\x9C" "F.PAR", wide));
  EXPECT_EQ(L"PR\u00DCF.PAR", wide);
  // A character beyond the first 65536 takes a surrogate pair.
  ASSERT_TRUE(utf8ToWide("\xF0\x9D\x84\x9E", wide));
  EXPECT_EQ(std::wstring(L"\xD834\xDD1E"), wide);
  ASSERT_TRUE(utf8ToWide("", wide));
  EXPECT_EQ(L"", wide);
}

TEST(WindowsText, ANameThatIsNotUtf8IsRefusedButTextIsShown) {
  std::wstring wide = L"old";
  EXPECT_FALSE(utf8ToWide("PR\xDC" "F.PAR", wide));  // Latin-1
  EXPECT_EQ(L"", wide);
  EXPECT_EQ(L"PR\uFFFDF.PAR", utf8ToWideForDisplay("PR\xDC" "F.PAR"));
}

TEST(WindowsText, Utf16BecomesUtf8) {
  EXPECT_EQ("PR\xC3\x9C" "F", wideToUtf8(L"PR\u00DCF"));
  EXPECT_EQ("\xF0\x9D\x84\x9E", wideToUtf8(std::wstring(L"\xD834\xDD1E")));
  // A lone surrogate, which a console can hand over, is not passed on.
  EXPECT_EQ("a\xEF\xBF\xBD" "b", wideToUtf8(std::wstring(L"a\xD834" L"b")));
}

TEST(WindowsText, AnUnfinishedSequenceAtTheEndWaits) {
  const struct {
    const char* text;
    size_t complete;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"a\xC3", 1},                 // first byte of two
      {"a\xC3\xA4", 3},             // both
      {"\xE2\x82", 0},              // two of three
      {"\xE2\x82\xAC", 3},          // the euro sign whole
      {"x\xF0\x9D\x84", 1},         // three of four
      {"x\xF0\x9D\x84\x9E", 5},     // all four
      {"a\xFF", 2},                 // not UTF-8: nothing to wait for
      {"\x80\x80\x80\x80", 4},      // stray continuation bytes
      {"a\xC3\xA4\xA4", 4},         // one continuation too many
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.complete, completeUtf8Length(c.text)) << c.text;
}

// With TZ=UTC the local time is the time in UTC, as SOURCE_DATE_EPOCH's
// instant is shown: both give the same header.
TEST(WindowsClock, TzUtcGivesTheSameHeaderAsUtc) {
  ASSERT_EQ(0, _putenv("TZ=UTC"));
  _tzset();
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::time_t before = std::time(nullptr);
    SystemClock local(std::nullopt);
    SystemClock utc(std::to_string(before));
    std::string localText = local.dateText() + " " + local.timeText();
    std::string utcText = utc.dateText() + " " + utc.timeText();
    if (std::time(nullptr) != before) continue;  // a second went by
    EXPECT_EQ(utcText, localText);
    return;
  }
  FAIL() << "the clock kept moving";
}

}  // namespace
