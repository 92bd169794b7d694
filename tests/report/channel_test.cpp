/*
 * Checks how a report channel places text by column, first on StringChannel, which gathers its
 * output in memory, then on ConsoleChannel writing to a scripted console. Each test issues a few
 * writes, tabs or zone moves and compares the whole output, often with the column reached. The two
 * differ in width: the in-memory channel lets a line grow past 80 columns, while the console
 * breaks it there.
 */
#include "report/channel.h"

#include <gtest/gtest.h>

#include "report/console_channel.h"
#include "support/fake_platform.h"

namespace {

// Tab targets count from 1 but column() counts from 0, so tabTo(20) leaves column() at 19. A
// target already passed is reached on a new line, the current position adds nothing, and 0 writes
// nothing.
TEST(Channel, TabRule) {
  StringChannel ch;
  ch.tabTo(20);
  EXPECT_EQ(std::string(19, ' '), ch.text());

  StringChannel past;
  past.writeText(std::string(25, 'x'));
  past.tabTo(20);
  EXPECT_EQ(std::string(25, 'x') + "\n" + std::string(19, ' '), past.text());
  EXPECT_EQ(19, past.column());

  StringChannel there;
  there.writeText(std::string(19, 'x'));
  there.tabTo(20);
  EXPECT_EQ(std::string(19, 'x'), there.text());

  StringChannel low;
  low.tabTo(0);
  EXPECT_EQ("", low.text());
}

// Blanks go out in pieces of at most 128: tabs of a piece, just under and
// just over one, and of several pieces give every blank.
TEST(Channel, LongTabsGiveEveryBlank) {
  for (int blanks : {1, 127, 128, 129, 256, 257, 500}) {
    StringChannel ch;
    ch.writeText("x");
    // The "x" fills one column and the target counts from 1, so exactly `blanks` spaces are
    // needed.
    ch.tabTo(blanks + 2);
    ch.writeText("|");
    EXPECT_EQ("x" + std::string(static_cast<size_t>(blanks), ' ') + "|",
              ch.text())
        << blanks;
    EXPECT_EQ(blanks + 2, ch.column());
  }
}

TEST(Channel, NumbersInPrintedFormAndMasks) {
  StringChannel ch;
  ch.writeText("N =");
  ch.writeNumber(int16_t{5});
  ch.writeNumber(-1.5f);
  // The mask is eight wide, giving four blanks and 3.14; the fifth blank in the result trails
  // -1.5.
  ch.writeUsing("#####.##", 3.14159f);
  ch.endLine();
  EXPECT_EQ("N = 5 -1.5     3.14\n", ch.text());
}

TEST(Channel, ZonesAreFourteenColumns) {
  StringChannel ch;
  ch.writeText("X");
  ch.nextZone();
  EXPECT_EQ(14, ch.column());
  ch.nextZone();  // already at a zone start: on to the next one
  EXPECT_EQ(28, ch.column());
}

TEST(Channel, ColumnsCountCharactersNotBytes) {
  StringChannel ch;
  // The literal is split because C would otherwise be read as another hex digit of the escape.
  ch.writeText("\xC2\xB0" "C");  // °C
  EXPECT_EQ(2, ch.column());
}

TEST(Channel, ReportLinesAreNeverWrapped) {
  StringChannel ch("\r\n");
  ch.writeText(std::string(70, 'a'));
  ch.writeText(std::string(60, 'b'));
  ch.tabTo(140);
  ch.writeText("|");
  ch.endLine();
  EXPECT_EQ(std::string(70, 'a') + std::string(60, 'b') +
                std::string(9, ' ') + "|\r\n",
            ch.text());
}

// Members are built in declaration order, so console must stay ahead of screen, which is
// constructed from it.
class ConsoleChannelTest : public ::testing::Test {
 protected:
  ScriptedConsole console;
  ConsoleChannel screen{console};
};

TEST_F(ConsoleChannelTest, ItemThatDoesNotFitStartsANewLine) {
  screen.writeText(std::string(75, 'a'));
  screen.writeText("bcdefg");
  EXPECT_EQ(std::string(75, 'a') + "\nbcdefg", console.transcript());
  EXPECT_EQ(6, screen.column());
}

TEST_F(ConsoleChannelTest, NumberCountsWithItsTrailingBlank) {
  screen.writeText(std::string(76, 'a'));
  screen.writeNumber(int16_t{12});  // " 12 " needs four columns: fits
  EXPECT_EQ(std::string(76, 'a') + " 12 ", console.transcript());
  screen.endLine();
  screen.writeText(std::string(77, 'a'));
  // 77 + 4 is 81, one column too many, so the whole number moves down with its leading blank.
  screen.writeNumber(int16_t{12});
  EXPECT_EQ(std::string(76, 'a') + " 12 \n" + std::string(77, 'a') + "\n 12 ",
            console.transcript());
}

TEST_F(ConsoleChannelTest, LongItemRunsOnToTheNextScreenLine) {
  screen.writeText(std::string(85, 'a'));
  EXPECT_EQ(std::string(80, 'a') + "\n" + std::string(5, 'a'),
            console.transcript());
  EXPECT_EQ(5, screen.column());
}

TEST_F(ConsoleChannelTest, FullLineEndsOnce) {
  screen.writeText(std::string(80, 'a'));
  screen.endLine();
  screen.writeText("b");
  EXPECT_EQ(std::string(80, 'a') + "\nb", console.transcript());
}

TEST_F(ConsoleChannelTest, TabBeyondTheScreenWidthWrapsItsBlanks) {
  // From column 3 a tab to column 85 writes 84 - 3 = 81 blanks: 77 fill the
  // screen line, the other 4 begin the next one.
  screen.writeText("abc");
  screen.tabTo(85);
  screen.writeText("X");
  EXPECT_EQ("abc" + std::string(77, ' ') + "\n" + std::string(4, ' ') + "X",
            console.transcript());
  EXPECT_EQ(5, screen.column());
}

// Zones start at 0, 14, 28, 42, 56 and 70. From column 57 the next is 70, where only 10 of the 80
// columns remain, so the line ends instead.
TEST_F(ConsoleChannelTest, ZoneThatWouldLeaveLessThanAZoneStartsANewLine) {
  screen.writeText(std::string(50, 'a'));
  screen.nextZone();
  EXPECT_EQ(56, screen.column());
  screen.writeText("b");
  screen.nextZone();
  EXPECT_EQ(0, screen.column());
  EXPECT_EQ(std::string(50, 'a') + std::string(6, ' ') + "b\n",
            console.transcript());
}

}  // namespace
