// Every character a user can type, shown where the program shows typed text:
// on the line editor in the status bar and then in the equation panel. Its
// ink stays inside the band the layout gives that text, in every mode: a
// glyph reaching above the equation panel would lie in the graph window,
// where a plot draws over it and Clear Graph wipes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/layout.h"
#include "core/graph.h"
#include "support/program_harness.h"

namespace {

// Every key the line editor takes as a character: all codes but 0 (extended
// keys), Backspace, Enter and Esc.
std::vector<int> TypableCodes() {
  std::vector<int> codes;
  for (int c = 1; c < 256; ++c) {
    if (c != 8 && c != 13 && c != 27) codes.push_back(c);
  }
  return codes;
}

// Leaves the title page, opens the equation entry and types the codes.
std::string Typing(const std::vector<int>& codes) {
  std::string s = "key Enter\nkey Alt+E\n";
  for (int c : codes) s += "key Code " + std::to_string(c) + "\n";
  return s;
}

struct Rows {
  int Top = 0, Bottom = 0;
};

// Pixels outside the rows that differ between the runs; inside them, in count.
int DifferencesOutside(const ProgramRun& a, const ProgramRun& b, Rows band, int& inside) {
  int outside = 0;
  inside = 0;
  for (int y = 0; y < a.Height(); ++y) {
    for (int x = 0; x < a.Width(); ++x) {
      if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
      (y >= band.Top && y <= band.Bottom ? inside : outside) += 1;
    }
  }
  return outside;
}

std::string Named(const std::vector<int>& codes) {
  std::string s = "codes";
  for (int c : codes) s.append(" ").append(std::to_string(c));
  return s;
}

class TextBands : public ::testing::TestWithParam<const char*> {};

TEST_P(TextBands, EveryTypableCharacterStaysInTheStatusBarAndTheEquationPanel) {
  const std::string adapter = GetParam();
  const std::vector<int> one = {'X'};
  const ProgramRun typedOne = RunProgram(Typing(one), {adapter});
  const ProgramRun enteredOne = RunProgram(Typing(one) + "key Enter\n", {adapter});
  ASSERT_EQ(typedOne.ExitCode, 0);
  Rows status, panel;
  {
    ScopedPlatform bound(*typedOne.Machine);
    const int maxY = GetMaxY();
    const int h = TextHeight(" ");
    status = {maxY - h - 1, maxY};
    panel = {GraphBottom() + 1, maxY - h - 2};
  }
  const std::vector<int> all = TypableCodes();
  // Short runs, so that the typed text fits the editor's line and the panel.
  constexpr size_t Chunk = 12;
  for (size_t first = 0; first < all.size(); first += Chunk) {
    const std::vector<int> codes(all.begin() + first, all.begin() + std::min(all.size(), first + Chunk));
    const ProgramRun typed = RunProgram(Typing(codes), {adapter});
    const ProgramRun entered = RunProgram(Typing(codes) + "key Enter\n", {adapter});
    int inside = 0;
    EXPECT_EQ(DifferencesOutside(typed, typedOne, status, inside), 0)
        << adapter << " status bar, " << Named(codes) << "\n" << SaveScreenForFailure(typed);
    EXPECT_GT(inside, 0) << "the editor shows the text";
    EXPECT_EQ(DifferencesOutside(entered, enteredOne, panel, inside), 0)
        << adapter << " equation panel, " << Named(codes) << "\n" << SaveScreenForFailure(entered);
    EXPECT_GT(inside, 0) << "the panel shows the equation";
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, TextBands, ::testing::Values("VGA", "EGA", "CGA"));

}  // namespace
