// The keys a batch run types for its options, as the script it runs: what a
// test types by hand to hold the batch to, or runs on another backend.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/batch.h"
#include "launch/cmdline.h"
#include "support/headless_fixture.h"

namespace kurvex_test {

// The batch script, title page included, for options given between
// "kurvex --headless" and the picture.
inline std::string BatchKeys(std::vector<std::string> options) {
  options.insert(options.begin(), {"kurvex", "--headless"});
  options.insert(options.end(), {"--screenshot", (ScratchDir() / "unused.png").string()});
  CommandLine cl;
  BatchRequest request;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(options, cl, error)) << error;
  EXPECT_TRUE(ReadBatchRequest(cl, request, error)) << error;
  return BatchScript(request);
}

}  // namespace kurvex_test
