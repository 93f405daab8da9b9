// The keys a batch run types for a command line's options, from a start
// without palette files, as batch.h plans them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/batch.h"
#include "launch/cmdline.h"
#include "support/headless_fixture.h"

namespace kurvex_test {

inline std::string BatchKeys(std::vector<std::string> options) {
  options.insert(options.begin(), {"kurvex", "--headless"});
  options.insert(options.end(), {"--screenshot", (ScratchDir() / "unused.png").string()});
  CommandLine cl;
  BatchRequest request;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(options, cl, error)) << error;
  EXPECT_TRUE(ReadBatchRequest(cl, request, error)) << error;
  return BatchScript(request, FindBatchStart(cl.AdapterArgs, MissingPalettes()));
}

}  // namespace kurvex_test
