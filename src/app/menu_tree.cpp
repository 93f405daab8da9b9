/*
 * Builds the program's menus from tables of rows, working from the innermost pull-downs outwards.
 * A row can point at a sub-menu, so BuildMenuTree makes a pull-down before the row that opens it,
 * and the root items after the pull-downs. MakeItems turns rows into a linked list and MakeMenu
 * wraps such a list in a menu; the colour lists are linked by a loop of their own. The nodes come
 * from the New... calls on the caller's tree, and the pointers passed around here refer to them.
 */
#include "app/menu_tree.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/startup.h"
#include "ui/menu_keys.h"

namespace {

// One line of a menu table, its fields in the order in which the braces below fill them. Text is a
// view, so the characters behind it must last until MakeItems has run; composed texts are held in
// named strings for that.
struct ItemRow {
  std::string_view Text;
  Command Code;
  int KeyCode;
  bool CloseMenu;
  bool Reopen;
  // Left out for an item that opens nothing; a row that names a menu needs it built already.
  Menu* SubMenu = nullptr;
};

// Links the items in the order given; constructors take the successor, so build from the end.
MenuItem* MakeItems(MenuTree& tree, std::initializer_list<ItemRow> rows) {
  // The last row gets this null as its successor, which ends the list; an empty table gives null.
  MenuItem* next = nullptr;
  // Rows A, B, C are made as C, then B pointing to C, then A pointing to B, so next ends up as the
  // first item.
  for (auto it = std::rbegin(rows); it != std::rend(rows); ++it) {
    next = NewMenuItem(tree, it->Text, CodeOf(it->Code), it->KeyCode, it->CloseMenu, it->Reopen,
                       it->SubMenu, next);
  }
  return next;
}

Menu* MakeMenu(MenuTree& tree, std::initializer_list<ItemRow> rows) {
  return NewMenu(tree, 0, MakeItems(tree, rows));
}

// Ordered by colour number from 1 up; another order would put names on the wrong codes.
constexpr std::array<std::string_view, 15> ColourNames = {
    "Blue",     "Green",     "Cyan",       "Red",      "Magenta",      "Brown",  "LightGray", "DarkGray",
    "LightBlue", "LightGreen", "LightCyan", "LightRed", "LightMagenta", "Yellow", "White"};

// Sixteen choices: item i has code base + i and stands for colour i.
Menu* MakeColourList(MenuTree& tree, std::string_view firstText, int base) {
  MenuItem* next = nullptr;
  // Colour 0 is left to the call after the loop because its text differs between lists. The names
  // start at colour 1, hence the index i - 1: i = 15 takes entry 14, White, and i = 1 takes entry
  // 0, Blue.
  for (int i = 15; i >= 1; --i) {
    next = NewMenuItem(tree, ColourNames[static_cast<size_t>(i - 1)], base + i, 0, true, false,
                       nullptr, next);
  }
  // Made last, so it heads the list, with the bare base as its code.
  next = NewMenuItem(tree, firstText, base, 0, true, false, nullptr, next);
  return NewMenu(tree, 0, next);
}

// The letter goes in front of the three texts, so 'X' gives an item that starts with "X" and a
// blank. The strings are locals that outlive the MakeMenu call, which reads them through views.
Menu* MakeAxisData(MenuTree& tree, char axis, Command min, Command max, Command intervals) {
  const std::string a(1, axis);
  const std::string minText = a + " Mi~n~imum Value :";
  const std::string maxText = a + " Ma~x~imum Value :";
  const std::string intervalsText = a + " ~A~xis Intervals :";
  return MakeMenu(tree, {{minText, min, 0, false, true},
                         {maxText, max, 0, false, true},
                         {intervalsText, intervals, 0, false, true}});
}

}  // namespace

MenuBar* BuildMenuTree(MenuTree& tree, const MenuPalette& palette, int16_t driver) {
  Menu* help = MakeMenu(tree, {{"~D~eskTop", Command::HelpDesktop, 0, false, true},
                               {"Graph ~O~ptions", Command::HelpGraphOptions, 0, false, true},
                               {"~G~raph", Command::HelpGraph, 0, false, true},
                               {"~E~nter Equation", Command::HelpEnterEquation, 0, false, true},
                               {"~A~xis Data", Command::HelpAxisData, 0, false, true},
                               {"~M~isc", Command::HelpMisc, 0, false, true},
                               {"~H~ardware", Command::HelpHardware, 0, false, true}});
  Menu* desk = MakeMenu(tree, {{"~H~elp >", Command::HelpMenu, 0, false, false, help},
                               {"~A~bout", Command::About, 0, false, false},
                               {"~D~efault Settings", Command::DefaultSettings, 0, true, false}});
  Menu* graphOptions = MakeMenu(tree, {{"~S~mart Connecting Points", Command::SmartConnecting, 0, true, false},
                                       {"~L~ine Connecting Points", Command::LineConnecting, 0, true, false},
                                       {"~P~lot Points", Command::PlotPoints, 0, true, false}});
  // The texts ending in a colon hold no value yet; UpdateAxisLabels (layout.h) rewrites the item
  // texts that show one.
  Menu* axisInfo = MakeMenu(tree, {{"~X~ Axis Data >", Command::XAxisMenu, 0, false, false,
                                    MakeAxisData(tree, 'X', Command::XMin, Command::XMax, Command::XIntervals)},
                                   {"~Y~ Axis Data >", Command::YAxisMenu, 0, false, false,
                                    MakeAxisData(tree, 'Y', Command::YMin, Command::YMax, Command::YIntervals)},
                                   {"~Z~ Axis Data >", Command::ZAxisMenu, 0, false, false,
                                    MakeAxisData(tree, 'Z', Command::ZMin, Command::ZMax, Command::ZIntervals)},
                                   {"D~o~ts :", Command::Dots, 0, false, true},
                                   {"~D~imensions :", Command::Dimensions, 0, false, true},
                                   {"~S~ample Interval :", Command::SampleInterval, 0, false, true}});
  // Built ahead of misc, whose Menu Colors row points at it. A list uses the codes base to base +
  // 15, so the bases must lie at least 16 apart for a code to name one list and one colour, as
  // base + 4 names Red.
  Menu* menuColours = MakeMenu(
      tree,
      {{"Menu ~B~ackGround Color >", Command::MenuBackgroundColourMenu, 0, true, false,
        MakeColourList(tree, "Background", MenuBackgroundColourBase)},
       {"Menu ~T~ext Color >", Command::MenuTextColourMenu, 0, true, false, MakeColourList(tree, "Background", MenuTextColourBase)},
       {"Menu ~H~iLight Color >", Command::MenuHighlightColourMenu, 0, true, false,
        MakeColourList(tree, "Background", MenuHighlightColourBase)},
       {"Menu H~i~Light 2 Color >", Command::MenuHighlight2ColourMenu, 0, true, false,
        MakeColourList(tree, "Background", MenuHighlight2ColourBase)},
       {"~S~tatus Bar Text >", Command::StatusTextColourMenu, 0, true, false, MakeColourList(tree, "Background", StatusTextColourBase)},
       {"S~t~atus Bar BackGround >", Command::StatusBackgroundColourMenu, 0, true, false,
        MakeColourList(tree, "Background", StatusBackgroundColourBase)}});
  // The key codes and the Alt hints in the texts are written separately, so a changed shortcut
  // needs both edited. Choice 0 reads Background in the graph colour list but Black in the
  // background and axis lists.
  Menu* misc = MakeMenu(
      tree,
      {{"~C~lear Graph  @Alt+C@", Command::ClearGraph, AltLetterCode('C'), true, false},
       {"~G~raph Color >", Command::GraphColourMenu, 0, true, false, MakeColourList(tree, "Background", GraphColourBase)},
       {"~B~ackGround Color >", Command::BackgroundColourMenu, 0, true, false, MakeColourList(tree, "Black", BackgroundColourBase)},
       {"~A~xis Color >", Command::AxisColourMenu, 0, true, false, MakeColourList(tree, "Black", AxisColourBase)},
       {"~M~enu Colors >", Command::MenuColoursMenu, 0, true, false, menuColours},
       {"~S~ave Menu Palette", Command::SaveMenuPalette, 0, true, false},
       {"~F~unction List  @Alt+F", Command::FunctionList, AltLetterCode('F'), false, false},
       {"A~n~gle Measurement: @RAD@", Command::AngleUnit, 0, true, false},
       {"B~r~ain-Storming  @Alt+L", Command::Brainstorm, AltLetterCode('L'), true, false}});
  Menu* hardware = MakeMenu(tree, {{"~V~GA Graphics", Command::Vga, 0, true, false},
                                   {"~E~GA Graphics", Command::Ega, 0, true, false},
                                   {"~C~GA Graphics", Command::Cga, 0, true, false}});
  const std::string deskText = std::string("~") + static_cast<char>(240) + "~";
  MenuItem* root = MakeItems(tree, {{deskText, Command::DeskMenu, 0, true, false, desk},
                                    {"Graph ~O~ptions", Command::GraphOptionsMenu, 0, true, false, graphOptions},
                                    {"~G~raph", Command::Graph, AltLetterCode('G'), true, false},
                                    {"~E~nter Equation", Command::EnterEquation, AltLetterCode('E'), true, false},
                                    {"~A~xis Info", Command::AxisInfo, 0, true, false, axisInfo},
                                    {"~M~isc.", Command::MiscMenu, 0, false, false, misc},
                                    {"~H~ardware", Command::HardwareMenu, 0, false, false, hardware},
                                    {"E~x~it", Command::Exit, 0, true, true}});
  MenuBar* bar = NewMenuBar(tree, palette, MenuTextOffset(driver), CodeOf(Command::EnterEquation), root);
  // Closing the window thus yields the same code as choosing Exit.
  bar->QuitCode = CodeOf(Command::Exit);
  // The main loop redraws the axes once the user leaves Axis Info, chosen or not.
  for (MenuItem* item = root; item != nullptr; item = item->Next) {
    // Set after linking because a row has no column for it. The walk follows Next along the root
    // items and does not enter sub-menus, so the item must stay on the bar itself to be found.
    if (item->Code == CodeOf(Command::AxisInfo)) item->ReportsLeaving = true;
  }
  return bar;
}
