// A window session written down as a script of the headless script language
// (headless/headless_script.cpp reads it back). The window tells the recorder
// what came in and what the program did with it; the recorder writes each line
// as soon as it is known, so a session that ends badly still leaves what
// happened up to then. It needs nothing but this header, keys.h and the bounds
// of script_file.h: the window module builds it in.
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
  // Puts a line in place of the last one added, shorter or longer.
  virtual void ReplaceLast(std::string_view line) = 0;
  // Adds text at the end of the last line (a type line that grows).
  virtual void AppendToLast(std::string_view text) = 0;
};

// Who hears of a record that stops: called once, with the reason.
struct RecordTrouble {
  void (*Report)(void* context, const char* why) = nullptr;  // null: said on standard error
  void* Context = nullptr;
};

// Lines written to a file descriptor as they come. The file is a whole
// script at every moment: each line goes in with its line end, a growing line
// is extended over its line end, a line rewritten shorter has the file cut to
// match first, and a write that fails or comes short is taken back to the
// last whole line. A record that cannot go on (a failed write, or the bounds
// a replay reads, script_file.h) is told once through trouble; nothing more
// is written after it. The descriptor stays the caller's.
class DescriptorSink final : public RecordSink {
 public:
  explicit DescriptorSink(int fd, RecordTrouble trouble = {});
  void Add(std::string_view line) override;
  void ReplaceLast(std::string_view line) override;
  void AppendToLast(std::string_view text) override;
  bool Failed() const { return failed_; }

 private:
  bool Ready();
  bool Fits(int64_t end, int newLines);
  bool WriteAt(int64_t offset, std::string_view bytes);
  void Cut(int64_t end);
  void Fail(const char* why);

  int fd_;
  RecordTrouble trouble_;
  int64_t end_ = -1;        // where the next line goes; -1 until the first
  int64_t lastStart_ = -1;  // where the last line began
  int lines_ = 0;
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

  // The characters of the last line while it may still grow: "key X" for the
  // first, then a type line of at most MaxTypedCharacters.
  std::string typed_;
  int codesUnread_ = 0;
  AfterKey afterKey_ = AfterKey::Unread;
};
