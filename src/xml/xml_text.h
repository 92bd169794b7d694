#ifndef L9STATIC_XML_XML_TEXT_H_
#define L9STATIC_XML_XML_TEXT_H_

#include <string>
#include <string_view>

#include "xml/markup_text.h"

// Texts from the input files as the XML documents (the results page and
// the plot's picture) show them.

// Valid UTF-8 for a page: every byte that does not begin a valid sequence
// becomes U+FFFD, as do the noncharacters U+FFFE and U+FFFF; control
// characters (C0 but TAB, DEL, C1) become "?".
std::string cleanText(std::string_view text);

// How an apostrophe is escaped: the page writes &#39;, which every HTML
// reader knows; the picture, read as XML alone, writes &apos;.
enum class Apostrophe { kNumeric, kNamed };

// cleanText, then escaped for element text or an attribute value of XML
// (and so of XHTML and SVG): & < > " '.
std::string escapedText(std::string_view text,
                        Apostrophe apostrophe = Apostrophe::kNumeric);
// escapedText(text) appended to `out`, in one pass and without a copy.
void appendEscaped(std::string& out, std::string_view text,
                   Apostrophe apostrophe = Apostrophe::kNumeric);
void appendEscaped(MarkupText& out, std::string_view text,
                   Apostrophe apostrophe = Apostrophe::kNumeric);

#endif  // L9STATIC_XML_XML_TEXT_H_
