// Temporary files the program has made and not yet renamed into place. A
// signal that ends the run (the program's handlers call RemovePendingFiles)
// takes them away, so that nothing is left beside the files they were to
// replace; those are untouched either way.
#pragma once

// Notes the file name in the directory dirFd; the slot to drop it with, or -1
// when every slot is taken (the file is then not removed by a signal).
int AddPendingFile(int dirFd, const char* name);
// The file was renamed into place or removed: a signal leaves it alone.
void DropPendingFile(int slot);
// Removes every pending file. Safe to call from a signal handler.
void RemovePendingFiles();
