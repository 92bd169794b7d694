/*
 * Checks how ItemReader cuts a file into text and number items, at commas, blanks, quotes and line
 * ends, and how it stops the run when it cannot go on. Most tests are tables of cases: check()
 * puts the contents into a file in memory, makes the listed reads in order and then asks whether
 * the file is at its end. The others drive a reader directly, for reads past the end, long lines,
 * the life of a text view and the limit on a line's length. Reads share one position in the file,
 * so one item taken wrongly shifts those after it.
 */
#include "items/item_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "run/run_stopped.h"
#include "support/fake_platform.h"

namespace {

// One read: a text item or a number item, with what it should give.
struct Read {
  // Chooses both the method that check() calls and the field it compares; the other field is not
  // looked at.
  char kind;  // 'T' text, 'N' number
  std::string text;
  float number = 0;
};

Read text(std::string expected) { return {'T', std::move(expected), 0}; }
Read number(float expected) { return {'N', "", expected}; }

std::unique_ptr<InputFile> fileWith(const std::string& contents) {
  // Static, so that the file system outlives the file handed out. Each call uses the same name,
  // and the tests hold just one such file at a time.
  static MemoryFileSystem files;
  files.put("ITEMS", contents);
  std::string reason;
  return files.openForReading("ITEMS", reason);
}

struct Case {
  const char* what;
  std::string contents;
  std::vector<Read> reads;
  bool endsAfter;  // no item left after the reads
};

void check(const Case& c) {
  std::unique_ptr<InputFile> file = fileWith(c.contents);
  ItemReader reader(*file);
  for (size_t n = 0; n < c.reads.size(); ++n) {
    // Numbers are compared for exact equality, which works because the expected values, such as
    // -150 and 0.5, have exact float forms.
    const Read& read = c.reads[n];
    if (read.kind == 'T')
      EXPECT_EQ(read.text, reader.readText()) << c.what << ", item " << n + 1;
    else
      EXPECT_EQ(read.number, reader.readNumber())
          << c.what << ", item " << n + 1;
  }
  // Catches items beyond those listed: with "A, B" and a single read the answer must be false.
  EXPECT_EQ(c.endsAfter, reader.atEnd()) << c.what;
}

TEST(ItemReader, SeparatorsAndBlanks) {
  // A comma promises another item, so "A,\r\nB" holds three: A, an empty one closed by the line
  // end, and B. Without the comma the line end merely closes A. An empty item read as a number
  // gives 0, so "5,\r\n6" reads as 5, 0, 6.
  const Case cases[] = {
      {"commas and line ends",
       "A, B C ,D\r\nE\r\n",
       {text("A"), text("B C"), text("D"), text("E")},
       true},
      {"blanks inside a text stay, blanks at its ends go",
       "   HOB  SPEED   ,X\r\n",
       {text("HOB  SPEED"), text("X")},
       true},
      {"a tab is a blank", "\tA\t,\tB \t\r\n", {text("A"), text("B")}, true},
      {"an empty line is an item", "A\r\n\r\nB\r\n",
       {text("A"), text(""), text("B")}, true},
      {"a line of blanks is an empty item", "1\r\n   \r\n2\r\n",
       {number(1), number(0), number(2)}, true},
      {"an empty item between commas", "A,,B\r\n",
       {text("A"), text(""), text("B")}, true},
      {"a line end after a comma closes an empty item", "A,\r\nB\r\n",
       {text("A"), text(""), text("B")}, true},
      {"a number before a line end that follows a comma", "5,\r\n6\r\n",
       {number(5), number(0), number(6)}, true},
      {"the line is not over", "A, B\r\n", {text("A")}, false},
  };
  for (const Case& c : cases) check(c);
}

TEST(ItemReader, QuotedItems) {
  // After the closing quote the reader skips blanks and takes one comma or line end with the item.
  // In "A"B,C nothing separates the quote from B, so B begins the next item at once.
  const Case cases[] = {
      {"commas and blanks inside quotes", "\"A, B\" , C\r\n",
       {text("A, B"), text("C")}, true},
      {"blanks inside quotes stay", "\"  X  \"\r\n", {text("  X  ")}, true},
      {"the line end after the quote goes with the item", "\"A\"   \r\nB\r\n",
       {text("A"), text("B")}, true},
      {"text after the closing quote is the next item", "\"A\"B,C\r\n",
       {text("A"), text("B"), text("C")}, true},
      {"an open quote runs to the line end", "\"A, B\r\nC\r\n",
       {text("A, B"), text("C")}, true},
      {"an empty quoted item", "\"\",X\r\n", {text(""), text("X")}, true},
  };
  for (const Case& c : cases) check(c);
}

TEST(ItemReader, NumberItems) {
  // A blank ends a number item, so "3 LEVELS" leaves LEVELS for the next read. Without a blank the
  // rest is dropped up to the comma: "12ABC, 5" gives 12 and then 5, and "0x1F" gives the 0 before
  // the x. Read as text, "3 LEVELS" stays one item.
  const Case cases[] = {
      {"text after a number and a blank is the next item", "3 LEVELS\r\n",
       {number(3), text("LEVELS")}, true},
      {"blanks after a number up to the comma", "3   , 4\r\n",
       {number(3), number(4)}, true},
      {"a number item ends at a blank only", "12ABC, 5\r\n",
       {number(12), number(5)}, true},
      {"a comment line reads as 0", "INFO\r\n4\r\n",
       {number(0), number(4)}, true},
      {"words that begin like inf and nan are not numbers",
       "NANOMETRES\r\ninf\r\nnan\r\n",
       {number(0), number(0), number(0)}, true},
      {"no hexadecimal", "0x1F\r\n", {number(0)}, true},
      {"sign, point and exponents", "-1.5E2, .5, 2.5D1, 7.\r\n",
       {number(-150), number(0.5f), number(25), number(7)}, true},
      {"an exponent letter without digits", "4E, 1\r\n",
       {number(4), number(1)}, true},
      {"a number as a text item keeps its text", "3, 3 LEVELS\r\n",
       {text("3"), text("3 LEVELS")}, true},
  };
  for (const Case& c : cases) check(c);
}

TEST(ItemReader, LineEndsAndTheEndOfTheFile) {
  // In "A\r\n\rB\nC" the CR LF ends A as one line end, and the lone CR then ends an empty line,
  // which gives the empty item before B. Ctrl-Z ends the file wherever it stands: B before it is
  // still an item, C after it is not, and at the start of a line it adds no empty item.
  const Case cases[] = {
      {"LF", "A\nB\n", {text("A"), text("B")}, true},
      {"lone CR", "A\rB\r", {text("A"), text("B")}, true},
      {"CR LF, lone CR and LF mixed", "A\r\n\rB\nC",
       {text("A"), text(""), text("B"), text("C")}, true},
      {"CR CR LF is two line ends", "A\r\r\nB",
       {text("A"), text(""), text("B")}, true},
      {"a last line without a line end", "A\r\nB",
       {text("A"), text("B")}, true},
      {"Ctrl-Z ends the file", "A\r\nB\x1A\r\nC\r\n",
       {text("A"), text("B")}, true},
      {"Ctrl-Z at the start of a line", "A\r\n\x1A", {text("A")}, true},
      {"Ctrl-Z inside quotes", "\"A\x1A\"\r\nB\r\n", {text("A")}, true},
      {"an empty file", "", {}, true},
      {"a file of one line end holds one empty item", "\r\n", {text("")},
       true},
  };
  for (const Case& c : cases) check(c);
}

TEST(ItemReader, BytesThatAreNotText) {
  // The length is given because the first byte is a NUL, at which a string made from the literal
  // alone would end.
  const std::string bytes("\x00\x01\xFF,\x80\x7F\r\n\xC2\xB5m\r\n", 12);
  const Case c = {"control bytes and bytes above 127",
                  bytes,
                  {text(std::string("\x00\x01\xFF", 3)), text("\x80\x7F"),
                   text("\xC2\xB5m")},
                  true};
  check(c);
}

TEST(ItemReader, ReadingPastTheEndFails) {
  // The last literal is in two parts because B is a hexadecimal digit and would otherwise join the
  // escape \x1A. The Ctrl-Z hides that B, so A is the sole item there.
  for (const char* contents : {"", "A\r\n", "A\x1A" "B\r\n"}) {
    std::unique_ptr<InputFile> file = fileWith(contents);
    ItemReader reader(*file);
    if (*contents != '\0') {
      EXPECT_EQ("A", reader.readText());
    }
    // Both reads use the same reader, so the number read also shows that a reader which has failed
    // once fails again.
    for (bool asNumber : {false, true}) {
      try {
        if (asNumber)
          reader.readNumber();
        else
          reader.readText();
        // Records the failure and lets the loops go on, where FAIL() would leave the test.
        ADD_FAILURE() << "no failure for " << contents;
      } catch (const RunStopped& stop) {
        EXPECT_EQ(kExitFailed, stop.status);
        EXPECT_EQ(std::vector<std::string>{"Input past end of file"},
                  stop.lines);
      }
    }
  }
}

TEST(ItemReader, ReadingPastTheEndNamesTheFileOnTheErrorStream) {
  std::unique_ptr<InputFile> file = fileWith("A\r\n");
  ItemReader reader(*file, "RUN.DAT");
  reader.readText();
  try {
    reader.readNumber();
    ADD_FAILURE() << "no failure";
  } catch (const RunStopped& stop) {
    // The screen line does not name the file; the name given to the constructor appears in the
    // detail alone.
    EXPECT_EQ(std::vector<std::string>{"Input past end of file"}, stop.lines);
    EXPECT_EQ("l9static: RUN.DAT ends before all its items were read",
              stop.detail);
  }
}

TEST(ItemReader, LongLines) {
  // A line far longer than any buffer the reader might keep.
  std::string item(200000, 'X');
  // Two items of 200000 characters and their comma make a line of 400001, still below the limit of
  // 1048576.
  std::unique_ptr<InputFile> file = fileWith(item + "," + item + "\r\n7");
  ItemReader reader(*file);
  EXPECT_EQ(item, reader.readText());
  EXPECT_EQ(item, reader.readText());
  EXPECT_EQ(7.0f, reader.readNumber());
  EXPECT_TRUE(reader.atEnd());
}

// The reader takes the file in blocks of 4096 bytes: lines that end just
// before, at or just after the end of a block, with each kind of line end
// (a CR LF may have its CR in one block and its LF in the next).
TEST(ItemReader, LinesAtTheEndOfABlock) {
  // With 4095 bytes and CR LF, the CR is byte 4096, the last of its block, and the LF opens the
  // next; 8191 does the same one block later. Taking that LF for a line end of its own would put
  // an empty item before B.
  for (size_t length : {4094, 4095, 4096, 4097, 8190, 8191}) {
    for (const char* lineEnd : {"\r\n", "\n", "\r"}) {
      const std::string first(length, 'A');
      const Case c = {"a line at a block's end",
                      first + lineEnd + " B ,C" + lineEnd + "\"D\"" + lineEnd,
                      {text(first), text("B"), text("C"), text("D")},
                      true};
      SCOPED_TRACE(std::to_string(length) + " bytes");
      check(c);
    }
  }
}

// A view is the item until the next read, also where the line ran over
// the end of a block.
TEST(ItemReader, TextViewsLastUntilTheNextRead) {
  // Longer than a block of 4096 bytes, so this item cannot lie within a single one.
  const std::string long1(5000, 'L');
  std::unique_ptr<InputFile> file =
      fileWith("  ONE  , \"TWO\"\r\n" + long1 + ",X\r\n\r\nLAST");
  ItemReader reader(*file);
  const char* expected[] = {"ONE", "TWO", long1.c_str(), "X", "", "LAST"};
  for (const char* item : expected) {
    ASSERT_FALSE(reader.atEnd());
    // Compared at once, before the next turn of the loop reads on and ends the view's life.
    EXPECT_EQ(item, reader.readTextView());
  }
  EXPECT_TRUE(reader.atEnd());
}

// Line n counts every line end (CR LF, LF, a lone CR) and empty lines.
TEST(ItemReader, ALineLongerThanTheLimitEndsTheRun) {
  const std::string atLimit(ItemReader::kMaxLineLength, '7');
  const std::string beyond = atLimit + "1";
  const struct {
    std::string contents;
    const char* line;
  } cases[] = {
      {beyond, "1"},
      {"A\r\n\r\nB\rC\n" + beyond + "\r\n", "5"},
      {"A\r\n" + atLimit + "," + atLimit + "\r\n", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::unique_ptr<InputFile> file = fileWith(c.contents);
    ItemReader reader(*file, "RUN.DAT");
    try {
      while (!reader.atEnd()) reader.readText();
      ADD_FAILURE() << "no failure";
    } catch (const RunStopped& stop) {
      EXPECT_EQ(kExitFailed, stop.status);
      EXPECT_EQ(std::vector<std::string>{" LINE " + std::string(c.line) +
                                         " OF RUN.DAT IS TOO LONG FOR THIS "
                                         "PROGRAM"},
                stop.lines);
      EXPECT_EQ("l9static: RUN.DAT: line " + std::string(c.line) +
                    " is longer than 1048576 characters",
                stop.detail);
    }
  }
  // Lines of exactly the limit pass, with or without a line end, and the count starts again at
  // each line.
  std::unique_ptr<InputFile> file = fileWith(atLimit + "\r\n" + atLimit);
  ItemReader reader(*file);
  EXPECT_EQ(atLimit, reader.readText());
  EXPECT_EQ(atLimit, reader.readText());
  EXPECT_TRUE(reader.atEnd());
}

// A file without end, like /dev/zero: reading stops soon after the limit.
TEST(ItemReader, AnEndlessLineIsNotReadToItsEnd) {
  class EndlessFile : public InputFile {
   public:
    size_t read(char* buffer, size_t capacity) override {
      std::fill(buffer, buffer + capacity, '\0');
      given += capacity;
      // Ends the data after 1 GiB, so that a reader without a limit would fail the test instead of
      // running forever.
      return given > (size_t{1} << 30) ? 0 : capacity;
    }
    size_t given = 0;
  } file;
  ItemReader reader(file, "SPLD4.DAT");
  EXPECT_THROW(reader.readNumber(), RunStopped);
  // Allows two blocks of 4096 bytes beyond the limit, as the reader takes whole blocks.
  EXPECT_LE(file.given, ItemReader::kMaxLineLength + 8192);
}

}  // namespace
