// The memory of a screen page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>

#if defined(__unix__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define KURVEX_PAGES_MAPPED 1
#endif

// A page of colour indices, all 0 when made. A screen's page is mapped
// straight from the system, which hands it out cleared: a new screen costs
// nothing until it is drawn on, even where an earlier screen has just been
// given back (a block the heap hands out again would have to be cleared).
// Small pages, and systems without mappings, take calloc's memory.
class PageBuffer {
 public:
  PageBuffer() = default;
  explicit PageBuffer(size_t size) : size_(size) {
    const size_t bytes = size > 0 ? size : 1;
#ifdef KURVEX_PAGES_MAPPED
    if (bytes >= MappedFrom) {
      void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      mapped_ = p != MAP_FAILED;
      if (mapped_) bytes_ = static_cast<uint8_t*>(p);
    }
#endif
    if (bytes_ == nullptr) bytes_ = static_cast<uint8_t*>(std::calloc(bytes, 1));
    if (bytes_ == nullptr) std::abort();  // an exhausted heap ends the program
  }
  PageBuffer(PageBuffer&& other) noexcept { Swap(other); }
  PageBuffer& operator=(PageBuffer&& other) noexcept {
    PageBuffer gone(std::move(*this));
    Swap(other);
    return *this;
  }
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
  ~PageBuffer() {
#ifdef KURVEX_PAGES_MAPPED
    if (mapped_) {
      ::munmap(bytes_, size_ > 0 ? size_ : 1);
      return;
    }
#endif
    std::free(bytes_);
  }

  uint8_t* data() { return bytes_; }
  const uint8_t* data() const { return bytes_; }
  size_t size() const { return size_; }
  uint8_t& operator[](size_t i) { return bytes_[i]; }
  const uint8_t& operator[](size_t i) const { return bytes_[i]; }

 private:
  static constexpr size_t MappedFrom = 64 * 1024;  // every screen's page; a glyph's is far smaller

  void Swap(PageBuffer& other) noexcept {
    std::swap(bytes_, other.bytes_);
    std::swap(size_, other.size_);
    std::swap(mapped_, other.mapped_);
  }

  uint8_t* bytes_ = nullptr;
  size_t size_ = 0;
  bool mapped_ = false;
};
