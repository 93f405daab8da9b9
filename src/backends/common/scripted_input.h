// Input a backend takes from a script instead of a person: a replayed session,
// or the keys a page's link types. The backend asks the script at every poll to
// carry out what is due, through the port it offers; the script never sees the
// backend, and the backend never reads a script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// What a script may do with a backend's input, and ask of it.
class InputPort {
 public:
  virtual ~InputPort() = default;
  // The keyboard buffer holds codes the program has not read yet.
  virtual bool KeysWaiting() const = 0;
  // One key into the keyboard buffer: one code, or 0 and a scan code.
  virtual void GiveKey(const int* codes, int count) = 0;
  // The pointer to framebuffer pixel (x, y).
  virtual void MovePointer(int x, int y) = 0;
  // A button (1 left, 2 right) pressed or let go of.
  virtual void Press(int button) = 0;
  virtual void Release(int button) = 0;
  // The button was pressed and the program has not read it yet.
  virtual bool PressUnread(int button) const = 0;
  // The program waits for input, has been given none since it said so and has
  // drawn nothing since.
  virtual bool AtRest() const = 0;
  // The screen as it is now, without the pointer, as a picture of this name.
  virtual void SaveScreen(std::string_view name) = 0;
  // The window is closed: the program ends at its next look.
  virtual void Close() = 0;
  // Milliseconds of real time.
  virtual uint64_t NowMs() = 0;
};

class ScriptedInput {
 public:
  virtual ~ScriptedInput() = default;
  // Carries out the lines that are due; the backend calls it at every poll.
  virtual void Step(InputPort& port) = 0;
  // Lines remain and the script was not stopped: the person's own input waits.
  virtual bool Playing() const = 0;
  // Holds the script where it is (its waits stand still), or lets it go on.
  virtual void SetPaused(bool paused, uint64_t nowMs) = 0;
  virtual bool Paused() const = 0;
  // Ends the script here: the program is the person's from now on.
  virtual void Stop() = 0;
  // Lines carried out, of how many.
  virtual size_t LinesDone() const = 0;
  virtual size_t LineCount() const = 0;
};
