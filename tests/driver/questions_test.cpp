/*
 * Tests how a typed line becomes items and numbers, and how the questions built on that behave
 * when an answer is refused. The parsing functions are called directly with tables of cases. The
 * questions run on a scripted console: a refused answer prints its message and the next queued
 * answer is taken, until one is accepted or the queue is empty, which ends the run with an
 * exception.
 */
#include "driver/questions.h"

#include <gtest/gtest.h>

#include "run/run_stopped.h"
#include "report/console_channel.h"
#include "support/fake_platform.h"

namespace {

// Items are separated by commas and lose their outer blanks, while quotes keep both blanks and
// commas. One comma at the end adds no item. Text after a closing quote becomes a second item, so
// a question that wants one item refuses the line.
TEST(Questions, AnswerItems) {
  using Items = std::vector<std::string>;
  const struct {
    const char* line;
    Items items;
  } cases[] = {
      {"", {""}},
      {"  abc  ", {"abc"}},
      {"abc,", {"abc"}},  // a comma with nothing after it is accepted
      {"abc,  ", {"abc"}},
      {"a,b", {"a", "b"}},
      {"1,,3", {"1", "", "3"}},
      {",5", {"", "5"}},
      {" \"a, b \" ", {"a, b "}},
      {"\"open", {"open"}},
      {"\"x\"y", {"x", "y"}},  // text after the closing quote is refused
  };
  for (const auto& c : cases) EXPECT_EQ(c.items, answerItems(c.line)) << c.line;
}

// Halves go to the even neighbour, so 2.5 gives 2, 3.5 gives 4 and .5 gives 0. D works as an
// exponent letter like E. No value means refused, which covers results outside 16 bits and the
// words and hexadecimal forms that C library conversions would take.
TEST(Questions, IntegerAnswer) {
  const struct {
    const char* item;
    std::optional<int16_t> value;
  } cases[] = {
      {"", 0},          {"7", 7},          {"-3", -3},
      {"2.5", 2},       {"3.5", 4},        {"1E3", 1000},
      {"1D2", 100},     {"32767", 32767},  {"-32768", -32768},
      {"32768", {}},    {"40000", {}},     {"x", {}},
      {"inf", {}},      {"nan", {}},       {"0x10", {}},
      {"12abc", {}},    {"1E", {}},        {".5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, integerAnswer(c.item)) << c.item;
}

class QuestionsTest : public ::testing::Test {
 protected:
  void answers(std::vector<std::string> lines) {
    for (const std::string& line : lines) console.addAnswer(line);
  }
  ScriptedConsole console;
  ConsoleChannel screen{console};
};

TEST_F(QuestionsTest, RefusedAnswerRedoesFromStart) {
  // The unquoted comma makes two items where one text is wanted. In quotes the same characters are
  // a single item.
  answers({"a,b", "\"a,b\""});
  screen.writeText("QUESTION");
  EXPECT_EQ("a,b", askText(screen));
  EXPECT_EQ("QUESTION\n? a,b\nRedo from start\n? \"a,b\"\n",
            console.transcript());
}

TEST_F(QuestionsTest, NumberQuestion) {
  // A word and a number beyond 16 bits are refused alike. The transcript keeps the blanks around
  // 12 as typed, although the value ignores them.
  answers({"x", "40000", " 12 "});
  EXPECT_EQ(12, askInteger(screen));
  EXPECT_EQ("? x\nRedo from start\n? 40000\nRedo from start\n?  12 \n",
            console.transcript());
  answers({""});
  EXPECT_EQ(0, askInteger(screen));
  answers({""});
  // The two functions differ only here in what they return: an empty answer is 0 for one and no
  // value for the other, which lets a caller tell it from a typed 0.
  EXPECT_EQ(std::nullopt, askIntegerOrEmpty(screen));
}

// The rules of an answer that lists several numbers, for the three and four
// factors that the settings questions ask about.
TEST(Questions, IntegerListAnswer) {
  using Values = std::optional<std::vector<int16_t>>;
  const Values refused;
  const struct {
    const char* line;
    Values three;
    Values four;
  } cases[] = {
      {"1,2,3", {{1, 2, 3}}, refused},
      {" 1 , 2 ,3 ", {{1, 2, 3}}, refused},
      {"1,2,3,4", refused, {{1, 2, 3, 4}}},
      // Empty items, blank ones too, are 0.
      {"1, ,3,4", refused, {{1, 0, 3, 4}}},
      {"1,,3", {{1, 0, 3}}, refused},
      {",,", {{0, 0, 0}}, refused},
      // Four empty items, or three and one comma after them.
      {"0,,,", {{0, 0, 0}}, {{0, 0, 0, 0}}},
      // An empty last item is a number for four factors and the one comma
      // after the last number for three.
      {"1,1,3,", {{1, 1, 3}}, {{1, 1, 3, 0}}},
      {"1,1,3,  ", {{1, 1, 3}}, {{1, 1, 3, 0}}},
      {"2,2,2,2,", refused, {{2, 2, 2, 2}}},
      // One comma after the last number, not two.
      {"2,2,2,2,,", refused, refused},
      {"1,2,3,,", refused, {{1, 2, 3, 0}}},
      {"1,2", refused, refused},
      {"1,2,3,4,5", refused, refused},
      {"", refused, refused},
      {"   ", refused, refused},
      {"1,x,3", refused, refused},
      {"1,2,3x", refused, refused},
      {"\"1\",2,3", refused, refused},
      // Numbers follow the one-answer rule; their range is the caller's.
      {"1,7,2.5", {{1, 7, 2}}, refused},
      {"1,2,40000", refused, refused},
  };
  for (const auto& c : cases) {
    // Each line is read once for three and once for four numbers, because a comma at the end can
    // count as an empty item or be ignored depending on how many are wanted.
    EXPECT_EQ(c.three, integerListAnswer(c.line, 3)) << "3: " << c.line;
    EXPECT_EQ(c.four, integerListAnswer(c.line, 4)) << "4: " << c.line;
  }
}

TEST_F(QuestionsTest, SeveralNumbers) {
  // The first three lines are refused for having no numbers, one too few and one comma too many.
  // In the last one the empty second and fourth items count as 0.
  answers({"", "1,2,3", "2,2,2,2,,", "1,,3,"});
  EXPECT_EQ((std::vector<int16_t>{1, 0, 3, 0}), askIntegers(screen, 4));
  EXPECT_EQ(
      "? \nRedo from start\n? 1,2,3\nRedo from start\n? 2,2,2,2,,\n"
      "Redo from start\n? 1,,3,\n",
      console.transcript());
}

TEST_F(QuestionsTest, CheckRefusesWithItsOwnLine) {
  answers({"1,7,1", "1,2,3"});
  // The check sees the values only after the line has been read as the right count of numbers. A
  // returned text is printed before the usual request to start again; no value means accepted.
  IntegersCheck upToThree =
      [](const std::vector<int16_t>& v) -> std::optional<std::string> {
    for (int16_t n : v)
      if (n > 3) return std::string("TOO HIGH");
    return std::nullopt;
  };
  EXPECT_EQ((std::vector<int16_t>{1, 2, 3}), askIntegers(screen, 3, upToThree));
  EXPECT_EQ("? 1,7,1\nTOO HIGH\nRedo from start\n? 1,2,3\n",
            console.transcript());
}

TEST_F(QuestionsTest, EndOfInputEndsTheRun) {
  // The only answer is refused, so the question is asked again with nothing left in the queue.
  answers({"x"});
  try {
    askInteger(screen);
    FAIL() << "no stop";
  } catch (const RunStopped& stop) {
    EXPECT_EQ(kExitFailed, stop.status);
    EXPECT_EQ(std::vector<std::string>{
                  " NO MORE INPUT: THE QUESTION WAS NOT ANSWERED"},
              stop.lines);
  }
}

TEST_F(QuestionsTest, PromptStartsOnANewLine) {
  answers({"ok"});
  // The text is written without a line end, and the prompt has to supply it. The answer's own line
  // end then puts NEXT on a fresh line.
  screen.writeText("ASKED");
  askText(screen);
  screen.writeText("NEXT");
  EXPECT_EQ("ASKED\n? ok\nNEXT", console.transcript());
}

}  // namespace
