#ifndef L9STATIC_RUN_DIGIT_TABLES_H_
#define L9STATIC_RUN_DIGIT_TABLES_H_

#include <cstdint>

// The tables every writer and reader of digits shares.

// "00" to "99": writing two digits a step halves the divisions.
inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324"
    "25262728293031323334353637383940414243444546474849"
    "50515253545556575859606162636465666768697071727374"
    "75767778798081828384858687888990919293949596979899";

// 10^0 to 10^19, every power of ten a 64-bit whole number holds.
inline constexpr uint64_t kWholePowersOfTen[] = {
    1ULL,
    10ULL,
    100ULL,
    1000ULL,
    10000ULL,
    100000ULL,
    1000000ULL,
    10000000ULL,
    100000000ULL,
    1000000000ULL,
    10000000000ULL,
    100000000000ULL,
    1000000000000ULL,
    10000000000000ULL,
    100000000000000ULL,
    1000000000000000ULL,
    10000000000000000ULL,
    100000000000000000ULL,
    1000000000000000000ULL,
    10000000000000000000ULL};

// 10^0 to 10^22, the powers of ten a double holds exactly.
inline constexpr double kExactDoublePowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

#endif  // L9STATIC_RUN_DIGIT_TABLES_H_
