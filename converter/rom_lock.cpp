#include "converter/rom_lock.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "formats/bytes.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

const char* const held_elsewhere = "another import is working on this ROM file; nothing was imported";
// A ROM replaced this many times while we tried to lock it: give up.
constexpr int lock_attempts = 5;

Status read_again(Rom& rom) {
    Result<Bytes> image = read_whole_file(rom.path, rom_max_size);
    if (!image) return image.problem();
    rom.bytes = std::move(image.value());
    return done();
}

}  // namespace

#ifdef _WIN32

// A ROM is replaced by renaming a new file over it, which a file handle kept
// open would stop on Windows. The lock is a named mutex for the file's
// identity (its volume and file index) instead.
namespace {

bool file_identity(const std::string& path, char* out, size_t size) {
    HANDLE f = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const bool ok = GetFileInformationByHandle(f, &info) != 0;
    CloseHandle(f);
    if (ok)
        std::snprintf(out, size, "Local\\romsmith-import-%08lx-%08lx%08lx", (unsigned long)info.dwVolumeSerialNumber,
                      (unsigned long)info.nFileIndexHigh, (unsigned long)info.nFileIndexLow);
    return ok;
}

}  // namespace

RomLock::~RomLock() {
    if (handle) CloseHandle(static_cast<HANDLE>(handle));
}

Status lock_rom(Rom& rom, RomLock& lock) {
    for (int attempt = 0; attempt < lock_attempts; ++attempt) {
        char name[96];
        if (!file_identity(rom.path, name, sizeof name)) return file_problem(rom.path, "cannot be opened");
        HANDLE m = CreateMutexA(nullptr, TRUE, name);
        if (!m) return file_problem(rom.path, "cannot be locked");
        if (GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(m);
            return file_problem(rom.path, held_elsewhere);
        }
        char now[96];
        if (file_identity(rom.path, now, sizeof now) && std::strcmp(name, now) == 0) {
            lock.handle = m;
            return read_again(rom);
        }
        CloseHandle(m);
    }
    return file_problem(rom.path, "cannot be locked: it is being replaced");
}

#else

RomLock::~RomLock() {
    if (fd >= 0) ::close(fd);
}

Status lock_rom(Rom& rom, RomLock& lock) {
    for (int attempt = 0; attempt < lock_attempts; ++attempt) {
        const int fd = ::open(rom.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return file_problem(rom.path, "cannot be opened: " + std::string(std::strerror(errno)));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int e = errno;
            ::close(fd);
            if (e == EWOULDBLOCK) return file_problem(rom.path, held_elsewhere);
            return file_problem(rom.path, "cannot be locked: " + std::string(std::strerror(e)));
        }
        // The other import may have renamed a new ROM over the one locked
        // here: then the lock is taken again, on the file the path names now.
        struct stat locked {}, named {};
        if (::fstat(fd, &locked) == 0 && ::stat(rom.path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
            locked.st_ino == named.st_ino) {
            lock.fd = fd;
            return read_again(rom);
        }
        ::close(fd);
    }
    return file_problem(rom.path, "cannot be locked: it is being replaced");
}

#endif
