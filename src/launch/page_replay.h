// A script of the headless script language played into a live backend in real
// time: a recorded session replayed in the page, or the keys of a page's link.
// Lines are carried out as the headless backend carries them out, except that
// "wait N" is N real milliseconds and a shot is the backend's picture of the
// screen under the line's name; "idle", "shot" and the script's keys wait for
// the program as they do there. It can be paused and stopped; at its end, or
// stopped, the program is the person's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "backends/common/scripted_input.h"
#include "backends/headless/headless_backend.h"

class ScriptPlayer final : public ScriptedInput {
 public:
  explicit ScriptPlayer(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}

  void Step(InputPort& port) override;
  bool Playing() const override { return state_ != State::Over && next_ < lines_.size(); }
  void SetPaused(bool paused, uint64_t nowMs) override;
  bool Paused() const override { return state_ == State::Paused; }
  void Stop() override { state_ = State::Over; }
  size_t LinesDone() const override { return next_; }
  size_t LineCount() const override { return lines_.size(); }

 private:
  enum class State : uint8_t { Playing, Paused, Over };
  // One step of the current line; true when it is done.
  bool CarryOut(const ScriptLine& line, InputPort& port, uint64_t nowMs);

  std::vector<ScriptLine> lines_;
  State state_ = State::Playing;
  size_t next_ = 0;
  bool lineStarted_ = false;
  uint64_t lineStartMs_ = 0;
  uint64_t pausedAtMs_ = 0;
  size_t typed_ = 0;          // characters of the current type line given so far
  int clickPhase_ = 0;        // a click line: 0 not begun, 1 pressed, 2 let go of
  uint64_t clickMs_ = 0;
};
