#include "results/json_float.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

std::string written(float x) {
  char buffer[kJsonFloatRoom];
  return std::string(buffer, writeJsonFloat(buffer, x));
}

// What nlohmann's serializer writes for the float.
std::string serializers(float x) {
  char buffer[64];
  return std::string(buffer,
                     nlohmann::detail::to_chars(buffer, buffer + 64, x));
}

float fromBits(std::uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// Texts worked out by hand from the serializer's rules: the shortest
// digits, ".0" after a whole number, the point form from 1e-4 up to six
// digits before the point, an exponent of two digits or more outside.
TEST(JsonFloatTest, TheSerializersForms) {
  const struct {
    float x;
    const char* text;
  } cases[] = {
      {2.0f, "2.0"},
      {-2.0f, "-2.0"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {0.5f, "0.5"},
      {0.1f, "0.1"},
      {2.09f, "2.09"},
      {2.1075f, "2.1075"},
      {-6.4766f, "-6.4766"},
      {1.0f / 3.0f, "0.33333334"},
      {123456.0f, "123456.0"},
      {100000.0f, "100000.0"},
      {1e6f, "1e+06"},
      {1234567.0f, "1.234567e+06"},
      {1e7f, "1e+07"},
      {16777216.0f, "1.6777216e+07"},
      {1e17f, "1e+17"},
      {0.0001f, "0.0001"},
      {0.00012f, "0.00012"},
      {1e-5f, "1e-05"},
      {1.5e-7f, "1.5e-07"},
      {FLT_MAX, "3.4028235e+38"},
      {FLT_MIN, "1.1754944e-38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::infinity(), "null"},
      {-std::numeric_limits<float>::infinity(), "null"},
      {std::numeric_limits<float>::quiet_NaN(), "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, written(c.x)) << c.text;
}

// Values where the two writers could part: the ends of the fast path's
// range, whole numbers, halves and ties between two short candidates
// (2097152.25 lies halfway between 2097152.2 and 2097152.3), powers of
// ten and their neighbours, denormals and the largest floats.
TEST(JsonFloatTest, AsTheSerializerAtTheEdges) {
  std::vector<float> values = {std::ldexp(1.0f, -36),
                               std::ldexp(1.0f, 26),
                               2097152.25f,
                               FLT_MAX,
                               FLT_MIN,
                               std::numeric_limits<float>::denorm_min(),
                               0.0f,
                               -0.0f,
                               1e-45f,
                               3e-39f};
  for (int i = -149; i <= 127; ++i) {
    values.push_back(std::ldexp(1.0f, i));
    if (i < 127) values.push_back(std::ldexp(1.5f, i));
  }
  for (int i = -45; i <= 38; ++i)
    values.push_back(std::pow(10.0f, static_cast<float>(i)));
  for (int i = 0; i <= 4000; ++i) {
    values.push_back(static_cast<float>(i));
    values.push_back(static_cast<float>(i) + 0.5f);
    values.push_back(static_cast<float>(i) / 1000.0f);
  }
  for (int i = 1; i <= 17; ++i)
    values.push_back(static_cast<float>(std::pow(10.0, i)));
  for (const float x : std::vector<float>(values)) {
    values.push_back(std::nextafter(x, 0.0f));
    values.push_back(std::nextafter(x, FLT_MAX));
  }
  for (const float x : values) {
    EXPECT_EQ(serializers(x), written(x)) << x;
    EXPECT_EQ(serializers(-x), written(-x)) << -x;
  }
}

// A spread of bit patterns over every exponent, and runs of neighbouring
// floats where the fast path works, compared with the serializer.
TEST(JsonFloatTest, AsTheSerializerOnASweep) {
  int parted = 0;
  const auto compare = [&](std::uint32_t bits) {
    const float x = fromBits(bits);
    if (!std::isfinite(x)) return;
    const std::string expected = serializers(x);
    const std::string got = written(x);
    if (expected != got && ++parted <= 10)
      ADD_FAILURE() << "bits " << bits << ": " << expected << " " << got;
  };
  // An odd multiplier visits 2^32 / 16384 spread patterns.
  for (std::uint32_t i = 0; i < (1U << 18); ++i) compare(i * 2654435761U);
  for (const float start :
       {1e-11f, 1e-4f, 0.00095f, 0.1f, 1.0f, 2.0f, 1000.0f, 4e6f}) {
    std::uint32_t bits;
    std::memcpy(&bits, &start, sizeof bits);
    for (std::uint32_t i = 0; i < 20000; ++i) compare(bits + i);
  }
  EXPECT_EQ(0, parted);
}

}  // namespace
