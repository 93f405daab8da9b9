/*
 * Checks the right side of an equation before it is graphed and words the first fault for the
 * user. The text is split into tokens, the tokens are run through a recursive descent that
 * computes nothing, and finally the encoder's reading of the whole text is compared with the
 * tokens. Names are recognised by asking the encoder itself, so the check accepts the same names
 * as the conversion. The three steps share one token list and one fault text, and each runs only
 * if the one before it succeeded.
 */
#include "launch/equation_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "expr/expr.h"

namespace {

// Used only in the fault message; which names count as functions is decided by the encoder.
constexpr const char* FunctionList =
    "ABS, SIN, COS, TAN, ARCTAN, RANDOM, EXP, FRAC, LN, INT, ROUND, COT, SEC, CSC";
// The longest function name: a word is looked for at most this long.
constexpr size_t LongestName = 6;

// PI counts as a Number, and End marks the place after the last character.
enum class Kind { Number, Variable, Function, Operator, Factorial, Open, Close, End };

// Text is a view into the equation, so a token is valid only as long as the caller's text.
struct Token {
  Kind What = Kind::End;
  size_t At = 0;  // index in the equation
  std::string_view Text;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Capitals only: a small letter falls through to the "cannot stand" fault, so the equation has to
// arrive in upper case.
bool IsLetter(char c) { return c >= 'A' && c <= 'Z'; }

// Counts from 1 for the reader: index 0 is "character 1".
std::string Place(size_t at) { return "character " + std::to_string(at + 1); }
std::string Quoted(std::string_view s) {
  std::string q(1, '"');  // built in steps: GCC 12 warns falsely on "\"" + string
  return q.append(s).append(1, '"');
}

// What the encoder makes of exactly this word: a function code " n~", PI's
// digits, or the word unchanged when it is no name.
std::string Encoded(std::string_view word) {
  // Works on a copy, because the encoder changes its text in place.
  std::string text(word);
  EncodeFunctionNames(text);
  return text;
}

// Digits alone between the space and the ~ mean exactly one name. "SINCOS" turns into two codes in
// a row, starts and ends the same way, and fails on the ~ in the middle.
bool IsFunctionCode(std::string_view text) {
  return text.size() >= 3 && text.front() == ' ' && text.back() == '~' &&
         std::all_of(text.begin() + 1, text.end() - 1, IsDigit);
}

// PI's digits: one number, with one decimal point.
bool IsConstant(std::string_view text) {
  // The single point tells one PI from two: "PIPI" would give the digits twice, with two points. A
  // word the encoder left unchanged fails on its letters.
  return std::count(text.begin(), text.end(), '.') == 1 &&
         std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; });
}

// The variables the plot of this kind substitutes.
std::string_view VariablesOf(char kind) {
  switch (kind) {
    case 'Y': return "X";
    case 'X': return "Y";
    case 'R': return "T";
    default: return "XY";
  }
}

// Expects one or two variables, e.g. "X" or "X and Y".
std::string AgainstText(char kind) {
  const std::string_view v = VariablesOf(kind);
  return v.size() == 1 ? std::string(v) : std::string(1, v[0]) + " and " + v[1];
}

class Reader {
 public:
  // Reads the first character at once, so the equation must not be empty.
  Reader(std::string_view equation, size_t rightStart) : Eq(equation), Pos(rightStart), Kind0(equation[0]) {}

  // Splits the right side into tokens; false with the fault.
  bool Scan() {
    while (Pos < Eq.size()) {
      if (!ScanOne()) return false;
    }
    // The closing End token lets the parser look at Tokens[Next] without a bounds check, as it
    // never steps past it.
    Tokens.push_back({Kind::End, Eq.size(), {}});
    return true;
  }

  // The right side as the conversion reads it: an optional + at the very front,
  // then an expression, then the end.
  bool Parse() {
    if (Tokens[0].What == Kind::End) return Fail("nothing follows the relation");
    // Only this one + may act as a sign; a minus is handled by Signed at every operand.
    if (Tokens[0].Text == "+") ++Next;
    if (!Expression()) return false;
    const Token& t = Tokens[Next];
    // Expression stops only at a closing bracket or at the end, so a bracket left here has no
    // partner.
    if (t.What == Kind::Close) return Fail(Quoted(")") + " at " + Place(t.At) + " has no " + Quoted("(") + " before it");
    return true;
  }

  // The encoder replaces names in its own order, not from left to right: names
  // that run together may read as others ("COSINT" holds SIN).
  bool EncodesAsRead(std::string_view right) {
    // Encodes each name alone and joins the results, which is what the tokens mean; the encoding
    // of the whole text must come out the same. Otherwise the conversion would compute something
    // other than what was checked.
    std::string expected;
    for (const Token& t : Tokens) expected += (t.What == Kind::Function || t.What == Kind::Number) ? Encoded(t.Text) : std::string(t.Text);
    if (expected.size() > MaxTextLength) return Fail("too long once its names are written as codes");
    if (Encoded(right) == expected) return true;
    return Fail("the names in " + std::string(right) +
                " run together and read as others: put the argument of each function in brackets, e.g. COS(INT(X))");
  }

  // Empty as long as no fault was found.
  std::string Fault;

 private:
  // Returns false so that a caller can record the fault and give up in one statement.
  bool Fail(std::string why) {
    Fault = std::move(why);
    return false;
  }

  bool ScanOne() {
    const size_t at = Pos;
    const char c = Eq[Pos];
    if (IsDigit(c) || c == '.') {
      while (Pos < Eq.size() && (IsDigit(Eq[Pos]) || Eq[Pos] == '.')) ++Pos;
      const std::string_view number = Eq.substr(at, Pos - at);
      // The run is judged as a whole: "1.2.3" and "." are refused, while ".5" and "5." pass.
      if (std::count(number.begin(), number.end(), '.') > 1 || std::none_of(number.begin(), number.end(), IsDigit))
        return Fail(std::string(number) + " at " + Place(at) + " is not a number");
      Tokens.push_back({Kind::Number, at, number});
      return true;
    }
    if (IsLetter(c)) return ScanWord();
    // Every accepted path moves Pos forward, which is what ends the loop in Scan.
    ++Pos;
    const std::string_view one = Eq.substr(at, 1);
    switch (c) {
      case '+': case '-': case '*': case '/': case '^':
        Tokens.push_back({Kind::Operator, at, one});
        return true;
      case '!':
        Tokens.push_back({Kind::Factorial, at, one});
        return true;
      case '(':
        Tokens.push_back({Kind::Open, at, one});
        return true;
      case ')':
        Tokens.push_back({Kind::Close, at, one});
        return true;
      case '=': case '<': case '>':
        return Fail("a second relation " + Quoted(one) + " at " + Place(at) +
                    ": an equation has one relation, after its first letter");
      default:
        return Fail(Quoted(one) + " at " + Place(at) +
                    " cannot stand in an equation (numbers, variables, + - * / ^ !, brackets, PI and functions can)");
    }
  }

  // The longest name that starts here: a function, PI or a variable.
  bool ScanWord() {
    const size_t at = Pos;
    // Longest first, so that a name wins over the single letter it starts with: TAN is the
    // function, not the variable T. "SINX" is tried with four letters, is no single code, and
    // matches with three.
    for (size_t n = std::min(LongestName, Eq.size() - at); n >= 1; --n) {
      const std::string_view word = Eq.substr(at, n);
      if (!std::all_of(word.begin(), word.end(), IsLetter)) continue;
      const std::string code = Encoded(word);
      if (IsFunctionCode(code)) {
        Pos += n;
        Tokens.push_back({Kind::Function, at, word});
        return true;
      }
      if (IsConstant(code)) {  // PI
        Pos += n;
        Tokens.push_back({Kind::Number, at, word});
        return true;
      }
      if (n == 1 && std::string_view("XYT").find(word[0]) != std::string_view::npos) {
        // T in a Y= equation is refused here, because the plot would put no value in for it.
        if (VariablesOf(Kind0).find(word[0]) == std::string_view::npos) {
          return Fail(std::string(word) + " at " + Place(at) + " is not a variable of a " + std::string(1, Kind0) +
                      "= equation, which plots against " + AgainstText(Kind0));
        }
        Pos += 1;
        Tokens.push_back({Kind::Variable, at, word});
        return true;
      }
    }
    // "1E5" arrives here after the token 1. "2EXP(X)" does not, as EXP was matched above.
    if (Eq[at] == 'E' && at > 0 && (IsDigit(Eq[at - 1]) || Eq[at - 1] == '.'))
      return Fail("E at " + Place(at) + " is no exponent here: write the number in full, as 100000 for 1E5");
    // The whole run of letters around the place, as the user wrote it.
    size_t begin = at, end = at;
    while (begin > 0 && IsLetter(Eq[begin - 1])) --begin;
    while (end < Eq.size() && IsLetter(Eq[end])) ++end;
    // Looks back over letters already taken as tokens, so "SINFOO" is reported whole and not as
    // "FOO".
    return Fail(std::string(Eq.substr(begin, end - begin)) + " is not a function (" + FunctionList + ")");
  }

  bool IsOperator(const Token& t, char op) const { return t.What == Kind::Operator && t.Text[0] == op; }
  // A minus is left out on purpose: after an operand it joins two operands, and where it may be a
  // sign the callers test for it.
  static bool StartsOperand(const Token& t) {
    return t.What == Kind::Number || t.What == Kind::Variable || t.What == Kind::Function || t.What == Kind::Open;
  }

  // Operands joined by + - * / ^.
  bool Expression() {
    // Checks form only and ignores which operator binds tighter, since nothing is computed here.
    for (;;) {
      if (!Signed()) return false;
      const Token& after = Tokens[Next];
      // There is no implied multiplication: "2X" stops here with the advice to write 2*X.
      if (StartsOperand(after)) {
        const Token& before = Tokens[Next - 1];
        return Fail(std::string(before.Text) + " and " + std::string(after.Text) + " at " + Place(before.At) +
                    " stand side by side with nothing between: write " + std::string(before.Text) + "*" +
                    std::string(after.Text));
      }
      // A closing bracket or the end is left for the caller, which knows whether it fits.
      if (after.What != Kind::Operator) return true;
      ++Next;
    }
  }

  // Any number of minus signs, then an operand with its factorials.
  bool Signed() {
    while (IsOperator(Tokens[Next], '-')) ++Next;
    // In "2*-X" Expression takes the * and the loop above the minus; any further minus signs are
    // taken the same way.
    if (!Operand()) return false;
    while (Tokens[Next].What == Kind::Factorial) ++Next;
    return true;
  }

  bool Operand() {
    // The reference stays valid through the recursion, because Tokens no longer changes after
    // Scan.
    const Token& t = Tokens[Next];
    switch (t.What) {
      case Kind::Number:
      case Kind::Variable:
        ++Next;
        return true;
      case Kind::Function: {
        ++Next;
        const Token& arg = Tokens[Next];
        // Tested before descending, so that the message names the function and not merely the
        // token that follows.
        if (!StartsOperand(arg) && !IsOperator(arg, '-'))
          return Fail(std::string(t.Text) + " at " + Place(t.At) + " needs its argument, e.g. " + std::string(t.Text) + "(X)");
        // The argument may be signed or another function without brackets, as in SIN-X or SIN COS
        // X.
        return Signed();
      }
      case Kind::Open: {
        ++Next;
        if (Tokens[Next].What == Kind::Close) return Fail(Quoted("()") + " at " + Place(t.At) + " is empty");
        if (!Expression()) return false;
        // Expression has stopped at a closing bracket or the end, so anything else here is the
        // end.
        if (Tokens[Next].What != Kind::Close)
          return Fail(Quoted("(") + " at " + Place(t.At) + " is never closed");
        ++Next;
        return true;
      }
      case Kind::End: {
        // A token before this one exists: Parse has already refused an empty right side.
        const Token& before = Tokens[Next - 1];
        return Fail(Quoted(before.Text) + " at " + Place(before.At) + " has nothing after it");
      }
      case Kind::Close:
      case Kind::Operator:
      case Kind::Factorial: {
        if (Next > 0 && Tokens[Next - 1].What != Kind::Open && t.What != Kind::Factorial) {
          const Token& before = Tokens[Next - 1];
          if (before.Text == "*" && t.Text == "*")
            return Fail(Quoted("**") + " at " + Place(before.At) + ": a power is written ^, as X^2");
          return Fail(Quoted(before.Text) + " at " + Place(before.At) + " has nothing after it");
        }
        return Fail(Quoted(t.Text) + " at " + Place(t.At) + " has nothing before it");
      }
    }
    return false;
  }

  std::string_view Eq;
  size_t Pos;
  char Kind0;
  std::vector<Token> Tokens;
  // Index of the token to be read next; it only moves forward.
  size_t Next = 0;
};

}  // namespace

// Returns an empty string when no fault was found. The equation must have at least two characters,
// as index 1 is read unchecked.
std::string EquationFault(std::string_view equation) {
  // The caller has checked the plotted variable and the first relation sign.
  size_t right = 2;
  // "Y<=X" has its right side at index 3, "Y=X" at 2. In "Y==X" the second = stays in the right
  // side and is reported as a second relation.
  if ((equation[1] == '<' || equation[1] == '>') && equation.size() > 2 && equation[2] == '=') right = 3;
  Reader reader(equation, right);
  // The order matters: Parse needs the tokens and their End mark from Scan. The last result can be
  // dropped, because Fault already holds it.
  if (reader.Scan() && reader.Parse()) reader.EncodesAsRead(equation.substr(right));
  return reader.Fault;
}
