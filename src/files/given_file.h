// A file as a recorded session found it when it started. A replay is handed
// it, so that it reads the same content wherever it runs.
#pragma once

#include <cstdint>
#include <string>

struct GivenFile {
  enum class Found : uint8_t { Missing, Unreadable, Read };
  std::string Name;  // as the program names it: "EGAVGA.PAL"
  Found State = Found::Missing;
  std::string Bytes;  // the whole content when Read
};
