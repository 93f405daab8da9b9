// Turning the typed equation into its encoded form, and splitting it into
// relation and right side.
#include <array>
#include <string_view>

#include "expr/expr.h"

namespace {

struct NameCode {
  std::string_view Name;
  std::string_view Replacement;
};

// ARCTAN must come before TAN so that it reaches its own code. No replacement
// holds a letter, so no replacement can make a later name appear.
constexpr std::array<NameCode, 15> FunctionNameTable = {{
    {"ABS", " 1~"},
    {"SIN", " 2~"},
    {"COS", " 3~"},
    {"ARCTAN", " 5~"},
    {"TAN", " 4~"},
    {"RANDOM", " 6~"},
    {"PI", "3.14159265"},
    {"EXP", " 7~"},
    {"FRAC", " 8~"},
    {"LN", " 9~"},
    {"INT", " 10~"},
    {"ROUND", " 11~"},
    {"COT", " 12~"},
    {"SEC", " 13~"},
    {"CSC", " 14~"},
}};

}  // namespace

void EncodeFunctionNames(std::string& equation) {
  for (const NameCode& entry : FunctionNameTable) {
    for (size_t at = equation.find(entry.Name); at != std::string::npos;
         at = equation.find(entry.Name)) {
      equation.replace(at, entry.Name.size(), entry.Replacement);
      if (equation.size() > MaxTextLength) equation.resize(MaxTextLength);
    }
  }
}

EquationKind KindOf(std::string_view equation) {
  switch (equation.empty() ? '\0' : equation.front()) {
    case 'Y':
      return EquationKind::YOfX;
    case 'X':
      return EquationKind::XOfY;
    case 'R':
      return EquationKind::Polar;
    case 'Z':
      return EquationKind::Surface;
    default:
      return EquationKind::None;
  }
}

Relation RelationOf(std::string_view encoded) {
  if (encoded.size() < 2) return Relation::Equal;
  const bool orEqual = encoded.size() > 2 && encoded[2] == '=';
  switch (encoded[1]) {
    case '>':
      return orEqual ? Relation::GreaterEqual : Relation::Greater;
    case '<':
      return orEqual ? Relation::LessEqual : Relation::Less;
    default:
      // Without a relation sign the equation is read as an equality.
      return Relation::Equal;
  }
}

std::string RightSide(std::string_view encoded) {
  for (char relation : {'>', '<', '='}) {
    const size_t at = encoded.find(relation);
    if (at != std::string_view::npos) encoded.remove_prefix(at + 1);
  }
  return std::string(encoded);
}
