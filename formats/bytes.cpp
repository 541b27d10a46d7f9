#include "formats/bytes.h"

#include <cerrno>
#include <cstdio>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif
#include <filesystem>
#include <string>

static uint8_t at_or_zero(const Bytes& b, size_t i) { return i < b.size() ? b[i] : 0; }

uint16_t get_le16(const Bytes& b, size_t at) {
    return uint16_t(at_or_zero(b, at) | (at_or_zero(b, at + 1) << 8));
}

uint32_t get_le32(const Bytes& b, size_t at) {
    return uint32_t(get_le16(b, at)) | (uint32_t(get_le16(b, at + 2)) << 16);
}

uint16_t get_be16(const Bytes& b, size_t at) {
    return uint16_t((at_or_zero(b, at) << 8) | at_or_zero(b, at + 1));
}

void put_le16(Bytes& b, size_t at, uint16_t v) {
    if (b.size() < at + 2) b.resize(at + 2, 0);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void put_le32(Bytes& b, size_t at, uint32_t v) {
    put_le16(b, at, uint16_t(v));
    put_le16(b, at + 2, uint16_t(v >> 16));
}

void append_le16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

void append_be16(Bytes& b, uint16_t v) {
    b.push_back(uint8_t(v >> 8));
    b.push_back(uint8_t(v));
}

bool read_file(const char* path, Bytes& out) {
    std::FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    out.clear();
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// Creates a new file next to `target` under a name no other file has, so the
// write never clobbers a file that happens to carry the temporary name. The
// file is created exclusively with the usual default permissions.
static std::FILE* create_temporary_beside(const std::string& target, std::string& name) {
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        name = target + ".tmp";
        if (attempt > 0) name += std::to_string(attempt);
#ifdef _WIN32
        std::FILE* f = std::fopen(name.c_str(), "wbx");
        if (f) return f;
        if (errno != EEXIST) return nullptr;
#else
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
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

bool write_file_atomic(const char* path, const Bytes& data) {
    namespace fs = std::filesystem;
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
    if (!f) return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok && keep_permissions) {
        fs::permissions(tmp, old.permissions() & fs::perms::all, ec);
        ok = !ec;
    }
    if (ok) ok = std::rename(tmp.c_str(), target.string().c_str()) == 0;
    if (!ok) std::remove(tmp.c_str());
    return ok;
}
