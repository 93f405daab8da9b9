// Pictures of the screen: a frame written as a PNG in the shape asked for,
// and as the next free kurvex-NNNN.png of a directory for the window's
// screenshot key. Every picture of the screen is made here, so the same
// screen gives the same pixels whichever way it is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/frame.h"
#include "files/safe_file.h"
#include "pictures/png_indexed.h"

// The largest block a pixel may become.
constexpr int MaxPictureScale = 8;

// How a picture shows the screen: each pixel a Scale x Scale block; with
// FourByThree, the shape the window shows, Width x Width * 3 / 4 pixels times
// Scale (640N x 480N for every mode), rows repeated as evenly as whole rows
// allow. The default is the screen's own pixels.
struct PictureShape {
  int Scale = 1;  // 1 to MaxPictureScale
  bool FourByThree = false;
  bool operator==(const PictureShape&) const = default;
};

// The size of a width x height screen's picture in that shape.
void PictureSize(int width, int height, const PictureShape& shape, int& outWidth, int& outHeight);
// The pixel aspect a width x height screen's picture in that shape carries:
// the screen fills a 4:3 monitor, so its pixels are square only at 4:3.
PixelAspect PictureAspect(int width, int height, const PictureShape& shape);

// The frame's pixels in RGB; false when it carries no picture.
bool FrameRGB(const Frame& frame, std::vector<uint32_t>& rgb);
// The visible page of the bound platform, also after shut-down; false when no
// screen is there. The frame is valid until the platform draws again.
bool VisibleScreen(Frame& frame);
// The same page in RGB.
bool CaptureVisible(std::vector<uint32_t>& rgb, int& width, int& height);

// The PNG file of the frame in that shape: palette indices below 16 go into a
// 4-bit palette picture of the frame's colours, any other page is written in
// RGB. False with the reason in error.
bool EncodeScreenPicture(const Frame& frame, const PictureShape& shape, std::vector<uint8_t>& file,
                         std::string& error);
// The same, written to path (see WritePngFile in png.h, which takes targets);
// the error names the path.
bool WriteScreenPicture(const std::string& path, const Frame& frame, const PictureShape& shape, std::string& error,
                        SpecialTargets targets = SpecialTargets::WriteDirectly);

// Highest number a screenshot name takes (kurvex-9999.png).
constexpr int LastScreenshotNumber = 9999;

// The file name kurvex-NNNN.png for a number from 1 to LastScreenshotNumber.
std::string ScreenshotName(int number);
// Writes the frame as the first kurvex-NNNN.png (from 0001 up) that does not
// exist in dir ("" is the current directory). Returns the name written; on
// failure an empty text and the reason in error.
std::string WriteNextScreenshot(const Frame& frame, const std::string& dir, std::string& error);
