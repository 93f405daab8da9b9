/*
 * Turns a command code into its effect on the settings, the menu bar and the screen.
 * DispatchCommand tries the table of numeric entries first, then the range of help topics, then
 * the range of colour choices, and leaves the other codes to a switch. The handlers share
 * ProgramSettings and MenuBar, and refresh the menu labels and panels that show a value they
 * changed. The MenuNext handed back says whether the open pull-downs can resume as they are or
 * were drawn over.
 */
#include "app/dispatch.h"

#include <string>

#include "app/commands.h"
#include "app/graph_command.h"
#include "app/layout.h"
#include "app/menu_tree.h"
#include "app/number_entry.h"
#include "app/page_texts.h"
#include "app/startup.h"
#include "brainstorm/brainstorm.h"
#include "expr/expr.h"
#include "core/graph.h"
#include "core/input.h"
#include "plot/plot.h"
#include "ui/editor.h"
#include "ui/menu_runner.h"
#include "ui/status.h"

namespace {

void ClearStatus(MenuBar& bar) { ShowStatus(bar, "", true); }

// How a numeric entry's result reaches the screen and the change flags.
enum class EntryKind { Range, Intervals, ZRange, ZIntervals, Sample };

// The pointer to member lets EnterAxisValue edit whichever setting the row names, so a further
// number needs only a row here and, where its label shows it, a line in UpdateAxisLabels.
struct NumericEntry {
  Command Code;
  const char* Prompt;
  double AxisSettings::*Field;
  EntryKind Kind;
};

// DispatchCommand looks here before anything else, so a code listed in this table never reaches
// its switch.
constexpr NumericEntry NumericEntries[] = {
    {Command::XMin, "Enter X Minimum: ", &AxisSettings::XMin, EntryKind::Range},
    {Command::XMax, "Enter X Maximum: ", &AxisSettings::XMax, EntryKind::Range},
    {Command::XIntervals, "Enter X Intervals: ", &AxisSettings::XIntervals, EntryKind::Intervals},
    {Command::YMin, "Enter Y Minimum: ", &AxisSettings::YMin, EntryKind::Range},
    {Command::YMax, "Enter Y Maximum: ", &AxisSettings::YMax, EntryKind::Range},
    {Command::YIntervals, "Enter Y Intervals: ", &AxisSettings::YIntervals, EntryKind::Intervals},
    {Command::ZMin, "Enter Z Minimum: ", &AxisSettings::ZMin, EntryKind::ZRange},
    {Command::ZMax, "Enter Z Maximum: ", &AxisSettings::ZMax, EntryKind::ZRange},
    {Command::ZIntervals, "Enter Z Intervals: ", &AxisSettings::ZIntervals, EntryKind::ZIntervals},
    {Command::SampleInterval, "Enter Sample Interval: ", &AxisSettings::SampleInterval, EntryKind::Sample},
};

const NumericEntry* FindNumericEntry(Command code) {
  for (const NumericEntry& entry : NumericEntries) {
    if (entry.Code == code) return &entry;
  }
  return nullptr;
}

// Kind decides what follows the prompt: whether the intervals panel is redrawn, whether
// AxisChanged is set and which MenuNext is returned. The new number is already stored in the field
// by then.
MenuNext EnterAxisValue(ProgramSettings& s, MenuBar& bar, const NumericEntry& entry) {
  AxisSettings& axis = s.Axis;
  // The refusal comes before the prompt, so the stored interval stays as it was.
  if (entry.Kind == EntryKind::Sample && !axis.Is3D) {
    ShowMessage(bar, "You ~MUST~ be in three dimensional mode to change this.  Press Any Key...");
    return MenuNext::Redrawn;
  }
  double& field = axis.*entry.Field;
  field = EnterNumber(bar, entry.Prompt, field, s.EntryChanged, false);
  const bool changed = s.EntryChanged;
  // The intervals panel shows the Z intervals only in 3-D mode.
  if (changed && (entry.Kind == EntryKind::Intervals ||
                  (entry.Kind == EntryKind::ZIntervals && axis.Is3D))) {
    ShowIntervalsPanel(bar, axis);
  }
  MenuNext next = MenuNext::Redrawn;
  // A sample interval leaves AxisChanged alone and reports Redrawn even when it was not changed.
  // For the other kinds an unchanged value gives Intact. A Z minimum or maximum changed in 2-D
  // mode is stored, but does not count as a change of the axes.
  if (entry.Kind != EntryKind::Sample) {
    if (!changed) {
      next = MenuNext::Intact;  // nothing was redrawn: the open pull-downs resume as they are
    } else if (entry.Kind != EntryKind::ZRange || axis.Is3D) {
      s.AxisChanged = true;
    }
  }
  UpdateAxisLabels(bar, axis);
  return next;
}

// Blanks are dropped and the rest is cut to MaxTextLength before the comparison, so typing "Y = X"
// over a stored "Y=X" counts as no change. An empty entry keeps the old equation.
void EnterEquation(ProgramSettings& s, MenuBar& bar) {
  const std::string edited = EditLine(bar, "Enter Explicit Equation: ", s.Equation);
  std::string text;
  for (char c : edited) {
    if (c != ' ') text += c;
  }
  if (text.size() > MaxTextLength) text.resize(MaxTextLength);
  // Comes before the early return, so that the prompt also leaves the status bar when the equation
  // stays as it was.
  ClearStatus(bar);
  if (text.empty() || text == s.Equation) return;
  DrawEquationPanel(bar, EquationText(text));
  s.Equation = text;
}

// Resets the settings but keeps the background colour in force, then rebuilds the panels, the
// graph window and the menu labels from the result.
void DefaultSettings(ProgramSettings& s, MenuBar& bar) {
  const uint8_t background = s.BackgroundColor;
  ApplyDefaults(s, SetDefaults());
  ShowInfoPanels(bar, s.Axis, s.Equation);
  s.GraphColor = s.DefaultGraphColor;
  // Must be put back before ClearGraphWindow, which sets the screen's background from this field.
  s.BackgroundColor = background;
  ClearGraphWindow(s);
  RedrawAxes(s);
  UpdateAxisLabels(bar, s.Axis);
  UpdateColourChoices(bar, s.GraphColor, s.BackgroundColor, s.AxisColor);
}

void ToggleDots(ProgramSettings& s, MenuBar& bar) {
  if (s.Axis.Is3D) {
    ShowMessage(bar, "You ~MUST~ be in two dimensional mode to change this.  Press Any Key...");
    return;
  }
  // DotsToggled is flipped, not set, so a second toggle brings it back: false, true, false. It
  // thus tells an odd number of toggles from an even one.
  Toggle(s.DotsToggled);
  Toggle(s.Axis.DotsOn);
  UpdateAxisLabels(bar, s.Axis);
}

// The panel is redrawn because it shows the Z intervals in 3-D mode only, and the labels because
// the sample interval and the dots each belong to one mode.
void ToggleDimensions(ProgramSettings& s, MenuBar& bar) {
  Toggle(s.Axis.Is3D);
  ShowIntervalsPanel(bar, s.Axis);
  UpdateAxisLabels(bar, s.Axis);
  Toggle(s.DimensionsToggled);
}

// The stored angles are converted along with the unit, so they keep their meaning: 180 degrees
// become Pi radians, and switching back gives 180 again, up to rounding.
void ToggleAngleUnit(ProgramSettings& s, MenuBar& bar) {
  AxisSettings& axis = s.Axis;
  Toggle(axis.Radians);
  // The flag has already been turned over, so it names the unit to convert to.
  if (axis.Radians) {
    axis.StartAngle = axis.StartAngle * Pi / 180;
    axis.EndAngle = axis.EndAngle * Pi / 180;
  } else {
    axis.StartAngle = axis.StartAngle * 180 / Pi;
    axis.EndAngle = axis.EndAngle * 180 / Pi;
  }
  UpdateAxisLabels(bar, axis);
}

// The axes lie inside the window that ClearGraphWindow wipes, so they are drawn after it. The list
// of curves is emptied as well.
void ClearGraph(ProgramSettings& s) {
  MouseHideCursor();
  ClearGraphWindow(s);
  MouseShowCursor();
  RedrawAxes(s);
}

void SaveMenuPalette(ProgramSettings& s, MenuBar& bar) {
  // The colours come from the bar because ColourCommand changes the menu and status colours there,
  // not in s.Palette.
  const PaletteResult result = SaveRunPalette(s, bar.MenuColors);
  if (!result.Ok) ShowMessage(bar, result.Message);
}

uint8_t ColourByte(int c) { return static_cast<uint8_t>(c & 0xFF); }

}  // namespace

void Toggle(bool& flag) { flag = !flag; }

void RedrawAxes(const ProgramSettings& settings) {
  DrawAxes(settings.Axis, GraphLeft(), GraphTop(), GetMaxX(), GraphBottom(), settings.AxisColor,
           settings.AxisColor);
}

MenuNext ShowHelp(const UiLook& look, int code) {
  ShowHelpPage(look, code);
  return MenuNext::Intact;  // the page restores the pull-downs beneath it
}

// Finds the list whose sixteen codes hold the given one, stores the colour and redraws what uses
// it. Code 75 lies in the list based at 72, so it sets background colour 3. The ranges do not
// overlap, so at most one list matches; codes between lists, such as 152 or 169, match none and
// change nothing.
void ColourCommand(ProgramSettings& s, MenuBar& bar, int code) {
  enum class Redraw { Nothing, Background, MenuBar, Panels, Axes };
  // Target points into the caller's settings and the bar's palette, which is why the table is
  // built anew on each call.
  struct ColourList {
    int Base;
    uint8_t* Target;
    Redraw Effect;
  };
  MenuPalette& p = bar.MenuColors;
  const ColourList lists[] = {
      {GraphColourBase, &s.GraphColor, Redraw::Nothing},  // the next curve uses it
      {BackgroundColourBase, &s.BackgroundColor, Redraw::Background},
      {MenuTextColourBase, &p.MenuText, Redraw::MenuBar},
      {MenuBackgroundColourBase, &p.MenuBackground, Redraw::MenuBar},
      {MenuHighlightColourBase, &p.MenuHighlight, Redraw::MenuBar},
      {MenuHighlight2ColourBase, &p.MenuHighlight2, Redraw::MenuBar},
      {StatusTextColourBase, &p.StatusText, Redraw::Panels},
      {StatusBackgroundColourBase, &p.StatusBackground, Redraw::Panels},
      {AxisColourBase, &s.AxisColor, Redraw::Axes},
  };
  for (const ColourList& list : lists) {
    if (code < list.Base || code > list.Base + 15) continue;
    const int c = code - list.Base;
    *list.Target = ColourByte(c);
    switch (list.Effect) {
      case Redraw::Background:
        SetBkColor(c);
        break;
      case Redraw::MenuBar:
        DrawMenuBar(bar);
        ClearStatus(bar);
        break;
      case Redraw::Panels:
        ShowInfoPanels(bar, s.Axis, s.Equation);
        break;
      case Redraw::Axes:
        RedrawAxes(s);
        break;
      case Redraw::Nothing:
        break;
    }
    return;
  }
}

// Chooses the driver, restarts the screen, settles the colours for it and then draws everything
// afresh. EGA and VGA are taken only if DetectDriver reports enough; otherwise the driver stays as
// it was and the screen is restarted all the same. CGA is taken without asking.
void SwitchHardware(ProgramSettings& s, MenuBar& bar, int code) {
  // A pull-down left open would be put back, blocks of the old screen, on the new one.
  ForgetOpenMenus(bar);
  const int16_t previous = s.GraphDriver;
  // Has to be read before StartGraphics, since afterwards the answer is about the new screen.
  const bool wasTwoColour = TwoColourScreen();
  const Command command = static_cast<Command>(code);
  if (command == Command::Cga) {
    s.GraphDriver = CGA;
  } else if (command == Command::Ega) {
    if (DetectDriver() >= EGA) s.GraphDriver = EGA;
  } else if (command == Command::Vga) {
    if (DetectDriver() == VGA) s.GraphDriver = VGA;
  }
  MouseHideCursor();
  // StartGraphics gets a copy, so s.GraphDriver keeps the choice whatever becomes of the argument.
  int16_t driver = s.GraphDriver;
  if (!StartGraphics(driver)) {
    // The screen that ran before is known to start.
    s.GraphDriver = previous;
    driver = previous;
    StartGraphics(driver);
  }
  const uint8_t maxColor = ColourByte(GetMaxColor());
  // With a highest colour of 3, for example, graph colour 14 becomes 3.
  if (s.GraphColor > maxColor) s.GraphColor = maxColor;
  SetTextStyleFor(s.GraphDriver, HorizDir, TextKind::Large);
  // An unreadable file keeps the colours in force; those of a screen with
  // another number of colours would be meaningless, so its defaults stand in.
  const bool twoColour = TwoColourScreen();
  if (twoColour != wasTwoColour) {
    SetPaletteDefaults(s.Palette, s.AxisColor, s.BackgroundColor, twoColour);
  } else {
    s.Palette = bar.MenuColors;
  }
  // s.Palette must hold the fallback colours by now, because the next line copies it into the bar
  // whether or not the file could be read.
  const PaletteResult loaded = LoadRunPalette(s);
  bar.MenuColors = s.Palette;
  bar.TextOffset = MenuTextOffset(s.GraphDriver);
  UpdateAxisLabels(bar, s.Axis);
  // Waits until the palette is settled, since the result depends on the background colour, which
  // the defaults above may have replaced.
  s.GraphColor = DrawableGraphColor(s.GraphColor, s.BackgroundColor, maxColor);
  UpdateColourChoices(bar, s.GraphColor, s.BackgroundColor, s.AxisColor);
  DrawMenuBar(bar);
  ClearStatus(bar);
  ShowInfoPanels(bar, s.Axis, s.Equation);
  ClearGraphWindow(s);
  RedrawAxes(s);
  MouseShowCursor();
  // The message comes last: the ClearStatus above would wipe it out, and by now the whole screen
  // is in place behind it.
  if (!loaded.Ok) ShowMessage(bar, loaded.Message);
}

MenuNext DispatchCommand(ProgramSettings& s, MenuBar& bar, int16_t code) {
  const Command command = static_cast<Command>(code);
  if (const NumericEntry* entry = FindNumericEntry(command)) return EnterAxisValue(s, bar, *entry);
  if (code >= CodeOf(FirstHelpTopic) && code <= CodeOf(LastHelpTopic)) return ShowHelp(bar, code);
  // The test spans codes 56 to 202, including the few between two lists, which ColourCommand
  // ignores.
  if (code >= GraphColourBase && code <= AxisColourBase + 15) {
    ColourCommand(s, bar, code);
    return MenuNext::Redrawn;
  }
  switch (command) {
    case Command::About:
      ShowTitlePage(bar);
      break;
    case Command::DefaultSettings:
      DefaultSettings(s, bar);
      break;
    case Command::SmartConnecting:
      s.GraphStyle = SmartConnect;
      break;
    case Command::LineConnecting:
      s.GraphStyle = LineConnect;
      break;
    case Command::PlotPoints:
      s.GraphStyle = PlotPoints;
      break;
    case Command::EnterEquation:
      EnterEquation(s, bar);
      break;
    case Command::Graph:
      GraphCommand(s, bar);
      break;
    case Command::Dots:
      ToggleDots(s, bar);
      break;
    case Command::Dimensions:
      ToggleDimensions(s, bar);
      break;
    case Command::ClearGraph:
      ClearGraph(s);
      break;
    case Command::SaveMenuPalette:
      SaveMenuPalette(s, bar);
      break;
    case Command::AngleUnit:
      ToggleAngleUnit(s, bar);
      break;
    case Command::FunctionList:
      ShowFunctionList(bar);
      break;
    case Command::Vga:
    case Command::Ega:
    case Command::Cga:
      SwitchHardware(s, bar, code);
      break;
    case Command::Brainstorm:
      Brainstorm(bar);
      break;
    default:
      break;
  }
  // Also returned for commands that draw nothing, such as the choice of a graph style.
  return MenuNext::Redrawn;
}
