#include "xml/xml_text.h"

#include <cstdint>

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when
// no valid sequence starts there (overlong forms, surrogates, beyond
// U+10FFFF, cut-off sequences).
size_t sequenceAt(std::string_view text, size_t at, uint32_t& code) {
  const unsigned char c = static_cast<unsigned char>(text[at]);
  size_t length = 0;
  uint32_t least = 0;
  if (c < 0x80) {
    code = c;
    return 1;
  } else if (c >= 0xC2 && c <= 0xDF) {
    length = 2, code = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, code = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, code = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[at + k]);
    if (!isContinuation(next)) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF) return 0;
  if (code >= 0xD800 && code <= 0xDFFF) return 0;
  return length;
}

bool isControl(uint32_t code) {
  return (code < 0x20 && code != '\t') || (code >= 0x7F && code <= 0x9F);
}

}  // namespace

std::string cleanText(std::string_view text) {
  std::string clean;
  clean.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    uint32_t code = 0;
    const size_t length = sequenceAt(text, at, code);
    if (length == 0) {
      clean += kReplacement;
      ++at;
      continue;
    }
    if (isControl(code))
      clean += '?';
    else if (code == 0xFFFE || code == 0xFFFF)
      clean += kReplacement;
    else
      clean.append(text.substr(at, length));
    at += length;
  }
  return clean;
}

std::string escapedText(std::string_view text, Apostrophe apostrophe) {
  std::string escaped;
  appendEscaped(escaped, text, apostrophe);
  return escaped;
}

namespace {

// Whether a byte stands for itself in a document's text: printable ASCII
// but the five characters XML escapes. Nearly every byte of the input texts
// is one, so runs of them are found by a table and copied whole.
struct PlainBytes {
  bool plain[256] = {};
  constexpr PlainBytes() {
    for (int c = 0x20; c < 0x7F; ++c)
      plain[c] = c != '&' && c != '<' && c != '>' && c != '"' && c != '\'';
  }
};
constexpr PlainBytes kPlainBytes;

// cleanText and then the escapes in one pass: every character to escape is
// ASCII, and a run of printable ASCII that needs no escape is copied whole.
template <typename Out>
void escapeInto(Out& out, std::string_view text, Apostrophe apostrophe) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  for (const char* at = begin; at != end;) {
    const char* const plainFrom = at;
    while (at != end && kPlainBytes.plain[static_cast<unsigned char>(*at)])
      ++at;
    if (at != plainFrom)
      out.append(plainFrom, static_cast<size_t>(at - plainFrom));
    if (at == end) break;
    uint32_t code = 0;
    const size_t length =
        sequenceAt(text, static_cast<size_t>(at - begin), code);
    if (length == 0) {
      out += kReplacement;
      ++at;
      continue;
    }
    switch (code) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += apostrophe == Apostrophe::kNamed ? "&apos;" : "&#39;";
        break;
      default:
        if (isControl(code))
          out += '?';
        else if (code == 0xFFFE || code == 0xFFFF)
          out += kReplacement;
        else
          out.append(at, length);
    }
    at += length;
  }
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text,
                   Apostrophe apostrophe) {
  escapeInto(out, text, apostrophe);
}

void appendEscaped(MarkupText& out, std::string_view text,
                   Apostrophe apostrophe) {
  escapeInto(out, text, apostrophe);
}
