// The texts of the help pages, the function list and the title page.
#include "app/page_texts.h"

#include <initializer_list>
#include <string_view>

#include "app/commands.h"

namespace {

// Kept apart from the page lines: Show hands it to ShowPage as a separate argument, so the
// functions that return lines give the page without it.
constexpr std::string_view Footer = "~Press Any Key to Continue...~";

// Passes the lines through AddPageLine one by one, so the page keeps the order of the literals. An
// empty string is a line too and gives a blank row, as under the heading of the desktop page.
PageLines Lines(std::initializer_list<std::string_view> lines) {
  PageLines list;
  for (std::string_view line : lines) AddPageLine(list, line);
  return list;
}

// The empty list is how HelpPageLines reports an unknown code. Without this test ShowPage would be
// called with a page of no lines, and the promise in the header to read no key would rest on it.
void Show(const UiLook& look, PageLines list) {
  if (!list.empty()) ShowPage(look, list, Footer);
}

}  // namespace

// Kept apart from the drawing, so the texts can be had without a screen. A new help topic needs a
// case here as well as its item in the menu tree, or choosing it shows nothing.
PageLines HelpPageLines(int code) {
  switch (static_cast<Command>(code)) {
    // A hex escape in a literal takes in all the hex digits that follow it, so a letter from A to
    // F or a digit must not come straight after \xFE; here a backslash, a tilde or a quote ends
    // it.
    case Command::HelpDesktop:
      return Lines({
          "~\xFE\xFE\xFE~ @Help on Desktop@ ~\xFE\xFE\xFE~",
          "",
          "~Help:~ To get information on",
          "  the program's features.",
          "~About:~ Some information about",
          "  the program.",
          "~Default Settings:~ Return the",
          "  axis settings and equation to",
          "  what they were at startup.",
      });
    // A marked phrase that is broken across two lines opens its tilde again on the second line, as
    // Smart Connecting and Points do, so the marks must be placed for each line by itself.
    case Command::HelpGraphOptions:
      return Lines({
          "~\xFE\xFE\xFE~ @Help on Graph Options@ ~\xFE\xFE\xFE~",
          "  Use this to select how you want the",
          "graph to be drawn.  ~Smart Connecting",
          "~Points~ will plot points and connect",
          "them with a line, making allowances",
          "for detectable asymptotes.  ~Line",
          "~Connecting Points~ makes no allowances",
          "for asymptotes.  ~Plot Points~ will",
          "simply plot the points chosen for",
          "evaluation.",
      });
    case Command::HelpGraph:
      return Lines({
          "~\xFE\xFE\xFE~ @Help on Graph@ ~\xFE\xFE\xFE~",
          "  Use this to graph an equation that",
          "has been previously entered.  If you",
          "wish to graph a @Z@= equation, you",
          "must be in ~3D~ mode.  Graphing may",
          "be interrupted by pressing @ESC@ or the",
          "right mouse button.",
      });
    case Command::HelpEnterEquation:
      return Lines({
          "~\xFE\xFE\xFE~ @Help on Enter Equation@ ~\xFE\xFE\xFE~",
          "  Use this to enter in an equation",
          "to graph.  Use the form @X@, @Y@, or @R@",
          "(Polar) >, <, >=, <=, or =, or @Z@=",
          "(~3D~).  The equation must be explicit,",
          "i.e. Y=X, not 2Y=X.  When using @R@=,",
          "use ~T~ for angle theta.",
      });
    case Command::HelpAxisData:
      return Lines({
          "~\xFE\xFE\xFE~ @Help on Axis Data@ ~\xFE\xFE\xFE~",
          "  Use this to change: the axis",
          "min's, max's, and sample int's.",
          "You may also select between @2D@",
          "and @3D@, and select if you want",
          "dots displayed on the axis.  In",
          "@3D@ mode, you may select the ",
          "numerical sample interval.",
      });
    case Command::HelpMisc:
      return Lines({
          "~\xFE\xFE\xFE~ @Help on Misc.@ ~\xFE\xFE\xFE~",
          "  Use this to:  Clear the",
          "graphing window, change the",
          "background, axis, and menu",
          "colors, save the menu colors",
          "as the defaults, and view a ",
          "list of the functions you can",
          "use.  Check out the new",
          "@BRAINSTORM@ feature when you",
          "need some time to think!",
      });
    case Command::HelpHardware:
      return Lines({
          "~\xFE\xFE\xFE~ @Help on Hardware@ ~\xFE\xFE\xFE~",
          "  Use this to switch between",
          "diffrent graphics modes.  @VGA@",
          "is the clearest, @EGA@ takes less",
          "memory, and @CGA@ is the fastest",
          "but has the worst resolution.",
          "You may only switch to a mode",
          "that your monitor can support.",
      });
    // Also reached by valid commands that are not help topics, such as Graph.
    default:
      return {};
  }
}

// Plain text with no link here to the code that evaluates equations, so a change to the functions
// there needs its line here edited by hand. In the Pi line the comma ends the hex escape; a hex
// digit in its place would become part of it.
PageLines FunctionListLines() {
  return Lines({
      "~\xFE\xFE\xFE~ @List of Available Functions@ ~\xFE\xFE\xFE~",
      "  -- ~Note~: '@X@' may be replaced by the",
      "  -- variables @X@, @Y@, or @T@.",
      "Abs (~X~) : Absolute value of X",
      "ArcTan (~X~) : ArcTangent of X",
      "Cos (~X~) : Cosine of X",
      "Cot (~X~) : CoTangent of X",
      "Csc (~X~) : CoSecant of X",
      "Exp (~X~) : Exponential of X",
      "Frac (~X~) : Fractional part of X",
      "Int (~X~) : Greatest Integer of X",
      "Ln (~X~) : Natural Log of X",
      "Pi : \xE3, 3.14159...",
      "Random (~X~) : Random #, 0..X",
      "Round (~X~) : Rounded X",
      "Sec (~X~) : Secant of X",
      "Sin (~X~) : Sine of X",
      "Tan (~X~) : Tangent of X",
      "Operators: ~+~, ~-~, ~*~, ~/~, ~^~",
  });
}

// The version is part of the literal and has to be changed here by hand.
PageLines TitlePageLines() {
  return Lines({
      "@\xFE\xFE\xFE@ ~Kurvex - version 2.0~ @\xFE\xFE\xFE@",
      "",
      "~\xFE~ Completed July 6 (1992)",
  });
}

// The code goes through HelpPageLines to Show, so one that is not a topic ends in an empty list
// and returns at once.
void ShowHelpPage(const UiLook& look, int code) { Show(look, HelpPageLines(code)); }
void ShowFunctionList(const UiLook& look) { Show(look, FunctionListLines()); }
void ShowTitlePage(const UiLook& look) { Show(look, TitlePageLines()); }
