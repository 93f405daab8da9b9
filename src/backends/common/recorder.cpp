#include "backends/common/recorder.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/keys.h"
#include "files/script_file.h"

namespace {

// A type line ends here and the next character starts a line of its own: the
// lines stay short to read, far within what a replay takes.
constexpr size_t MaxTypedCharacters = 1000;

// Characters a type line holds as they are: the printable ASCII ones.
bool Typable(int c) { return c >= KeySpace && c < 127; }

// Extended keys with a name of their own.
struct NamedScan {
  int Scan;
  const char* Name;
};
constexpr NamedScan NamedScans[] = {
    {ScanLeft, "Left"}, {ScanRight, "Right"}, {ScanUp, "Up"},     {ScanDown, "Down"},
    {ScanHome, "Home"}, {ScanEnd, "End"},     {ScanPgUp, "PgUp"}, {ScanPgDn, "PgDn"},
    {ScanIns, "Ins"},   {ScanDel, "Del"},     {ScanF11, "F11"},   {ScanF12, "F12"},
    {15, "Shift+Tab"},
};

// The function keys F1..F10 with a modifier, by the scan code of modifier+F1.
struct FunctionRow {
  int FirstScan;
  const char* Prefix;
};
constexpr FunctionRow FunctionRows[] = {
    {ScanF1, ""}, {ScanShiftF1, "Shift+"}, {ScanCtrlF1, "Ctrl+"}, {ScanAltF1, "Alt+"}};

std::string CharacterName(int c) {
  switch (c) {
    case KeyEnter: return "Enter";
    case KeyEsc: return "Esc";
    case KeyBackspace: return "Backspace";
    case KeyTab: return "Tab";
    case KeySpace: return "Space";
    default: break;
  }
  if (Typable(c)) return std::string(1, static_cast<char>(c));
  if (c >= 1 && c <= 26) return std::string("Ctrl+") + static_cast<char>('A' + c - 1);
  if (c >= 0 && c <= 255) return "Code " + std::to_string(c);
  return {};
}

std::string ExtendedName(int scan) {
  for (const NamedScan& n : NamedScans) {
    if (n.Scan == scan) return n.Name;
  }
  for (const FunctionRow& row : FunctionRows) {
    if (scan >= row.FirstScan && scan < row.FirstScan + 10) {
      return std::string(row.Prefix) + "F" + std::to_string(scan - row.FirstScan + 1);
    }
  }
  if (const char letter = LetterOnScanCode(scan); letter != '\0') return std::string("Alt+") + letter;
  if (scan >= 1 && scan <= 255) return "Scan " + std::to_string(scan);
  return {};
}

const char* ButtonName(int button) { return button == 2 ? "right" : "left"; }

// Text for a line of the script: no line break or other control byte in it.
std::string OneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return out;
}

}  // namespace

std::string KeyNameForCodes(const int* codes, int count) {
  if (codes == nullptr) return {};
  if (count == 1) return CharacterName(codes[0]);
  if (count == 2 && codes[0] == 0) return ExtendedName(codes[1]);
  return {};
}

// --- DescriptorSink ---

DescriptorSink::DescriptorSink(int fd, RecordTrouble trouble) : fd_(fd), trouble_(trouble) {}

void DescriptorSink::Fail(const char* why) {
  if (failed_) return;
  failed_ = true;
  if (trouble_.Report != nullptr) {
    trouble_.Report(trouble_.Context, why);
  } else {
    std::fprintf(stderr, "kurvex: the session record stops here: %s\n", why);
  }
}

// The lines go after what the program wrote before (the head), which counts
// towards the bounds too.
bool DescriptorSink::Ready() {
  if (failed_) return false;
  if (end_ >= 0) return true;
  end_ = ::lseek(fd_, 0, SEEK_END);
  if (end_ < 0) {
    Fail(std::strerror(errno));
    return false;
  }
  char block[4096];
  for (int64_t at = 0; at < end_;) {
    const ssize_t n = ::pread(fd_, block, sizeof block, static_cast<off_t>(at));
    if (n <= 0) break;
    lines_ += static_cast<int>(std::count(block, block + n, '\n'));
    at += n;
  }
  return true;
}

bool DescriptorSink::Fits(int64_t end, int newLines) {
  if (end <= static_cast<int64_t>(ScriptMaxBytes) && lines_ + newLines <= ScriptMaxLines) return true;
  const std::string why = end > static_cast<int64_t>(ScriptMaxBytes)
                              ? "it has reached the " + std::to_string(ScriptMaxBytes) + " bytes a replay reads"
                              : "it has reached the " + std::to_string(ScriptMaxLines) + " lines a replay reads";
  Fail(why.c_str());
  return false;
}

bool DescriptorSink::WriteAt(int64_t offset, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Takes the file back to end, the end of a whole line.
void DescriptorSink::Cut(int64_t end) {
  const int failure = errno;
  (void)::ftruncate(fd_, static_cast<off_t>(end));
  errno = failure;
}

void DescriptorSink::Add(std::string_view line) {
  if (!Ready()) return;
  std::string text(line);
  text += '\n';
  const int64_t end = end_ + static_cast<int64_t>(text.size());
  if (!Fits(end, 1)) return;
  if (!WriteAt(end_, text)) {
    Cut(end_);
    Fail(std::strerror(errno));
    return;
  }
  lastStart_ = end_;
  end_ = end;
  ++lines_;
}

void DescriptorSink::ReplaceLast(std::string_view line) {
  if (lastStart_ < 0) return Add(line);
  if (!Ready()) return;
  std::string text(line);
  text += '\n';
  const int64_t end = lastStart_ + static_cast<int64_t>(text.size());
  if (!Fits(end, 0)) return;
  // A shorter line never leaves the tail of the longer one behind it: the
  // old line goes first, and the record is a whole one without it meanwhile.
  if (end < end_) {
    Cut(lastStart_);
    end_ = lastStart_;
  }
  if (!WriteAt(lastStart_, text)) {
    Cut(lastStart_);
    end_ = lastStart_;
    lastStart_ = -1;
    --lines_;
    Fail(std::strerror(errno));
    return;
  }
  end_ = end;
}

void DescriptorSink::AppendToLast(std::string_view text) {
  if (lastStart_ < 0) return Add(text);
  if (!Ready()) return;
  std::string bytes(text);
  bytes += '\n';
  const int64_t end = end_ + static_cast<int64_t>(text.size());
  if (!Fits(end, 0)) return;
  // Written over the line end, and a new one after it, in one write.
  if (!WriteAt(end_ - 1, bytes)) {
    const int failure = errno;
    (void)WriteAt(end_ - 1, "\n");
    Cut(end_);
    errno = failure;
    Fail(std::strerror(errno));
    return;
  }
  end_ = end;
}

// --- SessionRecorder ---

// Only the line just written can grow.
void SessionRecorder::AddLine(std::string_view line) {
  sink_.Add(line);
  typed_.clear();
}

std::string SessionRecorder::TimeLine(uint64_t atMs, bool atRest) {
  const uint64_t elapsed = atMs > lastMs_ ? atMs - lastMs_ : 0;
  lastMs_ = std::max(lastMs_, atMs);
  return atRest ? std::string("idle") : "wait " + std::to_string(elapsed);
}

void SessionRecorder::FlushMove() {
  if (!movePending_) return;
  movePending_ = false;
  if (pointerKnown_ && moveX_ == pointerX_ && moveY_ == pointerY_) return;  // back where it was
  AddLine(TimeLine(moveMs_, moveAtRest_));
  AddLine("move " + std::to_string(moveX_) + " " + std::to_string(moveY_));
  pointerKnown_ = true;
  pointerX_ = moveX_;
  pointerY_ = moveY_;
}

void SessionRecorder::BeginEvent(uint64_t nowMs, bool endsRest) {
  FlushMove();
  AddLine(TimeLine(nowMs, AtRest()));
  if (endsRest) resting_ = false;
}

void SessionRecorder::Waiting() {
  resting_ = true;
  restSerial_ = serial_;
  if (afterKey_ == AfterKey::Polled) afterKey_ = AfterKey::Settled;
}

void SessionRecorder::KeyPolled(bool found) {
  if (afterKey_ == AfterKey::Taken) {
    afterKey_ = found ? AfterKey::Busy : AfterKey::Polled;
  } else if (afterKey_ == AfterKey::Polled) {
    afterKey_ = AfterKey::Busy;  // polled again without coming to rest: at work
  }
}

void SessionRecorder::KeyTaken() {
  if (codesUnread_ == 0) return;
  if (--codesUnread_ == 0 && afterKey_ == AfterKey::Unread) afterKey_ = AfterKey::Taken;
}

void SessionRecorder::Warped(int x, int y) {
  FlushMove();
  pointerKnown_ = true;
  pointerX_ = x;
  pointerY_ = y;
}

void SessionRecorder::Key(const int* codes, int count, uint64_t nowMs) {
  if (over_ || codes == nullptr || count < 1 || count > 2) return;
  FlushMove();
  const bool wasSettled = afterKey_ == AfterKey::Settled && codesUnread_ == 0;
  codesUnread_ += count;
  afterKey_ = AfterKey::Unread;
  const bool typable = count == 1 && Typable(codes[0]);
  if (typable && !typed_.empty() && typed_.size() < MaxTypedCharacters && wasSettled && AtRest()) {
    const char c = static_cast<char>(codes[0]);
    typed_ += c;
    (void)TimeLine(nowMs, true);
    resting_ = false;
    if (typed_.size() == 2) {
      sink_.ReplaceLast("type " + typed_);  // "key a" becomes "type ab"
    } else {
      sink_.AppendToLast(std::string_view(&c, 1));
    }
    return;
  }
  BeginEvent(nowMs, true);
  const std::string name = KeyNameForCodes(codes, count);
  if (name.empty()) {
    std::string line = "# a key no script line can give: " + std::to_string(codes[0]);
    if (count == 2) line.append(" ").append(std::to_string(codes[1]));
    AddLine(line);
    return;
  }
  AddLine("key " + name);
  if (typable) typed_ = std::string(1, static_cast<char>(codes[0]));
}

void SessionRecorder::Move(int x, int y, uint64_t nowMs) {
  if (over_) return;
  const bool pending = movePending_;
  if ((pending && x == moveX_ && y == moveY_) || (!pending && pointerKnown_ && x == pointerX_ && y == pointerY_)) {
    return;  // not a pixel further
  }
  if (!pending) {
    // The run is written with the time of its first move: the replay puts the
    // pointer where the run ended at that moment.
    movePending_ = true;
    moveMs_ = nowMs;
    moveAtRest_ = AtRest();
  }
  moveX_ = x;
  moveY_ = y;
  resting_ = false;
}

void SessionRecorder::Press(int button, uint64_t nowMs) {
  if (over_ || (button != 1 && button != 2)) return;
  BeginEvent(nowMs, true);
  AddLine(std::string("press ") + ButtonName(button));
  pressed_ |= button;
}

void SessionRecorder::Release(int button, uint64_t nowMs) {
  if (over_ || (pressed_ & button) == 0) return;
  BeginEvent(nowMs, true);
  AddLine(std::string("release ") + ButtonName(button));
  pressed_ &= ~button;
}

void SessionRecorder::Shot(std::string_view name, uint64_t nowMs) {
  if (over_) return;
  // The program never sees the key: it is still at rest afterwards.
  BeginEvent(nowMs, false);
  AddLine("shot " + OneLine(name));
}

void SessionRecorder::ShotFailed(std::string_view why) {
  if (over_) return;
  FlushMove();
  AddLine("# F12 wrote no picture: " + OneLine(why));
}

void SessionRecorder::Closed(uint64_t nowMs) {
  if (over_) return;
  movePending_ = false;  // where the pointer went on the way out does not matter
  BeginEvent(nowMs, true);
  AddLine("close");
  over_ = true;
}

void SessionRecorder::End() {
  if (ended_) return;
  ended_ = true;
  over_ = true;
  AddLine("# end of the session");
}
