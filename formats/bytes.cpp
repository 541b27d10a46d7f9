#include "formats/bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <chrono>
#include <filesystem>
#include <functional>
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

// The system would not let the file be opened, read, created or written.
Problem refused(const std::string& path, std::string what) {
    return file_problem(path, std::move(what), FileTrouble::permission);
}

// The problem for something other than a regular file at the name.
Problem not_a_file(const std::string& path, fs::file_type t) {
    const std::string kind = kind_of(t);
    return file_problem(path, kind == "not a regular file" ? kind : kind + ", not a file",
                        t == fs::file_type::directory ? FileTrouble::folder : FileTrouble::not_a_file);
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
        return not_a_file(path, st.type());
    }
    const uintmax_t size = fs::file_size(path, ec);
    if (!ec && size > max_size) return file_problem(path, too_large(size, max_size));

    Bytes out;
#ifdef _WIN32
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return refused(path, "cannot be opened: " + std::string(std::strerror(errno)));
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        out.insert(out.end(), chunk, chunk + n);
        if (out.size() > max_size) break;
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return refused(path, "cannot be read");
#else
    // Non-blocking, so that a FIFO put in the file's place after the check
    // does not stop the program; fstat then sees what was really opened.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return refused(path, "cannot be opened: " + std::string(std::strerror(errno)));
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return file_problem(path, "not a regular file", FileTrouble::not_a_file);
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
    if (failed) return refused(path, "cannot be read: " + std::string(std::strerror(errno)));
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

namespace {

#ifdef _WIN32
bool may_write(const fs::path& p) { return ::_access(p.string().c_str(), 2) == 0; }
bool may_create_in(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder.empty() ? fs::path(".") : folder, ec);
}
#else
bool may_write(const fs::path& p) { return ::access(p.c_str(), W_OK) == 0; }
bool may_create_in(const fs::path& folder) {
    return ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) == 0;
}
#endif

// The file a replace acts on: the name itself, or the file behind a link.
// Everything but a regular file that may be written (or a name that is free
// in a folder that takes new files) is refused; nothing is opened, so a FIFO
// never blocks. existing tells whether there is a file to replace.
Result<fs::path> output_target(const std::string& path, bool& existing) {
    std::error_code ec;
    existing = false;
    fs::path target = path;
    const fs::file_status link = fs::symlink_status(target, ec);
    if (ec && ec != std::errc::no_such_file_or_directory) return refused(path, "cannot be created: " + ec.message());
    if (fs::is_symlink(link)) {
        const fs::file_status st = fs::status(target, ec);
        if (ec || !fs::exists(st)) return file_problem(path, "a link to a file that does not exist");
        fs::path resolved = fs::canonical(target, ec);
        if (ec) return refused(path, "cannot be written: " + ec.message());
        target = resolved;
    } else if (!fs::exists(link)) {
        if (!may_create_in(target.parent_path())) return refused(path, "cannot be created");
        return target;
    }
    const fs::file_status st = fs::status(target, ec);
    if (ec) return refused(path, "cannot be written: " + ec.message());
    if (!fs::is_regular_file(st)) {
        return not_a_file(path, st.type());
    }
    // The new file is made beside the old one and renamed over it.
    if (!may_write(target) || !may_create_in(target.parent_path())) return refused(path, "cannot be written");
    existing = true;
    return target;
}

// A short name of its own in the target's folder, so that a target whose
// name is as long as the system allows still gets one, and no file of the
// user's (say "notes.tmp") is ever taken for it.
std::string temporary_name(const fs::path& folder, unsigned attempt, const char* suffix) {
    static unsigned counter = 0;
    const unsigned long long stamp =
        (unsigned long long)std::chrono::steady_clock::now().time_since_epoch().count();
#ifdef _WIN32
    const unsigned long long pid = (unsigned long long)::_getpid();
#else
    const unsigned long long pid = (unsigned long long)::getpid();
#endif
    char name[32];
    std::snprintf(name, sizeof name, ".~%08x%s", unsigned((pid * 2654435761ULL) ^ stamp ^ (++counter + attempt * 40503u)),
                  suffix);
    return (folder / name).string();
}

// Creates the temporary file exclusively (empty, with the usual default
// permissions) and returns its open descriptor, or -1.
int create_temporary_beside(const fs::path& target, const char* suffix, std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = temporary_name(target.parent_path(), attempt, suffix);
#ifdef _WIN32
        // The C library knows no "x" mode here: the file is created
        // exclusively through the lower-level open.
        const int fd = ::_open(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

int close_fd(int fd) {
#ifdef _WIN32
    return ::_close(fd);
#else
    return ::close(fd);
#endif
}

bool write_all(int fd, const Bytes& data) {
    size_t done_bytes = 0;
    while (done_bytes < data.size()) {
        const size_t left = data.size() - done_bytes;
#ifdef _WIN32
        const int n = ::_write(fd, data.data() + done_bytes, unsigned(left < 0x40000000 ? left : 0x40000000));
#else
        const ssize_t n = ::write(fd, data.data() + done_bytes, left);
        if (n < 0 && errno == EINTR) continue;
#endif
        if (n <= 0) return false;
        done_bytes += size_t(n);
    }
    return true;
}

}  // namespace

bool rename_over(const char* from, const char* to) {
#ifdef _WIN32
    // Windows' rename refuses to replace an existing file.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
#else
    return std::rename(from, to) == 0;
#endif
}

bool is_permission_problem(const Problem& p) { return p.trouble == FileTrouble::permission; }

Status check_output(const std::string& path) {
    bool existing = false;
    Result<fs::path> target = output_target(path, existing);
    if (!target) return target.problem();
    return done();
}

bool output_exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

namespace {

// The one replace: the checks, a temporary file of our own beside the target,
// the bytes put into it by fill (given its descriptor and name), the old
// file's permissions, and one rename over the target.
Status replace_through(const std::string& path, const char* suffix,
                       const std::function<bool(int fd, const std::string& temporary)>& fill) {
    bool existing = false;
    Result<fs::path> checked = output_target(path, existing);
    if (!checked) return checked.problem();
    const fs::path& target = checked.value();
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    const bool keep_permissions = existing && !ec && fs::is_regular_file(old);

    std::string tmp;
    const int fd = create_temporary_beside(target, suffix, tmp);
    if (fd < 0) return refused(path, "cannot be written: " + std::string(std::strerror(errno)));
    bool ok = fill(fd, tmp);
    ok = (close_fd(fd) == 0) && ok;
    if (ok && keep_permissions) {
        fs::permissions(tmp, old.permissions() & fs::perms::all, ec);
        ok = !ec;
    }
    if (ok) ok = rename_over(tmp.c_str(), target.string().c_str());
    if (!ok) {
        std::remove(tmp.c_str());
        return refused(path, "cannot be written completely");
    }
    return done();
}

}  // namespace

Status write_file_atomic(const std::string& path, const Bytes& data) {
    return replace_through(path, ".tmp", [&data](int fd, const std::string&) { return write_all(fd, data); });
}

Status replace_file_with(const std::string& path, const char* suffix,
                         const std::function<bool(const std::string& temporary)>& write) {
    return replace_through(path, suffix, [&write](int, const std::string& tmp) { return write(tmp); });
}
