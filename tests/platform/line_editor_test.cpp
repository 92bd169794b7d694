#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

// Two questions with rules of their own: the first opens a name ending in
// ".PAR" as typed when it is at most 11 characters long, refuses a longer
// one, and reads any other as its first 7 characters and ".PAR"; the
// second opens names ending in ".DAT", or in ".csv" in any case, as typed
// and adds ".DAT" to any other.
bool endsIn(const std::string& name, const std::string& tail) {
  return name.size() >= tail.size() &&
         name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

const FileNameQuestion kParameterQuestion = {
    {".PAR"},
    [](const std::string& answer) -> std::optional<std::string> {
      if (!endsIn(answer, ".PAR")) return answer.substr(0, 7) + ".PAR";
      if (answer.size() > 11) return std::nullopt;
      return answer;
    },
    "NAME.PAR"};

const FileNameQuestion kDataQuestion = {
    {".DAT", ".CSV"},
    [](const std::string& answer) -> std::optional<std::string> {
      std::string tail = answer.substr(answer.size() < 4 ? 0 : answer.size() - 4);
      for (char& c : tail) c = static_cast<char>(std::toupper(c));
      return endsIn(answer, ".DAT") || tail == ".CSV" ? answer
                                                       : answer + ".DAT";
    },
    "NAME.DAT"};

// Tab offers only the names that the question opens as typed; where other
// spellings alone begin with what was typed, it says what each would be
// read as, or that it would be refused.
TEST(FileNameCompletions, OnlyNamesThatOpenAsTyped) {
  const std::vector<std::string> names = {
      "SPLD4.PAR", "spld5.par",    "SPLD4.DAT",    "PAINT.Par",
      "NOTES",     "X.PAR",        ".PAR",         "trial.par",
      "LONGNAME.PAR", "RUNS.csv", "runs2.CSV",    "runs3.Csv",
      "runs.dat",  "SPLD4.PAR.BAK"};
  const struct {
    const char* prefix;
    const FileNameQuestion* question;
    std::vector<std::string> offered;
    std::vector<std::string> notes;
  } cases[] = {
      {"", &kParameterQuestion, {".PAR", "SPLD4.PAR", "X.PAR"}, {}},
      {"SP", &kParameterQuestion, {"SPLD4.PAR"}, {}},
      // The prefix may run into the extension, or be the whole name.
      {"SPLD4.P", &kParameterQuestion, {"SPLD4.PAR"}, {}},
      {"SPLD4.PAR", &kParameterQuestion, {"SPLD4.PAR"}, {}},
      {"tr",
       &kParameterQuestion,
       {},
       {"trial.par would be read as trial.p.PAR: the program opens "
        "NAME.PAR"}},
      {"sp",
       &kParameterQuestion,
       {},
       {"spld5.par would be read as spld5.p.PAR: the program opens "
        "NAME.PAR"}},
      {"PAINT",
       &kParameterQuestion,
       {},
       {"PAINT.Par would be read as PAINT.P.PAR: the program opens "
        "NAME.PAR"}},
      {"L",
       &kParameterQuestion,
       {},
       {"LONGNAME.PAR would be refused: the program opens NAME.PAR"}},
      {"Q", &kParameterQuestion, {}, {}},
      {"SPLD4", &kDataQuestion, {"SPLD4.DAT"}, {}},
      // Spreadsheet files in any case open as typed.
      {"R", &kDataQuestion, {"RUNS.csv"}, {}},
      {"runs", &kDataQuestion, {"runs2.CSV", "runs3.Csv"}, {}},
      {"runs.",
       &kDataQuestion,
       {},
       {"runs.dat would be read as runs.dat.DAT: the program opens "
        "NAME.DAT"}},
      {"NOTES", &kDataQuestion, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    const FileNameCompletions found =
        fileNameCompletions(names, c.prefix, *c.question);
    EXPECT_EQ(c.offered, found.names);
    EXPECT_EQ(c.notes, found.notes);
  }
}

// Bytes handed to the editor one by one, as the console's wait hands them.
struct Typed {
  std::vector<int> bytes;
  size_t next = 0;
  static int take(void* context) {
    Typed& typed = *static_cast<Typed*>(context);
    return typed.next < typed.bytes.size() ? typed.bytes[typed.next++] : -1;
  }
};

std::vector<int> bytesOf(const std::string& text) {
  std::vector<int> bytes;
  for (char c : text) bytes.push_back(static_cast<unsigned char>(c));
  return bytes;
}

// What the editor reads from the bytes: characters decoded from UTF-8,
// until the end.
std::vector<int> charactersOf(std::vector<int> bytes, size_t maxLength,
                              bool* tooLong = nullptr) {
  Typed typed{std::move(bytes)};
  LineEditor editor(Typed::take, &typed, maxLength);
  std::vector<int> characters;
  for (int c; (c = editor.nextCharacter()) != -1;) characters.push_back(c);
  if (tooLong != nullptr) *tooLong = editor.lineWasTooLong();
  return characters;
}

TEST(LineEditor, ReadsCharactersFromUtf8) {
  const struct {
    const char* name;
    std::string bytes;
    std::vector<int> characters;
  } cases[] = {
      {"ASCII", "A1", {'A', '1'}},
      {"two bytes",
       "PR\xC3\x9C"
       "F",
       {'P', 'R', 0xDC, 'F'}},
      {"three bytes", "\xE2\x82\xAC", {0x20AC}},
      {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
      // What is not UTF-8 reads as U+FFFD, and the next character is kept.
      {"cut short",
       "\xC3"
       "A",
       {0xFFFD, 'A'}},
      {"a stray byte",
       "\xFF"
       "B",
       {0xFFFD, 'B'}},
      {"overlong", "\xE0\x80\x80", {0xFFFD}},
      {"a surrogate", "\xED\xA0\x80", {0xFFFD}},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.characters, charactersOf(bytesOf(c.bytes), 100)) << c.name;
}

// A redraw asked for by the console is fed as Ctrl-X Ctrl-R, the key the
// editor shows its line again for; in the middle of a character it waits
// for the character's end.
TEST(LineEditor, ARedrawIsAKey) {
  EXPECT_EQ((std::vector<int>{'A', 0x18, 0x12, 'B'}),
            charactersOf({'A', LineEditor::kRedraw, 'B'}, 100));
  EXPECT_EQ((std::vector<int>{0xDC, 0x18, 0x12}),
            charactersOf({0xC3, LineEditor::kRedraw, 0x9C}, 100));
}

// The bytes typed for a line count against its limit; Enter does not.
TEST(LineEditor, ALineLongerThanAllowedIsNotReadToItsEnd) {
  bool tooLong = false;
  EXPECT_EQ((std::vector<int>{'A', 'B', 'C', '\r'}),
            charactersOf(bytesOf("ABC\r"), 3, &tooLong));
  EXPECT_FALSE(tooLong);
  EXPECT_EQ((std::vector<int>{'A', 'B', 'C'}),
            charactersOf(bytesOf("ABCD\r"), 3, &tooLong));
  EXPECT_TRUE(tooLong);
}

}  // namespace
