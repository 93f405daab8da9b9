// The values a batch run types: the shortest text that reads back as the same
// double, in the form (plain or with an exponent) that is shorter, plain on a tie.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <version>
#if defined(__cpp_lib_to_chars)
#include <charconv>
#endif

#include "launch/batch.h"

namespace {

struct Case {
  double Value;
  const char* Text;
};

TEST(ExactText, TrickyValues) {
  const Case cases[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1, "1"},
      {-1, "-1"},
      {0.1, "0.1"},
      {0.3, "0.3"},
      {1.0 / 3, "0.3333333333333333"},
      {2.0 / 3, "0.6666666666666666"},
      {0x1.3333333333334p-2, "0.30000000000000004"},
      {0x1.0000000000001p+0, "1.0000000000000002"},
      {0x1.0000000000001p-1, "0.5000000000000001"},
      {0.5, "0.5"},
      {1.5, "1.5"},
      {2.5, "2.5"},
      {-2.5, "-2.5"},
      {0.125, "0.125"},
      {1e-4, "1e-04"},
      {1e-3, "0.001"},
      {0.001234, "0.001234"},
      {100, "100"},
      {1e5, "1e+05"},
      {123456, "123456"},
      {1e15, "1e+15"},
      {1e21, "1e+21"},
      {1e23, "1e+23"},
      {0x1p+53, "9007199254740992"},
      {0x1.0000000000001p+53, "9007199254740994"},
      {0x1p+60, "1152921504606846976"},
      {0x1p+63, "9223372036854775808"},
      {0x1.0bb448ec2f608p+70, "1234567890123456774144"},
      {8.41e21, "8.41e+21"},
      {7e22, "7e+22"},
      {0x1p+32, "4294967296"},
      {0x0.0000000000001p-1022, "5e-324"},
      {-0x0.0000000000001p-1022, "-5e-324"},
      {0x0.0000000000002p-1022, "1e-323"},
      {0x0.000000000271p-1022, "4.9407e-320"},
      {0x0.fffffffffffffp-1022, "2.225073858507201e-308"},
      {0x1p-1022, "2.2250738585072014e-308"},
      {0x1.fffffffffffffp+1023, "1.7976931348623157e+308"},
      {0x1p+1023, "8.98846567431158e+307"},
      {0x1p-1000, "9.332636185032189e-302"},
      {0x1p+1000, "1.0715086071862673e+301"},
      {1e100, "1e+100"},
      {1.7e38, "1.7e+38"},
      {-1.7e38, "-1.7e+38"},
      {2.9e-39, "2.9e-39"},
      {6.283185307, "6.283185307"},
      {4.35e-7, "4.35e-07"},
      {0x1p-24, "5.960464477539063e-08"},
      {0x1p-20, "9.5367431640625e-07"},
      {123456789.125, "123456789.125"},
      {3.14159265, "3.14159265"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExactText(c.Value), c.Text) << c.Value;
}

#if defined(__cpp_lib_to_chars)
// Where the C++ library has it, the texts are those of std::to_chars, for
// doubles of every exponent, powers of two (whose lower neighbour is nearer)
// and whole numbers beyond 2^53.
TEST(ExactText, AgreesWithTheLibrarysShortestForm) {
  std::mt19937_64 random(12345);
  auto expectSame = [](double v) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    ASSERT_EQ(ExactText(v), std::string(buffer, result.ptr)) << v;
  };
  for (int i = 0; i < 40000; ++i) {
    uint64_t bits = random();
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    if (v != v || v - v != 0) continue;  // NaN and the infinities are never typed
    expectSame(v);
  }
  for (int e = -1074; e <= 1023; ++e) expectSame(std::ldexp(1.0, e));
  for (int i = 0; i < 5000; ++i) expectSame(static_cast<double>(random() >> (random() % 12)));
}
#endif

}  // namespace
