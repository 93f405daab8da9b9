#include "app/settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/graph.h"

namespace {

constexpr size_t PaletteFileSize = 8;

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// Reads exactly the first PaletteFileSize bytes; a shorter file or any read error is a failure.
bool ReadPaletteBytes(const std::string& path, uint8_t (&bytes)[PaletteFileSize]) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  size_t got = 0;
  bool ok = true;
  while (got < PaletteFileSize) {
    const ssize_t n = ::read(fd, bytes + got, PaletteFileSize - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  return ok;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, bytes + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a directory that cannot be synced does not undo the save.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The new file is written and synced under a temporary name beside the old one,
// then renamed over it, so that no failure can leave a half-written palette.
bool ReplaceFile(const std::string& dir, const std::string& path, const uint8_t* bytes,
                 size_t size) {
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, 0644) == 0;
  ok = ok && WriteAll(fd, bytes, size);
  ok = ok && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}

}  // namespace

void SetDefaults(AxisSettings& axis, uint8_t& changed, std::string& equation,
                 uint8_t& backgroundColor, uint8_t& defaultGraphColor, uint8_t& axisColor,
                 uint8_t& graphStyle) {
  axis = AxisSettings{};
  changed = 0;
  equation.clear();
  const int maxColor = GetMaxColor();
  defaultGraphColor = static_cast<uint8_t>(maxColor < 0 ? 0 : (maxColor > 255 ? 255 : maxColor));
  axisColor = 15;
  backgroundColor = 1;
  graphStyle = SmartConnect;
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
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

PaletteResult LoadPalette(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                          uint8_t& backgroundColor) {
  return LoadPalette(dir, palette, axisColor, backgroundColor, {});
}

PaletteResult LoadPalette(const std::string& dir, MenuPalette& palette, uint8_t& axisColor,
                          uint8_t& backgroundColor,
                          const std::function<void(const std::string& path)>& betweenTestAndRead) {
  const std::string name = PaletteFileName();
  const std::string path = JoinPath(dir, name);
  if (!FileExists(path)) {
    SetPaletteDefaults(palette, axisColor, backgroundColor, GetMaxColor() < 2);
    return {};
  }
  if (betweenTestAndRead) betweenTestAndRead(path);
  uint8_t bytes[PaletteFileSize];
  // A file that vanished since the test above, a directory or a short file keeps the colours in force.
  if (!ReadPaletteBytes(path, bytes)) {
    return {false, "@Error@: Could ~Not~ Read " + name + ".  Press Any Key..."};
  }
  palette = MenuPalette{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
  axisColor = bytes[6];
  backgroundColor = bytes[7];
  return {};
}

PaletteResult SavePalette(const std::string& dir, const MenuPalette& colors, uint8_t axisColor,
                          uint8_t backgroundColor) {
  const std::string name = PaletteFileName();
  const uint8_t bytes[PaletteFileSize] = {colors.MenuBackground, colors.MenuText,
                                          colors.MenuHighlight,  colors.MenuHighlight2,
                                          colors.StatusText,     colors.StatusBackground,
                                          axisColor,             backgroundColor};
  if (!ReplaceFile(dir, JoinPath(dir, name), bytes, PaletteFileSize)) {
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
