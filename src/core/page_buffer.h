// The memory of a screen page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

// A page of colour indices, all 0 when made. The memory comes from calloc,
// which hands out memory fresh from the system without writing it: a new
// screen costs nothing until it is drawn on.
class PageBuffer {
 public:
  PageBuffer() = default;
  explicit PageBuffer(size_t size)
      : bytes_(static_cast<uint8_t*>(std::calloc(size > 0 ? size : 1, 1))), size_(bytes_ ? size : 0) {
    if (!bytes_) std::abort();  // an exhausted heap ends the program
  }
  uint8_t* data() { return bytes_.get(); }
  const uint8_t* data() const { return bytes_.get(); }
  size_t size() const { return size_; }
  uint8_t& operator[](size_t i) { return bytes_.get()[i]; }
  const uint8_t& operator[](size_t i) const { return bytes_.get()[i]; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> bytes_;
  size_t size_ = 0;
};
