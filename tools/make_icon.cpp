// Renders the program's icon with its own graphics layer and plotter: a small
// graph window with axes and a sine curve over the region it bounds, hatched.
// Usage: make_icon <out.png> [size], or make_icon <out.h> [size] for the same
// pixels as a C++ header, which the window module sets as its window's icon.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "core/graph.h"
#include "backends/headless/headless_backend.h"
#include "core/platform.h"
#include "pictures/png.h"
#include "plot/plot.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: make_icon OUT.png|OUT.h [SIZE]\n");
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 64;
  if (size < 16 || size > MaxScreenHeight) {
    std::fprintf(stderr, "make_icon: the size is 16 to %d pixels\n", MaxScreenHeight);
    return 2;
  }
  // A script that only waits keeps the plots from reading a closed window's Esc.
  HeadlessScript script;
  std::string error;
  ParseHeadlessScript("wait 86400000\n", script, error);
  Platform platform;
  platform.Io = std::make_unique<HeadlessBackend>(std::move(script));
  ScopedPlatform bound(platform);
  int driver = VGA, mode = 2;
  InitGraph(driver, mode, "");
  if (driver < 0) {
    std::fprintf(stderr, "make_icon: the graphics screen could not be started\n");
    return 1;
  }
  const int last = size - 1;
  SetFillStyle(SolidFill, 1);
  Bar(0, 0, last, last);

  AxisSettings axis;
  axis.XMin = -4;
  axis.XMax = 4;
  axis.YMin = -3;
  axis.YMax = 3;
  axis.DotsOn = 0;
  DrawAxes(axis, 0, 0, last, last, 7, 7);
  PlotEquation(axis, 0, 0, last, last, 3, "Y<2*SIN(X*1.5)", SmartConnect, 0, 0);
  PlotEquation(axis, 0, 0, last, last, 14, "Y=2*SIN(X*1.5)", SmartConnect, 0, 0);
  SetColor(15);
  Rectangle(0, 0, last, last);

  std::vector<uint32_t> rgb(static_cast<size_t>(size) * static_cast<size_t>(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) rgb[static_cast<size_t>(y * size + x)] = PaletteRGB(GetPixel(x, y));
  CloseGraph();
  const std::string out = argv[1];
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".h") == 0) {
    std::ofstream header(out);
    header << "// Made by tools/make_icon.cpp: the icon the package installs, 0x00RRGGBB a pixel.\n"
              "#pragma once\n#include <cstdint>\n"
           << "constexpr int KurvexIconSize = " << size << ";\n"
           << "constexpr uint32_t KurvexIconPixels[" << rgb.size() << "] = {";
    for (size_t i = 0; i < rgb.size(); ++i) header << (i % 12 == 0 ? "\n" : " ") << rgb[i] << "u,";
    header << "\n};\n";
    if (!header) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", out.c_str());
      return 1;
    }
    return 0;
  }
  if (!WritePng(argv[1], rgb.data(), size, size, error)) {
    std::fprintf(stderr, "make_icon: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
