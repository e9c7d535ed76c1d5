#pragma once
// Another program's hold on a document, as the program's locks see it (hujjat_versiya.hpp): the
// document's lock file in the app-data folder, locked through an open of its own; or, for a program of
// another home, the lock on the document's folder. Another open is another holder, so a hold taken in
// the test's own process stands for another program's too.
#include "lib/hujjat_versiya.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace lumivar::test {

// The lock file of the document `hujjat` (its folder must exist), for the app-data folder `ilova`.
inline std::filesystem::path hujjat_qulfi(const std::filesystem::path& ilova, const std::filesystem::path& hujjat) {
    struct stat st {};
    if (::stat(hujjat.parent_path().c_str(), &st) != 0) throw std::runtime_error("no folder: " + hujjat.parent_path().string());
    return ilova / kQulflarPapkasi / hujjat_qulfi_nomi(st, hujjat.filename().string());
}

class HujjatUshlagichi {
public:
    // Waits for the document's lock (a writer of the program may have it now) and keeps it.
    HujjatUshlagichi(const std::filesystem::path& ilova, const std::filesystem::path& hujjat) {
        const auto qulf = hujjat_qulfi(ilova, hujjat);
        std::filesystem::create_directories(qulf.parent_path());
        // A writer removes the file as it lets go: a lock on a file no longer under the name holds nothing.
        for (;;) {
            fd_ = ::open(qulf.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("the document could not be held");
            struct stat bu {}, nomdagi {};
            if (::fstat(fd_, &bu) == 0 && ::stat(qulf.c_str(), &nomdagi) == 0 && bu.st_ino == nomdagi.st_ino) return;
            ::close(fd_);
        }
    }
    ~HujjatUshlagichi() { qoy(); }
    HujjatUshlagichi(const HujjatUshlagichi&) = delete;
    HujjatUshlagichi& operator=(const HujjatUshlagichi&) = delete;

    void qoy() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

// Another home's program holding a project folder's documents: the lock on the folder itself.
class PapkaUshlagichi {
public:
    explicit PapkaUshlagichi(const std::filesystem::path& papka) {
        fd_ = ::open(papka.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) throw std::runtime_error("the folder could not be held");
    }
    ~PapkaUshlagichi() { qoy(); }
    PapkaUshlagichi(const PapkaUshlagichi&) = delete;
    PapkaUshlagichi& operator=(const PapkaUshlagichi&) = delete;

    void qoy() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    int fd_ = -1;
};

}  // namespace lumivar::test
