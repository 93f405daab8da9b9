#include "backends/headless/headless_backend.h"

#include <algorithm>
#include <utility>

#include "files/escape.h"
#include "pictures/screenshot.h"

HeadlessBackend::HeadlessBackend(HeadlessScript script) : script_(std::move(script)) {}

void HeadlessBackend::Pump() {
  ++now_;
  Advance();
}

// A key in the buffer or a press not yet over is input the program has still
// to take: it is not waiting yet, whatever it says.
void HeadlessBackend::WaitingForInput() {
  if (!keys_.empty() || latched_ != 0) return;
  waitSerial_ = frame_.Serial;
  waiting_ = true;
}

bool HeadlessBackend::Idle() const {
  return waiting_ && frame_.Serial == waitSerial_;
}

// Carries out script lines until one has to wait, then checks for the end.
void HeadlessBackend::Advance() {
  if (quit_) return;
  if (script_.TimeLimitMs != 0 && now_ >= script_.TimeLimitMs) {
    errors_.push_back("the run is ended after " + std::to_string(script_.TimeLimitMs / 60000) +
                      " minutes of virtual time, the most it may take");
    EndRun();
    return;
  }
  while (next_ < script_.Lines.size()) {
    const ScriptLine& line = script_.Lines[next_];
    if (!lineStarted_) {
      lineStarted_ = true;
      lineStartMs_ = now_;
    }
    if (!CarryOut(line)) {
      // Only a line that waits for the program can stall; a wait line knows its end.
      const uint64_t stallMs = std::max(HeadlessStallLimitMs, script_.PatienceMs);
      if (line.Op != ScriptOp::Wait && now_ - lineStartMs_ >= stallMs) {
        errors_.push_back("line " + std::to_string(line.LineNumber) + ": \"" + line.Text +
                          "\": still waiting after " + std::to_string(stallMs / 1000) +
                          " s; the run is ended");
        EndRun();
      }
      return;
    }
    ++next_;
    lineStarted_ = false;
    lastLineDoneMs_ = now_;
  }
  if (Idle() || now_ - lastLineDoneMs_ >= script_.PatienceMs) EndRun();
}

// From here on the program sees a closed window; what it showed is kept.
void HeadlessBackend::EndRun() {
  quit_ = true;
  endedIdle_ = Idle();
  if (!script_.PictureAtQuit) {
    atQuit_.Keep(frame_);
    return;
  }
  pictureError_.clear();
  if (!EncodeScreenPicture(frame_, script_.Shape, pictureAtQuit_, pictureError_)) pictureAtQuit_.clear();
}

// Kept at every key or press the program takes, when the screen changed since.
void HeadlessBackend::KeepScreenOfInput() {
  if (!script_.KeepInputScreens) return;
  if (atInput_.Kept() && frame_.Serial == atInput_.Serial) return;
  atInput_.Keep(frame_);
}

void KeptScreen::Keep(const Frame& frame) {
  if (!HasPicture(frame)) return;
  Indices.assign(frame.Indices, frame.Indices + static_cast<size_t>(frame.Width) * static_cast<size_t>(frame.Height));
  std::copy(frame.Colours, frame.Colours + FrameColourCount, Colours.begin());
  Width = frame.Width;
  Height = frame.Height;
  Serial = frame.Serial;
}

Frame KeptScreen::View() const {
  Frame view;
  view.Indices = Indices.data();
  view.Width = Width;
  view.Height = Height;
  view.Colours = Colours.data();
  view.Serial = Serial;
  return view;
}

std::vector<uint32_t> KeptScreen::RGB() const {
  std::vector<uint32_t> rgb;
  FrameRGB(View(), rgb);
  return rgb;
}

// One step of a line; true when the line is done.
bool HeadlessBackend::CarryOut(const ScriptLine& line) {
  switch (line.Op) {
    case ScriptOp::Key:
      // A key is typed only once the program has read every earlier one.
      if (!keys_.empty()) return false;
      keys_.insert(keys_.end(), line.Keys, line.Keys + line.KeyCount);
      Stir();
      return true;
    case ScriptOp::Type:
      // One character at a time, each once every earlier key was read; a line
      // that goes on typing is making progress, not stalling.
      if (!keys_.empty()) return false;
      if (typed_ < line.Argument.size()) {
        keys_.push_back(static_cast<unsigned char>(line.Argument[typed_++]));
        lineStartMs_ = now_;
        Stir();
      }
      if (typed_ < line.Argument.size()) return false;
      typed_ = 0;
      return true;
    case ScriptOp::Move:
      x_ = line.X;
      y_ = line.Y;
      Stir();
      return true;
    case ScriptOp::Press:
      if (!KeysTaken()) return false;
      Press(line.Button);
      return true;
    case ScriptOp::Release:
      // A press the program has seen ends here; one it has not seen stays latched.
      buttons_ &= ~line.Button;
      latched_ &= ~(line.Button & latchedRead_);
      latchedRead_ &= ~line.Button;
      Stir();
      return true;
    case ScriptOp::Click:
      // Pressed and let go of at once; the latch reports it down until the
      // program has read it, and the next line waits for that.
      if (!clickPressed_) {
        if (!KeysTaken()) return false;
        if (line.HasPosition) {
          x_ = line.X;
          y_ = line.Y;
        }
        Press(line.Button);
        buttons_ &= ~line.Button;
        clickPressed_ = true;
        return false;
      }
      if ((latched_ & line.Button) != 0) return false;
      clickPressed_ = false;
      return true;
    case ScriptOp::Wait:
      return now_ - lineStartMs_ >= line.Ms;
    case ScriptOp::Shot:
      if (!Idle() && now_ - lineStartMs_ < script_.PatienceMs) return false;
      WriteShot(line);
      return true;
    case ScriptOp::Idle:
      // As a person waits for a plot to finish before typing on.
      return Idle() || now_ - lineStartMs_ >= script_.PatienceMs;
    case ScriptOp::Close:
      // The window is closed whatever the program is doing; no later line is carried out.
      EndRun();
      return false;
  }
  return true;
}

void HeadlessBackend::Press(int button) {
  pressMs_ = now_;
  if ((button & 1) != 0) ++leftPresses_;
  buttons_ |= button;
  latched_ |= button;
  latchedRead_ &= ~button;
  Stir();
}

// The presses the program has read are over once it is back at the keyboard,
// or a moment later for a program that reads only the buttons; like a person's
// click, none is shorter than ShortestClickMs. The next script line waits
// for the next poll: no key arrives in the very poll that let go of a button.
void HeadlessBackend::EndReadPresses(bool keyboardPoll) {
  if (latchedRead_ == 0 || now_ - pressMs_ < ShortestClickMs) return;
  if (!keyboardPoll && now_ - latchReadMs_ < HeadlessClickHoldMs) return;
  latched_ &= ~latchedRead_;
  latchedRead_ = 0;
  Stir();
}

// Written straight from the frame of this poll, which stays as it is until the poll returns.
void HeadlessBackend::WriteShot(const ScriptLine& line) {
  const std::string where = "line " + std::to_string(line.LineNumber) + ": ";
  if (!HasPicture(frame_)) {
    errors_.push_back(where + "no screen to capture for " + EscapedInput(line.Argument));
    return;
  }
  std::string error;
  const SpecialTargets targets = script_.ShotsIntoFilesOnly ? SpecialTargets::Refuse : SpecialTargets::WriteDirectly;
  if (!WriteScreenPicture(line.Argument, frame_, script_.Shape, error, targets)) {
    errors_.push_back(where + error);
    return;
  }
  shots_.push_back(line.Argument);
}

// As a person clicks once the keys typed before have had their effect: a
// press is given only when every key has been read and the program has asked
// the keyboard again since, so that it does not come in the very pass that
// read the last key (and answer for that key).
bool HeadlessBackend::KeysTaken() const { return keys_.empty() && !keyReadUnasked_; }

bool HeadlessBackend::KeyAvailable() {
  keyReadUnasked_ = false;
  // Back at the keyboard: the presses the program has seen are over.
  EndReadPresses(true);
  return !keys_.empty();
}

int HeadlessBackend::NextKey() {
  if (keys_.empty()) return 0;
  KeepScreenOfInput();
  const int key = keys_.front();
  keys_.pop_front();
  keyReadUnasked_ = true;
  return key;
}

MouseReading HeadlessBackend::ReadMouse() {
  EndReadPresses(false);
  MouseReading reading;
  reading.X = x_;
  reading.Y = y_;
  reading.Buttons = buttons_ | latched_;
  reading.LeftPresses = leftPresses_;
  if ((latched_ & ~latchedRead_) != 0) {
    latchReadMs_ = now_;
    KeepScreenOfInput();
  }
  latchedRead_ |= latched_;
  return reading;
}

void HeadlessBackend::WarpMouse(int x, int y) {
  x_ = x;
  y_ = y;
}

void HeadlessBackend::SetCursorVisible(bool visible) { cursorVisible_ = visible; }

void HeadlessBackend::Tone(int frequencyHz) {
  ToneOff();
  tones_.push_back(ToneRecord{frequencyHz, now_, 0, false});
}

void HeadlessBackend::ToneOff() {
  if (!tones_.empty() && !tones_.back().Ended) {
    tones_.back().EndMs = now_;
    tones_.back().Ended = true;
  }
}

void HeadlessBackend::Pause(int ms) {
  Advance();  // lines due now begin before the time passes
  if (ms > 0) now_ += static_cast<uint64_t>(ms);
  Advance();
}

uint64_t HeadlessBackend::NowMs() { return now_; }

bool HeadlessBackend::QuitRequested() { return quit_; }
