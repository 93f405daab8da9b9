#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backends/common/arrow_cursor.h"
#include "backends/common/frame_pacing.h"
#include "backends/common/input_queue.h"
#include "backends/common/recorder.h"
#include "backends/sdl/sdl_keymap.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_speaker.h"
#include "backends/sdl/sdl_view.h"
#include "backends/sdl/sdl_x11_errors.h"
#include "kurvex_icon.h"  // made at build time by tools/make_icon.cpp

namespace {

// SDL falls back to drivers that draw nowhere when no display answers; a
// window nobody can see is no window, unless asked for by name (the tests do).
bool OnAScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver == nullptr) return false;
  const bool invisible = SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0;
  return !invisible || (asked != nullptr && SDL_strcasecmp(asked, driver) == 0);
}

constexpr int IdleWaitMs = 25;           // an idle poll sleeps this long unless an event comes
constexpr int RestWaitMs = 250;          // a program at rest sleeps this long unless an event comes
constexpr uint64_t ShotTitleMs = 3000;   // the title tells of a screenshot this long

namespace {

// The icon the package installs, drawn by the program itself at build time.
void SetWindowIcon(SDL_Window* window) {
  std::vector<uint32_t> pixels(std::begin(KurvexIconPixels), std::end(KurvexIconPixels));
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), KurvexIconSize, KurvexIconSize, 32,
                                                         KurvexIconSize * 4, SDL_PIXELFORMAT_RGB888);
  if (icon == nullptr) return;  // a window without its icon still works
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

class SdlBackend final : public Backend {
 public:
  explicit SdlBackend(const WindowHost& host) : host_(host) {}
  ~SdlBackend() override;
  bool Open(std::string& error);

  void Present(const Frame& frame) override;
  void Pump() override;
  bool KeyAvailable() override;
  int NextKey() override;
  MouseReading ReadMouse() override;
  void WarpMouse(int x, int y) override;
  void SetCursorVisible(bool visible) override;
  void Tone(int frequencyHz) override { speaker_.Tone(frequencyHz); }
  void ToneOff() override { speaker_.Off(); }
  void Pause(int ms) override;
  uint64_t NowMs() override { return SDL_GetTicks64() - startMs_; }
  bool QuitRequested() override { return quit_; }
  void WaitingForInput() override;

 private:
  // Takes in every pending event; true when any arrived.
  bool DrainEvents();
  void HandleEvent(const SDL_Event& e);
  void HandleKeyDown(const SDL_KeyboardEvent& k);
  void HandleText(const char* utf8, bool ofDeliveredKey);
  void Queue(const PcKeys& k);
  void Close();
  // The pointer in framebuffer pixels, as ReadMouse gives it.
  void PointerInFramebuffer(int& x, int& y) const;
  void RecordPointer();
  // F12: the visible screen as the next kurvex-NNNN.png, told in the title.
  void TakeScreenshot();
  void RestoreTitleWhenDue(uint64_t now);
  // Notes a new frame; shows the picture when something changed and a frame is due.
  void ShowIfDue(uint64_t now);
  // Sleeps until an event comes, the picture or the title is due, or longestMs pass.
  void Sleep(int longestMs);
  void Show();
  bool EnsureTexture(int width, int height);
  ViewRect WindowPicture() const;

  WindowHost host_;
  // The frame of the current poll (valid until it returns, see backend.h).
  Frame frame_;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  int modeW_ = 640, modeH_ = 480;
  std::vector<uint32_t> rgb_;

  uint64_t startMs_ = 0;
  FramePacing pacing_;
  uint64_t lastAskedMs_ = 0;  // when the window system was last asked for events

  KeyQueue keys_;
  bool dropText_ = false;  // the last event was a key already delivered as codes
  ButtonLatch buttons_;
  int pointerX_ = 0, pointerY_ = 0;  // window coordinates
  bool cursorVisible_ = false;
  bool quit_ = false;
  Speaker speaker_;
  uint64_t titleUntilMs_ = 0;  // 0: the title is the plain one
  // The session written down as a script, when the program asked for it.
  std::unique_ptr<DescriptorSink> recordSink_;
  std::unique_ptr<SessionRecorder> recorder_;
};

SdlBackend::~SdlBackend() {
  if (recorder_) recorder_->End();
  speaker_.Close();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

bool SdlBackend::Open(std::string& error) {
  // A plotter left at its menu should not keep the screen saver away, nor
  // turn off the desktop's compositor.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  ToleratePassingWindowErrors();
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  if (!OnAScreen()) {
    error = std::string("no display could be reached (SDL fell back to its ") + SDL_GetCurrentVideoDriver() +
            " driver, which shows nothing)";
    return false;
  }
  int scale = 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) scale = InitialWindowScale(usable.w, usable.h);
  window_ = SDL_CreateWindow("Kurvex", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                             480 * scale, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    error = std::string("SDL: ") + SDL_GetError();
    return false;
  }
  SetWindowIcon(window_);
  // Never smaller than the largest mode, so that every framebuffer pixel stays
  // on the screen and a warped pointer lands on the pixel asked for.
  SDL_SetWindowMinimumSize(window_, 640, 480);
  // On a high-density screen the picture is drawn in the screen's own pixels
  // (the renderer's output size) while the mouse speaks window coordinates.
  renderer_ = CreateCheapestRenderer(window_);
  if (renderer_ == nullptr) {
    error = std::string("SDL cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the program draws its own pointer
  SDL_StartTextInput();
  speaker_.Open();
  startMs_ = SDL_GetTicks64();
  if (host_.RecordFd >= 0) {
    recordSink_ = std::make_unique<DescriptorSink>(host_.RecordFd, RecordTrouble{host_.RecordFailed, host_.RecordContext});
    recorder_ = std::make_unique<SessionRecorder>(*recordSink_, startMs_);
  }
  return true;
}

// What the program does, for the recorder: the frames it shows, its polls of
// the keyboard, the codes it takes, its word that it waits.
void SdlBackend::Present(const Frame& frame) {
  frame_ = frame;
  if (recorder_) recorder_->Presented(frame.Serial);
}

bool SdlBackend::KeyAvailable() {
  const bool found = !KeyQueueEmpty(keys_);
  if (recorder_) recorder_->KeyPolled(found);
  return found;
}

int SdlBackend::NextKey() {
  if (KeyQueueEmpty(keys_)) return 0;
  if (recorder_) recorder_->KeyTaken();
  return PopKey(keys_);
}

// A key or a press still on its way to the program: it is not waiting yet.
void SdlBackend::WaitingForInput() {
  if (!KeyQueueEmpty(keys_) || buttons_.Unread != 0) return;
  NoteWaiting(pacing_);
  if (recorder_) recorder_->Waiting();
}

void SdlBackend::PointerInFramebuffer(int& x, int& y) const {
  WindowToFramebuffer(WindowPicture(), modeW_, modeH_, pointerX_, pointerY_, x, y);
}

void SdlBackend::RecordPointer() {
  if (!recorder_) return;
  int x = 0, y = 0;
  PointerInFramebuffer(x, y);
  recorder_->Move(x, y, SDL_GetTicks64());
}

void SdlBackend::Close() {
  if (recorder_ && !quit_) recorder_->Closed(SDL_GetTicks64());
  quit_ = true;
}

ViewRect SdlBackend::WindowPicture() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return PictureRect(w, h);
}

void SdlBackend::Queue(const PcKeys& k) {
  if (k.Count == 0 || !PushKey(keys_, k)) return;
  if (recorder_) recorder_->Key(k.Codes.data(), k.Count, SDL_GetTicks64());
  if (host_.KeyLogFd >= 0) {
    char line[32];
    const int n = k.Count == 2 ? std::snprintf(line, sizeof line, "%d %d\n", k.Codes[0], k.Codes[1])
                               : std::snprintf(line, sizeof line, "%d\n", k.Codes[0]);
    if (n > 0) (void)!::write(host_.KeyLogFd, line, static_cast<size_t>(n));
  }
}

void SdlBackend::HandleKeyDown(const SDL_KeyboardEvent& k) {
  if (IsFullScreenToggle(k.keysym.sym, k.keysym.scancode, k.keysym.mod)) {
    dropText_ = true;
    if (k.repeat != 0) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    pacing_.ViewDirty = true;
    return;
  }
  if (k.keysym.sym == SDLK_F12 && (k.keysym.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT)) == 0) {
    dropText_ = true;
    if (k.repeat == 0) TakeScreenshot();
    return;
  }
  // Keys the window itself answers belong above this line.
  const PcKeys pc = PcKeysForKeyDown(k.keysym.sym, k.keysym.scancode, k.keysym.mod);
  dropText_ = pc.SuppressText;
  Queue(pc);
}

void SdlBackend::TakeScreenshot() {
  char name[256] = {};
  char error[512] = {};
  const bool written = host_.WriteScreenshot != nullptr &&
                       host_.WriteScreenshot(&frame_, name, sizeof name, error, sizeof error);
  const std::string title = written ? std::string("Kurvex - screenshot ") + name
                                    : std::string("Kurvex - no screenshot: ") + error;
  if (recorder_ && written) recorder_->Shot(name, SDL_GetTicks64());
  if (recorder_ && !written) recorder_->ShotFailed(error);
  SDL_SetWindowTitle(window_, title.c_str());
  titleUntilMs_ = SDL_GetTicks64() + ShotTitleMs;
}

void SdlBackend::RestoreTitleWhenDue(uint64_t now) {
  if (titleUntilMs_ == 0 || now < titleUntilMs_) return;
  titleUntilMs_ = 0;
  SDL_SetWindowTitle(window_, "Kurvex");
}

void SdlBackend::HandleText(const char* utf8, bool ofDeliveredKey) {
  // SDL sends a key's text as the event right after the key; Alt+G or Ctrl+A
  // already went in as codes.
  if (ofDeliveredKey) return;
  for (const char c : TextToCp437(utf8)) Queue(TypedCharacter(c));
}

void SdlBackend::HandleEvent(const SDL_Event& e) {
  const bool afterDeliveredKey = dropText_;
  dropText_ = false;
  switch (e.type) {
    case SDL_QUIT:
      Close();
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(e.key);
      break;
    case SDL_TEXTINPUT:
      HandleText(e.text.text, afterDeliveredKey);
      break;
    case SDL_MOUSEMOTION:
      pointerX_ = e.motion.x;
      pointerY_ = e.motion.y;
      if (cursorVisible_) pacing_.ViewDirty = true;
      RecordPointer();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      pointerX_ = e.button.x;
      pointerY_ = e.button.y;
      const int bit = e.button.button == SDL_BUTTON_LEFT ? 1 : e.button.button == SDL_BUTTON_RIGHT ? 2 : 0;
      if (bit == 0) break;
      RecordPointer();
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        PressButton(buttons_, bit, SDL_GetTicks64());
        if (recorder_) recorder_->Press(bit, SDL_GetTicks64());
      } else {
        ReleaseButton(buttons_, bit, SDL_GetTicks64());
        if (recorder_) recorder_->Release(bit, SDL_GetTicks64());
      }
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) Close();
      // A button let go of in another window is never reported here: without
      // this it would stay down, and every wait for a key would end at once.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        for (const int bit : {1, 2}) {
          ReleaseButton(buttons_, bit, SDL_GetTicks64());
          if (recorder_) recorder_->Release(bit, SDL_GetTicks64());
        }
      }
      pacing_.ViewDirty = true;  // exposed, resized, restored: show the picture again
      break;
    default:
      break;
  }
}

bool SdlBackend::DrainEvents() {
  // Asking the window system costs microseconds, and a plot polls once per
  // sample: once a millisecond is soon enough. SDL's own queue is always read.
  const uint64_t now = SDL_GetTicks64();
  if (now != lastAskedMs_) {
    lastAskedMs_ = now;
    SDL_PumpEvents();
  }
  bool any = false;
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    HandleEvent(e);
    any = true;
  }
  return any;
}

void SdlBackend::ShowIfDue(uint64_t now) {
  NoteFrame(pacing_, frame_.Serial, now);
  if (DueInMs(pacing_, now) == 0) Show();
}

void SdlBackend::Sleep(int longestMs) {
  const uint64_t now = SDL_GetTicks64();
  int64_t waitMs = longestMs;
  if (const int64_t due = DueInMs(pacing_, now); due >= 0) waitMs = std::min(waitMs, due);
  if (titleUntilMs_ != 0) waitMs = std::min(waitMs, static_cast<int64_t>(titleUntilMs_ > now ? titleUntilMs_ - now : 0));
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, static_cast<int>(std::max<int64_t>(waitMs, 1))) != 0) {
    HandleEvent(e);
    DrainEvents();
    NoteInput(pacing_, SDL_GetTicks64());
  }
}

void SdlBackend::Pump() {
  if (DrainEvents()) NoteInput(pacing_, SDL_GetTicks64());
  const uint64_t now = SDL_GetTicks64();
  ShowIfDue(now);
  speaker_.Idle(now);
  RestoreTitleWhenDue(now);
  if (quit_) return;
  if (pacing_.AtRest && KeyQueueEmpty(keys_)) {
    // The program waits for input and has shown what it drew: it sleeps until
    // an event comes (it says so again at its next empty poll).
    pacing_.AtRest = false;
    Sleep(RestWaitMs);
  } else if (PollingIdle(pacing_, now)) {
    Sleep(IdleWaitMs);
  } else {
    return;
  }
  const uint64_t later = SDL_GetTicks64();
  ShowIfDue(later);
  RestoreTitleWhenDue(later);
}

void SdlBackend::Pause(int ms) {
  const uint64_t end = SDL_GetTicks64() + static_cast<uint64_t>(std::max(ms, 0));
  for (;;) {
    if (DrainEvents()) NoteInput(pacing_, SDL_GetTicks64());
    const uint64_t now = SDL_GetTicks64();
    ShowIfDue(now);
    RestoreTitleWhenDue(now);
    if (quit_ || now >= end) return;
    Sleep(static_cast<int>(std::min<uint64_t>(end - now, RestWaitMs)));
  }
}

MouseReading SdlBackend::ReadMouse() {
  MouseReading m = ReadButtons(buttons_, SDL_GetTicks64());
  PointerInFramebuffer(m.X, m.Y);
  return m;
}

void SdlBackend::WarpMouse(int x, int y) {
  FramebufferToWindow(WindowPicture(), modeW_, modeH_, x, y, pointerX_, pointerY_);
  SDL_WarpMouseInWindow(window_, pointerX_, pointerY_);
  if (cursorVisible_) pacing_.ViewDirty = true;
  if (recorder_) recorder_->Warped(x, y);
}

void SdlBackend::SetCursorVisible(bool visible) {
  if (visible != cursorVisible_) pacing_.ViewDirty = true;
  cursorVisible_ = visible;
}

bool SdlBackend::EnsureTexture(int width, int height) {
  if (texture_ != nullptr && textureW_ == width && textureH_ == height) return true;
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture_ == nullptr) return false;
  SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);  // crisp pixels
  textureW_ = width;
  textureH_ = height;
  rgb_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return true;
}

void SdlBackend::Show() {
  NoteShown(pacing_, SDL_GetTicks64());
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  const Frame& f = frame_;
  if (f.On && HasPicture(f)) {
    // The mouse is read in the mode last shown.
    modeW_ = f.Width;
    modeH_ = f.Height;
    if (EnsureTexture(f.Width, f.Height)) {
      FrameToRGB(f, rgb_.data());
      if (cursorVisible_) {
        int x = 0, y = 0;
        PointerInFramebuffer(x, y);
        DrawArrowCursor(rgb_.data(), f.Width, f.Height, x, y);
      }
      SDL_UpdateTexture(texture_, nullptr, rgb_.data(), f.Width * static_cast<int>(sizeof(uint32_t)));
      int outW = 0, outH = 0;
      SDL_GetRendererOutputSize(renderer_, &outW, &outH);
      const ViewRect r = PictureRect(outW, outH);
      const SDL_Rect dst{r.X, r.Y, r.W, r.H};
      SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    }
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend(const WindowHost& host, std::string& error) {
  auto backend = std::make_unique<SdlBackend>(host);
  if (!backend->Open(error)) return nullptr;
  return backend;
}
