// The graphics layer: an indexed framebuffer with the operations the program
// draws with, named as the rest of the program calls them. Every operation acts
// on the bound Platform (platform.h). Coordinates are relative to the viewport
// and clipped to it when clipping is on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/frame.h"

// The graphics drivers by the numbers InitGraph takes (a driver variable may
// also hold a negative error code, so it stays an int16_t).
enum GraphicsDriver : int16_t { DetectDriverCode = 0, CGA = 1, EGA = 3, VGA = 9 };

// Write modes.
constexpr int CopyPut = 0;
constexpr int XORPut = 1;

// Line styles.
constexpr int SolidLn = 0;
constexpr int DashedLn = 3;
constexpr int NormWidth = 1;

// Fill patterns.
constexpr int EmptyFill = 0;
constexpr int SolidFill = 1;
constexpr int InterleaveFill = 9;

// Fonts and text.
constexpr int DefaultFont = 0;
constexpr int TriplexFont = 1;
constexpr int SmallFont = 2;
constexpr int HorizDir = 0;
constexpr int VertDir = 1;
constexpr int UserCharSize = 0;
constexpr int LeftText = 0;
constexpr int CenterText = 1;
constexpr int RightText = 2;
constexpr int BottomText = 0;
constexpr int TopText = 2;

constexpr int MaxScreenWidth = 640;
constexpr int MaxScreenHeight = 480;

// --- Modes ---
// Reports the installed adapter: VGA (9) and its high mode on today's machines.
void DetectGraph(int& driver, int& mode);
// Lowest and highest mode number of a driver.
void GetModeRange(int driver, int& loMode, int& hiMode);
// Starts the screen: VGA 640x480x16, EGA 640x350x16 (two pages), CGA 640x200x2.
// Clears every page, resets viewport, colours, styles, pen and palette.
// An unknown driver leaves driver set to a negative error code.
void InitGraph(int& driver, int& mode, std::string_view path);
void CloseGraph();
// "EGAVGA" for EGA and VGA, "CGA" for CGA.
std::string GetDriverName();
int GetMaxX();
int GetMaxY();
int GetMaxColor();
// The screen holds two colours (CGA): every colour but 0 shows as the one ink.
bool TwoColourScreen();

// --- Viewport, colours, styles ---
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
// Fills the viewport with colour 0 and moves the pen to its corner.
void ClearViewPort();
void SetColor(int color);
int GetColor();
// Shows index 0 in this colour over the whole screen at once; pixels keep index 0.
void SetBkColor(int color);
int GetBkColor();
// 0 copy, 1 exclusive-or: acts on Line, LineTo and LineRel only.
void SetWriteMode(int mode);
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillStyle(int pattern, int color);

// --- Pen and lines ---
void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
int GetX();
int GetY();
void Line(int x1, int y1, int x2, int y2);  // the pen does not move
void LineTo(int x, int y);
void LineRel(int dx, int dy);

// --- Pixels and fills (always copy mode) ---
void PutPixel(int x, int y, int color);
int GetPixel(int x, int y);
void Bar(int x1, int y1, int x2, int y2);
// Fills with the fill style and outlines in the colour and line style; depth 0, no top.
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
void Rectangle(int x1, int y1, int x2, int y2);
// points: numPoints (x, y) pairs. Outlines the closed polygon and fills it;
// a one-point polygon sets one dot.
void FillPoly(int numPoints, const int* points);
void DrawPoly(int numPoints, const int* points);

// --- Images ---
// Bytes needed to hold the rectangle (header included).
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, void* bitmap);
// Puts a saved block back with its corner at (x, y); CopyPut restores exactly the saved pixels.
void PutImage(int x, int y, const void* bitmap, int op);

// --- Pages ---
// Drawing goes to the active page; page 0 stays visible. Two pages in the EGA mode.
void SetActivePage(int page);
int GetActivePage();
// The pages of the running screen: 2 in the EGA mode, else 1.
int PageCount();

// --- Text ---
void SetTextStyle(int font, int direction, int charSize);
void SetUserCharSize(int multX, int divX, int multY, int divY);
void SetTextJustify(int horiz, int vert);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);
// Draws at the pen and advances it by TextWidth (horizontal text, left justified).
void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);

// The drivers and fonts linked into the program. Registering one answers with
// its driver number (EGA for both EGA and VGA, CGA) or font number: never a
// negative error, since everything is built in.
enum class LinkedDriver { EgaVga, Cga };
enum class LinkedFont { Triplex, Small };
int RegisterBGIdriver(LinkedDriver driver);
int RegisterBGIfont(LinkedFont font);
int GraphResult();

// --- The screen as a whole ---
struct ScreenInfo {
  int Width = 0;
  int Height = 0;
  int MaxColor = 0;
  bool Started = false;
};
ScreenInfo GetScreenInfo();
// The visible page (page 0) as the frame a backend is handed, valid until the
// next drawing or InitGraph. Its serial grows with every drawing on any page.
Frame VisibleFrame();
// The standard 16 colours as 0x00RRGGBB.
uint32_t PaletteRGB(int color);
