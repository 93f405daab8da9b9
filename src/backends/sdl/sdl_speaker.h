// The PC speaker on the sound card: a square wave at the asked frequency,
// started and stopped with a short ramp so that it does not crackle.
#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <cstdint>

// The sample generator; owned by the audio thread once the device runs.
struct SquareWave {
  int SampleRate = 48000;
  double Phase = 0;  // 0..1 within one period
  double Level = 0;  // 0 silent .. 1 full, ramps toward the target
  int Hz = 0;        // the last frequency asked for
};

// Writes n mono samples of the tone (frequencyHz 0 = silence). A frequency the
// sample rate cannot carry sounds as the speaker cone pushed out: a click at
// its start and end, as on the PC.
void FillSquareWave(SquareWave& w, int frequencyHz, int16_t* out, int n);

class Speaker {
 public:
  // Opens the default sound device; without one the speaker is silent.
  void Open();
  void Close();
  void Tone(int frequencyHz);
  void Off();
  // Lets the device sleep once it has been silent for a while (saves the idle CPU).
  void Idle(uint64_t nowMs);

 private:
  SDL_AudioDeviceID OpenDevice();
  static void Callback(void* self, Uint8* stream, int len);

  SDL_AudioDeviceID device_ = 0;
  std::atomic<int> frequencyHz_{0};
  SquareWave wave_;
  bool running_ = false;
  uint64_t silentSinceMs_ = 0;
  bool silent_ = true;
};
