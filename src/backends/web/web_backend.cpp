#include "backends/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "backends/common/arrow_cursor.h"
#include "backends/common/frame_pacing.h"
#include "core/frame.h"
#include "backends/common/input_queue.h"
#include "backends/common/pc_keyboard.h"
#include "backends/common/recorder.h"
#include "backends/web/web_record.h"
#include "backends/web/web_links.h"
#include "backends/web/web_page.h"

namespace {

// A program that polls without saying it waits sleeps this long unless an
// event comes; one that says it waits sleeps until the next event.
constexpr int IdleWaitMs = 250;
constexpr int UntilEvent = -1;
// How soon a script that plays (a replay, a link's keys) is looked at again
// while the program waits: its next line may be due at once.
constexpr int ScriptLookMs = 2;
constexpr int ClockEveryPolls = 32;

// Keys on their way to the keyboard buffer: typed text (a paste, what a
// touch keyboard inserts), and the keys pressed while it is still being
// typed, which come after it. Text beyond its room is dropped.
struct TypingQueue {
  static constexpr int Capacity = 256;  // a line of 255 characters, and Enter
  std::array<PcKeys, Capacity> Keys{};
  int Head = 0;
  int Count = 0;
};

bool Append(TypingQueue& q, const PcKeys& k) {
  if (q.Count >= TypingQueue::Capacity) return false;
  q.Keys[static_cast<size_t>((q.Head + q.Count) % TypingQueue::Capacity)] = k;
  ++q.Count;
  return true;
}

// Moves keys into the buffer while it has room.
void Feed(TypingQueue& q, KeyQueue& buffer) {
  while (q.Count > 0 && PushKey(buffer, q.Keys[static_cast<size_t>(q.Head)])) {
    q.Head = (q.Head + 1) % TypingQueue::Capacity;
    --q.Count;
  }
}

// A position along a canvas side of size CSS pixels, as a framebuffer index.
int ToFramebuffer(double position, double size, int fbSize) {
  if (!(size > 0) || fbSize <= 0) return 0;
  const double index = std::floor(position / size * fbSize);
  return static_cast<int>(std::clamp(index, 0.0, static_cast<double>(fbSize - 1)));
}

class WebBackend final : public WebPageBackend, private InputPort {
 public:
  WebBackend();

  void BeginRun(WebRun run) override;
  void Present(const Frame& frame) override {
    frame_ = frame;
    if (recorder_) recorder_->Presented(frame.Serial);
  }
  void Pump() override;
  bool KeyAvailable() override;
  int NextKey() override;
  MouseReading ReadMouse() override;
  void WarpMouse(int x, int y) override;
  void SetCursorVisible(bool visible) override;
  void Tone(int frequencyHz) override { kurvex_tone(std::max(frequencyHz, 0)); }
  void ToneOff() override { kurvex_tone(0); }
  void Pause(int ms) override;
  uint64_t NowMs() override { return Tick(); }
  // Closing the page ends everything at once; a replay's "close" ends the program.
  bool QuitRequested() override { return closed_; }
  void WaitingForInput() override;

 private:
  // --- The port a script plays through (scripted_input.h) ---
  bool KeysWaiting() const override { return !KeyQueueEmpty(keys_) || typing_.Count != 0; }
  void GiveKey(const int* codes, int count) override;
  void MovePointer(int x, int y) override;
  void Press(int button) override;
  void Release(int button) override;
  bool PressUnread(int button) const override { return (buttons_.Unread & button) != 0; }
  bool AtRest() const override { return resting_ && frame_.Serial == restSerial_ && !KeysWaiting(); }
  void SaveScreen(std::string_view name) override;
  void Close() override { closed_ = true; }
  // The page's buttons; the replay's step and its state on the page.
  void HandleCommand(int command);
  void StepScript();
  // The person's input waits while a script plays.
  bool ScriptPlaying() const { return run_.Script != nullptr && run_.Script->Playing(); }
  void TakeScreenshot();

  // Reads the clock (each reading costs a call into the browser, so a poll
  // reads it once or twice); returns the milliseconds since the start.
  uint64_t Tick();
  // Takes in every event the page has queued; true when any arrived.
  bool TakeEvents();
  void HandleKey(const double* f, const char* code, const char* key);
  // A key pressed: into the buffer (lost when it is full, as on the PC), or
  // behind the text still being typed.
  void Queue(const PcKeys& k);
  // Text to be typed: its printable characters, as fast as the program reads them.
  void TypeText(const char* utf8);
  void MovePointer(const double* f);
  // The pointer at a framebuffer pixel, shown there.
  void PointAt(int x, int y);
  // Notes a new drawing; shows it when something changed and a frame is due.
  void ShowIfDue(uint64_t now);
  void Show();
  // Hands the thread to the browser, then takes in what it delivered.
  void Wait(int ms, bool idle);
  int PointerX() const { return ToFramebuffer(pointerX_, 1.0, modeW_); }
  int PointerY() const { return ToFramebuffer(pointerY_, 1.0, modeH_); }

  double startMs_ = 0;
  double clockMs_ = 0;   // emscripten_get_now() at the last reading
  uint64_t nowMs_ = 0;   // the same, in milliseconds since the start
  int pollsUnclocked_ = 0;
  // The frame of the current poll: valid until the poll returns to the program.
  Frame frame_;
  int modeW_ = 640, modeH_ = 480;  // the size of the frame last shown
  std::vector<uint32_t> rgba_;  // the canvas's bytes R, G, B, A, one word a pixel
  // The picture rgba_ holds, as the program's indices and the words they became.
  std::vector<uint8_t> shownIndices_;
  uint32_t shownWords_[FrameColourCount] = {};
  FramePacing pacing_;  // ViewDirty: only the pointer moved
  uint64_t lastYieldMs_ = 0;
  double lastDrawMs_ = 0;  // emscripten_get_now() when a poll last saw a new drawing

  int eventsWaiting_ = 0;  // written by the page
  KeyQueue keys_;
  TypingQueue typing_;
  ButtonLatch buttons_;
  double pointerX_ = 0, pointerY_ = 0;  // 0..1 across the canvas, whatever its mode
  bool pointerOver_ = false;            // the pointer is over the canvas
  bool cursorVisible_ = false;
  // The program said it waits for input and has been given nothing since, for
  // a script's "idle": at the frame of this serial.
  bool resting_ = false;
  uint64_t restSerial_ = 0;
  bool closed_ = false;

  WebRun run_;
  MemorySink recordSink_;
  std::unique_ptr<SessionRecorder> recorder_;
  size_t shownDone_ = static_cast<size_t>(-1);  // the replay's state as the page last showed it
  bool shownPaused_ = false;
  bool shownPlaying_ = false;
};

WebBackend::WebBackend() {
  startMs_ = emscripten_get_now();
  kurvex_page_open(&eventsWaiting_);
  // The arrow on a colour it never uses, which becomes transparent.
  constexpr uint32_t Clear = 0x123456;
  std::vector<uint32_t> arrow(static_cast<size_t>(ArrowCursorWidth) * ArrowCursorHeight, Clear);
  DrawArrowCursor(arrow.data(), ArrowCursorWidth, ArrowCursorHeight, 0, 0);
  std::vector<uint8_t> rgba(arrow.size() * 4);
  for (size_t i = 0; i < arrow.size(); ++i) {
    const uint32_t c = arrow[i];
    rgba[4 * i] = static_cast<uint8_t>(c >> 16);
    rgba[4 * i + 1] = static_cast<uint8_t>(c >> 8);
    rgba[4 * i + 2] = static_cast<uint8_t>(c);
    rgba[4 * i + 3] = c == Clear ? 0 : 255;
  }
  kurvex_set_arrow(rgba.data(), ArrowCursorWidth, ArrowCursorHeight);
}

uint64_t WebBackend::Tick() {
  pollsUnclocked_ = 0;
  clockMs_ = emscripten_get_now();
  const double ms = clockMs_ - startMs_;
  nowMs_ = ms > 0 ? static_cast<uint64_t>(ms) : 0;
  return nowMs_;
}

void WebBackend::HandleKey(const double* f, const char* code, const char* key) {
  KeyPress k;
  k.Position = PositionOfCode(code);
  k.Character = SingleCharacter(key);
  k.Shift = f[0] != 0;
  k.Ctrl = f[1] != 0;
  k.Alt = f[2] != 0;
  k.AltGr = f[3] != 0;
  k.NumLock = f[4] != 0;
  // Keys the page itself answers belong above the program's.
  if (IsFullScreenToggle(k)) {
    kurvex_toggle_full_screen();
    return;
  }
  if (k.Position == KeyPos::F12 && !k.Shift && !k.Ctrl && !k.Alt) {
    TakeScreenshot();
    return;
  }
  const PcKeys pc = PcKeysForKeyDown(k);
  if (ScriptPlaying()) return;  // the person's keys wait for the replay's end
  if (pc.Count > 0) {
    Queue(pc);
    return;
  }
  // The character the key types, as the PC would deliver it.
  if (pc.SuppressText || k.Character == 0) return;
  for (const char c : TextToCp437(key)) Queue(TypedCharacter(c));
}

void WebBackend::Queue(const PcKeys& k) {
  if (k.Count == 0) return;
  resting_ = false;
  if (typing_.Count == 0) {
    if (PushKey(keys_, k) && recorder_) recorder_->Key(k.Codes.data(), k.Count, nowMs_);
  } else {
    if (Append(typing_, k) && recorder_) recorder_->Key(k.Codes.data(), k.Count, nowMs_);
  }
}

void WebBackend::TypeText(const char* utf8) {
  for (const char c : TextToCp437(utf8)) {
    const PcKeys typed = TypedCharacter(c);
    resting_ = false;
    if (Append(typing_, typed) && recorder_) recorder_->Key(typed.Codes.data(), typed.Count, nowMs_);
  }
  Feed(typing_, keys_);
}

bool WebBackend::KeyAvailable() {
  Feed(typing_, keys_);
  const bool found = !KeyQueueEmpty(keys_);
  if (recorder_) recorder_->KeyPolled(found);
  return found;
}

int WebBackend::NextKey() {
  if (KeyQueueEmpty(keys_)) return 0;
  if (recorder_) recorder_->KeyTaken();
  const int code = PopKey(keys_);
  Feed(typing_, keys_);
  return code;
}

void WebBackend::MovePointer(const double* f) {
  if (ScriptPlaying()) return;  // the replay moves the program's pointer
  pointerX_ = f[2] > 0 ? f[0] / f[2] : 0;
  pointerY_ = f[3] > 0 ? f[1] / f[3] : 0;
  pointerOver_ = true;
  if (cursorVisible_) pacing_.ViewDirty = true;
  if (recorder_) recorder_->Move(PointerX(), PointerY(), nowMs_);
}

bool WebBackend::TakeEvents() {
  if (eventsWaiting_ == 0) return false;
  bool any = false;
  double f[WebEventFields] = {};
  char code[32] = {};
  char key[64] = {};  // a key's name, or up to 15 characters of text
  for (;;) {
    const int kind = kurvex_next_event(f, code, sizeof code, key, sizeof key);
    if (kind == WebNoEvent) return any;
    any = true;
    switch (kind) {
      case WebKeyDown:
        HandleKey(f, code, key);
        break;
      case WebText:
        if (ScriptPlaying()) break;  // the person's text waits for the replay's end
        TypeText(key);
        break;
      case WebMouseMove:
        MovePointer(f);
        break;
      case WebMouseDown:
        if (ScriptPlaying()) break;
        MovePointer(f);
        Press(static_cast<int>(f[4]));
        break;
      case WebMouseUp:
        if (ScriptPlaying()) break;
        Release(static_cast<int>(f[0]));
        break;
      case WebMouseLeave:
        if (ScriptPlaying()) break;  // the replay's pointer stays shown
        pointerOver_ = false;
        if (cursorVisible_) pacing_.ViewDirty = true;
        break;
      case WebFocusLost:
        if (ScriptPlaying()) break;
        Release(1);
        Release(2);
        break;
      case WebCommand:
        HandleCommand(static_cast<int>(f[0]));
        break;
      default:
        break;
    }
  }
}

void WebBackend::ShowIfDue(uint64_t now) {
  if (NoteFrame(pacing_, frame_.Serial, now)) lastDrawMs_ = clockMs_;
  if (DueInMs(pacing_, now) == 0) Show();
}

void WebBackend::Show() {
  const bool pointer = cursorVisible_ && pointerOver_;
  const bool newPicture = pacing_.FrameDirty;
  NoteShown(pacing_, nowMs_);
  if (!newPicture) {
    kurvex_show(nullptr, modeW_, modeH_, pointer, PointerX(), PointerY());
    return;
  }
  if (!HasPicture(frame_)) return;
  modeW_ = frame_.Width;  // a hardware switch changes the canvas with the frame
  modeH_ = frame_.Height;
  // WebAssembly is little-endian: R, G, B, A in memory is A B G R in a word.
  uint32_t words[FrameColourCount];
  for (int i = 0; i < FrameColourCount; ++i) {
    const uint32_t c = frame_.Colours[i];
    words[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  }
  const size_t pixels = static_cast<size_t>(frame_.Width) * static_cast<size_t>(frame_.Height);
  const uint8_t* indices = frame_.Indices;
  if (shownIndices_.size() != pixels || std::memcmp(words, shownWords_, sizeof words) != 0) {
    rgba_.resize(pixels);
    for (size_t i = 0; i < pixels; ++i) rgba_[i] = words[indices[i]];
    shownIndices_.assign(indices, indices + pixels);
    std::memcpy(shownWords_, words, sizeof words);
  } else {
    // Only what changed since the last picture, looked at eight pixels a
    // turn: a plot or a key changes some thousands of the 307,200.
    uint8_t* shown = shownIndices_.data();
    size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
      uint64_t now = 0, was = 0;
      std::memcpy(&now, indices + i, 8);
      std::memcpy(&was, shown + i, 8);
      if (now == was) continue;
      std::memcpy(shown + i, &now, 8);
      for (size_t k = i; k < i + 8; ++k) rgba_[k] = words[indices[k]];
    }
    for (; i < pixels; ++i) {
      shown[i] = indices[i];
      rgba_[i] = words[indices[i]];
    }
  }
  kurvex_show(reinterpret_cast<const uint8_t*>(rgba_.data()), frame_.Width, frame_.Height, pointer, PointerX(),
              PointerY());
}

void WebBackend::Wait(int ms, bool idle) {
  kurvex_wait(ms, idle ? 1 : 0, keys_.Keys + typing_.Count, lastDrawMs_);
  lastYieldMs_ = Tick();
  if (TakeEvents()) NoteInput(pacing_, lastYieldMs_);
}

void WebBackend::Pump() {
  StepScript();
  // A busy program polls a few hundred thousand times a second: the clock is
  // read at every 32nd poll, so its reading is some tens of microseconds old at most.
  const uint64_t now = ++pollsUnclocked_ >= ClockEveryPolls || eventsWaiting_ != 0 ? Tick() : nowMs_;
  if (TakeEvents()) NoteInput(pacing_, now);
  ShowIfDue(now);
  if (pacing_.AtRest && KeyQueueEmpty(keys_)) {
    // The program waits for input: what it drew has been shown, and it sleeps
    // until an event comes, with no timer unless the pointer's picture is due
    // (it says so again at its next empty poll).
    pacing_.AtRest = false;
    const int64_t due = DueInMs(pacing_, now);
    // A script that plays goes on by itself: it is looked at again at once.
    const int untilEvent = ScriptPlaying() ? ScriptLookMs : UntilEvent;
    Wait(due >= 0 ? static_cast<int>(due) : untilEvent, true);
    ShowIfDue(nowMs_);
    return;
  }
  if (PollingIdle(pacing_, now)) {
    // Idle: the program is only polling. Sleep until an event comes or a frame is due.
    const int64_t due = DueInMs(pacing_, now);
    Wait(due >= 0 ? static_cast<int>(due) : IdleWaitMs, due < 0);
    ShowIfDue(nowMs_);
    return;
  }
  // The browser paints, and delivers events, only between tasks: while the
  // program is busy it gets the thread back once a frame's time has passed.
  if (now - lastYieldMs_ >= FrameMs) {
    Wait(0, false);
    ShowIfDue(nowMs_);
  }
}

void WebBackend::Pause(int ms) {
  const uint64_t end = Tick() + static_cast<uint64_t>(std::max(ms, 0));
  for (;;) {
    const uint64_t now = Tick();
    if (TakeEvents()) NoteInput(pacing_, now);
    ShowIfDue(now);
    if (now >= end) return;
    uint64_t waitMs = end - now;
    if (const int64_t due = DueInMs(pacing_, now); due >= 0) waitMs = std::min(waitMs, static_cast<uint64_t>(due));
    Wait(static_cast<int>(waitMs), false);
  }
}

// --- Links, replays and the record ---

void WebBackend::BeginRun(WebRun run) {
  run_ = std::move(run);
  recordSink_.MaxBytes = run_.RecordMaxBytes;
  size_t start = 0;
  while (start < run_.RecordHead.size()) {
    const size_t end = run_.RecordHead.find('\n', start);
    recordSink_.Add(std::string_view(run_.RecordHead).substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  recorder_ = std::make_unique<SessionRecorder>(recordSink_, Tick());
  kurvex_links_controls();
}

// A key or a press still on its way to the program: it is not waiting yet.
void WebBackend::WaitingForInput() {
  if (!KeyQueueEmpty(keys_) || typing_.Count != 0 || buttons_.Unread != 0) return;
  NoteWaiting(pacing_);
  resting_ = true;
  restSerial_ = frame_.Serial;
  if (recorder_) recorder_->Waiting();
}

void WebBackend::GiveKey(const int* codes, int count) {
  PcKeys k;
  k.Count = std::clamp(count, 0, 2);
  for (int i = 0; i < k.Count; ++i) k.Codes[static_cast<size_t>(i)] = codes[i];
  Queue(k);
}

void WebBackend::PointAt(int x, int y) {
  pointerX_ = (std::clamp(x, 0, modeW_ - 1) + 0.5) / modeW_;
  pointerY_ = (std::clamp(y, 0, modeH_ - 1) + 0.5) / modeH_;
  if (cursorVisible_) pacing_.ViewDirty = true;
}

void WebBackend::MovePointer(int x, int y) {
  PointAt(x, y);
  pointerOver_ = true;  // the replay's pointer is shown where it goes
  resting_ = false;
  if (recorder_) recorder_->Move(x, y, nowMs_);
}

void WebBackend::Press(int button) {
  PressButton(buttons_, button, nowMs_);
  resting_ = false;
  if (recorder_) recorder_->Press(button, nowMs_);
}

void WebBackend::Release(int button) {
  ReleaseButton(buttons_, button, nowMs_);
  resting_ = false;
  if (recorder_) recorder_->Release(button, nowMs_);
}

void WebBackend::SaveScreen(std::string_view name) {
  if (pacing_.FrameDirty) Show();  // the picture is the screen the program has drawn
  const std::string n(name);
  kurvex_save_screen_as(n.c_str());
  if (recorder_) recorder_->Shot(n, nowMs_);
}

void WebBackend::TakeScreenshot() {
  if (pacing_.FrameDirty) Show();
  char name[64] = {};
  kurvex_screenshot_named(name, sizeof name);
  if (recorder_ && name[0] != '\0') recorder_->Shot(name, nowMs_);
}

void WebBackend::HandleCommand(int command) {
  ScriptedInput* script = run_.Script;
  switch (command) {
    case WebLinkButton: {
      std::string query, why;
      const bool ok = run_.Link && run_.Link(query, why);
      kurvex_link_ready(ok ? query.c_str() : why.c_str(), ok ? 1 : 0);
      break;
    }
    case WebPauseButton:
      if (script != nullptr && script->Playing()) script->SetPaused(!script->Paused(), Tick());
      break;
    case WebStopButton:
      if (script != nullptr) script->Stop();
      break;
    case WebRecordButton: {
      const std::string text = recordSink_.Text();
      kurvex_download_text("kurvex-session.kvx", text.c_str(), static_cast<int>(text.size()));
      break;
    }
    case WebShotButton:
      TakeScreenshot();
      break;
    default:
      break;
  }
}

void WebBackend::StepScript() {
  ScriptedInput* script = run_.Script;
  if (script == nullptr) return;
  if (script->Playing()) script->Step(*this);
  const bool playing = script->Playing();
  const bool paused = script->Paused();
  if (script->LinesDone() == shownDone_ && paused == shownPaused_ && playing == shownPlaying_) return;
  shownDone_ = script->LinesDone();
  shownPaused_ = paused;
  shownPlaying_ = playing;
  kurvex_replay_state(static_cast<int>(std::min<size_t>(shownDone_, 1u << 30)),
                      static_cast<int>(std::min<size_t>(script->LineCount(), 1u << 30)), paused ? 1 : 0,
                      playing ? 1 : 0);
}

MouseReading WebBackend::ReadMouse() {
  MouseReading m = ReadButtons(buttons_, nowMs_);
  m.X = PointerX();
  m.Y = PointerY();
  return m;
}

void WebBackend::WarpMouse(int x, int y) {
  // The browser's pointer cannot be moved: the program's own one is.
  PointAt(x, y);
  if (recorder_) recorder_->Warped(x, y);
}

void WebBackend::SetCursorVisible(bool visible) {
  if (visible != cursorVisible_) pacing_.ViewDirty = true;
  cursorVisible_ = visible;
}

}  // namespace

std::unique_ptr<WebPageBackend> CreateWebBackend() { return std::make_unique<WebBackend>(); }

void WebProgramEnded(int exitCode) { kurvex_ended(exitCode); }
