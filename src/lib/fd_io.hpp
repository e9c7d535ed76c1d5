#pragma once
// Thin POSIX file I/O whose failures carry the system's description, in Uzbek (tizim_xatosi). The document store and the
// file helpers need errno-level control (exclusive creation, no following of planted links) that
// iostreams do not give.
#include "lib/natija.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumivar::fd_io {

// The system's description of an errno value in Uzbek words, e.g. "bunday fayl yoki papka yo'q".
std::string system_text(int err);

// An open file descriptor, closed on destruction.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Descriptor& operator=(Descriptor&&) = delete;
    Descriptor(const Descriptor&) = delete;
    ~Descriptor();

    int get() const { return fd_; }
    // Gives up ownership: the caller closes the descriptor.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now, reporting a failed close (a delayed write error shows up here).
    Natija<> close();

private:
    int fd_;
};

// open(2); the error is the errno value, so callers can tell "missing" or "exists" apart.
std::expected<Descriptor, int> open(const std::filesystem::path& yol, int flags, unsigned mode = 0666);

// The folder `nom` inside the held folder `papka`, never through a link: a raw descriptor the caller
// closes, or -1 with errno set.
int open_folder_at(int papka, const char* nom);

// Whether an errno of opening or looking up a file means only that it is not there (also when a
// folder on its way is a file).
bool missing(int err);

// Reads to the end, stopping once more than `limit` bytes have arrived.
Natija<std::string> read_all(const Descriptor& fd, std::size_t limit);

Natija<> write_all(const Descriptor& fd, std::string_view baytlar);

// A failure with the system's description, and the errno value of opening or creating the file
// (so callers can tell "missing" or "exists" apart); 0 when a later step failed.
struct FileError {
    int err;
    std::string matn;
};

// The description of a name that holds something other than a regular file (a pipe, a device, a
// folder).
inline constexpr const char* kOddiyEmas = "oddiy fayl emas";
// A copy's refusal of such a source, filled with its path.
inline constexpr const char* kOddiyEmasJumla = "{} oddiy fayl emas.";

// Opens a regular file for reading. Neither the open nor a later read ever waits: the descriptor
// stays non-blocking, so a pipe or device planted under the name cannot hang it (nor become the
// controlling terminal), and a kernel file that looks regular but would wait for data (/proc/kmsg)
// fails with EAGAIN instead. Anything but a regular file is refused with `kOddiyEmas` and `err` 0.
std::expected<Descriptor, FileError> open_regular(const std::filesystem::path& yol);

// A file to copy from, and its size when it was opened: the most a copy of it takes.
struct CopySource {
    Descriptor fd;
    std::uint64_t hajm;
};

// Opens a file to copy from as `open_regular` does (`flags` may add O_NOFOLLOW), and refuses with
// `kOddiyEmas` as well a kernel file (of /proc, /sys and the like) that looks regular but whose size
// says nothing of what reading it gives.
std::expected<CopySource, FileError> open_copy_source(const std::filesystem::path& yol, int flags = 0);

// The refusal of a copy larger than the free space of its target.
inline constexpr const char* kJoyYetmaydi = "diskda joy yetmaydi";

// Copies at most `hajm` bytes of `manba` to `nishon` in reads of `blok` bytes (fewer when the file
// ended sooner): a file that grows meanwhile, or a kernel file, is never copied without bound. A
// `hajm` beyond the free space of `nishon`'s volume is refused with kJoyYetmaydi before any byte moves.
Natija<> copy_bytes(const Descriptor& manba, std::uint64_t hajm, const Descriptor& nishon, std::size_t blok);

// Opens the regular file (as `open_regular`) and reads it whole when it holds at most `limit` bytes.
// A larger file is refused by its size before any byte is read, and one that grows past `limit`
// while being read stops there; both fail with `err` EFBIG.
std::expected<std::string, FileError> read_file(const std::filesystem::path& yol, std::size_t limit);

// As read_file, for the name `nom` in the held folder `papka`; a link under the name is refused
// (`err` ELOOP), never followed.
std::expected<std::string, FileError> read_file_at(int papka, const char* nom, std::size_t limit);

// Creates the file exclusively, writes the bytes and closes it; a partly written file is removed.
// `err` is EEXIST when the name is taken.
std::expected<void, FileError> create_exclusive(const std::filesystem::path& yol, std::string_view baytlar);

// Writes the bytes to `vaqtincha` (created exclusively, as above) and renames it over `yol`, so `yol`
// is never seen half-written; a failure leaves nothing at `vaqtincha`.
std::expected<void, FileError> write_and_rename(const std::filesystem::path& vaqtincha,
                                                const std::filesystem::path& yol, std::string_view baytlar);

// Moves the complete file `vaqtincha` to `yol` only when no file, folder or link of that name exists;
// `vaqtincha` is gone afterwards either way. `err` is EEXIST when `yol` is taken.
std::expected<void, FileError> move_new(const std::filesystem::path& vaqtincha, const std::filesystem::path& yol);

// As move_new, for two names in the held folder `papka`.
std::expected<void, FileError> move_new_at(int papka, const char* vaqtincha, const char* nom);

// Writes the bytes to `vaqtincha` (created exclusively, as above) and moves it to `yol` only when no
// file, folder or link of that name exists, so `yol` is never seen half-written and an existing one
// stays. `err` is EEXIST when `yol` is taken (then, as on any failure, nothing is left at
// `vaqtincha`); creating `vaqtincha` itself fails with the errno of its creation.
std::expected<void, FileError> write_and_move_new(const std::filesystem::path& vaqtincha,
                                                  const std::filesystem::path& yol, std::string_view baytlar);

}  // namespace lumivar::fd_io
