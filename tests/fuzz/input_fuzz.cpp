// Feeds arbitrary bytes to the two readers of outside input: the headless
// script reader (the bytes as a script) and the command-line parser with the
// batch request behind it (the bytes split at NUL into arguments). Beyond not
// crashing, neither may quote input with a raw control byte in a message, and
// a parsed script keeps the bounds of its lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "launch/batch.h"
#include "launch/cmdline.h"
#include "backends/headless/headless_backend.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

bool Printable(std::string_view message) {
  for (unsigned char c : message)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

void CheckScript(std::string_view text) {
  HeadlessScript script;
  std::string error;
  if (!ParseHeadlessScript(text, script, error)) {
    Require(error.rfind("line ", 0) == 0);
    Require(script.Lines.empty());
    Require(Printable(error));
    return;
  }
  Require(error.empty());
  int lastNumber = 0;
  for (const ScriptLine& line : script.Lines) {
    Require(line.LineNumber >= lastNumber && line.LineNumber <= ScriptMaxLines);
    lastNumber = line.LineNumber;
    Require(Printable(line.Text));
    if (line.Op == ScriptOp::Key) Require(line.KeyCount == 1 || line.KeyCount == 2);
    if (line.Op == ScriptOp::Type || line.Op == ScriptOp::Shot) Require(!line.Argument.empty());
    if (line.Op == ScriptOp::Press || line.Op == ScriptOp::Release || line.Op == ScriptOp::Click) {
      Require(line.Button == 1 || line.Button == 2);
    }
  }
}

void CheckCommandLine(std::string_view bytes) {
  std::vector<std::string> args = {"kurvex"};
  size_t start = 0;
  while (start <= bytes.size()) {
    const size_t end = std::min(bytes.find('\0', start), bytes.size());
    args.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  CommandLine cl;
  std::string error;
  if (!ParseCommandLine(args, cl, error)) {
    Require(!error.empty() && Printable(error));
    return;
  }
  Require(!cl.AdapterArgs.empty());
  if (!IsBatch(cl)) return;
  // The picture's name would be looked at on the disk: standard output never is.
  cl.ScreenshotPath = "-";
  BatchRequest request;
  if (!ReadBatchRequest(cl, request, error)) {
    Require(!error.empty() && Printable(error));
    return;
  }
  Require(!request.Equations.empty());
  HeadlessScript script;
  Require(ParseHeadlessScript(BatchScript(request, FindBatchStart(cl.AdapterArgs, MissingPalettes())), script, error));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckScript(bytes);
  CheckCommandLine(bytes);
  return 0;
}
