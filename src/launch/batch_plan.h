// What a batch run asks for and the keys it types for it: the request read
// from the command line, the start it meets, and the script of the keys a
// person would press, planned on the program's own menu tree. Nothing here
// names a backend; the page can plan its links with it as the command line does.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/settings.h"
#include "ui/menu.h"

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
  // The run shows the title page. A batch run leaves it out: its first key
  // would close the page unseen, and the page puts back every pixel it covered.
  bool TitlePage = true;
};

// One setting --set can name and where a person enters it: the item of the
// menu tree that takes it, or none (the angles are answered at the polar
// plot's own prompts, the switches are toggled from their default of on).
struct FieldSpec {
  const char* Name;
  BatchField Field;
  double AxisSettings::*Number;
  bool AxisSettings::*Flag;
  Command Item;
};

inline constexpr FieldSpec BatchFields[] = {
    {"XMin", BatchField::XMin, &AxisSettings::XMin, nullptr, Command::XMin},
    {"XMax", BatchField::XMax, &AxisSettings::XMax, nullptr, Command::XMax},
    {"XIntervals", BatchField::XIntervals, &AxisSettings::XIntervals, nullptr, Command::XIntervals},
    {"YMin", BatchField::YMin, &AxisSettings::YMin, nullptr, Command::YMin},
    {"YMax", BatchField::YMax, &AxisSettings::YMax, nullptr, Command::YMax},
    {"YIntervals", BatchField::YIntervals, &AxisSettings::YIntervals, nullptr, Command::YIntervals},
    {"ZMin", BatchField::ZMin, &AxisSettings::ZMin, nullptr, Command::ZMin},
    {"ZMax", BatchField::ZMax, &AxisSettings::ZMax, nullptr, Command::ZMax},
    {"ZIntervals", BatchField::ZIntervals, &AxisSettings::ZIntervals, nullptr, Command::ZIntervals},
    {"SampleInterval", BatchField::SampleInterval, &AxisSettings::SampleInterval, nullptr, Command::SampleInterval},
    {"StartAngle", BatchField::StartAngle, &AxisSettings::StartAngle, nullptr, Command::None},
    {"EndAngle", BatchField::EndAngle, &AxisSettings::EndAngle, nullptr, Command::None},
    {"Radians", BatchField::Radians, nullptr, &AxisSettings::Radians, Command::None},
    {"DotsOn", BatchField::DotsOn, nullptr, &AxisSettings::DotsOn, Command::None},
};

// One colour --set can name, by the name the program gives the colour, and the
// item of the Misc. menu that opens its list.
struct ColourSpec {
  const char* Name;
  ColourField Field;
  Command List;
};

inline constexpr ColourSpec BatchColours[] = {
    {"GraphColor", ColourField::GraphColor, Command::GraphColourMenu},
    {"BackgroundColor", ColourField::BackgroundColor, Command::BackgroundColourMenu},
    {"AxisColor", ColourField::AxisColor, Command::AxisColourMenu},
    {"MenuBackground", ColourField::MenuBackground, Command::MenuBackgroundColourMenu},
    {"MenuText", ColourField::MenuText, Command::MenuTextColourMenu},
    {"MenuHighlight", ColourField::MenuHighlight, Command::MenuHighlightColourMenu},
    {"MenuHighlight2", ColourField::MenuHighlight2, Command::MenuHighlight2ColourMenu},
    {"StatusText", ColourField::StatusText, Command::StatusTextColourMenu},
    {"StatusBackground", ColourField::StatusBackground, Command::StatusBackgroundColourMenu},
};

inline constexpr Command BatchStyleItems[] = {Command::SmartConnecting, Command::LineConnecting, Command::PlotPoints};
inline constexpr const char* BatchStyleNames[] = {"smart", "line", "points"};

inline const std::optional<double>& ValueOf(const BatchRequest& r, BatchField f) { return r.Values[static_cast<int>(f)]; }

// The headless script of the keys a person would press for the request from
// that start: a start-up message answered, the title page closed, the settings
// and colours chosen through the menus, then each equation entered and graphed,
// waiting for each plot to finish. Every hot letter and the place of every
// colour come from the program's menu tree as start-up leaves it; an empty
// script when the tree offers no way to an item.
std::string BatchScript(const BatchRequest& request, const BatchStart& start);
// The shortest decimal text that reads back as exactly value.
std::string ExactText(double value);
// The first item with the code, depth-first through the pull-downs; null when none has it.
MenuItem* FindItem(MenuItem* first, int code);
// The colours of the list the item with that code opens: its items' texts, colour 0 first.
std::vector<std::string> ColourNames(MenuItem* root, Command list);
// The name a list gives a colour ("White"), else "colour N".
std::string ColourNameIn(MenuItem* root, Command list, int colour);
