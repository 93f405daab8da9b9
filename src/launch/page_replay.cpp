#include "launch/page_replay.h"

void ScriptPlayer::SetPaused(bool paused, uint64_t nowMs) {
  if (state_ == State::Over || paused == (state_ == State::Paused)) return;
  if (paused) {
    pausedAtMs_ = nowMs;
    state_ = State::Paused;
    return;
  }
  // The line in progress goes on as if the pause had not been: its wait stands still.
  if (lineStarted_) lineStartMs_ += nowMs - pausedAtMs_;
  if (clickPhase_ != 0) clickMs_ += nowMs - pausedAtMs_;
  state_ = State::Playing;
}

void ScriptPlayer::Step(InputPort& port) {
  if (state_ != State::Playing) return;
  const uint64_t now = port.NowMs();
  while (next_ < lines_.size()) {
    if (!lineStarted_) {
      lineStarted_ = true;
      lineStartMs_ = now;
    }
    if (!CarryOut(lines_[next_], port, now)) return;
    ++next_;
    lineStarted_ = false;
    if (state_ == State::Over) return;
  }
}

bool ScriptPlayer::CarryOut(const ScriptLine& line, InputPort& port, uint64_t nowMs) {
  // The headless backend's patience: a line that waits for the program goes on after this.
  const bool outOfPatience = nowMs - lineStartMs_ >= HeadlessShotLimitMs;
  switch (line.Op) {
    case ScriptOp::Key:
      // A key is typed only once the program has read every earlier one.
      if (port.KeysWaiting()) return false;
      port.GiveKey(line.Keys, line.KeyCount);
      return true;
    case ScriptOp::Type:
      if (port.KeysWaiting()) return false;
      if (typed_ < line.Argument.size()) {
        const int code = static_cast<unsigned char>(line.Argument[typed_++]);
        port.GiveKey(&code, 1);
      }
      if (typed_ < line.Argument.size()) return false;
      typed_ = 0;
      return true;
    case ScriptOp::Move:
      port.MovePointer(line.X, line.Y);
      return true;
    case ScriptOp::Press:
      port.Press(line.Button);
      return true;
    case ScriptOp::Release:
      port.Release(line.Button);
      return true;
    case ScriptOp::Click:
      // Pressed, let go of after the shortest click, done once the program has read it.
      if (clickPhase_ == 0) {
        if (line.HasPosition) port.MovePointer(line.X, line.Y);
        port.Press(line.Button);
        clickPhase_ = 1;
        clickMs_ = nowMs;
        return false;
      }
      if (clickPhase_ == 1) {
        if (nowMs - clickMs_ < ShortestClickMs) return false;
        port.Release(line.Button);
        clickPhase_ = 2;
      }
      if (port.PressUnread(line.Button) && !outOfPatience) return false;
      clickPhase_ = 0;
      return true;
    case ScriptOp::Wait:
      return nowMs - lineStartMs_ >= line.Ms;
    case ScriptOp::Shot:
      if (!port.AtRest() && !outOfPatience) return false;
      port.SaveScreen(line.Argument);
      return true;
    case ScriptOp::Idle:
      return port.AtRest() || outOfPatience;
    case ScriptOp::Close:
      port.Close();
      state_ = State::Over;
      return true;
  }
  return true;
}
