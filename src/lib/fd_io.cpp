/*
 * Wraps POSIX calls so that a failure comes back as a value holding the system's text, often with
 * an errno the caller can branch on. Readers open without blocking, check the type on the open
 * descriptor rather than on the path, then read under a byte limit. Writers fill a temporary name
 * that must not exist yet, close it, and only then give it the final name, by a move that either
 * replaces or refuses to. No state is shared between calls.
 */
#include "lib/fd_io.hpp"

#include "lib/tizim_xatosi.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statvfs.h>
#include <sys/vfs.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumivar::fd_io {

std::string system_text(int err) { return tizim_xatosi(err); }

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

Natija<> Descriptor::close() {
    int fd = fd_;
    // Cleared before the call, so the destructor cannot close the same number again when it may
    // already belong to another file.
    fd_ = -1;
    // EINTR counts as closed: Linux has released the descriptor by then, so a retry could hit
    // someone else's.
    if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) return xato(system_text(errno));
    return {};
}

std::expected<Descriptor, int> open(const std::filesystem::path& yol, int flags, unsigned mode) {
    int fd;
    do {
        // O_CLOEXEC keeps the descriptor from programs started later; `mode` matters only when
        // `flags` creates a file.
        fd = ::open(yol.c_str(), flags | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::unexpected(errno);
    return Descriptor(fd);
}

bool missing(int err) { return err == ENOENT || err == ENOTDIR; }

Natija<std::string> read_all(const Descriptor& fd, std::size_t limit) {
    std::string out;
    char buf[65536];
    // At exactly `limit` bytes one more read tells the end of the file from a larger one. The
    // result may exceed the limit by up to one buffer: with a limit of 100000, two full reads give
    // 131072. Callers therefore compare the size themselves.
    while (out.size() <= limit) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            return xato(system_text(errno));
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
}

Natija<> write_all(const Descriptor& fd, std::string_view baytlar) {
    while (!baytlar.empty()) {
        ssize_t n = ::write(fd.get(), baytlar.data(), baytlar.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return xato(system_text(errno));
        }
        // A write may take only part: of 10 bytes with 4 accepted, the next round offers the other
        // 6.
        baytlar.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

namespace {

// Takes the descriptor over, so a refusal closes it. Asking the open file, not its name, means a
// later swap of the name changes nothing.
std::expected<Descriptor, FileError> checked_regular(Descriptor fd) {
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return std::unexpected(FileError{0, system_text(errno)});
    // A folder keeps the system's own answer (as a read of it always gave); a pipe, device or socket
    // would block or never end, so it is refused before any read.
    if (S_ISDIR(st.st_mode)) return std::unexpected(FileError{EISDIR, system_text(EISDIR)});
    if (!S_ISREG(st.st_mode)) return std::unexpected(FileError{0, kOddiyEmas});
    return fd;
}

}  // namespace

std::expected<Descriptor, FileError> open_regular(const std::filesystem::path& yol) {
    auto fd = open(yol, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (!fd) return std::unexpected(FileError{fd.error(), system_text(fd.error())});
    return checked_regular(std::move(*fd));
}

namespace {

// File systems whose files are made up by the kernel as they are read.
bool kernel_files(int fd) {
    struct statfs fs {};
    // When the file system cannot be told, the file passes as an ordinary one.
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case EFIVARFS_MAGIC:
        case PSTOREFS_MAGIC:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::expected<CopySource, FileError> open_copy_source(const std::filesystem::path& yol, int flags) {
    auto fd = open(yol, O_RDONLY | O_NONBLOCK | O_NOCTTY | flags);
    if (!fd) return std::unexpected(FileError{fd.error(), system_text(fd.error())});
    struct stat st {};
    if (::fstat(fd->get(), &st) != 0) return std::unexpected(FileError{0, system_text(errno)});
    if (S_ISDIR(st.st_mode)) return std::unexpected(FileError{EISDIR, system_text(EISDIR)});
    if (!S_ISREG(st.st_mode) || kernel_files(fd->get())) return std::unexpected(FileError{0, kOddiyEmas});
    return CopySource{std::move(*fd), static_cast<std::uint64_t>(st.st_size)};
}

Natija<> copy_bytes(const Descriptor& manba, std::uint64_t hajm, const Descriptor& nishon, std::size_t blok) {
    // A sparse source takes little room where it lies and all of its size in the copy.
    struct statvfs joy {};
    // 1000 free blocks of 4096 bytes admit 4096000 bytes and refuse 4096001. If the space cannot
    // be measured the copy goes ahead, and a full disk then shows as a write error.
    if (::fstatvfs(nishon.get(), &joy) == 0 && hajm > static_cast<std::uint64_t>(joy.f_bavail) * joy.f_frsize)
        return xato(std::string(kJoyYetmaydi));
    std::string bufer(blok, '\0');
    while (hajm > 0) {
        // The smaller value is picked in 64 bits before narrowing. For 150000 bytes in blocks of
        // 65536 the reads ask for 65536, 65536 and 18928. `blok` must be above 0, since an empty
        // read looks like the end of the file.
        const ssize_t n = ::read(manba.get(), bufer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(blok, hajm)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return xato(system_text(errno));
        if (n == 0) return {};
        if (auto yozildi = write_all(nishon, std::string_view(bufer.data(), static_cast<std::size_t>(n))); !yozildi)
            return yozildi;
        hajm -= static_cast<std::uint64_t>(n);
    }
    return {};
}

namespace {

std::expected<std::string, FileError> read_whole(std::expected<Descriptor, FileError> fd, std::size_t limit) {
    if (!fd) return std::unexpected(std::move(fd.error()));
    const FileError katta{EFBIG, system_text(EFBIG)};
    struct stat st {};
    if (::fstat(fd->get(), &st) != 0) return std::unexpected(FileError{0, system_text(errno)});
    if (static_cast<std::uintmax_t>(st.st_size) > limit) return std::unexpected(katta);
    auto baytlar = read_all(*fd, limit);
    if (!baytlar) return std::unexpected(FileError{0, std::move(baytlar.error())});
    // Catches what the size check could not: a file that grew after it.
    if (baytlar->size() > limit) return std::unexpected(katta);
    return std::move(*baytlar);
}

}  // namespace

std::expected<std::string, FileError> read_file(const std::filesystem::path& yol, std::size_t limit) {
    return read_whole(open_regular(yol), limit);
}

std::expected<std::string, FileError> read_file_at(int papka, const char* nom, std::size_t limit) {
    int fd;
    do {
        fd = ::openat(papka, nom, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::unexpected(FileError{errno, system_text(errno)});
    return read_whole(checked_regular(Descriptor(fd)), limit);
}

std::expected<void, FileError> create_exclusive(const std::filesystem::path& yol, std::string_view baytlar) {
    auto fd = open(yol, O_WRONLY | O_CREAT | O_EXCL);
    if (!fd) return std::unexpected(FileError{fd.error(), system_text(fd.error())});
    auto yozildi = write_all(*fd, baytlar);
    // Closed here because the destructor would drop a delayed write error.
    if (yozildi) yozildi = fd->close();
    if (!yozildi) {
        ::unlink(yol.c_str());
        // `err` stays 0, so a failed write is not taken for a failed creation.
        return std::unexpected(FileError{0, yozildi.error()});
    }
    return {};
}

std::expected<void, FileError> write_and_rename(const std::filesystem::path& vaqtincha,
                                                const std::filesystem::path& yol, std::string_view baytlar) {
    // When creation fails nothing is removed here: a taken name belongs to someone else.
    if (auto yozildi = create_exclusive(vaqtincha, baytlar); !yozildi) return yozildi;
    if (::rename(vaqtincha.c_str(), yol.c_str()) != 0) {
        // Saved first, as the unlink may overwrite errno.
        int err = errno;
        ::unlink(vaqtincha.c_str());
        return std::unexpected(FileError{0, system_text(err)});
    }
    return {};
}

std::expected<void, FileError> write_and_move_new(const std::filesystem::path& vaqtincha,
                                                  const std::filesystem::path& yol, std::string_view baytlar) {
    if (auto yozildi = create_exclusive(vaqtincha, baytlar); !yozildi) return yozildi;
    return move_new(vaqtincha, yol);
}

std::expected<void, FileError> move_new(const std::filesystem::path& vaqtincha, const std::filesystem::path& yol) {
    return move_new_at(AT_FDCWD, vaqtincha.c_str(), yol.c_str());
}

std::expected<void, FileError> move_new_at(int papka, const char* vaqtincha, const char* nom) {
    if (::renameat2(papka, vaqtincha, papka, nom, RENAME_NOREPLACE) == 0) return {};
    int err = errno;
    // A file system without the flag: a second hard link never replaces either.
    if ((err == EINVAL || err == ENOSYS) && ::linkat(papka, vaqtincha, papka, nom, 0) == 0) err = 0;
    else if (err == EINVAL || err == ENOSYS) err = errno;
    ::unlinkat(papka, vaqtincha, 0);
    // Only a taken name keeps its errno. After the link fallback, `err` holds the link's own
    // failure, so EEXIST is reported alike on both routes.
    if (err != 0) return std::unexpected(FileError{err == EEXIST ? EEXIST : 0, system_text(err)});
    return {};
}

int open_folder_at(int papka, const char* nom) {
    int fd;
    do {
        // O_NOFOLLOW guards only the last part of a path, so `nom` should be a single name.
        fd = ::openat(papka, nom, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace lumivar::fd_io
