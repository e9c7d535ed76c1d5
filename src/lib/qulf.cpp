#include "lib/qulf.hpp"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace lumivar {

namespace {

using namespace std::chrono_literals;
using Soat = std::chrono::steady_clock;

constexpr auto kOraliq = 25ms;
constexpr int kIchkiKutuvchilar = 2;

// What this program knows of each locked file: how many of its own holders it has, and whether a
// worker is already waiting for a holder outside it.
struct Holat {
    int egalar = 0;
    bool tashqi_kutuvchi = false;
    int ichki_kutuvchilar = 0;  // callers waiting while one of this program's own holders has it
};
using Kalit = std::pair<unsigned long, unsigned long>;  // device, inode

std::mutex& mu() {
    static std::mutex m;
    return m;
}
std::map<Kalit, Holat>& holatlar() {
    static std::map<Kalit, Holat> h;
    return h;
}

void tozala(const Kalit& k) {
    auto it = holatlar().find(k);
    if (it != holatlar().end() && it->second.egalar == 0 && !it->second.tashqi_kutuvchi &&
        it->second.ichki_kutuvchilar == 0)
        holatlar().erase(it);
}

// One attempt, never waiting; true when the lock was taken (and counted as this program's at once,
// so that no other caller takes it for a holder outside).
std::expected<bool, int> urin(int fd, const Kalit& k) {
    std::lock_guard lock(mu());
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK) return false;
        return std::unexpected(errno);
    }
    ++holatlar()[k].egalar;
    return true;
}

}  // namespace

Qulf::~Qulf() {
    if (fd_ < 0) return;
    std::lock_guard lock(mu());
    ::flock(fd_, LOCK_UN);
    const Kalit k{dev_, ino_};
    --holatlar()[k].egalar;
    tozala(k);
}

std::expected<Qulf, int> qulf_ol(int fd, std::chrono::milliseconds muddat, std::chrono::milliseconds tashqi) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::unexpected(errno);
    const Kalit k{st.st_dev, st.st_ino};
    const auto bosh = Soat::now();
    const auto oxiri = bosh + muddat;
    const auto tashqi_oxiri = bosh + std::min(muddat, tashqi);
    bool kutuvchi = false;  // this caller is the one waiting for a holder outside the program
    bool ichki = false;     // this caller is counted among those waiting for a holder inside it
    auto tugat = [&](std::expected<Qulf, int> r) {
        if (kutuvchi || ichki) {
            std::lock_guard lock(mu());
            Holat& h = holatlar()[k];
            if (kutuvchi) h.tashqi_kutuvchi = false;
            if (ichki) --h.ichki_kutuvchilar;
            tozala(k);
        }
        return r;
    };
    for (;;) {
        auto olindi = urin(fd, k);
        if (!olindi) return tugat(std::unexpected(olindi.error()));
        if (*olindi) return tugat(Qulf(fd, k.first, k.second));
        int rad = 0;
        {
            std::lock_guard lock(mu());
            Holat& h = holatlar()[k];
            const auto hozir = Soat::now();
            if (hozir >= oxiri) {
                // Who holds it decides what the refusal says: this program, or another one.
                rad = h.egalar > 0 ? EBUSY : EWOULDBLOCK;
            } else if (h.egalar == 0 && hozir >= tashqi_oxiri) {
                rad = EWOULDBLOCK;
            } else if (h.egalar == 0 && !kutuvchi) {
                // Held outside the program: one worker waiting for it is enough.
                if (h.tashqi_kutuvchi) rad = EWOULDBLOCK;
                else h.tashqi_kutuvchi = kutuvchi = true;
            } else if (h.egalar > 0 && !ichki) {
                // Held inside it: a few callers wait their turn, the rest are refused at once rather
                // than every worker sleeping on one folder.
                if (h.ichki_kutuvchilar >= kIchkiKutuvchilar) {
                    rad = EBUSY;
                } else {
                    ++h.ichki_kutuvchilar;
                    ichki = true;
                }
            }
            if (rad != 0 && !kutuvchi && !ichki) tozala(k);
        }
        if (rad != 0) return tugat(std::unexpected(rad));
        std::this_thread::sleep_for(std::min<Soat::duration>(kOraliq, oxiri - Soat::now()));
    }
}

}  // namespace lumivar
