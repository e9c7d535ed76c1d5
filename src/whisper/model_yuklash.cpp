#include "whisper/model_yuklash.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/qulf.hpp"
#include "lib/xesh.hpp"
#include "tarmoq/curl_tutqich.hpp"
#include "tarmoq/url_qismlari.hpp"
#include "tarmoq/xatolar.hpp"
#include "tarmoq/xizmat_manzili.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <system_error>

namespace lumivar::whisper {

namespace {

using Soat = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view kModelUrl = "https://huggingface.co/ggerganov/whisper.cpp/resolve/main/ggml-small-q5_1.bin";
constexpr std::string_view kModelSha256 = "ae85e4a935d7a567bd102fe55afc16bb595bdb618e11b2fc7591bc08120411bb";

constexpr long kBolak = 262'144;           // curl's one receive buffer, reused for the whole body
constexpr auto kHisobotOraligi = 200ms;    // about five progress reports a second
constexpr int kTekshiruvMs = 100;          // cancel checks while waiting on the network
constexpr long kUlanishMs = 20'000;
// A transfer that moves no byte for this long has stalled; without a limit it could wait forever.
constexpr long kTurgunSoniya = 60;

constexpr std::string_view kBuzilgan =
    "Yuklangan fayl buzilgan (nazorat summasi mos kelmadi). Qayta urinib ko'ring.";

// The easy handle inside a multi handle, so the wait can look at the cancel signal every 100 ms.
class Uzatish {
public:
    explicit Uzatish(CURL* c) : c_(c), m_(curl_multi_init()) {
        if (m_ != nullptr) curl_multi_add_handle(m_, c_);
    }
    ~Uzatish() {
        if (m_ == nullptr) return;
        curl_multi_remove_handle(m_, c_);
        curl_multi_cleanup(m_);
    }
    Uzatish(const Uzatish&) = delete;
    Uzatish& operator=(const Uzatish&) = delete;

    // Runs to the end; `toxta` is asked between waits. The transfer's own result, or none when it was
    // stopped early.
    std::optional<CURLcode> bajar(const std::function<bool()>& toxta) {
        if (m_ == nullptr) return CURLE_OUT_OF_MEMORY;
        for (;;) {
            int davom = 0;
            if (curl_multi_perform(m_, &davom) != CURLM_OK) return CURLE_RECV_ERROR;
            if (davom == 0) break;
            if (toxta()) return std::nullopt;
            if (curl_multi_poll(m_, nullptr, 0, kTekshiruvMs, nullptr) != CURLM_OK) return CURLE_RECV_ERROR;
        }
        int qolgan = 0;
        while (CURLMsg* xabar = curl_multi_info_read(m_, &qolgan))
            if (xabar->msg == CURLMSG_DONE) return xabar->data.result;
        return CURLE_RECV_ERROR;
    }

private:
    CURL* c_;
    CURLM* m_;
};

// One download as curl's callbacks see it.
struct Yuklash {
    CURL* curl = nullptr;
    int papka = -1;  // the whisper folder, held open; the partial file is named within it
    const BekorHisob* bekor = nullptr;
    std::uint64_t boshida = 0;
    const std::function<void(std::uint64_t)>* hisobot = nullptr;
    std::uint64_t chegara = 0;  // the most bytes the body may have

    std::optional<Qulf> qulf;  // the folder's lock, held to the end of the download
    std::optional<fd_io::Descriptor> fayl;  // set once the answer has come: from then on a failure removes it
    std::optional<Sha256> sha;  // started with the partial file
    std::uint64_t jami = 0;
    Soat::time_point oxirgi_hisobot;
    std::optional<std::string> toxtash;  // why the program itself ended the transfer

    bool bekormi() const { return bekor->bekormi(boshida); }

    // The answer arrived: create the partial file afresh.
    bool boshla() {
        // A download of another running copy of the program holds the folder's lock, and its partial
        // file must stay as it is. Under the lock, whatever has the name (a crash's leftover, a planted
        // link) goes, never what a link names, and the file is created exclusively.
        // That download goes on for minutes: this one gives up at once rather than wait for it.
        auto olindi = qulf_ol(papka, std::chrono::milliseconds(0));
        if (!olindi) {
            toxtash = olindi.error() == EWOULDBLOCK || olindi.error() == EBUSY ? std::string(kYuklanmoqda)
                                                                               : fd_io::system_text(olindi.error());
            return false;
        }
        qulf.emplace(std::move(*olindi));
        const std::string nom(kQismNomi);
        if (::unlinkat(papka, nom.c_str(), 0) != 0 && errno != ENOENT) {
            toxtash = fd_io::system_text(errno);
            return false;
        }
        int fd;
        do {
            fd = ::openat(papka, nom.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            toxtash = fd_io::system_text(errno);
            return false;
        }
        fayl.emplace(fd);
        sha.emplace();
        if (bekormi()) {
            toxtash = "bekor";
            return false;
        }
        oxirgi_hisobot = Soat::now();
        return true;
    }

    bool bolak_oldi(std::string_view bolak) {
        if (!fayl && !boshla()) return false;
        if (bolak.size() > chegara - std::min(chegara, jami)) {
            toxtash = std::string(kJudaKatta);
            return false;
        }
        if (auto yozildi = fd_io::write_all(*fayl, bolak); !yozildi) {
            toxtash = yozildi.error();
            return false;
        }
        sha->qosh(bolak);
        jami += bolak.size();
        if (auto hozir = Soat::now(); hozir - oxirgi_hisobot > kHisobotOraligi) {
            (*hisobot)(jami);
            oxirgi_hisobot = hozir;
        }
        if (bekormi()) {
            toxtash = "bekor";
            return false;
        }
        return true;
    }

    std::string hex_digest() {
        if (!sha) sha.emplace();
        return hex_boshi(sha->yakun(), 32);
    }
};

// The end of each answer's header block; the partial file is created when it ends a 2xx answer
// (redirects and interim answers pass by).
size_t sarlavha_oldi(char* p, size_t hajm, size_t soni, void* ud) {
    auto& y = *static_cast<Yuklash*>(ud);
    const std::string_view satr(p, hajm * soni);
    if (satr != "\r\n" && satr != "\n") return satr.size();
    long status = 0;
    curl_easy_getinfo(y.curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299 || y.fayl) return satr.size();
    return y.boshla() ? satr.size() : 0;
}

size_t tana_oldi(char* p, size_t hajm, size_t soni, void* ud) {
    auto& y = *static_cast<Yuklash*>(ud);
    const std::string_view bolak(p, hajm * soni);
    return y.bolak_oldi(bolak) ? bolak.size() : 0;
}

// The transfer, from the request to the body's last byte.
Natija<> qabul_qil(Yuklash& y, const std::string& url) {
    tarmoq::curl_tayyorla();
    tarmoq::CurlTutqich egasi = tarmoq::yangi_curl();
    CURL* c = egasi.get();
    if (c == nullptr) return xato(shablon("Yuklab bo'lmadi: {}", tizim_xatosi(ENOMEM)));
    y.curl = c;

    // Plain http only for a loopback fake of the service; redirects only ever go to https.
    const auto qismlar = tarmoq::url_qismlari(url);
    const bool yaqin = qismlar && qismlar->sxema == "http" && tarmoq::is_loopback_host(qismlar->host);
    std::array<char, CURL_ERROR_SIZE> xato_matni{};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, xato_matni.data());
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, yaqin ? "http" : "https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, kUlanishMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, kTurgunSoniya);
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, kBolak);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, sarlavha_oldi);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &y);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, tana_oldi);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &y);

    Uzatish uzatish(c);
    const auto natija = uzatish.bajar([&] { return y.bekormi(); });
    if (!natija) return xato("bekor");
    if (y.toxtash) return xato(*y.toxtash);
    // An error status, or an answer that is neither a success nor an error (a redirect without a
    // target), is named by its status.
    auto status_xatosi = [&] {
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        return xato(shablon("Yuklab bo'lmadi: server {} holati bilan javob berdi", std::to_string(status)));
    };
    if (*natija == CURLE_HTTP_RETURNED_ERROR) return status_xatosi();
    if (*natija != CURLE_OK) {
        const std::string sabab = xato_matni[0] != '\0' ? std::string(xato_matni.data()) : curl_easy_strerror(*natija);
        return xato(shablon(y.fayl ? "Yuklash uzildi: {}" : "Yuklab bo'lmadi: {}", tarmoq::transport_failure_words(sabab, "")));
    }
    if (!y.fayl) return status_xatosi();
    return {};
}

}  // namespace

ModelManbasi model_manbasi() {
    return {tarmoq::xizmat_url("LUMIVAR_URL_MODEL", kModelUrl), std::string(kModelSha256)};
}

Natija<> model_yuklash(const fs::path& papka, std::optional<std::uint64_t> bosh_joy, const BekorHisob& bekor,
                       const ModelManbasi& manba, const std::function<void(std::uint64_t)>& hisobot) {
    if (bosh_joy && *bosh_joy < kKerakliJoy) return xato("Diskda joy yetmaydi: 240 MB kerak.");

    auto papka_fd = fd_io::open(papka, O_RDONLY | O_DIRECTORY);
    if (!papka_fd) return xato(fd_io::system_text(papka_fd.error()));
    Yuklash y;
    y.papka = papka_fd->get();
    y.bekor = &bekor;
    y.boshida = bekor.boshla();  // only a cancel from here on stops this download
    y.hisobot = &hisobot;
    y.chegara = manba.hajm + kOrtiqcha;

    auto natija = [&]() -> Natija<> {
        if (auto r = qabul_qil(y, manba.url); !r) return r;
        if (auto yopildi = y.fayl->close(); !yopildi) return yopildi;
        if (y.hex_digest() != manba.sha256) return xato(std::string(kBuzilgan));
        hisobot(y.jami);
        if (::renameat(y.papka, std::string(kQismNomi).c_str(), y.papka, std::string(kModelNomi).c_str()) != 0)
            return xato(fd_io::system_text(errno));
        return {};
    }();
    if (!natija && y.fayl) ::unlinkat(y.papka, std::string(kQismNomi).c_str(), 0);
    return natija;
}

Natija<> model_yukla(const Papkalar& papkalar, Whisper& holat, const Kanal& kanal) {
    WhisperBandi navbat(holat, &Whisper::yuklanmoqda);
    if (!navbat.olindimi()) return xato(std::string(kYuklanmoqda));
    auto papka = whisper_dir(papkalar);
    if (!papka) return xato(papka.error());
    std::error_code ec;
    fs::create_directories(*papka, ec);
    if (ec) return xato(tizim_xatosi(ec));
    return model_yuklash(*papka, free_disk_space(*papka), holat.bekor, model_manbasi(),
                         [&kanal](std::uint64_t jami) { kanal.yubor(jami); });
}

Natija<nlohmann::json> model_holati(const Papkalar& papkalar) {
    auto papka = whisper_dir(papkalar);
    if (!papka) return xato(papka.error());
    std::error_code ec;
    const auto hajm = fs::file_size(*papka / kModelNomi, ec);
    return nlohmann::json{{"bor", !ec && hajm == kModelHajmi}, {"hajm", kModelHajmi}};
}

}  // namespace lumivar::whisper
