// The progress line of the 2-D plots: the moving XOR line of Y=f(X) (a
// column) and of X=f(Y) (a row), and the flashing radius of R=f(T). Whether
// anyone watches is decided once per plot (PlotContext::Watched): a line
// nobody can see is left out, since each one is erased again before the
// program next reads input, but the radius still holds the plot for its 10 ms
// and the colour and write mode are set as if it were drawn.
#pragma once

#include <cstdint>

#include "plot/mapping.h"

enum class ProgressMode : uint8_t {
  None,    // 3-D: no progress line
  Unseen,  // 2-D on a screen nobody watches
  Drawn,   // 2-D on a watched screen
};

enum class ProgressKind : uint8_t { Column, Row, Radius };

struct ProgressLine {
  ProgressMode Mode = ProgressMode::None;
  ProgressKind Kind = ProgressKind::Column;
  int Color = 0;
  int Height = 0;  // the window's, for a row counted from the bottom
};

// The progress line of one plot of the context's window in the given colour.
ProgressLine StartProgressLine(const PlotContext& context, ProgressKind kind, int color);
// After sample i of Y=f(X): the line moves to column i + 1; the one at column i goes.
void ColumnCursor(const ProgressLine& line, int i);
// After sample j of X=f(Y): the line moves one row above it; the one at its row goes.
void RowCursor(const ProgressLine& line, int j);
// A cancel before sample n removes the column or row line the last sample left.
void ClearCursor(const ProgressLine& line, int n);
// The radius of R=f(T) at angle t (radians): drawn, held 10 ms, erased.
void RadiusCursor(const ProgressLine& line, const PlotContext& context, double t);
