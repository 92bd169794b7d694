// The confirmation file: lines of numbers by the spreadsheet's number rule,
// and every fault named by its line and item.

#include "confirmation/confirmation_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A text counts only when all of it is one number: a leading blank, text after the digits or a
// second point refuses the whole item instead of yielding its leading part.
TEST(PlainNumber, TakesOnlyWholeNumbers) {
  struct Case {
    const char* text;
    bool number;
    float value;
  };
  // 1e40 is well formed but lies beyond the largest float, about 3.4e38, so it is refused like a
  // word. inf, nan and 0x10 are refused too, although strtof would take them.
  const Case cases[] = {
      {"2.09", true, 2.09f},    {"-1.5", true, -1.5f},  {"+3", true, 3},
      {".5", true, 0.5f},       {"5.", true, 5},        {"1e2", true, 100},
      {"1.5E-1", true, 0.15f},  {"N/A", false, 0},      {"", false, 0},
      {"1.2.3", false, 0},      {"1e", false, 0},       {"1D2", false, 0},
      {"--1", false, 0},        {"1,5", false, 0},      {"2.09x", false, 0},
      {" 2", false, 0},         {"inf", false, 0},      {"nan", false, 0},
      {"0x10", false, 0},       {".", false, 0},        {"1e40", false, 0},
  };
  for (const Case& c : cases) {
    const std::optional<float> value = plainNumber(c.text);
    ASSERT_EQ(c.number, value.has_value()) << c.text;
    if (c.number) {
      EXPECT_EQ(c.value, *value) << c.text;
    }
  }
  bool tooLarge = false;
  EXPECT_FALSE(plainNumber("1e40", &tooLarge));
  EXPECT_TRUE(tooLarge);
  // The flag is still true from the call before, so this also proves that plainNumber clears it
  // when the text is no number at all.
  EXPECT_FALSE(plainNumber("x", &tooLarge));
  EXPECT_FALSE(tooLarge);
}

TEST(ConfirmationFile, ReadsRunsSeparatedByCommasBlanksAndTabs) {
  // The byte order mark is a literal of its own because a hex escape takes every hex digit after
  // it: joined, \xBF would swallow the 1 of 1.05.
  const std::string text =
      "\xEF\xBB\xBF" "1.05, 1.04, 1.06 1.05\r\n"
      "\n"
      "   \t \r\n"
      "1.04,1.05\t1.05 ,1.06\n"
      "  -2.5e-1   3  ";  // no line end after the last line
  const ConfirmationFileRead read = readConfirmationFile(text);
  ASSERT_EQ("", read.fault);
  ASSERT_EQ(3u, read.runs.size());
  EXPECT_EQ(1, read.runs[0].line);
  EXPECT_EQ((std::vector<float>{1.05f, 1.04f, 1.06f, 1.05f}),
            read.runs[0].observations);
  EXPECT_EQ(4, read.runs[1].line);
  EXPECT_EQ((std::vector<float>{1.04f, 1.05f, 1.05f, 1.06f}),
            read.runs[1].observations);
  EXPECT_EQ(5, read.runs[2].line);
  EXPECT_EQ((std::vector<float>{-0.25f, 3}), read.runs[2].observations);
  // The reader accepts lines of unequal length; the count is checked separately. The first two
  // runs have 4 values each and pass, while the third has 2.
  EXPECT_EQ("", observationCountFault(
                    std::vector<ConfirmationLine>(read.runs.begin(),
                                                  read.runs.begin() + 2),
                    4));
  EXPECT_EQ(
      "line 5: 2 observations, expected 4 observations (as many as each run "
      "of the experiment has)",
      observationCountFault(read.runs, 4));
}

TEST(ConfirmationFile, NamesTheLineAndTheItemOfAFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  // A semicolon does not separate, so 1;2 is one item. An empty item takes a number of its own,
  // and the escape character is shown as a question mark.
  const Case cases[] = {
      {"1, 2\n1, N/A\n", "line 2: item 2, 'N/A', is not a number"},
      {"\n\n1;2\n", "line 3: item 1, '1;2', is not a number"},
      {"1,,2\n",
       "line 1: item 2 is empty (two separators in a row, or one at the start "
       "or end of the line)"},
      {",1\n",
       "line 1: item 1 is empty (two separators in a row, or one at the start "
       "or end of the line)"},
      {"1, 2,\n", "line 1: item 3 is empty (a comma at the end of the line)"},
      {"1 1e40\n", "line 1: item 2, '1e40', is too large for single precision"},
      {"2.09 \"2.17\"\n", "line 1: item 2, '\"2.17\"', is not a number"},
      {"1\x1b[31m\n", "line 1: item 1, '1?[31m', is not a number"},
      {"", "no confirmation run: the file holds no line of observations"},
      {"\r\n \n", "no confirmation run: the file holds no line of observations"},
  };
  for (const Case& c : cases) {
    const ConfirmationFileRead read = readConfirmationFile(c.text);
    EXPECT_EQ(c.fault, read.fault) << c.text;
  }
  EXPECT_EQ("line 1: 1 observation, expected 2 observations (as many as "
            "each run of the experiment has)",
            observationCountFault(readConfirmationFile("7\n").runs, 2));
}

}  // namespace
