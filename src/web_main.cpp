// The program in a browser page: the same run as the command line's, on the
// page's backend; the mode comes from the page's address.
#include <string>
#include <vector>

#include "app/kurvex.h"
#include "backends/web/web_backend.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
  Platform platform;
  platform.Io = CreateWebBackend();
  Session session;
  const int code = RunKurvex(platform, session, args);
  WebProgramEnded(code);
  return code;
}
