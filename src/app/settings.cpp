/*
 * Supplies the start-up settings and loads and saves the menu, axis and background colours, kept
 * in one small palette file per graphics driver. A load first finds the file, which gives a
 * GivenFile marked missing, unreadable or read, and then applies it; the split lets files already
 * held in the settings take the same path as files on disk. LoadRunPalette and SaveRunPalette work
 * on a run's settings and look at those held files, while LoadPalette and SavePalette go straight
 * to a directory. The driver must be set before a palette call, since the file name comes from it.
 */
#include "app/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include "app/palette_seam.h"
#include "core/graph.h"
#include "files/safe_file.h"

namespace {

// An empty dir leaves the name relative to the current directory; "a" and "a/" both give "a/" plus
// the name.
std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

}  // namespace

SettingDefaults SetDefaults() {
  SettingDefaults d;
  const int maxColor = GetMaxColor();
  // Clamped before the cast, which would otherwise wrap: 256 would become 0 and -1 would become
  // 255.
  d.DefaultGraphColor = static_cast<uint8_t>(maxColor < 0 ? 0 : (maxColor > 255 ? 255 : maxColor));
  return d;
}

// Leaves s.Palette and s.GivenPalettes alone, so menu colours survive a return to the defaults,
// while the axis and background colours do not.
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
  palette = DefaultMenuPalette(twoColour);
  backgroundColor = 1;
  axisColor = 15;
}

// Asked afresh on each call, so after a change of driver the next load or save uses another file.
std::string PaletteFileName() { return GetDriverName() + ".PAL"; }

// Tests by opening for reading, so a file that may not be read counts as absent. A directory can
// pass; the regular-file rule of the later read turns it down.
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

namespace {

GivenFile FindPaletteFileWithSeam(const std::string& dir, const std::string& name,
                                  const std::function<void(const std::string& path)>& betweenTestAndRead) {
  GivenFile file;
  file.Name = name;
  const std::string path = JoinPath(dir, name);
  if (!FileExists(path)) return file;
  // An empty function tests false here; calling it would throw.
  if (betweenTestAndRead) betweenTestAndRead(path);
  // A file that vanished since the test above, anything but a regular file, or
  // a short file is one that cannot be read.
  const BoundedRead read = ReadFileBounded(path, PaletteFileSize, ReadableKinds::RegularOnly);
  const bool whole = read.Result == BoundedRead::Status::Ok && read.Bytes.size() == PaletteFileSize;
  file.State = whole ? GivenFile::Found::Read : GivenFile::Found::Unreadable;
  if (whole) file.Bytes = read.Bytes;
  return file;
}

// Takes the colours of a palette file: the defaults when there is none, the
// colours in force when it cannot be read.
PaletteResult ApplyPaletteFile(const GivenFile& file, MenuPalette& palette, uint8_t& axisColor,
                               uint8_t& backgroundColor) {
  if (file.State == GivenFile::Found::Missing) {
    SetPaletteDefaults(palette, axisColor, backgroundColor, TwoColourScreen());
    return {};
  }
  // Returns before the first assignment, so the colours in force stay whole. The size is tested
  // again because held files also come this way and the reads below index bytes 0 to 7.
  if (file.State == GivenFile::Found::Unreadable || file.Bytes.size() != PaletteFileSize) {
    return {false, "@Error@: Could ~Not~ Read " + file.Name + ".  Press Any Key..."};
  }
  // Where char is signed, a stored 200 reads as -56; the cast brings back 200.
  const auto byte = [&file](size_t i) { return static_cast<uint8_t>(file.Bytes[i]); };
  // This order must match PaletteBytes, or saved colours come back in the wrong places.
  palette = MenuPalette{byte(0), byte(1), byte(2), byte(3), byte(4), byte(5)};
  axisColor = byte(6);
  backgroundColor = byte(7);
  return {};
}

}  // namespace

namespace {

// The file's eight bytes, in their order.
std::string PaletteBytes(const MenuPalette& colors, uint8_t axisColor, uint8_t backgroundColor) {
  const uint8_t bytes[PaletteFileSize] = {colors.MenuBackground, colors.MenuText,    colors.MenuHighlight,
                                          colors.MenuHighlight2, colors.StatusText,  colors.StatusBackground,
                                          axisColor,             backgroundColor};
  // Built from a pair of pointers, so a colour of 0 is kept as a byte and does not end the string.
  return std::string(bytes, bytes + PaletteFileSize);
}

}  // namespace

GivenFile FindPaletteFile(const std::string& dir, const std::string& name) {
  return FindPaletteFileWithSeam(dir, name, {});
}

PaletteResult LoadPaletteWithSeam(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                                  uint8_t& backgroundColor,
                                  const std::function<void(const std::string& path)>& betweenTestAndRead) {
  return ApplyPaletteFile(FindPaletteFileWithSeam(dir, PaletteFileName(), betweenTestAndRead), palette, axisColor,
                          backgroundColor);
}

PaletteResult LoadRunPalette(ProgramSettings& s) {
  const std::string name = PaletteFileName();
  // A held file wins over the one on disk, even when it is marked missing or unreadable.
  for (const GivenFile& given : s.GivenPalettes) {
    if (given.Name == name) return ApplyPaletteFile(given, s.Palette, s.AxisColor, s.BackgroundColor);
  }
  return LoadPalette("", s.Palette, s.AxisColor, s.BackgroundColor);
}

PaletteResult SaveRunPalette(ProgramSettings& s, const MenuPalette& colors) {
  const std::string name = PaletteFileName();
  if (s.PaletteSavesInMemory) {
    // Removing the old entry first keeps one per name; the load takes the first match and would
    // otherwise return the older colours.
    std::erase_if(s.GivenPalettes, [&name](const GivenFile& given) { return given.Name == name; });
    s.GivenPalettes.push_back(GivenFile{name, GivenFile::Found::Read, PaletteBytes(colors, s.AxisColor, s.BackgroundColor)});
    return {};
  }
  const PaletteResult result = SavePalette("", colors, s.AxisColor, s.BackgroundColor);
  // Once the file is written, the held copy would hide it from LoadRunPalette, so it goes. After a
  // failed save it stays, and loads give what they gave before.
  if (result.Ok) std::erase_if(s.GivenPalettes, [&name](const GivenFile& given) { return given.Name == name; });
  return result;
}

PaletteResult SavePalette(const std::string& dir, const MenuPalette& colors, uint8_t axisColor,
                          uint8_t backgroundColor) {
  const std::string name = PaletteFileName();
  const std::string bytes = PaletteBytes(colors, axisColor, backgroundColor);
  std::string error;
  // The detail in error is dropped; the caller gets a message with the file name instead.
  if (!WriteFileSafely(JoinPath(dir, name), bytes.data(), bytes.size(), SpecialTargets::Refuse, error)) {
    return {false, "@Error@: Could ~Not~ Save " + name + ".  Press Any Key..."};
  }
  return {};
}
