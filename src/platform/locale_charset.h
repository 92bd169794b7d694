#ifndef L9STATIC_PLATFORM_LOCALE_CHARSET_H_
#define L9STATIC_PLATFORM_LOCALE_CHARSET_H_

// Whether the locale's character set is UTF-8, from the values of LC_ALL,
// LC_CTYPE and LANG (null when unset): the first one set and not empty
// decides, as the C library weighs them for the character type. Only the
// names are looked at; the program's own locale stays "C", so that numbers
// keep their decimal point.
bool charsetIsUtf8(const char* lcAll, const char* lcCtype, const char* lang);

#endif  // L9STATIC_PLATFORM_LOCALE_CHARSET_H_
