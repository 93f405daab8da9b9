// Batch rendering: the equations of the command line entered and graphed as a
// person would type them, on the headless backend, and the screen written out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "launch/cmdline.h"

class HeadlessBackend;

// Exit code of a batch run refused for bad input; no picture is written.
constexpr int BatchUsageError = 2;
// Exit code of any run, batch or not, whose picture could not be written.
constexpr int PictureNotWritten = 1;

// The axis settings --set can name, in the order the run enters them.
enum class BatchField {
  XMin, XMax, XIntervals, YMin, YMax, YIntervals, ZMin, ZMax, ZIntervals,
  SampleInterval, StartAngle, EndAngle, Radians, DotsOn, Count
};

// What the command line asks of a batch run, checked.
struct BatchRequest {
  std::optional<double> Values[static_cast<int>(BatchField::Count)];
  int Style = -1;  // -1: the default; else SmartConnect, LineConnect or PlotPoints
  bool ThreeD = false;
  std::vector<std::string> Equations;  // blanks removed, as they are typed
};

// Checks the batch options of the command line and fills out; false with a
// message for the user in error (the run is then refused with BatchUsageError).
bool ReadBatchRequest(const CommandLine& cl, BatchRequest& out, std::string& error);
// The keys that close the title page, with which every batch script starts.
constexpr std::string_view BatchTitlePageKeys = "# the title page\nkey Enter\nidle\n";
// The headless script of the keys a person would press for the request: the
// title page closed, the settings entered through the menus, then each equation
// entered and graphed, waiting for each plot to finish.
std::string BatchScript(const BatchRequest& request);
// The shortest decimal text that reads back as exactly value.
std::string ExactText(double value);
// Writes the last screen a headless run showed as a PNG in that shape; false
// with the reason in error.
bool WriteFinalScreen(const std::string& path, const HeadlessBackend& headless, const PictureShape& shape,
                      std::string& error);
// The whole batch run: checks, plots, writes cl.ScreenshotPath. Returns the exit
// code; a picture that cannot be written, found out before the run or at its end,
// is PictureNotWritten.
int RunBatch(const CommandLine& cl);
