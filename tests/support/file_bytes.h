// Whole files as bytes, for the tests that plant a file and look at what the
// program left of it.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "files/safe_file.h"

namespace kurvex_test {

// The file's bytes as the program reads files (nothing for a missing one).
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  const BoundedRead read = ReadFileBounded(path, 1u << 20, ReadableKinds::RegularOnly);
  return std::vector<uint8_t>(read.Bytes.begin(), read.Bytes.end());
}

// Plants the file as a test wants it, plainly: not the way the program writes.
inline bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out.flush());
}

}  // namespace kurvex_test
