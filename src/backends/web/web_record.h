// The page's record of its session (backends/common/recorder.h writes it), kept
// in memory until the Record button downloads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "backends/common/recorder.h"

// Lines beyond MaxBytes are left out, and the record then says it was cut.
class MemorySink final : public RecordSink {
 public:
  void Add(std::string_view line) override;
  void ReplaceLast(std::string_view line) override;
  void AppendToLast(std::string_view text) override;
  // The record so far, a line each.
  std::string Text() const;

  size_t MaxBytes = 0;

 private:
  std::vector<std::string> lines_;
  size_t bytes_ = 0;
  bool full_ = false;
};
