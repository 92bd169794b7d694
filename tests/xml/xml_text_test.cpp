#include "xml/xml_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "xml/markup_text.h"

namespace {

TEST(XmlText, CleanText) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"PLAIN TEXT", "PLAIN TEXT"},
      {"PR\xC3\x9C" "F", "PR\xC3\x9C" "F"},             // Ü stays
      {"\xE2\x82\xAC 5", "\xE2\x82\xAC 5"},             // € stays
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},         // a 4-byte sequence
      {"A\xFF" "B", "A\xEF\xBF\xBD" "B"},               // a stray byte
      {"\xC3", "\xEF\xBF\xBD"},                         // cut off at the end
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},         // overlong "/"
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xEF\xBF\xBE", "\xEF\xBF\xBD"},                 // U+FFFE
      {std::string("A\0B", 3), "A?B"},
      {"\x1B]0;title\x07", "?]0;title?"},
      {"TAB\tKEPT", "TAB\tKEPT"},
      {"DEL\x7F", "DEL?"},
      {"CSI\xC2\x9B" "2J", "CSI?2J"},                   // C1 as UTF-8
      {"\x9B" "2J", "\xEF\xBF\xBD" "2J"},               // a lone 0x9B byte
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, cleanText(c.in)) << c.in;
}

TEST(XmlText, Escaped) {
  EXPECT_EQ("&lt;b&gt;&amp;&quot;&#39;", escapedText("<b>&\"'"));
  EXPECT_EQ("&lt;b&gt;&amp;&quot;&apos;",
            escapedText("<b>&\"'", Apostrophe::kNamed));
  EXPECT_EQ("&lt;?", escapedText("<\x01"));
  // A cut-off sequence before markup, a stray byte after it.
  EXPECT_EQ("\xEF\xBF\xBD&lt;b&gt;\xEF\xBF\xBD", escapedText("\xC3<b>\xFF"));
  EXPECT_EQ("PR\xC3\x9C" "F &amp; CO", escapedText("PR\xC3\x9C" "F & CO"));
  std::string page = "<p>";
  appendEscaped(page, "A&B");
  EXPECT_EQ("<p>A&amp;B", page);
}

// Every single byte: printable ASCII stands for itself but the five XML
// escapes, other ASCII control characters but TAB become "?", and a byte
// from 0x80 on begins no sequence alone, so it becomes U+FFFD.
TEST(XmlText, EveryByteAlone) {
  for (int c = 0; c < 256; ++c) {
    const std::string byte(1, static_cast<char>(c));
    std::string expected = byte;
    if (c == '&') expected = "&amp;";
    else if (c == '<') expected = "&lt;";
    else if (c == '>') expected = "&gt;";
    else if (c == '"') expected = "&quot;";
    else if (c == '\'') expected = "&#39;";
    else if ((c < 0x20 && c != '\t') || c == 0x7F) expected = "?";
    else if (c >= 0x80) expected = "\xEF\xBF\xBD";
    EXPECT_EQ(expected, escapedText(byte)) << c;
    MarkupText out;
    out += "x";
    appendEscaped(out, "a" + byte + "b");
    EXPECT_EQ("xa" + expected + "b", out.take()) << c;
  }
}

// The buffer keeps every piece in order across its growth.
TEST(XmlText, MarkupTextGrows) {
  MarkupText out(16);
  std::string expected;
  for (int k = 0; k < 300; ++k) {
    const std::string piece(static_cast<size_t>(k % 40),
                            static_cast<char>('a' + k % 26));
    out += piece;
    out += std::string_view();  // empty, without data
    out += ';';
    out.appendInteger(-k);
    expected += piece + ";" + std::to_string(-k);
  }
  EXPECT_EQ(expected.size(), out.size());
  EXPECT_EQ(expected, out.take());
  EXPECT_EQ(0u, out.size());
  for (long long n : {0LL, 7LL, -1LL, 1000000LL, LLONG_MAX, LLONG_MIN}) {
    out.appendInteger(n);
    EXPECT_EQ(std::to_string(n), out.take());
  }
}

}  // namespace
