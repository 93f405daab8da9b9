/*
 * Keeps the session's lines in memory with a running byte count, one newline per line included,
 * and stops for good at the first change that would pass MaxBytes.
 */
#include "backends/web/web_record.h"

void MemorySink::Add(std::string_view line) {
  if (full_ || bytes_ + line.size() + 1 > MaxBytes) {
    full_ = true;
    return;
  }
  bytes_ += line.size() + 1;
  lines_.emplace_back(line);
}

void MemorySink::ReplaceLast(std::string_view line) {
  if (lines_.empty() || full_) return;
  // The count already includes the old line, so the unsigned sum cannot drop below zero: one
  // 9-character line counts 10, and a 4-character replacement makes it 5.
  if (bytes_ + line.size() - lines_.back().size() > MaxBytes) {
    full_ = true;
    return;
  }
  bytes_ += line.size() - lines_.back().size();
  lines_.back() = line;
}

void MemorySink::AppendToLast(std::string_view text) {
  if (lines_.empty() || full_) return;
  if (bytes_ + text.size() > MaxBytes) {
    full_ = true;
    return;
  }
  bytes_ += text.size();
  lines_.back() += text;
}

std::string MemorySink::Text() const {
  std::string text;
  text.reserve(bytes_ + 64);
  for (const std::string& line : lines_) text += line + "\n";
  if (full_) text += "# the record was cut here: a replay reads no more\n";
  return text;
}
