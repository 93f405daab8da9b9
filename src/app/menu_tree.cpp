#include "app/menu_tree.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/startup.h"

namespace {

struct ItemRow {
  std::string_view Text;
  int Code;
  int KeyCode;
  bool CloseMenu;
  bool Reopen;
  Menu* SubMenu = nullptr;
};

// Links the items in the order given; constructors take the successor, so build from the end.
MenuItem* MakeItems(MenuTree& tree, std::initializer_list<ItemRow> rows) {
  MenuItem* next = nullptr;
  for (auto it = std::rbegin(rows); it != std::rend(rows); ++it) {
    next = NewMenuItem(tree, it->Text, it->Code, it->KeyCode, it->CloseMenu, it->Reopen,
                       it->SubMenu, next);
  }
  return next;
}

Menu* MakeMenu(MenuTree& tree, std::initializer_list<ItemRow> rows) {
  return NewMenu(tree, 0, MakeItems(tree, rows));
}

constexpr std::array<std::string_view, 15> ColourNames = {
    "Blue",     "Green",     "Cyan",       "Red",      "Magenta",      "Brown",  "LightGray", "DarkGray",
    "LightBlue", "LightGreen", "LightCyan", "LightRed", "LightMagenta", "Yellow", "White"};

// Sixteen choices: item i has code base + i and stands for colour i.
Menu* MakeColourList(MenuTree& tree, std::string_view firstText, int base) {
  MenuItem* next = nullptr;
  for (int i = 15; i >= 1; --i) {
    next = NewMenuItem(tree, ColourNames[static_cast<size_t>(i - 1)], base + i, 0, true, false,
                       nullptr, next);
  }
  next = NewMenuItem(tree, firstText, base, 0, true, false, nullptr, next);
  return NewMenu(tree, 0, next);
}

Menu* MakeAxisData(MenuTree& tree, char axis, int firstCode) {
  const std::string a(1, axis);
  const std::string min = a + " Mi~n~imum Value :";
  const std::string max = a + " Ma~x~imum Value :";
  const std::string intervals = a + " ~A~xis Intervals :";
  return MakeMenu(tree, {{min, firstCode, 0, false, true},
                         {max, firstCode + 1, 0, false, true},
                         {intervals, firstCode + 2, 0, false, true}});
}

}  // namespace

MenuBar* BuildMenuTree(MenuTree& tree, const MenuPalette& palette, int16_t driver) {
  Menu* help = MakeMenu(tree, {{"~D~eskTop", 3, 0, false, true},
                               {"Graph ~O~ptions", 4, 0, false, true},
                               {"~G~raph", 5, 0, false, true},
                               {"~E~nter Equation", 6, 0, false, true},
                               {"~A~xis Data", 7, 0, false, true},
                               {"~M~isc", 8, 0, false, true},
                               {"~H~ardware", 9, 0, false, true}});
  Menu* desk = MakeMenu(tree, {{"~H~elp >", 2, 0, false, false, help},
                               {"~A~bout", 10, 0, false, false},
                               {"~D~efault Settings", 12, 0, true, false}});
  Menu* graphOptions = MakeMenu(tree, {{"~S~mart Connecting Points", 14, 0, true, false},
                                       {"~L~ine Connecting Points", 15, 0, true, false},
                                       {"~P~lot Points", 16, 0, true, false}});
  Menu* axisInfo = MakeMenu(tree, {{"~X~ Axis Data >", 20, 0, false, false, MakeAxisData(tree, 'X', 21)},
                                   {"~Y~ Axis Data >", 24, 0, false, false, MakeAxisData(tree, 'Y', 25)},
                                   {"~Z~ Axis Data >", 28, 0, false, false, MakeAxisData(tree, 'Z', 29)},
                                   {"D~o~ts :", 32, 0, false, true},
                                   {"~D~imensions :", 33, 0, false, true},
                                   {"~S~ample Interval :", 34, 0, false, true}});
  Menu* menuColours = MakeMenu(
      tree,
      {{"Menu ~B~ackGround Color >", 41, 0, true, false,
        MakeColourList(tree, "Background", MenuBackgroundColourBase)},
       {"Menu ~T~ext Color >", 42, 0, true, false, MakeColourList(tree, "Background", MenuTextColourBase)},
       {"Menu ~H~iLight Color >", 43, 0, true, false,
        MakeColourList(tree, "Background", MenuHighlightColourBase)},
       {"Menu H~i~Light 2 Color >", 44, 0, true, false,
        MakeColourList(tree, "Background", MenuHighlight2ColourBase)},
       {"~S~tatus Bar Text >", 39, 0, true, false, MakeColourList(tree, "Background", StatusTextColourBase)},
       {"S~t~atus Bar BackGround >", 40, 0, true, false,
        MakeColourList(tree, "Background", StatusBackgroundColourBase)}});
  Menu* misc = MakeMenu(
      tree,
      {{"~C~lear Graph  @Alt+C@", 36, 1003, true, false},
       {"~G~raph Color >", 37, 0, true, false, MakeColourList(tree, "Background", GraphColourBase)},
       {"~B~ackGround Color >", 46, 0, true, false, MakeColourList(tree, "Black", BackgroundColourBase)},
       {"~A~xis Color >", 38, 0, true, false, MakeColourList(tree, "Black", AxisColourBase)},
       {"~M~enu Colors >", 45, 0, true, false, menuColours},
       {"~S~ave Menu Palette", 47, 0, true, false},
       {"~F~unction List  @Alt+F", 49, 1006, false, false},
       {"A~n~gle Measurement: @RAD@", 48, 0, true, false},
       {"B~r~ain-Storming  @Alt+L", 54, 1012, true, false}});
  Menu* hardware = MakeMenu(tree, {{"~V~GA Graphics", 51, 0, true, false},
                                   {"~E~GA Graphics", 52, 0, true, false},
                                   {"~C~GA Graphics", 53, 0, true, false}});
  const std::string deskText = std::string("~") + static_cast<char>(240) + "~";
  MenuItem* root = MakeItems(tree, {{deskText, 1, 0, true, false, desk},
                                    {"Graph ~O~ptions", 13, 0, true, false, graphOptions},
                                    {"~G~raph", 18, 1007, true, false},
                                    {"~E~nter Equation", 17, 1005, true, false},
                                    {"~A~xis Info", 19, 0, true, false, axisInfo},
                                    {"~M~isc.", 35, 0, false, false, misc},
                                    {"~H~ardware", 50, 0, false, false, hardware},
                                    {"E~x~it", 55, 0, true, true}});
  return NewMenuBar(tree, palette, MenuTextOffset(driver), 17, root);
}
