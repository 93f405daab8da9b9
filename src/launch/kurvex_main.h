// The program as a library: the thin main and the tests both run it through here.
#pragma once

// Parses the command line, makes the backend and runs the program. Returns the
// exit code.
int KurvexMain(int argc, char** argv);
