// Infix to postfix conversion of a right side: an operator-precedence
// conversion over a character scanner with five classes.
#include <string>
#include <string_view>

#include "expr/expr.h"

namespace {

constexpr int OperatorStackSize = 40;
// A sign that negates the power, bracket or function after it. It waits on the
// operator stack like "*" and is written out as the subtraction from a 0 that
// was emitted when it was read.
constexpr char Negation = '\x01';

bool IsDigitOrPoint(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool IsOperandChar(char c) { return IsDigitOrPoint(c) || c == 'T' || c == 'X' || c == 'Y'; }
bool IsVariable(char c) { return c == 'T' || c == 'X' || c == 'Y'; }

int CharClass(char c) {
  switch (c) {
    case '^':
      return 5;
    case '~':
    case '!':
      return 4;
    case '*':
    case '/':
      return 3;
    case '+':
    case '-':
      return 2;
    default:
      return IsOperandChar(c) ? 1 : 0;
  }
}

int EntryClass(char entry) { return entry == Negation ? 3 : CharClass(entry); }

// A minus here is the sign of what follows, not a subtraction.
bool SignPosition(std::string_view text, size_t i) {
  if (i == 0) return true;
  switch (text[i - 1]) {
    case '(':
    case '*':
    case '+':
    case '-':
    case '/':
    case '^':
    case '~':
      return true;
    default:
      return false;
  }
}

size_t SkipOperandChars(std::string_view text, size_t j) {
  while (j < text.size() && IsOperandChar(text[j])) ++j;
  return j;
}

struct OperatorStack {
  char Entries[OperatorStackSize] = {};
  int Count = 0;

  bool Full() const { return Count == OperatorStackSize; }
  char Top() const { return Entries[Count - 1]; }
};

struct Converter {
  std::string Output;
  OperatorStack Pending;

  void Emit(std::string_view token) {
    Output += ' ';
    Output += token;
  }
  void EmitEntry(char entry) {
    const char c = entry == Negation ? '-' : entry;
    Emit(std::string_view(&c, 1));
  }
  void PopTop() { EmitEntry(Pending.Entries[--Pending.Count]); }
  // When the stack is full a deeper nesting is dropped rather than overflowing.
  void Push(char entry) {
    if (!Pending.Full()) Pending.Entries[Pending.Count++] = entry;
  }

  void Operand(std::string_view t) {
    if (t.size() > 1 && t[0] == '-' && IsVariable(t[1])) {
      Emit("0");
      Emit(t.substr(1));
      Emit("-");
    } else {
      Emit(t);
    }
  }
  void Operator(char op) {
    // A function code is the whole left operand of "~": nothing pending may take it.
    if (op != '~') {
      while (Pending.Count > 0 && EntryClass(Pending.Top()) >= CharClass(op)) PopTop();
    }
    Push(op);
  }
  void Negate() {
    if (Pending.Full()) return;
    Emit("0");
    Push(Negation);
  }
  void CloseBracket() {
    int open = Pending.Count - 1;
    while (open >= 0 && Pending.Entries[open] != '(') --open;
    if (open < 0) return;  // a ")" without "(" is dropped
    while (Pending.Count - 1 > open) PopTop();
    --Pending.Count;
  }
};

// A sign before an operand with a factorial negates the factorial, as "-" does
// at the front: -3! is -6, not the factorial of -3.
bool FactorialFollows(std::string_view text, size_t j) {
  j = SkipOperandChars(text, j);
  return j < text.size() && text[j] == '!';
}

}  // namespace

int TokenClass(std::string_view token) {
  if (token.empty()) return 0;
  return CharClass(token.size() > 1 ? token[1] : token[0]);
}

bool PowerFollows(std::string_view text, size_t j) {
  j = SkipOperandChars(text, j);
  return j < text.size() && text[j] == '^';
}

std::string_view NextToken(std::string_view text, size_t& i) {
  const size_t start = i;
  const char c = text[i++];
  if (IsDigitOrPoint(c) || c == 'X' || c == 'Y') {
    i = SkipOperandChars(text, i);
  } else if (c == '-' && SignPosition(text, start) && !PowerFollows(text, i) &&
             !FactorialFollows(text, i)) {
    i = SkipOperandChars(text, i);
  }
  return text.substr(start, i - start);
}

std::string ToPostfix(std::string_view rightSide) {
  while (!rightSide.empty() && rightSide.front() == ' ') rightSide.remove_prefix(1);
  // A leading minus becomes a subtraction from 0.
  const bool leadingMinus = !rightSide.empty() && rightSide.front() == '-';
  std::string text(leadingMinus ? 1 : 0, '0');
  text.append(rightSide.data(), rightSide.size());

  Converter conv;
  conv.Output.reserve(2 * text.size() + 2);
  for (size_t i = 0; i < text.size();) {
    const size_t start = i;
    const std::string_view t = NextToken(text, i);
    const int cls = TokenClass(t);
    if (cls == 1) {
      conv.Operand(t);
    } else if (t == "-" && SignPosition(text, start)) {
      conv.Negate();
    } else if (cls >= 2) {
      conv.Operator(t[0]);
    } else if (t == "(") {
      conv.Push('(');
    } else if (t == ")") {
      conv.CloseBracket();
    }
  }
  while (conv.Pending.Count > 0) conv.PopTop();

  std::string& out = conv.Output;
  const size_t first = out.find_first_not_of(' ');
  out.erase(0, first == std::string::npos ? out.size() : first);
  if (out.size() > MaxTextLength) out.resize(MaxTextLength);
  return out;
}
