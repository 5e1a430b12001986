#pragma once

#include <cstddef>

// How the system backs the program's large arrays with memory.
namespace host {

// Asks that the whole 2 MiB pages inside [start, start + bytes) be backed by
// huge pages: at the first touch for what is not yet filled, later (by the
// kernel's background collapsing) for the rest; so advise an array before
// filling it. A large array read in scattered order (a volume cut across its
// rows) then needs one address translation per 2 MiB instead of one per
// 4 KiB. Only a hint: where the system has no huge pages free, or none at
// all, the memory stays as it was. The contents are kept either way. Any
// thread.
void preferHugePages(void* start, std::size_t bytes);

}  // namespace host
