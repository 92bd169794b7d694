#include "driver/questions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "run/run_stopped.h"
#include "report/console_channel.h"
#include "support/fake_platform.h"

namespace {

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
  answers({"a,b", "\"a,b\""});
  screen.writeText("QUESTION");
  EXPECT_EQ("a,b", askText(screen));
  EXPECT_EQ("QUESTION\n? a,b\nRedo from start\n? \"a,b\"\n",
            console.transcript());
}

TEST_F(QuestionsTest, NumberQuestion) {
  answers({"x", "40000", " 12 "});
  EXPECT_EQ(12, askInteger(screen));
  EXPECT_EQ("? x\nRedo from start\n? 40000\nRedo from start\n?  12 \n",
            console.transcript());
  answers({""});
  EXPECT_EQ(0, askInteger(screen));
  answers({""});
  EXPECT_EQ(std::nullopt, askIntegerOrEmpty(screen));
}

TEST_F(QuestionsTest, SeveralNumbers) {
  answers({"", "1,2,3", "1,2,3,4,5", "1,,3,4"});
  EXPECT_EQ((std::vector<int16_t>{1, 0, 3, 4}), askIntegers(screen, 4));
  EXPECT_EQ(3, static_cast<int>(std::count(console.transcript().begin(),
                                           console.transcript().end(), 'R')));
}

TEST_F(QuestionsTest, CheckRefusesWithItsOwnLine) {
  answers({"1,7,1", "1,2,3"});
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
  screen.writeText("ASKED");
  askText(screen);
  screen.writeText("NEXT");
  EXPECT_EQ("ASKED\n? ok\nNEXT", console.transcript());
}

}  // namespace
