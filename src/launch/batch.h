// Batch rendering: the equations of the command line entered and graphed as a
// person would type them, on the headless backend, and the screen written out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/session.h"
#include "files/given_file.h"
#include "launch/batch_plan.h"
#include "launch/cmdline.h"

class HeadlessBackend;

// The start of a run on the adapter these arguments choose, with these palette
// files (missing, unreadable or read), found by the program's own start-up on a
// scratch screen that nobody sees.
BatchStart FindBatchStart(const std::vector<std::string>& adapterArgs, const std::vector<GivenFile>& palettes);
// Both palette files as a run finds them when there are none.
std::vector<GivenFile> MissingPalettes();
// Says message on standard error as the program's own. Messages quote their
// input escaped; the whole line is escaped once more as it leaves, so that no
// control byte ever reaches the terminal.
void Complain(const std::string& message);

// Checks the batch options of the command line and fills out; false with a
// message for the user in error (the run is then refused with ExitUsage).
bool ReadBatchRequest(const CommandLine& cl, BatchRequest& out, std::string& error);
// The picture's target can be written at the end: standard output that is no
// terminal, a FIFO or a device that lets us write, or a file in a directory
// that does. A directory is refused. False with the reason in error.
bool PictureWritable(const std::string& path, std::string& error);
// The batch options that make a run reach the session's settings from the
// defaults: a NAME=VALUE for each axis setting and colour --set can name that
// differs from its default (the graph colour aside), the style when it is not
// the default, and 3-D mode; into out's Settings, Style and ThreeD.
void OptionsOfSession(const Session& session, CommandLine& out);
// The keys of the batch run for the request (BatchScript), planned for the start
// it meets: the palette files of the current directory, which the session then
// takes, on the adapter the arguments choose (which then name it), at the menu
// without the title page. Empty when the menus offer no way to a setting asked for.
std::string PlanBatch(const BatchRequest& request, std::vector<std::string>& adapterArgs, Session& session,
                      BatchStart& start);
// Writes the last screen a headless run showed as a PNG in that shape; false
// with the reason in error.
bool WriteFinalScreen(const std::string& path, const HeadlessBackend& headless, const PictureShape& shape,
                      std::string& error);
// The whole batch run: checks, plots, writes cl.ScreenshotPath. Returns the exit
// code; a picture that cannot be written, found out before the run or at its end,
// is ExitFailure.
int RunBatch(const CommandLine& cl);
