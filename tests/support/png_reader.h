// Reads the PNG pictures the program writes, for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads any PNG into 0x00RRGGBB pixels (alpha dropped, grey and palette expanded).
bool ReadPng(const std::string& path, std::vector<uint32_t>& rgb, int& width, int& height, std::string& error);
