#include "launch/batch_plan.h"

#include <cctype>
#include <string>
#include <vector>

#include "app/shell.h"
#include "app/startup.h"
#include "core/number_text.h"
#include "ui/menu_keys.h"

namespace {

// One level of the way to an item: the list it stands in, the item, and the
// pull-down that holds the list (none on the bar).
struct Step {
  MenuItem* First;
  MenuItem* Item;
  Menu* In;
};

// The way from the bar down to the first item with the code, depth-first.
bool PathTo(MenuItem* first, Menu* in, int code, std::vector<Step>& path) {
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    path.push_back({first, item, in});
    if (item->Code == code) return true;
    if (item->SubMenu != nullptr && PathTo(item->SubMenu->First, item->SubMenu, code, path)) return true;
    path.pop_back();
  }
  return false;
}

// The place of an item in its list.
int IndexOf(const MenuItem* first, const MenuItem* item) {
  int i = 0;
  for (const MenuItem* at = first; at != nullptr && at != item; at = at->Next) ++i;
  return i;
}

int ListLength(const MenuItem* first) {
  int n = 0;
  for (const MenuItem* at = first; at != nullptr; at = at->Next) ++n;
  return n;
}

// The menus as a person walks them, on a copy of the program's tree that
// remembers, as the program's does, the item each pull-down opens at.
struct MenuWalk {
  MenuBar& Bar;
  std::string& Out;
  std::vector<const MenuItem*> Open;  // the items whose pull-downs are open now, from the bar
  bool Lost = false;                  // the tree offers no way to an item

  // Closes what is open beyond the way to the item, walks the rest of the way
  // and chooses it; null (and Lost) when there is no way.
  MenuItem* Reach(Command code) {
    std::vector<Step> path;
    if (!PathTo(Bar.Root, nullptr, CodeOf(code), path)) {
      Lost = true;
      return nullptr;
    }
    size_t common = 0;
    while (common < Open.size() && common + 1 < path.size() && Open[common] == path[common].Item) ++common;
    for (size_t k = Open.size(); k > common; --k) Out += "key Esc\nidle\n";
    for (size_t k = common; k < path.size(); ++k) {
      if (!Choose(path[k])) {
        Lost = true;
        return nullptr;
      }
    }
    MenuItem* item = path.back().Item;
    // A list stays open; an entry or a switch puts its pull-downs back; anything else closes them all.
    Open.clear();
    const size_t kept = item->SubMenu != nullptr ? path.size() : (item->Reopen ? path.size() - 1 : 0);
    for (size_t k = 0; k < kept; ++k) Open.push_back(path[k].Item);
    return item;
  }

  void CloseAll() {
    for (size_t k = Open.size(); k > 0; --k) Out += "key Esc\nidle\n";
    Open.clear();
  }

  // Opens the list and chooses the colour's item in it.
  void ChooseColour(Command list, int colour) {
    MenuItem* opener = Reach(list);
    if (opener == nullptr || opener->SubMenu == nullptr) return;
    Menu& menu = *opener->SubMenu;
    MenuItem* item = menu.First;
    for (int k = 0; k < colour && item != nullptr; ++k) item = item->Next;
    if (colour < 0 || item == nullptr || !Arrows({menu.First, item, &menu})) Lost = true;
    Open.clear();
  }

  // The global hot key of the item, as a key line ("key Alt+G"), else the way to it.
  void Press(Command code) {
    const MenuItem* item = FindItem(Bar.Root, CodeOf(code));
    if (item != nullptr && item->KeyCode >= AltLetterCode('A') && item->KeyCode <= AltLetterCode('Z')) {
      CloseAll();
      Out += std::string("key Alt+") + static_cast<char>('A' + (item->KeyCode - AltLetterCode('A'))) + "\n";
      return;
    }
    Reach(code);
  }

 private:
  // One level: the item's hot letter when it is the first of its list with
  // that letter, else the arrows from the item its pull-down opens at.
  bool Choose(const Step& step) {
    const int letter = HotLetter(*step.Item);
    const MenuItem* first = step.First;
    while (first != nullptr && HotLetter(*first) != letter) first = first->Next;
    if (letter >= 0 && first == step.Item) {
      // Each choice is waited for, as a person waits for the pull-down or the prompt it opens.
      Out += std::string("type ") + static_cast<char>(std::tolower(letter)) + "\nidle\n";
      if (step.In != nullptr) step.In->LastCode = static_cast<uint8_t>(step.Item->Code & 0xFF);
      return true;
    }
    return step.In != nullptr && Arrows(step);
  }

  // Down or Up from the item the pull-down opens at, the shorter way round, then Enter.
  bool Arrows(const Step& step) {
    const int count = ListLength(step.First);
    const int from = IndexOf(step.First, FindByCode(step.In->First, step.In->LastCode));
    const int down = ((IndexOf(step.First, step.Item) - from) % count + count) % count;
    const bool goDown = down <= count - down;
    for (int k = 0; k < (goDown ? down : count - down); ++k) Out += goDown ? "key Down\n" : "key Up\n";
    Out += "key Enter\nidle\n";
    step.In->LastCode = static_cast<uint8_t>(step.Item->Code & 0xFF);
    return true;
  }
};


// A switch that the run must toggle from its default of on.
bool SwitchedOff(const BatchRequest& r, BatchField f) {
  const std::optional<double>& v = ValueOf(r, f);
  return v.has_value() && *v == 0;
}

void Entry(MenuWalk& walk, Command item, double value) {
  // The entry is taken, and its pull-downs put back, before the next key.
  if (walk.Reach(item) != nullptr) walk.Out += "key Esc\ntype " + ExactText(value) + "\nkey Enter\nidle\n";
}

// An angle prompt: the exact value asked for, else the one in force kept as it is
// (Esc empties the offered text, Esc on the empty line keeps the old value).
void AngleAnswer(std::string& s, const std::optional<double>& value) {
  if (value) {
    s += "key Esc\ntype " + ExactText(*value) + "\nkey Enter\n";
  } else {
    s += "key Esc\nkey Esc\n";
  }
}

}  // namespace

// The first item with the code, depth-first through the pull-downs.
MenuItem* FindItem(MenuItem* first, int code) {
  for (MenuItem* item = first; item != nullptr; item = item->Next) {
    if (item->Code == code) return item;
    if (item->SubMenu != nullptr)
      if (MenuItem* found = FindItem(item->SubMenu->First, code)) return found;
  }
  return nullptr;
}

// The colours of a list: its items' texts, colour 0 first.
std::vector<std::string> ColourNames(MenuItem* root, Command list) {
  std::vector<std::string> names;
  const MenuItem* opener = FindItem(root, CodeOf(list));
  if (opener == nullptr || opener->SubMenu == nullptr) return names;
  for (const MenuItem* item = opener->SubMenu->First; item != nullptr; item = item->Next) names.push_back(item->Text);
  return names;
}

std::string ColourNameIn(MenuItem* root, Command list, int colour) {
  const std::vector<std::string> names = ColourNames(root, list);
  return colour >= 0 && static_cast<size_t>(colour) < names.size() ? names[static_cast<size_t>(colour)]
                                                                   : "colour " + std::to_string(colour);
}

std::string ExactText(double value) {
  return ShortestText(value);
}

std::string BatchScript(const BatchRequest& r, const BatchStart& start) {
  MenuTree tree;
  MenuBar* bar = BuildStartMenuTree(tree, start.Settings);
  std::string s;
  if (!start.UnreadPalette.empty()) s += "# the message that " + start.UnreadPalette + " could not be read\nkey Enter\nidle\n";
  if (start.TitlePage) s += "# the title page\nkey Enter\nidle\n";
  MenuWalk walk{*bar, s, {}, false};
  if (SwitchedOff(r, BatchField::Radians)) {
    s += "# Misc., Angle Measurement\n";
    walk.Reach(Command::AngleUnit);
  }
  const bool dotsOff = SwitchedOff(r, BatchField::DotsOn);
  bool axisEntries = false;
  for (const FieldSpec& f : BatchFields) axisEntries = axisEntries || (f.Item != Command::None && ValueOf(r, f.Field));
  if (dotsOff || r.ThreeD || axisEntries) {
    s += "# Axis Info\n";
    // The dots can only be switched in 2-D.
    if (dotsOff) walk.Reach(Command::Dots);
    if (r.ThreeD) walk.Reach(Command::Dimensions);
    for (const FieldSpec& f : BatchFields)
      if (f.Item != Command::None && ValueOf(r, f.Field)) Entry(walk, f.Item, *ValueOf(r, f.Field));
    walk.CloseAll();
  }
  if (r.Style >= 0) {
    s += "# Graph Options\n";
    walk.Reach(BatchStyleItems[r.Style]);
  }
  for (const ColourSpec& c : BatchColours) {
    if (const std::optional<int>& colour = r.Colours[static_cast<int>(c.Field)]) {
      s += std::string("# Misc., ") + c.Name + "\n";
      walk.ChooseColour(c.List, *colour);
    }
  }
  walk.CloseAll();
  bool first = true;
  for (const std::string& e : r.Equations) {
    s += "# Enter Equation, then Graph\n";
    walk.Reach(Command::EnterEquation);
    if (!first) s += "key Esc\n";  // empties the offered equation
    first = false;
    s += "type " + e + "\nkey Enter\n";
    walk.Press(Command::Graph);
    if (UpperCase(e)[0] == 'R') {
      AngleAnswer(s, ValueOf(r, BatchField::StartAngle));
      AngleAnswer(s, ValueOf(r, BatchField::EndAngle));
    }
    s += "idle\n";
  }
  return walk.Lost ? std::string() : s;
}

