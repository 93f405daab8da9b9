// The script language of the headless backend: one action a line.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "files/escape.h"
#include "backends/headless/headless_backend.h"
#include "core/keys.h"

namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits on runs of blanks.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t start = i;
    while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i > start) words.push_back(s.substr(start, i - start));
  }
  return words;
}

bool ParseInt(std::string_view s, long long lo, long long hi, long long& out) {
  long long v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return false;
  out = v;
  return true;
}

// "F1".."F10" → 1..10; 0 otherwise. F11 and F12 have scan codes of their own.
int FunctionKeyNumber(std::string_view lowerName) {
  long long n = 0;
  if (lowerName.size() < 2 || lowerName[0] != 'f' || !ParseInt(lowerName.substr(1), 1, 10, n)) return 0;
  return static_cast<int>(n);
}

struct NamedKey {
  const char* Name;
  int First;
  int Second;  // -1: a plain character
};

constexpr NamedKey NamedKeys[] = {
    {"enter", KeyEnter, -1},   {"return", KeyEnter, -1}, {"esc", KeyEsc, -1},         {"escape", KeyEsc, -1},
    {"backspace", KeyBackspace, -1}, {"tab", KeyTab, -1}, {"space", KeySpace, -1},
    {"left", 0, ScanLeft},     {"right", 0, ScanRight},  {"up", 0, ScanUp},           {"down", 0, ScanDown},
    {"home", 0, ScanHome},     {"end", 0, ScanEnd},      {"pgup", 0, ScanPgUp},       {"pageup", 0, ScanPgUp},
    {"pgdn", 0, ScanPgDn},     {"pagedown", 0, ScanPgDn}, {"ins", 0, ScanIns},        {"insert", 0, ScanIns},
    {"del", 0, ScanDel},       {"delete", 0, ScanDel},   {"f11", 0, ScanF11},         {"f12", 0, ScanF12},
    {"shift+tab", 0, 15},
};

bool IsLetter(std::string_view s) { return s.size() == 1 && std::isalpha(static_cast<unsigned char>(s[0])); }

// A modifier and what follows it: Alt+X, Ctrl+X, Shift+Fn, Alt+Fn, Ctrl+Fn, F1 to F12.
bool ModifiedKey(const std::string& lower, std::string_view original, std::vector<int>& codes) {
  struct Modifier {
    const char* Prefix;
    int FunctionBase;  // scan code of modifier+F1; F1..F10 follow it
    int F11Base;       // scan code of modifier+F11; F12 follows it
  };
  constexpr Modifier modifiers[] = {{"alt+", ScanAltF1, ScanAltF11},
                                    {"ctrl+", ScanCtrlF1, ScanCtrlF11},
                                    {"shift+", ScanShiftF1, ScanShiftF11}};
  for (const Modifier& m : modifiers) {
    const std::string prefix = m.Prefix;
    if (lower.rfind(prefix, 0) != 0) continue;
    const std::string_view rest = original.substr(prefix.size());
    const std::string lowerRest = Lower(rest);
    if (int f = FunctionKeyNumber(lowerRest); f != 0) {
      codes = {0, m.FunctionBase + f - 1};
      return true;
    }
    if (lowerRest == "f11" || lowerRest == "f12") {
      codes = {0, m.F11Base + (lowerRest == "f12" ? 1 : 0)};
      return true;
    }
    if (!IsLetter(rest) || prefix == "shift+") return false;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    if (prefix == "alt+") {
      codes = {0, AltLetterScanCode(letter)};
    } else {
      codes = {letter - 'A' + 1};
    }
    return true;
  }
  return false;
}

}  // namespace

bool KeyCodesForName(std::string_view name, std::vector<int>& codes) {
  codes.clear();
  if (name.size() == 1) {  // the character itself, case kept: "a", "Y", "7", "="
    codes = {static_cast<unsigned char>(name[0])};
    return true;
  }
  const std::string lower = Lower(name);
  for (const NamedKey& k : NamedKeys) {
    if (lower == k.Name) {
      codes = k.Second < 0 ? std::vector<int>{k.First} : std::vector<int>{k.First, k.Second};
      return true;
    }
  }
  if (int f = FunctionKeyNumber(lower); f != 0) {
    codes = {0, ScanF1 + f - 1};
    return true;
  }
  if (ModifiedKey(lower, name, codes)) return true;
  // Any character or scan code by number, for keys without a name.
  const std::vector<std::string_view> words = Words(lower);
  long long n = 0;
  if (words.size() == 2 && words[0] == "code" && ParseInt(words[1], 0, 255, n)) {
    codes = {static_cast<int>(n)};
    return true;
  }
  if (words.size() == 2 && words[0] == "scan" && ParseInt(words[1], 1, 255, n)) {
    codes = {0, static_cast<int>(n)};
    return true;
  }
  return false;
}

namespace {

constexpr long long MaxCoordinate = 32767;
constexpr long long MaxWaitMs = 24LL * 3600 * 1000;

bool ParseButton(std::string_view word, uint8_t& button) {
  const std::string w = Lower(word);
  if (w == "left") button = 1;
  else if (w == "right") button = 2;
  else return false;
  return true;
}

bool ParsePoint(std::string_view xs, std::string_view ys, ScriptLine& line) {
  long long x = 0, y = 0;
  if (!ParseInt(xs, -MaxCoordinate, MaxCoordinate, x) || !ParseInt(ys, -MaxCoordinate, MaxCoordinate, y)) return false;
  line.X = static_cast<int>(x);
  line.Y = static_cast<int>(y);
  line.HasPosition = true;
  return true;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// "adapter VGA|EGA|CGA": the screen a recorded session started on.
bool ParseAdapter(const std::vector<std::string_view>& words, ScriptStart& start, std::string& why) {
  const std::string name = words.size() == 2 ? Upper(words[1]) : std::string();
  if (name != "VGA" && name != "EGA" && name != "CGA") {
    why = "adapter needs VGA, EGA or CGA";
    return false;
  }
  if (!start.Adapter.empty()) {
    why = "the adapter is given twice";
    return false;
  }
  start.Adapter = name;
  return true;
}

// "palette FILE none|unreadable|B1 .. B8": a palette file as a recorded session found it.
bool ParsePalette(const std::vector<std::string_view>& words, ScriptStart& start, std::string& why) {
  why = "palette needs EGAVGA.PAL or CGA.PAL, then none, unreadable or its " +
        std::to_string(PaletteFileSize) + " bytes (0-255)";
  if (words.size() < 3) return false;
  GivenFile file;
  file.Name = Upper(words[1]);
  bool known = false;
  for (const char* name : PaletteFileNames) known = known || file.Name == name;
  if (!known) return false;
  const std::string state = Lower(words[2]);
  if (words.size() == 3 && state == "none") {
    file.State = GivenFile::Found::Missing;
  } else if (words.size() == 3 && state == "unreadable") {
    file.State = GivenFile::Found::Unreadable;
  } else {
    if (words.size() != 2 + PaletteFileSize) return false;
    file.State = GivenFile::Found::Read;
    for (size_t i = 2; i < words.size(); ++i) {
      long long byte = 0;
      if (!ParseInt(words[i], 0, 255, byte)) return false;
      file.Bytes.push_back(static_cast<char>(byte));
    }
  }
  for (const GivenFile& given : start.Palettes) {
    if (given.Name == file.Name) {
      why = file.Name + " is given twice";
      return false;
    }
  }
  start.Palettes.push_back(std::move(file));
  return true;
}

// The line without its comment: from the first word that starts with "#"
// after the action's word, or after the key's name on a key line ("key #"
// presses #). A type line types the whole rest of its line.
std::string_view WithoutComment(std::string_view text, const std::string& command) {
  if (command == "type") return text;
  const std::vector<std::string_view> words = Words(text);
  size_t plain = command == "key" ? 2 : 1;  // words that are never a comment
  if (command == "key" && words.size() > 1 && (Lower(words[1]) == "code" || Lower(words[1]) == "scan")) plain = 3;
  for (size_t i = plain; i < words.size(); ++i) {
    if (words[i][0] == '#') return Trim(text.substr(0, static_cast<size_t>(words[i].data() - text.data())));
  }
  return text;
}

// Parses one non-blank, non-comment line into out; on failure says why.
bool ParseLine(std::string_view raw, ScriptLine line, HeadlessScript& script, std::string& why) {
  std::vector<ScriptLine>& out = script.Lines;
  const std::string command = Lower(Words(Trim(raw))[0]);
  const std::string_view text = WithoutComment(Trim(raw), command);
  const std::vector<std::string_view> words = Words(text);
  const size_t args = words.size() - 1;
  if (command == "adapter" || command == "palette") {
    // The start of the session: taken before the program runs.
    if (!out.empty()) {
      why = command + " comes before the first action";
      return false;
    }
    return command == "adapter" ? ParseAdapter(words, script.Start, why) : ParsePalette(words, script.Start, why);
  }
  if (command == "key") {
    const std::string_view name = Trim(text.substr(words[0].size()));
    line.Op = ScriptOp::Key;
    std::vector<int> codes;
    if (name.empty() || !KeyCodesForName(name, codes) || codes.empty() || codes.size() > 2) {
      why = name.empty() ? "key needs a key name" : "unknown key \"" + EscapedInput(name) + "\"";
      return false;
    }
    line.KeyCount = static_cast<uint8_t>(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) line.Keys[i] = codes[i];
    out.push_back(line);
    return true;
  }
  if (command == "type") {
    // The text is everything after the one blank that follows the word, blanks included.
    const std::string_view rest = raw.substr(raw.find(words[0]) + words[0].size());
    if (rest.size() < 2 || rest[0] != ' ') {
      why = "type needs a text";
      return false;
    }
    line.Op = ScriptOp::Type;
    line.Argument = std::string(rest.substr(1));
    out.push_back(std::move(line));
    return true;
  }
  if (command == "move") {
    line.Op = ScriptOp::Move;
    if (args != 2 || !ParsePoint(words[1], words[2], line)) {
      why = "move needs X and Y";
      return false;
    }
  } else if (command == "press" || command == "release") {
    line.Op = command == "press" ? ScriptOp::Press : ScriptOp::Release;
    if (args != 1 || !ParseButton(words[1], line.Button)) {
      why = command + " needs left or right";
      return false;
    }
  } else if (command == "click") {
    line.Op = ScriptOp::Click;
    if ((args != 1 && args != 3) || !ParseButton(words[1], line.Button) ||
        (args == 3 && !ParsePoint(words[2], words[3], line))) {
      why = "click needs left or right, then optionally X and Y";
      return false;
    }
  } else if (command == "wait") {
    long long ms = 0;
    line.Op = ScriptOp::Wait;
    if (args != 1 || !ParseInt(words[1], 0, MaxWaitMs, ms)) {
      why = "wait needs a number of milliseconds";
      return false;
    }
    line.Ms = static_cast<uint64_t>(ms);
  } else if (command == "idle" || command == "close") {
    line.Op = command == "idle" ? ScriptOp::Idle : ScriptOp::Close;
    if (args != 0) {
      why = command + " takes nothing after it";
      return false;
    }
  } else if (command == "shot") {
    line.Op = ScriptOp::Shot;
    // Any name, as --screenshot takes: "-" is standard output, a FIFO or a device is written as it is.
    line.Argument = std::string(Trim(text.substr(words[0].size())));
    if (line.Argument.empty()) {
      why = "shot needs a file name";
      return false;
    }
  } else {
    why = "unknown command \"" + EscapedInput(words[0]) + "\"";
    return false;
  }
  out.push_back(line);
  return true;
}

}  // namespace

bool ParseHeadlessScript(std::string_view text, HeadlessScript& out, std::string& error) {
  out.Lines.clear();
  out.Start = ScriptStart{};
  out.Warnings.clear();
  error.clear();
  // A recording writes whole lines only: a last line without its end is where
  // the recording stopped (a full disk, a killed program), not an action.
  const std::string_view firstLine = text.substr(0, text.find('\n'));
  const bool record = !firstLine.empty() && firstLine[0] == '#' && firstLine.find(RecordMark) != std::string_view::npos;
  // A refused script leaves nothing behind.
  const auto refuse = [&out, &error](int number, const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    out.Lines.clear();
    out.Start = ScriptStart{};
    out.Warnings.clear();
    return false;
  };
  // A byte order mark, which some editors write at the start of a UTF-8 file, is no part of the first line.
  constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark) text.remove_prefix(ByteOrderMark.size());
  int number = 0;
  while (!text.empty()) {
    const size_t end = std::min(text.find('\n'), text.size());
    const bool cut = end == text.size();
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    ++number;
    if (number > ScriptMaxLines) {
      return refuse(number, "more than " + std::to_string(ScriptMaxLines) + " lines");
    }
    if (raw.size() > ScriptMaxLineBytes) {
      return refuse(number, "longer than " + std::to_string(ScriptMaxLineBytes) + " bytes");
    }
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view trimmed = Trim(raw);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    if (record && cut) {
      out.Warnings.push_back("line " + std::to_string(number) + ": \"" + EscapedInput(trimmed) +
                             "\": the recording was cut off in this line, which is left out");
      break;
    }
    ScriptLine line;
    line.LineNumber = number;
    line.Text = EscapedInput(trimmed);
    std::string why;
    if (!ParseLine(raw, line, out, why)) return refuse(number, "\"" + line.Text + "\": " + why);
  }
  return true;
}

std::string ScriptStartLines(const ScriptStart& start) {
  std::string text;
  if (!start.Adapter.empty()) text += "adapter " + start.Adapter + "\n";
  for (const GivenFile& file : start.Palettes) {
    text += "palette " + file.Name;
    if (file.State == GivenFile::Found::Missing) {
      text += " none";
    } else if (file.State == GivenFile::Found::Unreadable || file.Bytes.size() != PaletteFileSize) {
      text += " unreadable";  // a file of another size is one the program cannot read
    } else {
      for (const char byte : file.Bytes) text.append(" ").append(std::to_string(static_cast<unsigned char>(byte)));
    }
    text += "\n";
  }
  return text;
}
