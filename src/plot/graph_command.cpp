// The Graph command, the plot dispatcher and the cancel test of every plotter.
#include <string>
#include <string_view>

#include "app/layout.h"
#include "app/number_entry.h"
#include "expr/expr.h"
#include "platform/graph.h"
#include "platform/input.h"
#include "plot/mapping.h"
#include "plot/plot.h"
#include "plot/plotters.h"
#include "ui/status.h"

namespace {

constexpr std::string_view NeedEquationMessage =
    "~YOU NEED TO ENTER AN EQUATION FIRST~@!!!@  @Press Any Key@...";
constexpr std::string_view Need3DMessage =
    "You ~MUST~ be in @3D@ mode to graph this equation~!!!  Press Any Key...";
constexpr std::string_view SampleIntervalMessage = "~Sample Interval~ Too Small@!!!@  @Press Any Key@...";
constexpr std::string_view GraphingMessage = "@GRAPHING@, ~Please Wait~.  Press ~ESC~ to Cancel...";

void ShowMessageAndWait(MenuBar& bar, std::string_view message) {
  ShowStatus(bar, message, true);
  WaitKey();
  ShowStatus(bar, "", true);
}

// The answers are stored in the settings, where GraphCommand picks them up for the plot. The unit
// only changes the prompt; no angle is converted here.
void AskAngles(ProgramSettings& settings, MenuBar& bar) {
  const std::string unit = settings.Axis.Radians ? "Radians" : "Degrees";
  AxisSettings& axis = settings.Axis;
  axis.StartAngle = EnterNumber(bar, "~Enter Starting Angle (" + unit + ") : ~", axis.StartAngle,
                                settings.EntryChanged, true);
  axis.EndAngle =
      EnterNumber(bar, "~Enter Ending Angle (" + unit + ") : ~", axis.EndAngle, settings.EntryChanged, false);
}

// The plot needs a value from every division its mapping makes.
bool MappingUsable(const PlotContext& context, char kind) {
  const AxisSettings& a = context.Axis;
  const PlotFrame frame = context.Frame();
  if (frame.Width < 1 || frame.Height < 1) return false;
  // Reversed ranges pass, since only an empty or non-finite range breaks the division.
  if (!RangeUsable(a.XMin, a.XMax) || !RangeUsable(a.YMin, a.YMax)) return false;
  // ObliqueXScale pads XIntervals against zero, but Project3D divides by it as it stands, so zero
  // has to be refused here.
  if (a.Is3D || kind == 'Z') return RangeUsable(a.ZMin, a.ZMax) && a.XIntervals != 0;
  return true;
}

}  // namespace

bool InputWaiting() {
  const int buttons = MouseButtonState();
  return KeyWaiting() || buttons == 1 || buttons == 2;
}

bool PlotCancelled() {
  if (!InputWaiting()) return false;
  // One pass of WaitKey's read, never a wait: a button let go of since the
  // test above (the click that chose Graph) must not hold the plot until the
  // next key.
  int c = KeyWaiting() ? ReadKeyChar() : 255;
  // The button is read after the key and overrides it: with the left button alone down, even a
  // waiting Esc becomes 13 and the plot goes on, while the right button alone becomes 27 and
  // cancels.
  const int buttons = MouseButtonState();
  if (buttons == 1) {
    c = 13;
  } else if (buttons == 2) {
    c = 27;
  }
  return c == 27;
}

uint8_t AdvanceGraphColor(uint8_t graphColor, uint8_t backgroundColor, int maxColor) {
  // With maxColor 15 and background 0, colour 14 gives 15, and 15 gives 16 % 16 = 0, which becomes
  // 1. With background 15, colour 14 first gives 15, then the loop moves it to 16 % 15 = 1.
  int c = (graphColor + 1) % (maxColor + 1);
  if (c == 0) c = 1;
  if (c > maxColor) c = maxColor;
  // Steps mod maxColor, so the loop never yields maxColor: from maxColor - 1 it wraps to 0 and on to 1.
  if (maxColor > 1) {
    while (c == backgroundColor || c == 0) c = (c + 1) % maxColor;
  }
  return static_cast<uint8_t>(c);
}

// Works on its own copies of the settings and the equation, so the caller's stay unchanged. The
// first character after leading spaces picks the plotter; an empty equation, another letter or an
// unusable mapping draws nothing and reports nothing.
void PlotEquation(const AxisSettings& axis, int left, int top, int right, int bottom, int color,
                  std::string_view equation, uint8_t style, double startAngle, double endAngle) {
  PlotContext context;
  context.Axis = axis;
  context.Left = static_cast<int16_t>(left);
  context.Top = static_cast<int16_t>(top);
  context.Right = static_cast<int16_t>(right);
  context.Bottom = static_cast<int16_t>(bottom);
  std::string copy(equation);
  while (!copy.empty() && copy.front() == ' ') copy.erase(copy.begin());
  // From here coordinates count from the window's top left corner, and clipping cuts off lines
  // that run past its edges, as the hatching does.
  SetViewPort(left, top, right, bottom, true);
  EncodeFunctionNames(copy);
  MouseHideCursor();
  const char kind = copy.empty() ? '\0' : copy.front();
  if (MappingUsable(context, kind)) {
    switch (kind) {
      case 'Y':
        PlotYOfX(context, color, copy, style);
        break;
      case 'X':
        PlotXOfY(context, color, copy, style);
        break;
      case 'R':
        PlotPolar(context, startAngle, endAngle, color, copy, style);
        break;
      case 'Z':
        PlotSurface(context, color, copy, style);
        break;
      default:
        break;
    }
  }
  // Reached after a cancelled plot too. PlotCartesian returns with XORPut still set, so the write
  // mode has to be put back along with the full-screen viewport, and the cursor hidden above is
  // shown again.
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetWriteMode(CopyPut);
  MouseShowCursor();
}

// The checks that can refuse a plot come before the graphing message, and each refusal waits for a
// key and leaves the graph colour as it was.
void GraphCommand(ProgramSettings& settings, MenuBar& bar) {
  if (settings.Equation.empty()) {
    ShowMessageAndWait(bar, NeedEquationMessage);
    return;
  }
  const char kind = settings.Equation.front();
  if (kind == 'R') AskAngles(settings, bar);
  if (kind == 'Z' && !settings.Axis.Is3D) {
    ShowMessageAndWait(bar, Need3DMessage);
    return;
  }
  // A negative sample count is the sign that the surface can't be drawn with this sample interval.
  if (kind == 'Z' && SurfaceLineSamples(settings.Axis) < 0) {
    ShowMessageAndWait(bar, SampleIntervalMessage);
    return;
  }
  ShowStatus(bar, GraphingMessage, true);
  const int16_t left = GraphLeft();
  const int16_t top = GraphTop();
  const int16_t bottom = GraphBottom();
  PlotEquation(settings.Axis, left, top, GetMaxX(), bottom, settings.GraphColor, settings.Equation,
               settings.GraphStyle, settings.Axis.StartAngle, settings.Axis.EndAngle);
  // PlotEquation doesn't tell whether it was cancelled, so the colour moves on after a cancelled
  // plot as well. The menu is then updated to match.
  settings.GraphColor = AdvanceGraphColor(settings.GraphColor, settings.BackgroundColor, GetMaxColor());
  UpdateColourChoices(bar, settings.GraphColor, settings.BackgroundColor, settings.AxisColor);
  if (settings.Axis.Is3D) {
    // DrawAxes sets no line style of its own, so the dashed style set here applies to the axes
    // drawn over the finished plot. It must go back to solid afterwards, or later lines would be
    // dashed too.
    SetLineStyle(DashedLn, 3, NormWidth);
    DrawAxes(settings.Axis, left, top, GetMaxX(), bottom, settings.AxisColor, settings.AxisColor);
    SetLineStyle(SolidLn, 0, NormWidth);
  }
  ShowStatus(bar, "", true);
}
