#include "formats/bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string kind_of(fs::file_type t) {
    switch (t) {
    case fs::file_type::directory: return "a folder";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::block: return "a block device";
    case fs::file_type::character: return "a character device";
    default: return "not a regular file";
    }
}

std::string too_large(uintmax_t size, size_t max_size) {
    return std::to_string(size) + " bytes, above the limit of " + std::to_string(max_size);
}

}  // namespace

Result<Bytes> read_whole_file(const std::string& path, size_t max_size) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    if (ec || !fs::exists(link)) return file_problem(path, "no such file");
    const fs::file_status st = fs::status(path, ec);
    if (ec || !fs::exists(st)) return file_problem(path, "a link to a file that does not exist");
    if (!fs::is_regular_file(st)) {
        const std::string kind = kind_of(st.type());
        return file_problem(path, kind == "not a regular file" ? kind : kind + ", not a file");
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > max_size) return file_problem(path, too_large(size, max_size));

    Bytes out;
#ifdef _WIN32
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return file_problem(path, "cannot be opened: " + std::string(std::strerror(errno)));
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        out.insert(out.end(), chunk, chunk + n);
        if (out.size() > max_size) break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return file_problem(path, "cannot be read");
#else
    // Non-blocking, so that a FIFO put in the file's place after the check
    // does not stop the program; fstat then sees what was really opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return file_problem(path, "cannot be opened: " + std::string(std::strerror(errno)));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return file_problem(path, "not a regular file");
    }
    if (uintmax_t(opened.st_size) > max_size) {
        ::close(fd);
        return file_problem(path, too_large(uintmax_t(opened.st_size), max_size));
    }
    out.reserve(size_t(opened.st_size));
    uint8_t chunk[65536];
    bool failed = false;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        out.insert(out.end(), chunk, chunk + n);
        if (out.size() > max_size) break;  // grown since the check
    }
    ::close(fd);
    if (failed) return file_problem(path, "cannot be read: " + std::string(std::strerror(errno)));
#endif
    if (out.size() > max_size) return file_problem(path, too_large(out.size(), max_size));
    return out;
}

bool read_file(const char* path, Bytes& out) {
    Result<Bytes> r = read_whole_file(path, no_size_limit);
    if (!r) return false;
    out = std::move(r.value());
    return true;
}

// Creates a new file next to `target` under a name no other file has, so the
// write never clobbers a file that happens to carry the temporary name. The
// file is created exclusively with the usual default permissions.
static std::FILE* create_temporary_beside(const std::string& target, std::string& name) {
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        name = target + ".tmp";
        if (attempt > 0) name += std::to_string(attempt);
#ifdef _WIN32
        // The C library knows no "x" mode here (it ignores it): the file is
        // created exclusively through the lower-level open.
        int fd = ::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            std::FILE* f = ::_fdopen(fd, "wb");
            if (!f) {
                ::_close(fd);
                std::remove(name.c_str());
            }
            return f;
        }
        if (errno != EEXIST) return nullptr;
#else
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            std::FILE* f = ::fdopen(fd, "wb");
            if (!f) {
                ::close(fd);
                std::remove(name.c_str());
            }
            return f;
        }
        if (errno != EEXIST) return nullptr;
#endif
    }
    return nullptr;
}

bool rename_over(const char* from, const char* to) {
#ifdef _WIN32
    // Windows' rename refuses to replace an existing file.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from, to) == 0;
#endif
}

Status write_file_atomic(const std::string& path, const Bytes& data) {
    std::error_code ec;
    // Replace the file the name leads to, as writing it in place would: the
    // file behind a link (the link itself stays), with the permissions it had.
    fs::path target = path;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec) target = resolved;
    }
    const fs::file_status old = fs::status(target, ec);
    const bool keep_permissions = !ec && fs::is_regular_file(old);

    std::string tmp;
    std::FILE* f = create_temporary_beside(target.string(), tmp);
    if (!f) return file_problem(path, "cannot be written: " + std::string(std::strerror(errno)));
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok && keep_permissions) {
        fs::permissions(tmp, old.permissions() & fs::perms::all, ec);
        ok = !ec;
    }
    if (ok) ok = rename_over(tmp.c_str(), target.string().c_str());
    if (!ok) {
        std::remove(tmp.c_str());
        return file_problem(path, "cannot be written completely");
    }
    return done();
}
