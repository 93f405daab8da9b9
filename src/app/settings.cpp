#include "app/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include "app/palette_seam.h"
#include "platform/graph.h"
#include "platform/safe_file.h"

namespace {

constexpr size_t PaletteFileSize = 8;

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

SettingDefaults SetDefaults() {
  SettingDefaults d;
  const int maxColor = GetMaxColor();
  d.DefaultGraphColor = static_cast<uint8_t>(maxColor < 0 ? 0 : (maxColor > 255 ? 255 : maxColor));
  return d;
}

void ApplyDefaults(ProgramSettings& s, const SettingDefaults& d) {
  s.Axis = d.Axis;
  s.EntryChanged = d.EntryChanged;
  s.Equation = d.Equation;
  s.DefaultGraphColor = d.DefaultGraphColor;
  s.AxisColor = d.AxisColor;
  s.BackgroundColor = d.BackgroundColor;
  s.GraphStyle = d.GraphStyle;
}

void SetPaletteDefaults(MenuPalette& palette, uint8_t& axisColor, uint8_t& backgroundColor,
                        bool twoColour) {
  if (twoColour) {
    palette = MenuPalette{15, 0, 0, 0, 0, 15};
  } else {
    palette = MenuPalette{7, 8, 4, 1, 11, 4};
  }
  backgroundColor = 1;
  axisColor = 15;
}

std::string PaletteFileName() { return GetDriverName() + ".PAL"; }

bool FileExists(const std::string& name) {
  // Without O_NONBLOCK a FIFO would hold the program up until someone wrote to it.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

PaletteResult LoadPalette(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                          uint8_t& backgroundColor) {
  return LoadPaletteWithSeam(dir, palette, axisColor, backgroundColor, {});
}

PaletteResult LoadPaletteWithSeam(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                                  uint8_t& backgroundColor,
                                  const std::function<void(const std::string& path)>& betweenTestAndRead) {
  const std::string name = PaletteFileName();
  const std::string path = JoinPath(dir, name);
  if (!FileExists(path)) {
    SetPaletteDefaults(palette, axisColor, backgroundColor, GetMaxColor() < 2);
    return {};
  }
  if (betweenTestAndRead) betweenTestAndRead(path);
  // A file that vanished since the test above, anything but a regular file, or
  // a short file keeps the colours in force.
  const BoundedRead read = ReadFileBounded(path, PaletteFileSize, ReadableKinds::RegularOnly);
  if (read.Result != BoundedRead::Status::Ok || read.Bytes.size() != PaletteFileSize) {
    return {false, "@Error@: Could ~Not~ Read " + name + ".  Press Any Key..."};
  }
  const auto byte = [&read](size_t i) { return static_cast<uint8_t>(read.Bytes[i]); };
  palette = MenuPalette{byte(0), byte(1), byte(2), byte(3), byte(4), byte(5)};
  axisColor = byte(6);
  backgroundColor = byte(7);
  return {};
}

PaletteResult SavePalette(const std::string& dir, const MenuPalette& colors, uint8_t axisColor,
                          uint8_t backgroundColor) {
  const std::string name = PaletteFileName();
  const uint8_t bytes[PaletteFileSize] = {colors.MenuBackground, colors.MenuText,
                                          colors.MenuHighlight,  colors.MenuHighlight2,
                                          colors.StatusText,     colors.StatusBackground,
                                          axisColor,             backgroundColor};
  std::string error;
  if (!WriteFileSafely(JoinPath(dir, name), bytes, PaletteFileSize, SpecialTargets::Refuse, error)) {
    return {false, "@Error@: Could ~Not~ Save " + name + ".  Press Any Key..."};
  }
  return {};
}

void SetPaletteBytes(MenuPalette& palette, uint8_t menuText, uint8_t menuBackground,
                     uint8_t highlight, uint8_t highlight2, uint8_t statusText,
                     uint8_t statusBackground) {
  palette.MenuText = menuText;
  palette.MenuBackground = menuBackground;
  palette.MenuHighlight = highlight;
  palette.MenuHighlight2 = highlight2;
  palette.StatusText = statusText;
  palette.StatusBackground = statusBackground;
}
