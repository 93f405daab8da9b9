#include "files/pending_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

constexpr int PendingSlots = 8;     // writes in progress at once: one picture, one record
constexpr int PendingNameBytes = 256;  // a temporary's name is kept within NAME_MAX

struct PendingSlot {
  std::atomic<int> DirFd{-1};  // -1: free; set last, once Name is whole
  std::atomic<bool> Taken{false};
  char Name[PendingNameBytes] = {};
};

// A signal handler can reach nothing but globals: this table is the one thing
// the program shares with its handlers. Lock-free atomics keep it safe there.
PendingSlot Pending[PendingSlots];

}  // namespace

int AddPendingFile(int dirFd, const char* name) {
  const size_t length = std::strlen(name);
  if (dirFd < 0 || length >= PendingNameBytes) return -1;
  for (int i = 0; i < PendingSlots; ++i) {
    bool expected = false;
    if (!Pending[i].Taken.compare_exchange_strong(expected, true)) continue;
    std::memcpy(Pending[i].Name, name, length + 1);
    Pending[i].DirFd.store(dirFd, std::memory_order_release);
    return i;
  }
  return -1;
}

void DropPendingFile(int slot) {
  if (slot < 0 || slot >= PendingSlots) return;
  Pending[slot].DirFd.store(-1, std::memory_order_release);
  Pending[slot].Taken.store(false, std::memory_order_release);
}

void RemovePendingFiles() {
  for (PendingSlot& slot : Pending) {
    const int dirFd = slot.DirFd.exchange(-1, std::memory_order_acq_rel);
    if (dirFd >= 0) ::unlinkat(dirFd, slot.Name, 0);
  }
}
