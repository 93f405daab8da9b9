// Shared by the parts of the font converter: the glyphs of a stroked font as
// it builds them, and the strikes of hand-tuned pictures.
#pragma once

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fontgen {

struct Glyph {
  int Left = -8, Right = 8;
  std::vector<std::pair<int, int>> Points;  // first == -128: pen up
  bool Defined = false;
  bool FromBitmap = false;  // drawn from its 8x8 bitmap
};

constexpr int kPenUp = -128;

// The accented letters of code page 437, drawn as their base letter and a mark.
enum class Mark { Acute, Grave, Circumflex, Diaeresis, Ring, Tilde, Cedilla };
struct Accented {
  int Code;
  char Base;
  Mark Accent;
};
constexpr Accented kAccented[] = {
    {128, 'C', Mark::Cedilla},    {129, 'u', Mark::Diaeresis},  {130, 'e', Mark::Acute},
    {131, 'a', Mark::Circumflex}, {132, 'a', Mark::Diaeresis},  {133, 'a', Mark::Grave},
    {134, 'a', Mark::Ring},       {135, 'c', Mark::Cedilla},    {136, 'e', Mark::Circumflex},
    {137, 'e', Mark::Diaeresis},  {138, 'e', Mark::Grave},      {139, 'i', Mark::Diaeresis},
    {140, 'i', Mark::Circumflex}, {141, 'i', Mark::Grave},      {142, 'A', Mark::Diaeresis},
    {143, 'A', Mark::Ring},       {144, 'E', Mark::Acute},      {147, 'o', Mark::Circumflex},
    {148, 'o', Mark::Diaeresis},  {149, 'o', Mark::Grave},      {150, 'u', Mark::Circumflex},
    {151, 'u', Mark::Grave},      {152, 'y', Mark::Diaeresis},  {153, 'O', Mark::Diaeresis},
    {154, 'U', Mark::Diaeresis},  {160, 'a', Mark::Acute},      {161, 'i', Mark::Acute},
    {162, 'o', Mark::Acute},      {163, 'u', Mark::Acute},      {164, 'n', Mark::Tilde},
    {165, 'N', Mark::Tilde},
};

using Bitmap8x8 = std::array<std::array<uint8_t, 8>, 256>;

// One glyph's picture at a strike's scale: a word per row, bit n for column n.
struct Picture {
  int Code = 0;
  std::vector<uint32_t> Rows;
  int Width = 0;
  int Line = 0;  // where the strikes file draws it; 0 when derived
};
struct Strike {
  std::string Font;
  int XNum = 1, XDen = 1, YNum = 1, YDen = 1, First = 0, Last = 0;
  std::vector<Picture> Pictures;
};

// Reads the strikes file; on failure says where and why in error.
bool ReadStrikes(const char* path, std::vector<Strike>& strikes, std::string& error);
// Every picture spans its glyph's advance at the strike's scale, once per glyph.
bool CheckStrike(const Strike& st, const std::vector<Glyph>& table, std::string& error);
// Adds the pictures a strike can derive from what it has (see fontgen_strikes.cpp).
void DerivePictures(Strike& st, const std::vector<Glyph>& table, const Bitmap8x8& bitmap);
// Writes the strikes of one font as tables named after it.
void WriteStrikes(std::ostringstream& o, const char* name, const std::vector<Strike>& strikes);

}  // namespace fontgen
