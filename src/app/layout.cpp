/*
 * Works out where the graph window lies between the menu bar, the two information panels and the
 * status bar, draws those panels and keeps the menu's labels and remembered choices in step with
 * the settings. Positions are measured from the heights of the current driver's fonts, so they
 * hold only for the screen now running. Measuring changes the text style: the functions that
 * switch to small text put the large horizontal style back before they return, and other drawing
 * counts on it.
 */
#include "app/layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/commands.h"
#include "app/startup.h"
#include "core/graph.h"
#include "core/input.h"

namespace {

// Counts the ~ and @ marks of a label as well as its visible characters.
constexpr size_t MaxItemText = 30;

// Values out of range stop at the limits instead of wrapping round: 40000 gives 32767.
int16_t ToInt16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }

// Leaves the large horizontal style set, so a caller that wants small text must choose it after
// this call.
int LargeHeight(int16_t driver) {
  SetTextStyleFor(driver, HorizDir, TextKind::Large);
  return TextHeight(" ");
}

// The colour list opened by the item with that code remembers the colour.
void RememberColour(MenuBar& bar, Command list, int base, uint8_t colour) {
  // The list remembers a menu code, not a colour: graph colour 3 is kept as 56 + 3 = 59.
  SetLastCode(bar.Root, CodeOf(list), colour + base);
}

void UpdateColourLists(MenuBar& bar, uint8_t graphColor, uint8_t backgroundColor) {
  const MenuPalette& p = bar.MenuColors;
  RememberColour(bar, Command::GraphColourMenu, GraphColourBase, graphColor);
  RememberColour(bar, Command::BackgroundColourMenu, BackgroundColourBase, backgroundColor);
  RememberColour(bar, Command::MenuBackgroundColourMenu, MenuBackgroundColourBase, p.MenuBackground);
  RememberColour(bar, Command::MenuTextColourMenu, MenuTextColourBase, p.MenuText);
  RememberColour(bar, Command::MenuHighlightColourMenu, MenuHighlightColourBase, p.MenuHighlight);
  RememberColour(bar, Command::MenuHighlight2ColourMenu, MenuHighlight2ColourBase, p.MenuHighlight2);
  RememberColour(bar, Command::StatusTextColourMenu, StatusTextColourBase, p.StatusText);
  RememberColour(bar, Command::StatusBackgroundColourMenu, StatusBackgroundColourBase, p.StatusBackground);
}

}  // namespace

// The intervals panel fills columns 0 to the height of the small upright text, so the graph starts
// one column to its right.
int16_t GraphLeft() {
  const int16_t driver = ScreenDriver();
  SetTextStyleFor(driver, VertDir, TextKind::Small);
  const int left = TextHeight(" ") + 1;
  SetTextStyleFor(driver, HorizDir, TextKind::Large);
  return ToInt16(left);
}

int16_t GraphTop() { return ToInt16(LargeHeight(ScreenDriver()) + 3); }

// With text heights a = 10 and b = 8 and a last row of 479, the graph ends at row 458, just above
// the equation panel, whose bar covers rows 459 to 467.
int16_t GraphBottom() {
  const int16_t driver = ScreenDriver();
  const int a = LargeHeight(driver);
  SetTextStyleFor(driver, HorizDir, TextKind::Small);
  const int b = TextHeight(" ");
  SetTextStyleFor(driver, HorizDir, TextKind::Large);
  return ToInt16(GetMaxY() - (a + b + 3));
}

void ClearGraphWindow(ProgramSettings& s) {
  s.Curves.clear();
  // The viewport confines ClearViewPort to the graph. The full screen must be set again at the
  // end, or later drawing would count its coordinates from the graph's corner.
  SetViewPort(GraphLeft(), GraphTop(), GetMaxX(), GraphBottom(), true);
  ClearViewPort();
  SetBkColor(s.BackgroundColor);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

std::string FormatTwoDecimals(double value) {
  // Spelled out here so that the text does not depend on how the C library writes such values; NaN
  // is the one value that differs from itself.
  if (!std::isfinite(value)) return value != value ? "nan" : (value < 0 ? "-inf" : "inf");
  // 0.125 becomes 12.5, then 13, and is shown as "0.13".
  double hundredths = std::round(value * 100.0);  // halves away from zero
  if (hundredths == 0) hundredths = 0;            // no "-0.00"
  // Room for the largest value: after the division by 100 it has at most 307 digits before the
  // point, and the sign, the point, two decimals and the closing null bring that to 312.
  char text[400];
  std::snprintf(text, sizeof text, "%.2f", hundredths / 100.0);
  return text;
}

std::string IntervalsText(const AxisSettings& axis) {
  const std::string x = FormatTwoDecimals(axis.XIntervals);
  const std::string y = FormatTwoDecimals(axis.YIntervals);
  if (axis.Is3D) {
    return "X Int's: " + x + "; Y Int's: " + y + "; Z Int's: " + FormatTwoDecimals(axis.ZIntervals);
  }
  return "X Intervals: " + x + "; Y Intervals: " + y;
}

std::string EquationText(std::string_view equation) {
  return "Equation: " + (equation.empty() ? std::string("None.") : std::string(equation));
}

void DrawIntervalsPanel(const UiLook& look, std::string_view text) {
  const int16_t driver = ScreenDriver();
  SetWriteMode(CopyPut);
  SetColor(look.Colors.StatusText);
  const int h = LargeHeight(driver);
  SetFillStyle(SolidFill, look.Colors.StatusBackground);
  // Set only after LargeHeight, which would otherwise switch the style back to large horizontal
  // text.
  SetTextStyleFor(driver, VertDir, TextKind::Small);
  SetTextJustify(LeftText, CenterText);
  MouseHideCursor();
  const int v = TextHeight(" ");
  const int top = h + 3;
  Bar(0, top, v, GetMaxY() - h - 2);
  // The text runs upwards from about half the screen's height. A text longer
  // than the panel (huge intervals) is cut at the panel's ends rather than
  // written over the menu bar, which nothing would redraw.
  SetViewPort(0, top, v, GetMaxY() - h - 2, true);
  // The viewport starts at row top, so top is taken off the screen row. With GetMaxY() = 479 and h
  // = 10, the text is centred on screen row 239, which is row 226 of the panel.
  MoveTo(-2, GetMaxY() - ((GetMaxY() - 2 * h - 5) / 2 + h + 3) - top);
  OutText(text);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  MouseShowCursor();
  SetTextStyleFor(driver, HorizDir, TextKind::Large);
  // DrawEquationPanel, among others, places its text by the top left corner and would be shifted
  // if the centring stayed.
  SetTextJustify(LeftText, TopText);
}

void DrawEquationPanel(const UiLook& look, std::string_view text) {
  const int16_t driver = ScreenDriver();
  SetWriteMode(CopyPut);
  SetColor(look.Colors.StatusText);
  SetFillStyle(SolidFill, look.Colors.StatusBackground);
  const int h = LargeHeight(driver);
  const int adjust = driver == VGA ? 0 : 1;
  SetTextStyleFor(driver, HorizDir, TextKind::Small);
  const int s = TextHeight(" ");
  MouseHideCursor();
  Bar(0, GetMaxY() - (h + 2), GetMaxX(), GetMaxY() - (h + s + 2));
  // Half the text's width is taken off the middle of the screen: on a last column of 639, a text
  // 100 pixels wide starts at 319 - 50 = 269. Screens other than VGA get the text one row lower.
  MoveTo(GetMaxX() / 2 - (TextWidth(text) >> 1), GetMaxY() - h - 5 - s + adjust);
  OutText(text);
  MouseShowCursor();
  SetTextStyleFor(driver, HorizDir, TextKind::Large);
}

void ShowIntervalsPanel(const UiLook& look, const AxisSettings& axis) {
  DrawIntervalsPanel(look, IntervalsText(axis));
}

void ShowInfoPanels(const UiLook& look, const AxisSettings& axis, std::string_view equation) {
  ShowIntervalsPanel(look, axis);
  DrawEquationPanel(look, EquationText(equation));
}

// Walks the whole tree below first, pull-downs included, and does not stop at a match, so items
// that share a code all change. A code no item carries changes nothing, and a null first ends the
// walk at once.
void SetItemText(MenuItem* first, int code, std::string_view text, int keyCode, bool closeMenu,
                 bool reopen) {
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    if (item->SubMenu != nullptr) {
      SetItemText(item->SubMenu->First, code, text, keyCode, closeMenu, reopen);
    }
    if (item->Code == code) {
      item->Text = std::string(text.substr(0, MaxItemText));
      item->KeyCode = static_cast<int16_t>(keyCode);
      item->CloseMenu = closeMenu;
      item->Reopen = reopen;
    }
  }
}

// Only an item that opens a pull-down can match, since the remembered choice is kept in the
// pull-down itself. It is a single byte; the highest colour code, 187 + 15 = 202, still fits.
void SetLastCode(MenuItem* first, int code, int value) {
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    if (item->SubMenu == nullptr) continue;
    SetLastCode(item->SubMenu->First, code, value);
    if (item->Code == code) item->SubMenu->LastCode = static_cast<uint8_t>(value & 0xFF);
  }
}

// Has to be called after a change to the values it shows, because the labels hold finished text.
// Each call also sets the items' key code and closing behaviour again, not just their text.
void UpdateAxisLabels(MenuBar& bar, const AxisSettings& axis) {
  MenuItem* root = bar.Root;
  const auto label = [root](Command code, const std::string& text) {
    SetItemText(root, CodeOf(code), text, 0, false, true);
  };
  label(Command::XIntervals, "X ~A~xis Intervals: " + FormatTwoDecimals(axis.XIntervals));
  label(Command::XMin, "X Mi~n~imun Value: " + FormatTwoDecimals(axis.XMin));
  label(Command::XMax, "X Ma~x~imum Value: " + FormatTwoDecimals(axis.XMax));
  label(Command::YIntervals, "Y ~A~xis Intervals: " + FormatTwoDecimals(axis.YIntervals));
  label(Command::YMin, "Y Mi~n~imun Value: " + FormatTwoDecimals(axis.YMin));
  label(Command::YMax, "Y Ma~x~imum Value: " + FormatTwoDecimals(axis.YMax));
  label(Command::ZIntervals, "Z ~A~xis Intervals: " + FormatTwoDecimals(axis.ZIntervals));
  label(Command::ZMin, "Z Mi~n~imun Value: " + FormatTwoDecimals(axis.ZMin));
  label(Command::ZMax, "Z Ma~x~imum Value: " + FormatTwoDecimals(axis.ZMax));
  label(Command::Dimensions, std::string("~D~imensions: ") + (axis.Is3D ? "3" : "2"));
  if (axis.Is3D) {
    label(Command::SampleInterval, "~S~ample Interval: " + FormatTwoDecimals(axis.SampleInterval));
    label(Command::Dots, "D~o~ts: ~2D ONLY~");
  } else {
    label(Command::SampleInterval, "~S~ample Interval: @3D ONLY@");
    label(Command::Dots, std::string("D~o~ts: ") + (axis.DotsOn ? "ON" : "OFF"));
  }
  // Does not go through label, because choosing this item closes the menu and does not reopen it,
  // unlike the entries above.
  SetItemText(root, CodeOf(Command::AngleUnit),
              std::string("A~n~gle Measurement: ") + (axis.Radians ? "@RAD@" : "@DEG@"), 0, true,
              false);
}

// The menu and status colours are read from bar.MenuColors, so that must be up to date first, as
// SwitchHardware sees to; the other three colours come as arguments.
void UpdateColourChoices(MenuBar& bar, uint8_t graphColor, uint8_t backgroundColor,
                         uint8_t axisColor) {
  UpdateColourLists(bar, graphColor, backgroundColor);
  RememberColour(bar, Command::AxisColourMenu, AxisColourBase, axisColor);
}
