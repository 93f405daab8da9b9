/*
 * Checks the samples that FillSquareWave writes at 48000 per second: the pitch, the soft start and
 * stop, and a tone too high to play. The SquareWave keeps its state from one fill to the next, so
 * a second fill with frequency 0 carries on from the last sample and shows the fade-out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "backends/sdl/sdl_speaker.h"

namespace {

std::vector<int16_t> Fill(SquareWave& w, int frequencyHz, int n) {
  std::vector<int16_t> out(static_cast<size_t>(n));
  FillSquareWave(w, frequencyHz, out.data(), n);
  return out;
}

int SignChanges(const std::vector<int16_t>& s, size_t from) {
  int changes = 0;
  for (size_t i = from + 1; i < s.size(); ++i) {
    // Zero counts as non-negative, so a rise from silence into the positive half adds no change.
    if ((s[i - 1] < 0) != (s[i] < 0)) ++changes;
  }
  return changes;
}

int MaxAbs(const std::vector<int16_t>& s, size_t from, size_t to) {
  int m = 0;
  for (size_t i = from; i < to; ++i) m = std::max(m, std::abs(static_cast<int>(s[i])));
  return m;
}

TEST(SdlSpeaker, ToneHasTheAskedFrequency) {
  struct Case {
    int hz;
  };
  for (const Case c : {Case{440}, Case{1000}, Case{99}, Case{5000}}) {
    SquareWave w;
    w.SampleRate = 48000;
    const auto s = Fill(w, c.hz, 48000);  // one second
    // Two sign changes per period.
    EXPECT_NEAR(SignChanges(s, 0), 2 * c.hz, 2) << c.hz;
  }
}

TEST(SdlSpeaker, StartsAndStopsWithARampNotAStep) {
  SquareWave w;
  w.SampleRate = 48000;
  const auto start = Fill(w, 440, 960);  // 20 ms
  // The level is taken from the second 10 ms, once the ramp must be over; 440 Hz completes four
  // periods there.
  const int full = MaxAbs(start, 480, 960);
  ASSERT_GT(full, 1000);
  EXPECT_LT(std::abs(static_cast<int>(start[0])), full / 20);
  EXPECT_LT(MaxAbs(start, 0, 24), full / 2);  // the first half millisecond is still quiet

  const auto stop = Fill(w, 0, 960);
  EXPECT_GT(MaxAbs(stop, 0, 24), full / 2);  // no sudden cut
  EXPECT_LT(std::abs(stop[0] - start[959]), full / 10);
  EXPECT_EQ(MaxAbs(stop, 480, 960), 0);      // silent once the ramp is over
}

TEST(SdlSpeaker, FrequencyAboveWhatTheSoundCardCarriesIsAClickNotANoise) {
  SquareWave w;
  w.SampleRate = 48000;
  // 65535 Hz is beyond 24000 Hz, half the sample rate.
  const auto on = Fill(w, 65535, 960);
  EXPECT_EQ(SignChanges(on, 0), 0);
  EXPECT_GT(on[959], 1000);  // the cone stays pushed out
  const auto off = Fill(w, 0, 960);
  EXPECT_EQ(off[959], 0);
}

}  // namespace
