// Feeds arbitrary text through the whole expression engine: encode, right
// side, postfix, substitute X, Y and T, evaluate. The first 24 bytes are the
// three values (raw doubles, so NaN and infinities come too), the next one is
// passed over (the corpus keeps that layout); the rest is the equation.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "expr/expr.h"
#include "core/platform.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Platform platform;  // RANDOM draws from the bound platform's generator
  ScopedPlatform bound(platform);

  double values[3] = {0.5, -1.25, 2};
  const size_t valueBytes = sizeof values;
  if (size >= valueBytes) {
    std::memcpy(values, data, valueBytes);
    data += valueBytes;
    size -= valueBytes;
  }
  if (size > 0) {
    ++data;
    --size;
  }
  std::string equation(reinterpret_cast<const char*>(data), size < 255 ? size : 255);

  EncodeFunctionNames(equation);
  Require(equation.size() <= 255);
  const Relation relation = RelationOf(equation);
  Require(relation >= Relation::Equal && relation <= Relation::Less);
  const std::string postfix = ToPostfix(RightSide(equation));
  Require(postfix.size() <= 255);

  ExprText text(postfix);
  SubstituteVariable("X", text, values[0]);
  SubstituteVariable("Y", text, values[1]);
  SubstituteVariable("T", text, values[2]);
  Require(text.Length >= 0 && text.Length <= 255);

  const RandomState before = platform.Rng;
  bool undefined = false;
  bool stepped = false;
  const double value = EvaluatePostfix(text, undefined, stepped, values[0] - values[1]);
  Require(std::isfinite(value));
  // Evaluation keeps nothing between calls but the random generator.
  platform.Rng = before;
  bool again = true;
  const double repeated = EvaluatePostfix(text, again, stepped, values[0] - values[1]);
  Require(again == undefined && std::memcmp(&repeated, &value, sizeof value) == 0);
  return 0;
}
