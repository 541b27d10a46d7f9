#pragma once
// The import's hold on its ROM file: one import at a time rewrites a ROM.
#include <string>

#include "formats/result.h"
#include "rom/rom_reader.h"

// Released when it goes out of scope (and by the system when the process
// ends).
struct RomLock {
#ifdef _WIN32
    void* handle = nullptr;
#else
    int fd = -1;
#endif
    RomLock() = default;
    RomLock(const RomLock&) = delete;
    RomLock& operator=(const RomLock&) = delete;
    ~RomLock();
};

// Takes the exclusive lock on rom.path without waiting. Another import that
// holds it makes this fail at once with a problem naming the file. Once
// locked, the path is checked to still name the locked file (the other
// import replaces the ROM by renaming a new file over it), and rom.bytes are
// read again from it, so the import builds on the ROM as it is now.
Status lock_rom(Rom& rom, RomLock& lock);
