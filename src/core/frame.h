// One picture as the core hands it to its backend (Backend::Present): the
// visible page as colour indices and the colour each index is shown as. Plain
// data and header-only helpers, so a backend built apart from the core (the
// window module, the browser) needs nothing else of it.
#pragma once

#include <cstddef>
#include <cstdint>

// Entries of Frame::Colours: one for every value a byte of the page can hold.
constexpr int FrameColourCount = 256;

struct Frame {
  // Width * Height bytes, row by row from the top: the visible page. Null
  // while no screen has ever been started.
  const uint8_t* Indices = nullptr;
  int Width = 0;
  int Height = 0;
  // FrameColourCount entries of 0x00RRGGBB, the colour each byte value is shown
  // as: the background colour on 0, the standard colours on the rest (every
  // one white on the two-colour screen). The program stores 0..15 only.
  const uint32_t* Colours = nullptr;
  // Grows with every drawing, the background colour included: an unchanged
  // serial is an unchanged picture.
  uint64_t Serial = 0;
  // The screen is started. False before the first InitGraph and after
  // CloseGraph; Indices then still hold the last screen, if there was one.
  bool On = false;
};

// The frame carries a page to look at.
inline bool HasPicture(const Frame& f) {
  return f.Indices != nullptr && f.Colours != nullptr && f.Width > 0 && f.Height > 0;
}

// The frame's pixels as 0x00RRGGBB, Width * Height entries into out.
inline void FrameToRGB(const Frame& f, uint32_t* out) {
  if (!HasPicture(f) || out == nullptr) return;
  const size_t count = static_cast<size_t>(f.Width) * static_cast<size_t>(f.Height);
  for (size_t i = 0; i < count; ++i) out[i] = f.Colours[f.Indices[i]];
}
