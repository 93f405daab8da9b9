// What a script file may hold, shared by its reader (the headless backend) and
// the recorder that writes window sessions as scripts.
#pragma once

#include <cstddef>
#include <string_view>

// A larger script, one with more lines or with a longer line, is refused. A
// run of a script at the bounds takes about 155 to 170 megabytes in all (a
// million lines of about a hundred bytes each, the text read, the program).
constexpr size_t ScriptMaxBytes = 16u << 20;
constexpr size_t ScriptMaxLineBytes = 1u << 20;
constexpr int ScriptMaxLines = 1000000;

// The first line of a recorded session holds this: the reader then knows that
// a last line without its line end is one the recording was cut off in.
constexpr std::string_view RecordMark = "a recorded window session";
