#pragma once
// File and request helpers shared by command bodies: the atomic byte writer, the checked whole-file
// reader, the free-space probe, upload header decoding and the multi-file open dialog.
#include "lib/chaqiruv.hpp"
#include "lib/fd_io.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <chrono>
#include <expected>
#include <fcntl.h>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar {

namespace fs = std::filesystem;

// Writes through a fresh "<name less extension>.<random>.qism" sibling and a rename, so the target
// is never seen half-written and concurrent writers never share a temporary file. Creates missing
// parent folders (a failure there is the system's description alone); a failed write or move is
// "Ovoz faylini yozib bo'lmadi: {}" and leaves no temporary file.
Natija<> write_file_atomically(const fs::path& yol, std::string_view baytlar);

// Replaces a file whole through a fresh sibling "<yol>.<random><qoshimcha>" and a rename, so the old
// content stays until the new one is complete and concurrent writers (two instances of the program
// included) never share or remove each other's temporary file. The sibling is created exclusively,
// so a link planted under any name is never written through. The failure is the system's
// description alone; no sibling is left behind.
Natija<> replace_file(const fs::path& yol, std::string_view baytlar, std::string_view qoshimcha);

// Creates `yol` with the bytes through a fresh sibling as above, moved into place only when no file,
// folder or link of that name exists: the name never holds a partial copy, even when the program is
// killed while writing. False when the name was taken (and it is left as it was).
Natija<bool> write_new_file(const fs::path& yol, std::string_view baytlar, std::string_view qoshimcha);

// As write_new_file, with the content written by `yoz` into the open temporary file (for content
// streamed from elsewhere). A failure of `yoz` is its own message; nothing is left behind.
Natija<bool> write_new_file_with(const fs::path& yol, std::string_view qoshimcha,
                                 const std::function<Natija<>(const fd_io::Descriptor&)>& yoz);

// A working file of its own for `nom` (a name in the open folder `papka`, or a path with AT_FDCWD):
// "<nom>.<random><qoshimcha>", created exclusively and never through a link, so a link planted under
// any name is never written through and two writers of one file never share one. Answers the open
// file and its name; the error is the errno value.
struct IshchiFayl {
    fd_io::Descriptor fd;
    std::string nom;
};
std::expected<IshchiFayl, int> create_fresh_sibling(int papka, const std::string& nom, std::string_view qoshimcha,
                                                    int flags = O_WRONLY);

// As replace_file, write_new_file and write_new_file_with, for the name `nom` in the held folder
// `papka`: the working file is created and renamed relative to it, never through a link, so a folder
// swapped for a link after it was opened cannot redirect the write.
Natija<> replace_file_at(int papka, const std::string& nom, std::string_view baytlar, std::string_view qoshimcha);
Natija<bool> write_new_file_at(int papka, const std::string& nom, std::string_view baytlar, std::string_view qoshimcha);
Natija<bool> write_new_file_with_at(int papka, const std::string& nom, std::string_view qoshimcha,
                                    const std::function<Natija<>(const fd_io::Descriptor&)>& yoz);

// Removes from `papka` and from each of its subfolders `ichkilar` ("ovoz/musiqa" names a folder two
// levels down) what a killed write of this program left behind: files named
// "<name>.<12 hex digits>" followed by ".yozilmoqda", ".qism", ".yangi" or ".wav.yangi", and
// unpacking folders ".zip.<12 hex>.qism", last changed at least `yosh` ago (a younger one may belong
// to a write still running). `yana` picks more names of regular files in `papka` itself to remove
// alike. A subfolder that is a link is never entered, nor is anything inside an unpacking folder
// followed; links and anything else are left alone; failures are ignored.
using NomTanlovi = std::function<bool(std::string_view)>;
void remove_stale_temporaries(const fs::path& papka, const std::vector<std::string>& ichkilar = {},
                              std::chrono::seconds yosh = std::chrono::hours(1), const NomTanlovi& yana = {});

// Removes from the held folder `papka` the working files "<name>.<12 hex digits><qoshimcha>" of
// create_fresh_sibling whose writer has gone (a killed save): those nobody holds locked, unchanged for
// 10 s (a file is locked just after it is made). Failures are ignored.
void remove_abandoned_at(int papka, std::string_view qoshimcha);

// Removes the empty folder held open as `fd` that was made as `nom` in the open folder `papka`, by
// what it is rather than by its name: when another entry took the name (the folder moved aside), a
// link there goes (never what it names) and the folder is looked for among the entries of `papka`.
// Nothing else is removed: a folder that is not empty, or no longer in `papka`, stays.
void remove_own_folder(int papka, const std::string& nom, int fd);

// Reads a whole file of at most 16 MiB whose extension is one of `kengaytmalar` (no dot; ASCII case
// ignored). Wrong or missing extension: `notogri_tur`; too big: `juda_katta`; otherwise a failure is
// the system's description.
Natija<Baytlar> read_checked_file(const fs::path& yol, const std::vector<std::string>& kengaytmalar,
                                  const std::string& notogri_tur, const std::string& juda_katta);

// Bytes available to this user on the volume of `yol`, measured on its nearest existing folder.
std::optional<std::uint64_t> free_disk_space(const fs::path& yol);

// Whether the bytes are well-formed UTF-8 (no surrogates, nothing above U+10FFFF).
bool valid_utf8(std::string_view s);

// The text with every byte sequence that is not UTF-8 replaced by U+FFFD.
std::string utf8_lossy(std::string_view s);

// Percent-decoding of every "%XX" (a plus stays a plus); nothing for a "%" without two hex digits.
std::optional<std::string> percent_decode(std::string_view s);

// Percent-decoding (a plus stays a plus) to valid UTF-8, else "noto'g'ri sarlavha".
Natija<std::string> percent_decode_header(std::string_view qiymat);

// An upload header: absent, or holding a byte outside visible ASCII and tab, is "{} yo'q" with its
// name; otherwise its percent-decoded value.
Natija<std::string> upload_header(const std::map<std::string, std::string>& sarlavhalar, const std::string& nom);

// One dialog entry as a path: a plain path unchanged, a file URL converted to the path it names.
Natija<fs::path> convert_dialog_path(const std::string& yozuv);

// Names of the regular files directly in `papka` (links followed) that `olinadi` keeps, in byte
// order. An unreadable folder is the system's description.
Natija<std::vector<std::string>> folder_file_names(const fs::path& papka,
                                                    const std::function<bool(const std::string&)>& olinadi);

// The multi-selection open-file dialog with one filter. Cancelling gives an empty list; bytes of a
// chosen name that are not UTF-8 become U+FFFD.
Natija<std::vector<std::string>> pick_files(Dialoglar& dialoglar, const std::string& sarlavha,
                                            const std::string& filtr_nomi,
                                            const std::vector<std::string>& kengaytmalar);

}  // namespace lumivar
