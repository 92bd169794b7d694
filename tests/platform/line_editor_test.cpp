#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(FileNameCompletions, PrefixAndExtensionInAnyCase) {
  const std::vector<std::string> names = {
      "SPLD4.PAR",     "spld5.par", "SPLD4.DAT", "PAINT.Par",
      "SPLD4.PAR.BAK", "NOTES",     "X.PAR",     ".PAR"};
  const struct {
    const char* prefix;
    const char* extension;
    std::vector<std::string> matches;
  } cases[] = {
      {"", ".PAR", {".PAR", "PAINT.Par", "SPLD4.PAR", "X.PAR", "spld5.par"}},
      {"SP", ".PAR", {"SPLD4.PAR"}},
      {"sp", ".PAR", {"spld5.par"}},
      {"SPLD4", ".DAT", {"SPLD4.DAT"}},
      // The prefix may run into the extension, or be the whole name.
      {"SPLD4.P", ".PAR", {"SPLD4.PAR"}},
      {"SPLD4.PAR", ".PAR", {"SPLD4.PAR"}},
      {"Q", ".PAR", {}},
      {"NOTES", ".DAT", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.matches, fileNameCompletions(names, c.prefix, c.extension))
        << c.prefix << " " << c.extension;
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
