// Batch rendering: the equations of the command line entered and graphed as a
// person would type them, on the headless backend, and the screen written out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/settings.h"
#include "files/given_file.h"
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

// The colours --set can name: the Misc. menu's nine colour lists.
enum class ColourField {
  GraphColor, BackgroundColor, AxisColor, MenuBackground, MenuText, MenuHighlight, MenuHighlight2,
  StatusText, StatusBackground, Count
};

// What the command line asks of a batch run, checked.
struct BatchRequest {
  std::optional<double> Values[static_cast<int>(BatchField::Count)];
  std::optional<int> Colours[static_cast<int>(ColourField::Count)];  // the colour's number, 0-15
  int Style = -1;  // -1: the default; else SmartConnect, LineConnect or PlotPoints
  bool ThreeD = false;
  std::vector<std::string> Equations;  // blanks removed, as they are typed
};

// How the run starts, as a person would find it: what start-up leaves in
// force (the colours each colour list opens at), and whether it first shows a
// message to be answered (a palette file it could not read).
struct BatchStart {
  ProgramSettings Settings;
  std::string UnreadPalette;  // the palette file start-up could not read; empty when none
};

// The start of a run on the adapter these arguments choose, with these palette
// files (missing, unreadable or read), found by the program's own start-up on a
// scratch screen that nobody sees.
BatchStart FindBatchStart(const std::vector<std::string>& adapterArgs, const std::vector<GivenFile>& palettes);
// Both palette files as a run finds them when there are none.
std::vector<GivenFile> MissingPalettes();
// Checks the batch options of the command line and fills out; false with a
// message for the user in error (the run is then refused with BatchUsageError).
bool ReadBatchRequest(const CommandLine& cl, BatchRequest& out, std::string& error);
// The headless script of the keys a person would press for the request from
// that start: a start-up message answered, the title page closed, the settings
// and colours chosen through the menus, then each equation entered and graphed,
// waiting for each plot to finish. Every hot letter and the place of every
// colour come from the program's menu tree as start-up leaves it; an empty
// script when the tree offers no way to an item.
std::string BatchScript(const BatchRequest& request, const BatchStart& start);
// The shortest decimal text that reads back as exactly value.
std::string ExactText(double value);
// The picture's target can be written at the end: standard output that is no
// terminal, a FIFO or a device that lets us write, or a file in a directory
// that does. A directory is refused. False with the reason in error.
bool PictureWritable(const std::string& path, std::string& error);
// Writes the last screen a headless run showed as a PNG; false with the reason in error.
bool WriteFinalScreen(const std::string& path, const HeadlessBackend& headless, std::string& error);
// The whole batch run: checks, plots, writes cl.ScreenshotPath. Returns the exit
// code; a picture that cannot be written, found out before the run or at its end,
// is PictureNotWritten.
int RunBatch(const CommandLine& cl);
