// The window backend itself, on SDL's display-less video driver: events go in
// through SDL's own queue and come out of the program's input functions.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/graph.h"
#include "core/input.h"
#include "core/platform.h"
#include "files/safe_file.h"
#include "backends/sdl/sdl_backend.h"
#include "support/headless_fixture.h"

namespace {

class SdlBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    platform_.Io = CreateSdlBackend(ProgramWindowHost(WindowFiles{recordFd_}), error);
    ASSERT_NE(platform_.Io, nullptr) << error;
    bind_ = std::make_unique<ScopedPlatform>(platform_);
    int driver = VGA, mode = 2;
    InitGraph(driver, mode, "");
  }
  void TearDown() override {
    bind_.reset();
    platform_.Io.reset();
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static SDL_Event KeyDown(SDL_Keycode sym, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    e.key.keysym.mod = mod;
    return e;
  }
  static SDL_Event KeyUp(SDL_Keycode sym, SDL_Scancode scancode) {
    SDL_Event e = KeyDown(sym, scancode, KMOD_NONE);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
  }
  static SDL_Event Text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    return e;
  }
  static SDL_Event Button(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
  }
  static SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }
  static std::vector<int> ReadAllKeys() {
    std::vector<int> codes;
    while (KeyWaiting()) codes.push_back(ReadKeyChar());
    return codes;
  }
  static SDL_Window* Window() {
    for (Uint32 id = 1; id < 16; ++id) {
      if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    }
    return nullptr;
  }
  // The size of the backend's window, in window coordinates.
  static void WindowSize(int& w, int& h) {
    w = h = 0;
    if (SDL_Window* window = Window()) SDL_GetWindowSize(window, &w, &h);
  }
  // A pixel of what the window shows (the display-less driver keeps it in
  // memory), as 0xRRGGBB; frames are due at most every 16 ms.
  static uint32_t Shown(int x, int y) {
    PauseMs(40);
    SDL_Surface* s = SDL_GetWindowSurface(Window());
    if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xFF000000u;
    SDL_LockSurface(s);
    const auto* row = static_cast<const uint8_t*>(s->pixels) + static_cast<ptrdiff_t>(y) * s->pitch;
    uint32_t pixel = 0;
    SDL_memcpy(&pixel, row + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
    SDL_UnlockSurface(s);
    Uint8 r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    return (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  }

  int recordFd_ = -1;  // the session is recorded into it when set before SetUp
  Platform platform_;
  std::unique_ptr<ScopedPlatform> bind_;
};

// The window recording its session into session.kvx of a scratch directory,
// where F12 writes its pictures too.
class RecordedWindowTest : public SdlBackendTest {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(CreateStreamFile("session.kvx", record_, error) && PlaceStreamFile(record_, error)) << error;
    recordFd_ = record_.Fd;
    SdlBackendTest::SetUp();
  }
  StreamFile record_;  // closed after the window is gone
  // The window is gone: what the file holds.
  std::vector<std::string> RecordedLines() {
    SdlBackendTest::TearDown();
    std::vector<std::string> lines;
    std::ifstream in("session.kvx");
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // A wait for a key or click that finds none, as the program's waits make them.
  static void RestOnce() {
    if (!KeyWaiting() && MouseButtonState() == 0) WaitingForInput();
  }

  kurvex_test::ScratchDirectory dir_;
};

TEST_F(SdlBackendTest, KeysComeOutAsPcCodesAndTheirTextOnlyOnce) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<int> codes;
  };
  const Case cases[] = {
      {"letter", {KeyDown(SDLK_a, SDL_SCANCODE_A, 0), Text("a"), KeyUp(SDLK_a, SDL_SCANCODE_A)}, {97}},
      {"Alt+G and the text SDL sends with it", {KeyDown(SDLK_g, SDL_SCANCODE_G, KMOD_LALT), Text("g")}, {0, 34}},
      {"Alt+G without text, then a letter", {KeyDown(SDLK_g, SDL_SCANCODE_G, KMOD_LALT), KeyUp(SDLK_g, SDL_SCANCODE_G),
        KeyDown(SDLK_x, SDL_SCANCODE_X, 0), Text("x")}, {0, 34, 120}},
      {"Right", {KeyDown(SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0)}, {0, 77}},
      {"Ctrl+A and its text", {KeyDown(SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL), Text("a")}, {1}},
      {"Enter then accented text", {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, 0), Text("\xC3\xA9")}, {13, 130}},
      {"typed ahead in order", {Text("Y"), Text("="), KeyDown(SDLK_F1, SDL_SCANCODE_F1, 0), Text("X")}, {89, 61, 0, 59, 88}},
      {"Alt+Enter is not a key", {KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT)}, {}},
  };
  for (const Case& c : cases) {
    for (const SDL_Event& e : c.events) Push(e);
    EXPECT_EQ(ReadAllKeys(), c.codes) << c.name;
    // Leave full screen again after the Alt+Enter case.
    if (c.codes.empty()) Push(KeyDown(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
    ReadAllKeys();
  }
}

TEST_F(SdlBackendTest, QuickClickIsSeenByTheProgramAndThenLetGo) {
  int w = 0, h = 0;
  WindowSize(w, h);
  ASSERT_GT(w, 0);
  Push(Button(true, SDL_BUTTON_LEFT, w / 2, h / 2));
  Push(Button(false, SDL_BUTTON_LEFT, w / 2, h / 2));
  EXPECT_EQ(MouseButtonState(), 1);
  EXPECT_EQ(MouseButtonState(), 1);  // the same pass may look again
  PauseMs(100);
  EXPECT_EQ(MouseButtonState(), 1);  // seen once more, then let go
  EXPECT_EQ(MouseButtonState(), 0);
  Push(Button(true, SDL_BUTTON_RIGHT, w / 2, h / 2));
  EXPECT_EQ(MouseButtonState(), 2);
  Push(Button(true, SDL_BUTTON_MIDDLE, w / 2, h / 2));
  EXPECT_EQ(MouseButtonState(), 2);  // the middle button is no PC mouse button
}

TEST_F(SdlBackendTest, ButtonHeldWhenTheWindowLosesTheFocusIsLetGo) {
  Push(Button(true, SDL_BUTTON_LEFT, 10, 10));
  PauseMs(60);  // a long press, not a quick click
  EXPECT_EQ(MouseButtonState(), 1);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(focus);
  EXPECT_EQ(MouseButtonState(), 0);
}

TEST_F(SdlBackendTest, PointerIsReadInFramebufferPixelsInEveryMode) {
  int w = 0, h = 0;
  WindowSize(w, h);
  ASSERT_GE(w, 640);
  ASSERT_GE(h, 480);
  struct Case {
    int driver, mode, maxY;
  };
  for (const Case c : {Case{VGA, 2, 479}, Case{EGA, 1, 349}, Case{CGA, 4, 199}}) {
    int driver = c.driver, mode = c.mode;
    InitGraph(driver, mode, "");
    MouseSetXRange(0, GetMaxX());
    MouseSetYRange(0, GetMaxY());
    ASSERT_EQ(GetMaxY(), c.maxY);
    Push(Motion(w - 1, h - 1));
    EXPECT_EQ(MouseX(), 639) << c.maxY;
    EXPECT_EQ(MouseY(), c.maxY);
    Push(Motion(0, 0));
    EXPECT_EQ(MouseX(), 0) << c.maxY;
    EXPECT_EQ(MouseY(), 0) << c.maxY;
    // Setting the position moves the pointer to that pixel.
    MouseSetPosition(123, c.maxY / 2);
    EXPECT_EQ(MouseX(), 123) << c.maxY;
    EXPECT_EQ(MouseY(), c.maxY / 2) << c.maxY;
  }
}

TEST_F(SdlBackendTest, WindowShowsTheFramebufferWithThePointerOverIt) {
  int w = 0, h = 0;
  WindowSize(w, h);
  ASSERT_EQ(w * 3, h * 4) << "a 4:3 window is expected on the display-less driver";
  const int scale = w / 640;
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, 639, 479);
  SetColor(14);
  Line(0, 200, 639, 200);
  EXPECT_EQ(Shown(w / 2, h / 3), PaletteRGB(1));
  EXPECT_EQ(Shown(w / 2, 200 * scale), PaletteRGB(14));

  MouseShowCursor();
  Push(Motion(100 * scale, 100 * scale));
  EXPECT_EQ(Shown(100 * scale, 100 * scale), 0x000000u);  // the arrow's tip
  EXPECT_EQ(Shown(101 * scale, 103 * scale), 0xFFFFFFu);  // its inside
  EXPECT_EQ(GetPixel(101, 103), 1);                       // not drawn into the framebuffer
  MouseHideCursor();
  EXPECT_EQ(Shown(101 * scale, 103 * scale), PaletteRGB(1));
}

TEST_F(SdlBackendTest, CgaRowsAreStretchedToTheSame4By3Picture) {
  int w = 0, h = 0;
  WindowSize(w, h);
  ASSERT_EQ(w * 3, h * 4);
  int driver = CGA, mode = 4;
  InitGraph(driver, mode, "");
  ASSERT_EQ(GetMaxY(), 199);
  SetColor(1);
  Line(0, 100, 639, 100);  // framebuffer row 100 covers window rows 240 to 242.4 at 640x480
  const double rowHeight = h / 200.0;
  EXPECT_EQ(Shown(w / 2, static_cast<int>(100.5 * rowHeight)), PaletteRGB(15));
  EXPECT_EQ(Shown(w / 2, static_cast<int>(99.5 * rowHeight)), PaletteRGB(0));
  EXPECT_EQ(Shown(w / 2, static_cast<int>(101.5 * rowHeight)), PaletteRGB(0));
  Line(0, 199, 639, 199);
  EXPECT_EQ(Shown(w / 2, h - 1), PaletteRGB(15));  // the last row reaches the window's bottom
}

TEST_F(SdlBackendTest, PauseWaitsInRealTimeAndKeepsTakingInKeys) {
  const uint64_t start = NowMs();
  Push(Text("k"));
  PauseMs(60);
  EXPECT_GE(NowMs() - start, 60u);
  EXPECT_EQ(ReadAllKeys(), (std::vector<int>{107}));
}

TEST_F(SdlBackendTest, ClosingTheWindowEndsEveryWait) {
  EXPECT_FALSE(QuitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(ReadKeyChar(), 27);
  EXPECT_EQ(MouseButtonState(), 0);
  const uint64_t start = NowMs();
  PauseMs(10000);
  EXPECT_LT(NowMs() - start, 1000u);
}

TEST_F(SdlBackendTest, IdleProgramStillGetsAKeyAtOnce) {
  // Long enough without anything new for the backend to sleep in its polls.
  PauseMs(150);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(KeyWaiting());
  Push(Text("z"));
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyChar(), 122);
}

TEST_F(RecordedWindowTest, WhatComesInWhileTheProgramWaitsIsWrittenAsTheLinesOfAScript) {
  int w = 0, h = 0;
  WindowSize(w, h);
  const int scale = w / 640;
  ASSERT_GE(scale, 1);
  RestOnce();
  Push(KeyDown(SDLK_g, SDL_SCANCODE_G, KMOD_LALT));
  Push(KeyUp(SDLK_g, SDL_SCANCODE_G));
  EXPECT_EQ(ReadKeyChar(), 0);
  EXPECT_EQ(ReadKeyChar(), 34);
  RestOnce();
  // Each character taken by a wait that goes straight back to rest.
  for (const char* text : {"Y", "="}) {
    Push(Text(text));
    EXPECT_EQ(ReadKeyChar(), text[0]);
    RestOnce();
  }
  Push(Motion(60 * scale, 5 * scale));
  RestOnce();
  Push(Button(true, SDL_BUTTON_LEFT, 60 * scale, 5 * scale));
  EXPECT_EQ(MouseButtonState(), 1);
  PauseMs(50);
  Push(Button(false, SDL_BUTTON_LEFT, 60 * scale, 5 * scale));
  EXPECT_EQ(MouseButtonState(), 0);
  RestOnce();
  Push(KeyDown(SDLK_F12, SDL_SCANCODE_F12, 0));
  RestOnce();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_TRUE(QuitRequested());
  EXPECT_TRUE(std::filesystem::exists("kurvex-0001.png"));
  const std::vector<std::string> lines = RecordedLines();
  ASSERT_EQ(lines.size(), 15u);
  EXPECT_EQ(lines, (std::vector<std::string>{"idle", "key Alt+G", "idle", "type Y=", "idle", "move 60 5", "idle",
                                             "press left", lines[8], "release left", "idle", "shot kurvex-0001.png",
                                             "idle", "close", "# end of the session"}));
  // The press was still being read as the button came up: the program was not waiting.
  EXPECT_EQ(lines[8].rfind("wait ", 0), 0u) << lines[8];
}

TEST(SdlWindow, WithoutADisplayThereIsNoWindowRatherThanAnInvisibleOne) {
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
  setenv("DISPLAY", ":64999", 1);  // no server answers there
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<Backend> backend = CreateSdlBackend(ProgramWindowHost(), error);
  if (backend != nullptr) {
    // A machine with a screen of its own (a console with DRM) may still show it.
    const std::string driver = SDL_GetCurrentVideoDriver();
    EXPECT_NE(driver, "offscreen");
    EXPECT_NE(driver, "dummy");
  } else {
    EXPECT_FALSE(error.empty());
  }
}

// The speaker through SDL's disk audio driver, which writes what it would
// play into a file.
TEST(SdlSpeakerDevice, ToneReachesTheSoundDeviceAndToneOffSilencesIt) {
  const std::string file = ::testing::TempDir() + "kurvex_speaker.raw";
  std::remove(file.c_str());
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  unsetenv("SDL_DISKAUDIODELAY");  // at the pace of a real sound card
  {
    Platform p;
    std::string error;
    p.Io = CreateSdlBackend(ProgramWindowHost(), error);
    ASSERT_NE(p.Io, nullptr) << error;
    ScopedPlatform bind(p);
    SpeakerTone(1000);
    PauseMs(300);
    SpeakerOff();
    PauseMs(100);
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::vector<int16_t> samples(10 * 48000);
  samples.resize(std::fread(samples.data(), sizeof(int16_t), samples.size(), f));
  std::fclose(f);
  ASSERT_GT(samples.size(), 4800u);
  int changes = 0, loud = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    changes += (samples[i - 1] < 0) != (samples[i] < 0);
    loud += std::abs(static_cast<int>(samples[i])) > 1000;
  }
  // How much of the 0.3 s reached the file depends on how busy the machine
  // is; the pitch does not: two sign changes per period at 48000 samples/s.
  ASSERT_GT(loud, 2400);
  EXPECT_NEAR(changes * 48000.0 / (2.0 * loud), 1000.0, 60.0);
  // It ends in silence.
  EXPECT_EQ(samples.back(), 0);
}

}  // namespace
