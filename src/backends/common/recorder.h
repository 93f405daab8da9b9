// A window session written down as a script of the headless script language
// (headless/headless_script.cpp reads it back). The window tells the recorder
// what came in and what the program did with it; the recorder writes each line
// as soon as it is known, so a session that ends badly still leaves what
// happened up to then. It needs nothing but this header and keys.h: the window
// module builds it in.
//
// Time: an event that came while the program waited for input (it said so,
// has been given nothing since and drew nothing since) is preceded by "idle",
// which a replay carries out as "once the program waits again"; any other by
// "wait N", the milliseconds since the event before. A printable character that
// comes while the program waits, after the previous one was taken by a wait
// that went straight back to rest, joins that one's line as a "type" line:
// the replay gives each character once the last is read, which such a wait
// cannot tell from a person typing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where the lines go, each without its newline.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // Adds a line after the others.
  virtual void Add(std::string_view line) = 0;
  // Puts a line in place of the last one added; it is never shorter.
  virtual void ReplaceLast(std::string_view line) = 0;
};

// Lines written to a file descriptor as they come, each with one write; the
// last one is rewritten in place when it grows. The descriptor stays the
// caller's. A write that fails is told once on standard error; nothing more is
// written after it.
class DescriptorSink final : public RecordSink {
 public:
  explicit DescriptorSink(int fd);
  void Add(std::string_view line) override;
  void ReplaceLast(std::string_view line) override;
  bool Failed() const { return failed_; }

 private:
  void WriteAt(int64_t offset, std::string_view line);

  int fd_;
  int64_t end_ = -1;        // where the next line goes; -1 until the first
  int64_t lastStart_ = -1;  // where the last line began
  bool failed_ = false;
};

// The script name of a key as it enters the keyboard buffer (one code, or 0 and
// a scan code): "a", "Enter", "Ctrl+A", "Alt+G", "Shift+F1", "Code 200",
// "Scan 120"; empty for codes no key line can give.
std::string KeyNameForCodes(const int* codes, int count);

class SessionRecorder {
 public:
  SessionRecorder(RecordSink& sink, uint64_t startMs) : sink_(sink), lastMs_(startMs) {}

  // --- What the program does ---
  // The frame of the poll in progress (Backend::Present).
  void Presented(uint64_t serial) { serial_ = serial; }
  // The program waits for input and nothing is pending for it
  // (Backend::WaitingForInput, passed on only when no key or press is pending).
  void Waiting();
  // The program looked at the keyboard buffer, and found a key or not.
  void KeyPolled(bool found);
  // The program took one code from the keyboard buffer.
  void KeyTaken();
  // The program put the pointer here (framebuffer pixels).
  void Warped(int x, int y);

  // --- What came in, at nowMs ---
  // A key put in the keyboard buffer: one code, or 0 and a scan code.
  void Key(const int* codes, int count, uint64_t nowMs);
  // The pointer, in framebuffer pixels. Moves are written as one, where the
  // last of them left the pointer, when something else comes.
  void Move(int x, int y, uint64_t nowMs);
  // A button (1 left, 2 right) pressed or let go of.
  void Press(int button, uint64_t nowMs);
  void Release(int button, uint64_t nowMs);
  // F12 wrote the screen as this picture, or could not.
  void Shot(std::string_view name, uint64_t nowMs);
  void ShotFailed(std::string_view why);
  // The window was closed: the last line a replay acts on.
  void Closed(uint64_t nowMs);
  // The session is over (the window is going away).
  void End();

 private:
  // What the program made of the last key, for joining the next one to it.
  enum class AfterKey : uint8_t { Unread, Taken, Polled, Settled, Busy };

  bool AtRest() const { return resting_ && serial_ == restSerial_; }
  // "idle" or "wait N" for an event at atMs, which then is the one before the next.
  std::string TimeLine(uint64_t atMs, bool atRest);
  // Writes a pending move, then the event's time; the event ends the rest.
  void BeginEvent(uint64_t nowMs, bool endsRest);
  void FlushMove();
  void AddLine(std::string_view line);

  RecordSink& sink_;
  uint64_t lastMs_;
  uint64_t serial_ = 0;
  uint64_t restSerial_ = 0;
  bool resting_ = false;
  bool over_ = false;  // closed or ended: nothing more is written but the end
  bool ended_ = false;

  // The pointer as a replay has it, and a move not written yet.
  bool pointerKnown_ = false;
  int pointerX_ = 0, pointerY_ = 0;
  bool movePending_ = false;
  int moveX_ = 0, moveY_ = 0;
  uint64_t moveMs_ = 0;  // the first move of the run came then,
  bool moveAtRest_ = false;  // and found the program at rest or not
  int pressed_ = 0;

  std::string typed_;  // the characters of the last line, while it may still grow
  int codesUnread_ = 0;
  AfterKey afterKey_ = AfterKey::Unread;
};
