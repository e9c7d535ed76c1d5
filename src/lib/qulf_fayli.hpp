#pragma once
// The lock files of the app-data folder's kQulflarPapkasi (hujjat_versiya.hpp): one plain file per
// thing locked across the copies of the program on one home, held by flock(LOCK_EX) on it.
#include "lib/fd_io.hpp"
#include "lib/natija.hpp"

#include <expected>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace lumivar {

class Papkalar;

// The lock files' folder, made when missing when `yarat` (a file or a link in its place is replaced);
// none when there is no app-data folder to be had. `ilova_holati`, when given, receives the app-data
// folder's stat. The error is the system's reason.
Natija<std::optional<fd_io::Descriptor>> qulflar_papkasini_och(const Papkalar* papkalar, bool yarat,
                                                              struct stat* ilova_holati = nullptr);

// One try at the lock file `nom` of the lock files' folder `qulflar`, never waiting: the open file,
// locked; EWOULDBLOCK while another holds it; or the errno of a file that cannot be locked. Something
// else under the name (a folder, a FIFO, a link) is replaced.
std::expected<fd_io::Descriptor, int> qulf_faylini_ol(int qulflar, const std::string& nom);

// Lets the lock go: removes the file while its name still leads to it, then closes it.
void qulf_faylini_qoy(int qulflar, const std::string& nom, fd_io::Descriptor fayl);

}  // namespace lumivar
