// The status bar at the bottom of the screen, and the wait for a key or button.
#pragma once

#include <string>
#include <string_view>

#include "ui/menu.h"

// Character 157: encloses a decimal x position in status-bar texts.
constexpr char PositionMark = static_cast<char>(157);
// "@««@ ~No~ Messages @»»@", shown when the text to show is empty.
extern const char* const NoMessagesText;

// Shows the marked text in the status bar, centred or from the start x.
void ShowStatus(const UiLook& look, std::string_view text, bool centred);
// Waits for a key or a button: the key's character (0 then the scan code for an
// extended key), 13 for the left button alone, 27 for the right button alone.
// A left press it answers with is spent: no later wait takes it again.
int WaitKey();
// WaitKey, also giving the button state read in the pass that ended the wait,
// since a short click may be over by the time the answer is looked at.
int WaitKey(int& buttons);
// Shows a message centred in the status bar, waits for a key or button, and
// brings back the idle text.
void ShowMessage(const UiLook& look, std::string_view text);
