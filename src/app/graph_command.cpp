/*
 * Runs one plot from the stored equation to the cleared status bar. The kind of equation decides
 * the path: a polar one first asks for its angles, and a surface is refused outside 3-D mode or
 * when its sample interval does not serve. A refusal returns before anything is plotted, so the
 * curve list and the graph colour change only once PlotEquation has run.
 */
#include "app/graph_command.h"

#include <string>
#include <string_view>

#include "app/layout.h"
#include "app/number_entry.h"
#include "core/graph.h"
#include "expr/expr.h"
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

// The answers are stored in the axis settings, so they are offered again at the next polar plot,
// and ToggleAngleUnit converts them when the unit changes.
void AskAngles(ProgramSettings& settings, MenuBar& bar) {
  const std::string unit = settings.Axis.Radians ? "Radians" : "Degrees";
  AxisSettings& axis = settings.Axis;
  axis.StartAngle = EnterNumber(bar, "~Enter Starting Angle (" + unit + ") : ~", axis.StartAngle,
                                settings.EntryChanged, true);
  axis.EndAngle =
      EnterNumber(bar, "~Enter Ending Angle (" + unit + ") : ~", axis.EndAngle, settings.EntryChanged, false);
}

}  // namespace

void GraphCommand(ProgramSettings& settings, MenuBar& bar) {
  if (settings.Equation.empty()) {
    ShowMessage(bar, NeedEquationMessage);
    return;
  }
  const EquationKind kind = KindOf(settings.Equation);
  if (kind == EquationKind::Polar) AskAngles(settings, bar);
  if (kind == EquationKind::Surface && !settings.Axis.Is3D) {
    ShowMessage(bar, Need3DMessage);
    return;
  }
  // A negative result from SurfaceLineSamples is the sign that the sample interval is refused.
  if (kind == EquationKind::Surface && SurfaceLineSamples(settings.Axis) < 0) {
    ShowMessage(bar, SampleIntervalMessage);
    return;
  }
  ShowStatus(bar, GraphingMessage, true);
  const int16_t left = GraphLeft();
  const int16_t top = GraphTop();
  const int16_t bottom = GraphBottom();
  PlotEquation(settings.Axis, left, top, GetMaxX(), bottom, settings.GraphColor, settings.Equation,
               settings.GraphStyle, settings.Axis.StartAngle, settings.Axis.EndAngle);
  settings.Curves.push_back(settings.Equation);
  // Advanced only after the plot, so this curve gets the colour the menu showed and the next one
  // gets the new colour.
  settings.GraphColor = AdvanceGraphColor(settings.GraphColor, settings.BackgroundColor, GetMaxColor());
  UpdateColourChoices(bar, settings.GraphColor, settings.BackgroundColor, settings.AxisColor);
  if (settings.Axis.Is3D) {
    SetLineStyle(DashedLn, 3, NormWidth);
    DrawAxes(settings.Axis, left, top, GetMaxX(), bottom, settings.AxisColor, settings.AxisColor);
    // Without this, lines drawn later would come out dashed too.
    SetLineStyle(SolidLn, 0, NormWidth);
  }
  ShowStatus(bar, "", true);
}
