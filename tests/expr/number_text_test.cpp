// Numbers written into and read out of the postfix text: the texts and values
// must not depend on the C++ library the program is built with.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "expr/expr.h"
#include "support/expr_test_util.h"

namespace {

struct Written {
  double Value;
  const char* Text;
};

// Beyond 1e19 the whole part is written digit for digit as the double holds it.
TEST(NumberText, LargeValuesAreWrittenWithEveryDigitOfTheirWholePart) {
  const Written cases[] = {
      {0x1.158e460913dp+63, "10000000000000000000.0000"},
      {-0x1.158e460913dp+63, "-10000000000000000000.0000"},
      {0x1.ff933c78cdfadp+126, "169999999999999998061923293023115935744.0000"},
      {0x1.2ced32a16a1b1p+126, "99999999999999997748809823456034029568.0000"},
      {0x1.4ea15b273b38ap+73, "12345678901234567741440.0000"},
      {0x1p+70, "1180591620717411303424.0000"},
      {0x1p+64, "18446744073709551616.0000"},
      {0x1p+100, "1267650600228229401496703205376.0000"},
      {0x1.46c99303c37aap+83, "12345678899999999222874112.0000"},
      {-0x1.8d3919df4e9eap+124, "-33000000000000000957159175573563506688.0000"},
      {0x1.bc16d674ec8p+59, "1000000000000000000.0000"},
      {0x1.74876e7fffffdp+36, "100000000000.0000"},
      {0x1.d6f3457fff2e5p+26, "123456790.0000"},
      {0x1.3a92a30553261p-13, "0.0001"},
  };
  for (const Written& c : cases) {
    char out[ValueTextCapacity];
    const int n = FormatFourDecimals(c.Value, out);
    EXPECT_EQ(std::string(out, static_cast<size_t>(n)), c.Text) << c.Value;
  }
}

struct Read {
  const char* Text;
  double Value;
};

// Numbers of more than 15 digits are read correctly rounded, halves to even.
TEST(NumberText, LongNumbersReadAsTheNearestDouble) {
  const Read cases[] = {
      {"1234567890123456", 0x1.18b54f22aebp+50},
      {"9007199254740993", 0x1p+53},
      {"9007199254740993.0000", 0x1p+53},
      {"9007199254740995", 0x1.0000000000002p+53},
      {"0.1000000000000000055511151231257827", 0x1.999999999999ap-4},
      {"0.30000000000000004441", 0x1.3333333333334p-2},
      {"1.00000000000000011102230246251565404236316680908203125", 0x1p+0},
      {"1.000000000000000111022302462515654042363166809082031250001", 0x1.0000000000001p+0},
      {"123456789012345678901234567890.1234", 0x1.8ee90ff6c373ep+96},
      {"0.0000000000000000000000000000001234567890123456", 0x1.40831c3054898p-103},
      {"12345678901234567.8901", 0x1.5ee2a2eb5a5c4p+53},
      {"99999999999999999999", 0x1.5af1d78b58c4p+66},
      {"169999999999999998061923293023115935744.0000", 0x1.ff933c78cdfadp+126},
      {"0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001234567890123456789", 0x1.ba6b309ce095p-336},
  };
  for (const Read& c : cases) {
    const Outcome o = EvaluateText(c.Text);
    ASSERT_FALSE(o.Undefined) << c.Text;
    EXPECT_EQ(o.Value, c.Value) << c.Text;
  }
}

}  // namespace
