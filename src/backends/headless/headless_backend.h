// The scripted backend: no window, no sleeping, a virtual clock. A script of
// keys, mouse actions, waits and screenshots drives the program as a person
// would, and the tests read back what it did (keys left, time, tones, shots).
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/backend.h"
#include "core/frame.h"
#include "files/given_file.h"
#include "files/script_file.h"
#include "pictures/screenshot.h"

enum class ScriptOp : uint8_t { Key, Type, Move, Press, Release, Click, Wait, Shot, Idle, Close };

// One action of a script, kept small: a script may hold a great many.
struct ScriptLine {
  ScriptOp Op = ScriptOp::Key;
  uint8_t Button = 0;      // Press, Release, Click: 1 left, 2 right
  bool HasPosition = false;
  uint8_t KeyCount = 0;    // Key: 1, or 2 for an extended key
  int LineNumber = 0;
  int X = 0, Y = 0;        // Move, and Click when HasPosition
  int Keys[2] = {0, 0};    // Key: as it enters the keyboard buffer (0, scan for an extended key)
  uint64_t Ms = 0;         // Wait
  std::string Text;        // the line as written, escaped and cut short for messages (escape.h)
  std::string Argument;    // Type: the characters, typed one at a time; Shot: the file name
};

// A shot, an idle line and the end of a script wait no longer than this for
// the program to be idle, unless the script asks for more patience.
constexpr uint64_t HeadlessShotLimitMs = 10000;

// What a recorded session started with (the "adapter" and "palette" lines at
// the head of its script), so that its replay starts the same way wherever it
// runs. The program takes it before the run; the backend never looks at it.
struct ScriptStart {
  std::string Adapter;              // "VGA", "EGA" or "CGA"; empty: as the command line says
  std::vector<GivenFile> Palettes;  // "EGAVGA.PAL", "CGA.PAL" as the session found them
};


struct HeadlessScript {
  std::vector<ScriptLine> Lines;
  uint64_t PatienceMs = HeadlessShotLimitMs;  // a batch run waits out plots of any length
  // The screen is kept at every key the program reads (FinalScreen), for a
  // run that writes the screen it ends with. A run that writes no such
  // picture, or only the screen it is ended on, turns this off, which spares
  // a copy of the page at each such key.
  bool KeepInputScreens = true;
  // The shape of every picture the run writes: its shots, and the screen it
  // ends with.
  PictureShape Shape;
  // The screen the run is ended on is made into its picture there and then
  // (PictureAtQuit), instead of being kept as it is (ScreenAtQuit).
  bool PictureAtQuit = false;
  // Draws as for a person at the screen (Backend::Watched): every progress
  // line drawn and erased. Off, the pictures are the same with less work.
  bool Watched = false;
  ScriptStart Start;
  // A replay of a stranger's record: its virtual time ends the run here (0:
  // no end), and its shots replace only regular files, never write into a
  // FIFO or a device.
  uint64_t TimeLimitMs = 0;
  bool ShotsIntoFilesOnly = false;
  // What the reader passed over and the run should say (a record's cut line).
  std::vector<std::string> Warnings;
};

// One tone of the speaker, in virtual milliseconds.
struct ToneRecord {
  int FrequencyHz = 0;
  uint64_t StartMs = 0;
  uint64_t EndMs = 0;  // valid once Ended
  bool Ended = false;
};

// A frame copied out of the poll it was presented in, with the colours it was
// shown in.
struct KeptScreen {
  std::vector<uint8_t> Indices;  // Width * Height, row by row
  std::array<uint32_t, FrameColourCount> Colours{};
  int Width = 0;
  int Height = 0;
  uint64_t Serial = 0;

  bool Kept() const { return Width > 0; }
  // Copies a frame that carries a picture; keeps the old copy otherwise.
  void Keep(const Frame& frame);
  // Every pixel as 0x00RRGGBB.
  std::vector<uint32_t> RGB() const;
  // The copy as a frame, valid while the copy is.
  Frame View() const;
};

// Parses script text; on a bad line returns false with error naming its number
// and text (escaped). A line longer than ScriptMaxLineBytes, and a line
// beyond ScriptMaxLines, is refused.
bool ParseHeadlessScript(std::string_view text, HeadlessScript& out, std::string& error);
// The lines that give a start, for the head of a recorded script: the adapter,
// then each palette file, its eight bytes or "none" or "unreadable".
std::string ScriptStartLines(const ScriptStart& start);
// The buffer entries of one key name ("a", "Enter", "Alt+G", "Shift+F1", "Code 240", "Scan 59").
bool KeyCodesForName(std::string_view name, std::vector<int>& codes);

constexpr uint64_t HeadlessStallLimitMs = 60000;  // a line still not done after this ends the run
constexpr uint64_t HeadlessClickHoldMs = 100;    // a press read but followed by no key poll ends after this

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(HeadlessScript script);

  void Present(const Frame& frame) override { frame_ = frame; }
  void Pump() override;
  bool KeyAvailable() override;
  int NextKey() override;
  MouseReading ReadMouse() override;
  void WarpMouse(int x, int y) override;
  void SetCursorVisible(bool visible) override;
  void Tone(int frequencyHz) override;
  void ToneOff() override;
  void Pause(int ms) override;
  uint64_t NowMs() override;
  bool QuitRequested() override;
  void WaitingForInput() override;
  bool Watched() override { return script_.Watched; }

  // What the tests look at.
  const std::deque<int>& KeyBuffer() const { return keys_; }
  uint64_t VirtualTimeMs() const { return now_; }
  const std::vector<ToneRecord>& SpeakerLog() const { return tones_; }
  const std::vector<std::string>& ShotsWritten() const { return shots_; }
  // Screenshots that could not be written, lines that never completed.
  const std::vector<std::string>& Errors() const { return errors_; }
  bool CursorVisible() const { return cursorVisible_; }
  // The buttons a reading would report now.
  int Buttons() const { return buttons_ | latched_; }
  int PointerX() const { return x_; }
  int PointerY() const { return y_; }
  // Index of the script line being carried out; Lines.size() once all are done.
  size_t NextLine() const { return next_; }
  // The program said it waits for input, has been given none since, and has
  // drawn nothing since it last said so.
  bool Idle() const;
  // The run was ended with the program idle, not by running out of patience.
  bool EndedIdle() const { return endedIdle_; }
  // The visible page as it was when the run was ended (the shell may close the
  // screen afterwards).
  const KeptScreen& ScreenAtQuit() const { return atQuit_; }
  // The last screen the program showed: the one at quit when the run was ended,
  // else the one it showed when it last read a key or a press (a program that
  // exits on a key draws nothing after it).
  bool HasFinalScreen() const { return atQuit_.Kept() || atInput_.Kept(); }
  const KeptScreen& FinalScreen() const { return atQuit_.Kept() ? atQuit_ : atInput_; }
  // With PictureAtQuit: the PNG file of the screen the run was ended on, empty
  // with the reason in PictureError when it could not be made or the run was
  // never ended.
  const std::vector<uint8_t>& PictureAtQuit() const { return pictureAtQuit_; }
  const std::string& PictureError() const { return pictureError_; }

 private:
  void Advance();
  bool CarryOut(const ScriptLine& line);
  void WriteShot(const ScriptLine& line);
  void Stir() { waiting_ = false; }
  void Press(int button);
  bool KeysTaken() const;
  void EndReadPresses(bool keyboardPoll);
  void EndRun();
  void KeepScreenOfInput();

  HeadlessScript script_;
  size_t next_ = 0;
  bool lineStarted_ = false;
  uint64_t lineStartMs_ = 0;
  uint64_t lastLineDoneMs_ = 0;

  // The frame of the current poll (valid until it returns, see backend.h).
  Frame frame_;
  uint64_t now_ = 0;
  bool waiting_ = false;     // WaitingForInput was called with nothing pending
  uint64_t waitSerial_ = 0;  // the frame's serial at the last statement
  size_t typed_ = 0;         // characters of the current type line given so far
  bool quit_ = false;
  bool endedIdle_ = false;

  std::deque<int> keys_;
  bool keyReadUnasked_ = false;  // a key was read, and the keyboard not asked since
  int x_ = 0, y_ = 0;
  int buttons_ = 0;
  // A press is reported down until the program has read it and gone back to
  // the keyboard, however soon the button was let go of.
  int latched_ = 0;
  int latchedRead_ = 0;
  uint64_t latchReadMs_ = 0;
  uint64_t pressMs_ = 0;
  uint32_t leftPresses_ = 0;
  bool clickPressed_ = false;  // the current click line has pressed its button
  bool cursorVisible_ = false;

  std::vector<ToneRecord> tones_;
  std::vector<std::string> shots_;
  std::vector<std::string> errors_;

  KeptScreen atQuit_;
  std::vector<uint8_t> pictureAtQuit_;
  std::string pictureError_ = "the run was not ended";
  // Kept at every key or press the program reads, when the screen changed since.
  KeptScreen atInput_;
};

