#include "whisper/tanish.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

extern char** environ;

namespace lumivar::whisper {

namespace {

using Soat = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kTekshiruv = 100ms;
constexpr std::size_t kOqishBuferi = 8 * 1024;
constexpr std::size_t kSatrChegarasi = 64 * 1024;  // bytes of one error-stream line held at once
constexpr std::size_t kDumChegarasi = 2000;  // the tail is cut once it has reached this many bytes
constexpr std::size_t kDumQolgani = 1000;    // ... to its last this many
constexpr std::size_t kDumBelgilari = 300;   // characters of the tail a failure message quotes
constexpr std::string_view kAvx2 =
    "Bu protsessor Whisper uchun kerakli buyruqlarni (AVX2) bilmaydi. So'z vaqtini Whisper'siz, taxminiy usulda "
    "olish mumkin.";

void le_yoz(std::string& s, std::uint64_t qiymat, int baytlar) {
    for (int i = 0; i < baytlar; ++i) s += static_cast<char>((qiymat >> (8 * i)) & 0xFF);
}

bool utf8_davomi(unsigned char c) { return (c & 0xC0) == 0x80; }

// The last `n` characters of a UTF-8 text.
std::string_view oxirgi_belgilar(std::string_view s, std::size_t n) {
    std::size_t i = s.size();
    for (std::size_t sanoq = 0; i > 0 && sanoq < n; ++sanoq) {
        --i;
        while (i > 0 && utf8_davomi(static_cast<unsigned char>(s[i]))) --i;
    }
    return s.substr(i);
}

std::string_view trim(std::string_view s) {
    auto bosh = s.find_first_not_of(" \t\r\n\f\v");
    if (bosh == std::string_view::npos) return {};
    auto oxir = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(bosh, oxir - bosh + 1);
}

// What the error-stream reader shares with the run.
struct Oqim {
    Soat::time_point boshlandi;
    std::atomic<std::int64_t> oxirgi_ms{0};  // the last line, in ms since the start
    std::atomic<bool> tugadi{false};         // the process has ended: drain what is left, then stop
    std::mutex mu;
    std::string dum;  // every line that is not progress, cut to its last part as it grows
    const std::function<void(std::uint64_t)>* foizda = nullptr;

    void satr(std::string_view xom) {
        oxirgi_ms.store(std::chrono::duration_cast<std::chrono::milliseconds>(Soat::now() - boshlandi).count());
        const std::string matn = utf8_lossy(xom);
        if (auto foiz = foiz_satri(matn)) {
            (*foizda)(*foiz);
            return;
        }
        std::lock_guard lock(mu);
        dum += matn;
        if (dum.size() >= kDumChegarasi) {
            std::size_t bosh = dum.size() - kDumQolgani;
            while (bosh < dum.size() && utf8_davomi(static_cast<unsigned char>(dum[bosh]))) ++bosh;
            dum.erase(0, bosh);
        }
        dum += '\n';
    }

    // Reads the pipe line by line to its end. Once the process has ended, a pause of 100 ms with no
    // data also ends it, so a stray holder of the pipe's write end cannot keep the run waiting.
    void oqi(int fd) {
        std::array<char, kOqishBuferi> bufer{};
        std::string qator;
        for (;;) {
            pollfd p{fd, POLLIN, 0};
            int tayyor = ::poll(&p, 1, static_cast<int>(kTekshiruv.count()));
            if (tayyor < 0 && errno == EINTR) continue;
            if (tayyor < 0) break;
            if (tayyor == 0) {
                if (tugadi.load()) break;
                continue;
            }
            ssize_t n = ::read(fd, bufer.data(), bufer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            qator.append(bufer.data(), static_cast<std::size_t>(n));
            std::size_t bosh = 0;
            for (auto oxir = qator.find('\n'); oxir != std::string::npos; oxir = qator.find('\n', bosh)) {
                std::string_view s(qator.data() + bosh, oxir - bosh);
                if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
                satr(s);
                bosh = oxir + 1;
            }
            qator.erase(0, bosh);
            // A line without an end is taken in bounded pieces: its tail is all that is kept anyway.
            if (qator.size() > kSatrChegarasi) {
                satr(qator);
                qator.clear();
            }
        }
        if (!qator.empty()) {
            std::string_view s(qator);
            if (s.back() == '\r') s.remove_suffix(1);
            satr(s);
        }
    }

    std::string dum_nusxasi() {
        std::lock_guard lock(mu);
        return dum;
    }
};

// The recogniser's process: started with its error stream on a pipe, in a process group of its own
// so that a kill also reaches anything it started.
struct Jarayon {
    pid_t pid = -1;
    int oqish = -1;  // our end of the error-stream pipe
};

Natija<Jarayon> ishga_tushir(const Sozlama& sozlama, const std::vector<std::string>& argumentlar) {
    int quvur[2];
    if (::pipe2(quvur, O_CLOEXEC) != 0) return xato(fd_io::system_text(errno));

    std::vector<std::string> hammasi;
    hammasi.push_back(sozlama.dastur.string());
    hammasi.insert(hammasi.end(), argumentlar.begin(), argumentlar.end());
    std::vector<char*> argv;
    for (auto& a : hammasi) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t amallar;
    posix_spawn_file_actions_init(&amallar);
    posix_spawn_file_actions_addopen(&amallar, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&amallar, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&amallar, quvur[1], 2);
    posix_spawn_file_actions_addclosefrom_np(&amallar, 3);
    posix_spawn_file_actions_addchdir_np(&amallar, sozlama.papka.c_str());

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t hech, standart;
    sigemptyset(&hech);
    sigfillset(&standart);
    posix_spawnattr_setsigmask(&attr, &hech);
    posix_spawnattr_setsigdefault(&attr, &standart);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);

    pid_t pid = -1;
    const int err = posix_spawn(&pid, argv[0], &amallar, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&amallar);
    ::close(quvur[1]);
    if (err != 0) {
        ::close(quvur[0]);
        return xato(shablon("Whisper'ni ishga tushirib bo'lmadi (antivirus to'sgan bo'lishi mumkin): {}",
                            fd_io::system_text(err)));
    }
    return Jarayon{pid, quvur[0]};
}

// Kills the process group and reaps the leader; the caller holds the slot's lock.
void oldir_va_kut(pid_t pid) {
    ::kill(-pid, SIGKILL);
    int holat = 0;
    while (::waitpid(pid, &holat, 0) < 0 && errno == EINTR) {
    }
}

// One run of the recogniser. The slot holds its pid while it runs; whoever empties the slot has
// reaped the process, so a cancel never signals a pid that was given to another process.
Natija<> bir_marta(Whisper& holat, const Sozlama& sozlama, std::string_view id, std::string_view til, bool dtw,
                   std::uint64_t boshida, std::chrono::milliseconds sukut,
                   const std::function<void(std::uint64_t)>& foizda) {
    auto jarayon = ishga_tushir(sozlama, buyruq_qatori(id, til, iplar_soni(sozlama.protsessorlar), dtw));
    if (!jarayon) return xato(jarayon.error());
    const pid_t pid = jarayon->pid;
    {
        std::lock_guard lock(holat.mu);
        holat.jarayon = pid;
    }

    Oqim oqim;
    oqim.boshlandi = Soat::now();
    oqim.foizda = &foizda;
    fd_io::Descriptor quvur(jarayon->oqish);
    std::thread oquvchi([&oqim, fd = quvur.get()] { oqim.oqi(fd); });

    auto natija = [&]() -> Natija<> {
        for (;;) {
            std::this_thread::sleep_for(kTekshiruv);
            std::unique_lock lock(holat.mu);
            if (holat.jarayon != pid) return xato("bekor");  // never happens while runs are one at a time
            if (holat.bekor.bekormi(boshida)) {
                oldir_va_kut(pid);
                holat.jarayon.reset();
                return xato("bekor");
            }
            const auto jimlik = Soat::now() - oqim.boshlandi - std::chrono::milliseconds(oqim.oxirgi_ms.load());
            if (jimlik > sukut) {
                oldir_va_kut(pid);
                holat.jarayon.reset();
                return xato("Whisper javob bermay qoldi.");
            }
            int holati = 0;
            const pid_t r = ::waitpid(pid, &holati, WNOHANG);
            if (r == 0) continue;
            if (r < 0 && errno == EINTR) continue;
            holat.jarayon.reset();
            if (r < 0) return xato(fd_io::system_text(errno));
            lock.unlock();
            if (WIFSIGNALED(holati) && WTERMSIG(holati) == SIGILL) return xato(std::string(kAvx2));
            if (WIFEXITED(holati) && WEXITSTATUS(holati) == 0) return {};
            const int kod = WIFEXITED(holati) ? WEXITSTATUS(holati) : 128 + WTERMSIG(holati);
            oqim.tugadi = true;
            oquvchi.join();
            return xato(shablon("Whisper to'xtab qoldi (kod {}). {}", std::to_string(kod),
                                std::string(oxirgi_belgilar(oqim.dum_nusxasi(), kDumBelgilari))));
        }
    }();
    oqim.tugadi = true;
    if (oquvchi.joinable()) oquvchi.join();
    return natija;
}

// The work folder `papka`/ish, created when missing and held open. Whatever else has the name (a link,
// a file) is removed, never what a link names, and a real folder takes its place: job files are
// never written through a link.
Natija<fd_io::Descriptor> ish_papkasi(const fs::path& papka) {
    std::error_code ec;
    fs::create_directories(papka, ec);
    if (ec) return xato(tizim_xatosi(ec));
    auto ildiz = fd_io::open(papka, O_RDONLY | O_DIRECTORY);
    if (!ildiz) return xato(fd_io::system_text(ildiz.error()));
    for (int urinish = 0;; ++urinish) {
        if (::mkdirat(ildiz->get(), "ish", 0755) != 0 && errno != EEXIST) return xato(fd_io::system_text(errno));
        const int fd = fd_io::open_folder_at(ildiz->get(), "ish");
        if (fd >= 0) return fd_io::Descriptor(fd);
        if ((errno != ELOOP && errno != ENOTDIR) || urinish >= 3) return xato(fd_io::system_text(errno));
        if (::unlinkat(ildiz->get(), "ish", 0) != 0 && errno != ENOENT) return xato(fd_io::system_text(errno));
    }
}

bool raqamlar(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool kichik_harflar(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::string wav_sarlavhasi(std::uint32_t n) {
    std::string s;
    s.reserve(44);
    s += "RIFF";
    le_yoz(s, std::uint64_t(n) + 36, 4);
    s += "WAVE";
    s += "fmt ";
    le_yoz(s, 16, 4);
    le_yoz(s, 1, 2);
    le_yoz(s, 1, 2);
    le_yoz(s, 16000, 4);
    le_yoz(s, 32000, 4);
    le_yoz(s, 2, 2);
    le_yoz(s, 16, 2);
    s += "data";
    le_yoz(s, n, 4);
    return s;
}

Natija<std::string> wav_yoz(const fs::path& papka, Whisper& holat, std::string_view baytlar) {
    auto ish = ish_papkasi(papka);
    if (!ish) return xato(ish.error());
    const std::uint64_t n = holat.ishlar.fetch_add(1);
    // The RIFF size field holds N + 36, so N must leave room for those 36 bytes.
    if (baytlar.size() > std::numeric_limits<std::uint32_t>::max() - 36u) return xato("Ovoz juda uzun");
    const std::string raqam = std::to_string(n);
    const std::string nom = raqam + ".wav";
    // A stale job file, or a link planted under its name, is removed (never what a link names) and
    // the job file is created afresh, exclusively.
    std::optional<fd_io::Descriptor> f;
    for (int urinish = 0; !f; ++urinish) {
        if (::unlinkat(ish->get(), nom.c_str(), 0) != 0 && errno != ENOENT) return xato(fd_io::system_text(errno));
        const int fd = ::openat(ish->get(), nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) f.emplace(fd);
        else if (errno != EEXIST || urinish >= 3) return xato(fd_io::system_text(errno));
    }
    if (auto r = fd_io::write_all(*f, wav_sarlavhasi(static_cast<std::uint32_t>(baytlar.size()))); !r)
        return xato(r.error());
    if (auto r = fd_io::write_all(*f, baytlar); !r) return xato(r.error());
    if (auto r = f->close(); !r) return xato(r.error());
    return raqam;
}

Natija<std::string> whisper_wav(const Papkalar& papkalar, Whisper& holat,
                                Natija<std::reference_wrapper<Baytlar>> yuklama) {
    if (!yuklama) return xato(yuklama.error());
    auto papka = whisper_dir(papkalar);
    if (!papka) return xato(papka.error());
    return wav_yoz(*papka, holat, yuklama->get());
}

unsigned iplar_soni(unsigned protsessorlar) {
    const unsigned n = protsessorlar > 5 ? protsessorlar / 2 : 2;
    return std::min(n, 8u);
}

std::chrono::seconds sukut_muddati(std::uint64_t soniya) {
    return std::chrono::seconds(std::max<std::uint64_t>(soniya, 300));
}

std::vector<std::string> buyruq_qatori(std::string_view id, std::string_view til, unsigned iplar, bool dtw) {
    const std::string ish = "ish/" + std::string(id);
    std::vector<std::string> a = {"-m", "ggml-small-q5_1.bin", "-f", ish + ".wav", "-l", std::string(til),
                                  "-t", std::to_string(iplar), "-pp", "-np", "-ojf", "-of", ish};
    if (dtw) a.insert(a.end(), {"-nfa", "-dtw", "small"});
    return a;
}

std::optional<std::uint64_t> foiz_satri(std::string_view satr) {
    constexpr std::string_view kBelgi = "progress =";
    const auto joy = satr.find(kBelgi);
    if (joy == std::string_view::npos) return std::nullopt;
    std::string_view qiymat = trim(satr.substr(joy + kBelgi.size()));
    while (!qiymat.empty() && qiymat.back() == '%') qiymat.remove_suffix(1);
    qiymat = trim(qiymat);
    if (!qiymat.empty() && qiymat.front() == '+') qiymat.remove_prefix(1);
    if (qiymat.empty() || qiymat.front() < '0' || qiymat.front() > '9') return std::nullopt;
    std::uint64_t n = 0;
    auto [oxir, ec] = std::from_chars(qiymat.data(), qiymat.data() + qiymat.size(), n);
    if (ec != std::errc() || oxir != qiymat.data() + qiymat.size()) return std::nullopt;
    return n;
}

Natija<tartibli_json> tanib_ol(Whisper& holat, const Sozlama& sozlama, std::string_view id, std::string_view til,
                                std::uint64_t soniya, const std::function<void(std::uint64_t)>& foizda) {
    const std::uint64_t boshida = holat.bekor.boshla();  // only a cancel from here on stops this run
    if (!raqamlar(id)) return xato("noto'g'ri ish raqami");
    if (!kichik_harflar(til)) return xato("noto'g'ri til");

    // One recogniser at a time: a second run would fight the first over the process slot.
    WhisperBandi navbat(holat, &Whisper::tanimoqda);
    if (!navbat.olindimi()) return xato(std::string(kBand));

    // The job's files are removed and read inside the held work folder, never through a link.
    auto ish = ish_papkasi(sozlama.papka);
    if (!ish) return xato(ish.error());
    const std::string wav = std::string(id) + ".wav";
    const std::string chiqish = std::string(id) + ".json";
    ::unlinkat(ish->get(), chiqish.c_str(), 0);

    const auto sukut = sozlama.sukut ? *sozlama.sukut : std::chrono::milliseconds(sukut_muddati(soniya));
    auto natija = [&]() -> Natija<tartibli_json> {
        bool dtw = true;
        auto r = bir_marta(holat, sozlama, id, til, true, boshida, sukut, foizda);
        if (!r) {
            if (r.error() == "bekor" || r.error().find("AVX2") != std::string::npos) return xato(r.error());
            dtw = false;
            if (auto ikkinchi = bir_marta(holat, sozlama, id, til, false, boshida, sukut, foizda); !ikkinchi)
                return xato(ikkinchi.error());
        }
        auto matn = fd_io::read_file_at(ish->get(), chiqish.c_str(), sozlama.natija_chegarasi);
        if (!matn && matn.error().err == EFBIG) return xato("Whisper natijasi juda katta, o'qib bo'lmadi.");
        if (!matn) return xato(shablon("Whisper natijasi o'qilmadi: {}", matn.error().matn));
        return tartibli_json{{"json", utf8_lossy(*matn)}, {"dtw", dtw}};
    }();
    ::unlinkat(ish->get(), wav.c_str(), 0);
    ::unlinkat(ish->get(), chiqish.c_str(), 0);
    return natija;
}

Natija<tartibli_json> whisper_ishla(const Papkalar& papkalar, Whisper& holat, std::string_view id,
                                     std::string_view til, std::uint64_t soniya, const Kanal& kanal) {
    auto papka = whisper_dir(papkalar);
    if (!papka) return xato(papka.error());
    Sozlama sozlama;
    sozlama.papka = *papka;
    sozlama.dastur = papkalar.resurslar() / "whisper" / "whisper-cli";
    sozlama.protsessorlar = std::max(1u, std::thread::hardware_concurrency());
    return tanib_ol(holat, sozlama, id, til, soniya, [&kanal](std::uint64_t foiz) { kanal.yubor(foiz); });
}

}  // namespace lumivar::whisper
