#ifndef L9STATIC_RESULTS_JSON_FLOAT_H_
#define L9STATIC_RESULTS_JSON_FLOAT_H_

// Room a float's JSON text needs at most ("-1.1754944e-38" and the like).
constexpr int kJsonFloatRoom = 32;

// Writes `x` as nlohmann's serializer writes a float, byte for byte: its
// shortest digits that read back to the same float, "2.0" for a whole
// number, "-0.0", exponents from 1e-05 and 1e+06 on ("1e-05",
// "1.234567e+06"); "null" where `x` is not finite. `first` has room for
// kJsonFloatRoom characters; returns the end of the text.
char* writeJsonFloat(char* first, float x);

#endif  // L9STATIC_RESULTS_JSON_FLOAT_H_
