// Screenshots: a frame written as a picture, and as the next free
// kurvex-NNNN.png of a directory for the window's screenshot key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/frame.h"

// The frame's pixels in RGB; false when it carries no picture.
bool FrameRGB(const Frame& frame, std::vector<uint32_t>& rgb);
// The visible page of the bound platform in RGB, also after shut-down; false
// when no screen is there.
bool CaptureVisible(std::vector<uint32_t>& rgb, int& width, int& height);

// Highest number a screenshot name takes (kurvex-9999.png).
constexpr int LastScreenshotNumber = 9999;

// The file name kurvex-NNNN.png for a number from 1 to LastScreenshotNumber.
std::string ScreenshotName(int number);
// Writes the frame as the first kurvex-NNNN.png (from 0001 up) that does not
// exist in dir ("" is the current directory). Returns the name written; on
// failure an empty text and the reason in error.
std::string WriteNextScreenshot(const Frame& frame, const std::string& dir, std::string& error);
