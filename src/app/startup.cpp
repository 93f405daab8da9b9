/*
 * Turns a command-line word or the detected adapter into one of three drivers and starts the
 * screen with it. ChooseDriver picks the number, StartGraphics takes it and reports failure
 * through the same variable, and ScreenDriver later answers from the running screen alone, without
 * remembering the choice.
 */
#include "app/startup.h"

#include "expr/expr.h"
#include "core/graph.h"
#include "core/input.h"

namespace {

// Registers the linked drivers, EGA/VGA first, then the fonts, triplex first;
// the first negative answer, or 0. None can fail while everything is linked in.
int RegisterLinkedPieces() {
  const int answers[] = {RegisterBGIdriver(LinkedDriver::EgaVga), RegisterBGIdriver(LinkedDriver::Cga),
                         RegisterBGIfont(LinkedFont::Triplex), RegisterBGIfont(LinkedFont::Small)};
  for (const int answer : answers) {
    if (answer < 0) return answer;
  }
  return 0;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string result(text.substr(0, MaxTextLength));
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

const char* AdapterName(int16_t driver) {
  if (driver == VGA) return "VGA";
  if (driver == EGA) return "EGA";
  return "CGA";
}

GraphicsDriver DriverFromDetected(int detected) {
  if (detected >= VGA) return VGA;
  if (detected >= EGA) return EGA;
  return CGA;
}

GraphicsDriver DetectDriver() {
  int driver = DetectDriverCode;
  int mode = 0;
  DetectGraph(driver, mode);
  return DriverFromDetected(driver);
}

GraphicsDriver ChooseDriver(const std::vector<std::string>& args) {
  if (!args.empty()) {
    // Only the last argument counts, and an unknown word is no error: {"VGA", "X"} goes on to
    // detection.
    const std::string word = UpperCase(args.back());
    if (word == "VGA") return VGA;
    if (word == "EGA") return EGA;
    if (word == "CGA") return CGA;
  }
  return DetectDriver();
}

bool StartGraphics(int16_t& driver) {
  int loMode = 0;
  int hiMode = 0;
  GetModeRange(driver, loMode, hiMode);
  const int registered = RegisterLinkedPieces();
  if (registered < 0) {
    driver = static_cast<int16_t>(registered);
    return false;
  }
  int d = driver;
  InitGraph(d, hiMode, "");
  if (d < 0 || GraphResult() < 0 || !GetScreenInfo().Started) {
    // A start can fail with d not negative; -1 then keeps the promise that a failed start leaves a
    // negative driver.
    driver = static_cast<int16_t>(d < 0 ? d : -1);
    return false;
  }
  MouseSetXRange(0, GetMaxX());
  MouseSetYRange(0, GetMaxY());
  return true;
}

GraphicsDriver ScreenDriver() {
  if (TwoColourScreen()) return CGA;
  // GetMaxY is the last row, not the height: 480 rows give 479 and VGA, 350 rows give 349 and EGA.
  return GetMaxY() >= 479 ? VGA : EGA;
}
