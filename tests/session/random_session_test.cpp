// Seeded random sessions of the whole program: each one must end by itself,
// promptly once its script is used up, with exit code 0 and sound settings.
// KURVEX_SEED=N replays one session; KURVEX_SESSIONS=N runs N of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/app_test_support.h"
#include "backends/headless/headless_backend.h"
#include "support/session_runner.h"
#include "support/session_script.h"

namespace {

constexpr int Shards = 8;
constexpr int CiSessions = 240;

std::optional<uint64_t> EnvNumber(const char* name) {
  const char* s = std::getenv(name);
  if (s == nullptr || *s == '\0') return std::nullopt;
  char* end = nullptr;
  const unsigned long long v = std::strtoull(s, &end, 10);
  if (end == s || *end != '\0') return std::nullopt;
  return v;
}

std::string Report(const SessionPlan& plan, const SessionOutcome& outcome) {
  std::string text = "random session " + std::to_string(plan.Seed) + " (replay with KURVEX_SEED=" +
                     std::to_string(plan.Seed) + "; script in " + SaveScript(plan) + "):";
  for (const std::string& p : outcome.Problems) text += "\n  " + p;
  return text;
}

class RandomSessions : public ::testing::TestWithParam<int> {};

TEST_P(RandomSessions, EndByThemselvesAndLeaveSoundSettings) {
  const int shard = GetParam();
  const SessionLimits limits = LimitsFromEnvironment();
  ReferenceScreens references;
  ScratchDirectory dir;
  if (const std::optional<uint64_t> seed = EnvNumber("KURVEX_SEED")) {
    if (shard != 0) GTEST_SKIP() << "KURVEX_SEED replays one session, in shard 0";
    const SessionPlan plan = PlanSession(*seed);
    const SessionOutcome outcome = RunSession(plan, limits, references);
    EXPECT_TRUE(outcome.Problems.empty()) << Report(plan, outcome);
    std::printf("session %llu: %d actions, %llu virtual ms, exit code %d\n",
                static_cast<unsigned long long>(*seed), plan.Actions,
                static_cast<unsigned long long>(outcome.VirtualMs), outcome.ExitCode);
    return;
  }
  const uint64_t sessions = EnvNumber("KURVEX_SESSIONS").value_or(CiSessions);
  int ran = 0, probed = 0;
  for (uint64_t seed = 1 + static_cast<uint64_t>(shard); seed <= sessions; seed += Shards) {
    const SessionPlan plan = PlanSession(seed);
    const SessionOutcome outcome = RunSession(plan, limits, references);
    EXPECT_TRUE(outcome.Problems.empty()) << Report(plan, outcome);
    ++ran;
    probed += outcome.Probed;
  }
  // Most sessions must come back to the bar for their closing check.
  EXPECT_GE(probed, ran / 2) << probed << " of " << ran << " sessions were checked after Default Settings";
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomSessions, ::testing::Range(0, Shards));

TEST(RandomSessionPlans, OneSeedAlwaysGivesOneScriptAndTheScriptsParse) {
  for (uint64_t seed = 1; seed <= 300; ++seed) {
    const SessionPlan a = PlanSession(seed);
    EXPECT_EQ(a.Script, PlanSession(seed).Script) << "seed " << seed;
    EXPECT_NE(a.Script, PlanSession(seed + 1).Script) << "seed " << seed;
    HeadlessScript parsed;
    std::string error;
    EXPECT_TRUE(ParseHeadlessScript(a.Script, parsed, error)) << "seed " << seed << ": " << error;
  }
}

// The generator is worth its time only if sessions go deep: equations entered
// and graphed, the brainstorm played, the hardware switched, axes changed, and
// few sessions cut short by a confirmed exit.
TEST(RandomSessionPlans, SessionsReachDeepStates) {
  ScratchDirectory dir;
  const SessionLimits limits = LimitsFromEnvironment();
  ReferenceScreens references;
  constexpr int Runs = 40;
  int equation = 0, graphed = 0, sounded = 0, switched = 0, axis = 0, usedUp = 0;
  for (uint64_t seed = 100001; seed < 100001 + Runs; ++seed) {
    // Closing Default Settings would take away what the session reached.
    const SessionPlan plan = PlanSession(seed, false);
    const SessionOutcome o = RunSession(plan, limits, references);
    EXPECT_TRUE(o.Problems.empty()) << Report(plan, o);
    equation += o.EquationSet;
    graphed += o.Graphed;
    sounded += o.Sounded;
    switched += o.DriverSwitched;
    axis += o.AxisChanged;
    usedUp += o.ScriptUsedUp;
  }
  EXPECT_GE(equation, Runs / 2);
  EXPECT_GE(graphed, Runs / 4);
  EXPECT_GE(sounded, Runs / 10);
  EXPECT_GE(switched, Runs / 10);
  EXPECT_GE(axis, Runs / 4);
  EXPECT_GE(usedUp, Runs * 9 / 10);
}

// Nothing in a run depends on anything but its script: no uninitialised
// memory, no clock, no state left by an earlier run.
TEST(RandomSessionPlans, ASessionRunTwiceLeavesTheSameScreen) {
  ScratchDirectory dir;
  const SessionLimits limits = LimitsFromEnvironment();
  ReferenceScreens references;
  for (uint64_t seed : {11u, 12u, 13u}) {
    const SessionPlan plan = PlanSession(seed);
    const SessionOutcome first = RunSession(plan, limits, references);
    const SessionOutcome second = RunSession(plan, limits, references);
    EXPECT_EQ(first.VirtualMs, second.VirtualMs) << "seed " << seed;
    EXPECT_FALSE(first.FinalScreen.empty()) << "seed " << seed;
    EXPECT_TRUE(first.FinalScreen == second.FinalScreen) << "seed " << seed;
  }
}

}  // namespace
