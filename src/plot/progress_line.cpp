/*
 * Shows how far a 2-D plot has come by drawing lines in exclusive-or, where drawing the same line
 * twice restores the pixels. StartProgressLine fixes the mode, colour and window height, and the
 * cursor functions are then called with that record once per sample. The column and row cursors
 * set the colour but no write mode, so XORPut must already be in force when they run. ClearCursor
 * leaves XORPut set, while RadiusCursor ends in CopyPut.
 */
#include "plot/progress_line.h"

#include <cmath>

#include "core/graph.h"
#include "core/input.h"
#include "plot/plotters.h"

namespace {

bool Drawn(const ProgressLine& line) { return line.Mode == ProgressMode::Drawn; }

void RowLine(const ProgressLine& line, int j) { Line(0, line.Height - j, GetMaxX(), line.Height - j); }

}  // namespace

ProgressLine StartProgressLine(const PlotContext& context, ProgressKind kind, int color) {
  ProgressLine line;
  line.Kind = kind;
  line.Color = color;
  line.Height = context.Frame().Height;
  // A 3-D plot keeps the default mode None, which turns every later cursor call into a no-op.
  if (!context.Axis.Is3D) line.Mode = context.Watched ? ProgressMode::Drawn : ProgressMode::Unseen;
  return line;
}

// The line moves one column ahead of the sample. It is never drawn over column
// 0, so clearing it can never flip the first sample's point away.
void ColumnCursor(const ProgressLine& line, int i) {
  if (line.Mode == ProgressMode::None) return;
  SetColor(line.Color);
  if (!Drawn(line)) return;
  // Sample 0 draws column 1; sample 1 draws column 2 and erases column 1.
  Line(i + 1, 0, i + 1, GetMaxY());
  if (i > 0) Line(i, 0, i, GetMaxY());
}

void RowCursor(const ProgressLine& line, int j) {
  if (line.Mode == ProgressMode::None) return;
  SetColor(line.Color);
  if (!Drawn(line)) return;
  RowLine(line, j + 1);
  if (j > 0) RowLine(line, j);
}

void ClearCursor(const ProgressLine& line, int n) {
  // Before sample 0 no line has been drawn, and drawing one here would leave it on the screen.
  if (line.Mode == ProgressMode::None || n == 0) return;
  SetColor(line.Color);
  SetWriteMode(XORPut);
  if (!Drawn(line)) return;
  if (line.Kind == ProgressKind::Row) {
    RowLine(line, n);
  } else {
    Line(n, 0, n, GetMaxY());
  }
}

void RadiusCursor(const ProgressLine& line, const PlotContext& context, double t) {
  if (line.Mode == ProgressMode::None) return;
  SetWriteMode(XORPut);
  SetColor(line.Color);
  if (Drawn(line)) {
    const double half = PolarReach(context.Axis) / 2;
    int endColumn = 0, endRow = 0, originColumn = 0, originRow = 0;
    FlatPixel(context, half * std::cos(t), half * std::sin(t), endColumn, endRow);
    FlatPixel(context, 0, 0, originColumn, originRow);
    Line(originColumn, originRow, endColumn, endRow);
    PauseMs(10);
    Line(originColumn, originRow, endColumn, endRow);
  } else {
    PauseMs(10);
  }
  SetWriteMode(CopyPut);
}
