/*
 * Judges by spelling alone whether the first non-empty of three locale values means UTF-8:
 * "en_US.UTF-8" folds to "enus.utf8" and matches, while "C" in front of it ends the search with
 * false.
 */
#include "platform/locale_charset.h"

#include <cctype>
#include <string>

bool charsetIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value == nullptr || *value == '\0') continue;
    // "en_US.UTF-8", "de_DE.utf8", "C.UTF-8": case, "-" and "_" vary.
    std::string name;
    for (const char* c = value; *c != '\0'; ++c)
      if (*c != '-' && *c != '_')
        name += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return name.find("utf8") != std::string::npos;
  }
  return false;
}
