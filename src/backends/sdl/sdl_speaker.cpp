/*
 * Plays one tone at a time as a square wave that SDL pulls through a callback. Tone and Off pass
 * the wanted frequency on in an atomic, and FillSquareWave turns it into samples, carrying phase
 * and level from one buffer to the next. Tone also wakes a paused device, and Idle pauses it again
 * once silence has lasted.
 */
#include "backends/sdl/sdl_speaker.h"

#include <SDL.h>

#include <cstdio>

#if defined(__unix__)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// The sound libraries underneath SDL print pages of their own complaints when
// there is no sound card; the one line we print says all that matters.
class QuietStderr {
 public:
  QuietStderr() {
#if defined(__unix__)
    // Flushed first, so that text already buffered still reaches the real stderr.
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
#endif
  }
  ~QuietStderr() {
#if defined(__unix__)
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

constexpr double Amplitude = 0.2 * 32767;
constexpr int RampMs = 2;
constexpr uint64_t SleepAfterMs = 200;

}  // namespace

void FillSquareWave(SquareWave& w, int frequencyHz, int16_t* out, int n) {
  const int rate = w.SampleRate > 0 ? w.SampleRate : 48000;
  const double target = frequencyHz > 0 ? 1.0 : 0.0;
  // A tone fades out at the frequency it had, so that stopping never jumps.
  if (frequencyHz > 0) w.Hz = frequencyHz;
  // The level change per sample: at 48000 Hz it is 1000 / 96000, so a full ramp takes 96 samples.
  const double step = 1000.0 / (RampMs * static_cast<double>(rate));
  // At 48000 Hz, 23999 is still carried; from 24000 on the phase stands still and the sign stays
  // positive.
  const bool carried = w.Hz > 0 && w.Hz < rate / 2;
  const double advance = carried ? static_cast<double>(w.Hz) / rate : 0.0;
  for (int i = 0; i < n; ++i) {
    if (w.Level < target) w.Level = w.Level + step < target ? w.Level + step : target;
    if (w.Level > target) w.Level = w.Level - step > target ? w.Level - step : target;
    double sign = 1.0;
    if (carried) {
      sign = w.Phase < 0.5 ? 1.0 : -1.0;
      w.Phase += advance;
      if (w.Phase >= 1.0) w.Phase -= 1.0;
    }
    out[i] = static_cast<int16_t>(sign * w.Level * Amplitude);
  }
}

void Speaker::Open() {
  bool started = false;
  {
    // The block ends before the messages below, so that they are printed to the restored stderr.
    QuietStderr quiet;
    started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (started) device_ = OpenDevice();
  }
  if (!started) {
    std::fprintf(stderr, "kurvex: no sound device (%s); the speaker stays silent\n", SDL_GetError());
    return;
  }
  if (device_ == 0) {
    std::fprintf(stderr, "kurvex: no sound device (%s); the speaker stays silent\n", SDL_GetError());
    // Balances the successful init here, because Close does nothing while device_ is 0.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
}

SDL_AudioDeviceID Speaker::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  want.callback = &Speaker::Callback;
  // The callback gets this pointer, so the Speaker must not move or die while the device is open.
  want.userdata = this;
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  // The device starts paused, so the callback cannot yet read the rate.
  if (device != 0) wave_.SampleRate = have.freq;
  return device;
}

void Speaker::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
}

void Speaker::Tone(int frequencyHz) {
  if (frequencyHz <= 0) {
    Off();
    return;
  }
  // Stored before the device is woken, so the first buffer already has the new frequency.
  frequencyHz_.store(frequencyHz);
  silent_ = false;
  if (device_ != 0 && !running_) {
    SDL_PauseAudioDevice(device_, 0);
    running_ = true;
  }
}

void Speaker::Off() {
  frequencyHz_.store(0);
  silent_ = true;
  silentSinceMs_ = SDL_GetTicks64();
}

void Speaker::Idle(uint64_t nowMs) {
  // Long after the ramp down has finished: nothing audible is cut off.
  if (device_ != 0 && running_ && silent_ && nowMs - silentSinceMs_ > SleepAfterMs) {
    SDL_PauseAudioDevice(device_, 1);
    running_ = false;
  }
}

void Speaker::Callback(void* self, Uint8* stream, int len) {
  auto* s = static_cast<Speaker*>(self);
  // len counts bytes: 1024 bytes make 512 mono samples.
  FillSquareWave(s->wave_, s->frequencyHz_.load(), reinterpret_cast<int16_t*>(stream),
                 len / static_cast<int>(sizeof(int16_t)));
}
