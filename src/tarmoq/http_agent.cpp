#include "tarmoq/http_agent.hpp"

#include "lib/ascii.hpp"
#include "tarmoq/curl_tutqich.hpp"
#include "tarmoq/url_qismlari.hpp"
#include "tarmoq/yonaltirish_qoidasi.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>

namespace lumivar::tarmoq {

namespace {

using Soat = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds ulanish_muddati{20'000};
constexpr int eng_kop_yonaltirish = 10;
// Headers that describe a request body; they go when a redirect drops the body.
constexpr std::array<std::string_view, 5> tana_sarlavhalari = {"content-type", "content-length", "content-encoding",
                                                               "content-language", "content-location"};

struct SlistOchir {
    void operator()(curl_slist* s) const { curl_slist_free_all(s); }
};
using Slist = std::unique_ptr<curl_slist, SlistOchir>;

bool bor(const HttpSarlavhalar& sarlavhalar, std::string_view nom) {
    return std::ranges::any_of(sarlavhalar, [&](const auto& s) { return ascii_iequals(s.first, nom); });
}

std::string_view qirqilgan(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

bool yonaltirish_status(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string vaqt_tugadi() { return curl_easy_strerror(CURLE_OPERATION_TIMEDOUT); }

// A header's name or value with CR, LF or NUL would let it smuggle further headers into the request.
Natija<> sarlavhalar_toza(const HttpSarlavhalar& sarlavhalar) {
    for (const auto& [nom, qiymat] : sarlavhalar) {
        const bool yomon =
            std::ranges::any_of(nom + qiymat, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
        if (yomon || nom.empty()) return xato(shablon("Invalid header \"{}\"", nom));
    }
    return {};
}

// One transfer of the redirect chain.
struct Qadam {
    CURL* curl = nullptr;
    const TanaQabul* qabul = nullptr;  // null: keep the body
    const BoshQabul* bosh = nullptr;
    HttpJavob javob;
    bool bosh_korildi = false;
    bool bosh_rad_etdi = false;

    // A redirect's own body is never the caller's answer.
    bool yonaltirish() const {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        return yonaltirish_status(status) && javob.sarlavha("location").has_value();
    }

    // An answer's header block ended; the final answer's goes to `bosh` (interim answers and redirects pass
    // by, and so do trailers after the body). False ends the transfer.
    bool bosh_tugadi() {
        if (bosh == nullptr || bosh_korildi) return true;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (status < 200 || yonaltirish()) return true;
        bosh_korildi = true;
        javob.status = status;
        bosh_rad_etdi = !(*bosh)(javob);
        return !bosh_rad_etdi;
    }
};

size_t sarlavha_oldi(char* p, size_t hajm, size_t soni, void* ud) {
    auto& qadam = *static_cast<Qadam*>(ud);
    const std::string_view satr(p, hajm * soni);
    auto& sarlavhalar = qadam.javob.sarlavhalar;
    if (satr.starts_with("HTTP/")) {
        sarlavhalar.clear();  // an interim (100) or proxy answer came before this one
    } else if (satr == "\r\n" || satr == "\n") {
        if (!qadam.bosh_tugadi()) return 0;
    } else if ((satr.starts_with(' ') || satr.starts_with('\t')) && !sarlavhalar.empty()) {
        const auto davomi = qirqilgan(satr);  // an obsolete folded line continues the last value
        if (!davomi.empty()) sarlavhalar.back().second.append(" ").append(davomi);
    } else if (const auto ikki_nuqta = satr.find(':'); ikki_nuqta != std::string_view::npos) {
        sarlavhalar.emplace_back(std::string(qirqilgan(satr.substr(0, ikki_nuqta))),
                                 std::string(qirqilgan(satr.substr(ikki_nuqta + 1))));
    }
    return hajm * soni;
}

size_t tana_oldi(char* p, size_t hajm, size_t soni, void* ud) {
    auto& qadam = *static_cast<Qadam*>(ud);
    const std::string_view bolak(p, hajm * soni);
    if (qadam.yonaltirish()) return bolak.size();
    if (qadam.qabul == nullptr) {
        qadam.javob.tana.append(bolak);
        return bolak.size();
    }
    return (*qadam.qabul)(bolak) ? bolak.size() : 0;
}

bool ip_literal(std::string_view host) {
    const auto ochiq = host.starts_with('[') ? host.substr(1, host.size() - 2) : host;
    boost::system::error_code xatolik;
    boost::asio::ip::make_address(ochiq, xatolik);
    return !xatolik;
}

// The method and body to send after a redirect, as browsers do: 303 turns everything but HEAD into a body-less
// GET, 301 and 302 do so for POST, and 307 and 308 repeat the request as it was.
void usulni_moslashtir(HttpSorov& sorov, long status) {
    const bool get_boladi =
        (status == 303 && sorov.usul != "HEAD") || ((status == 301 || status == 302) && sorov.usul == "POST");
    if (!get_boladi) return;
    sorov.usul = "GET";
    sorov.tana.clear();
    std::erase_if(sorov.sarlavhalar, [](const auto& s) {
        return std::ranges::any_of(tana_sarlavhalari, [&](std::string_view t) { return ascii_iequals(s.first, t); });
    });
}

// Whether a transfer that ran out of time was still sending its body: connected and the request begun,
// but not every byte of the body gone.
bool yuborilmoqda_edi(CURL* c, std::size_t tana) {
    curl_off_t boshlandi = 0, yuborildi = 0;
    if (tana == 0 || curl_easy_getinfo(c, CURLINFO_PRETRANSFER_TIME_T, &boshlandi) != CURLE_OK || boshlandi <= 0)
        return false;
    if (curl_easy_getinfo(c, CURLINFO_SIZE_UPLOAD_T, &yuborildi) != CURLE_OK) return false;
    return static_cast<std::uint64_t>(yuborildi) < tana;
}

struct QadamNatijasi {
    HttpJavob javob;
    std::optional<std::string> keyingi_url;
};

Natija<QadamNatijasi> bir_qadam(const HttpSorov& sorov, Soat::time_point muddat, const BoshQabul* bosh,
                                const TanaQabul* qabul, const Ipv4Birinchi& resolver) {
    const auto boshlanish = Soat::now();
    if (boshlanish >= muddat) return xato(vaqt_tugadi());
    const auto qolgan = std::chrono::duration_cast<milliseconds>(muddat - boshlanish) + milliseconds(1);

    CurlTutqich egasi = yangi_curl();
    CURL* c = egasi.get();
    if (c == nullptr) return xato(curl_easy_strerror(CURLE_FAILED_INIT));

    // Resolve here so connections go IPv4 first. When the lookup fails (a proxy may be the only way out)
    // curl resolves on its own and reports its own failure; a lookup that ran out of time ends the call.
    Slist resolve;
    auto ulanish = std::min(ulanish_muddati, qolgan);
    if (auto qismlar = url_qismlari(sorov.url); qismlar && !ip_literal(qismlar->host)) {
        const auto port = static_cast<std::uint16_t>(std::stoul(qismlar->port));
        auto manzillar = resolver.resolve_ipv4_first(qismlar->host, port, ulanish);
        const auto otdi = std::chrono::duration_cast<milliseconds>(Soat::now() - boshlanish);
        if (!manzillar && otdi >= ulanish) return xato(manzillar.error());
        if (manzillar && !manzillar->empty())
            resolve.reset(curl_slist_append(nullptr, resolve_entry(qismlar->host, qismlar->port, *manzillar).c_str()));
        ulanish = std::max(ulanish - otdi, milliseconds(1));
    }

    Qadam qadam{.curl = c, .qabul = qabul, .bosh = bosh};
    std::array<char, CURL_ERROR_SIZE> xato_matni{};
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, xato_matni.data());
    curl_easy_setopt(c, CURLOPT_URL, sorov.url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);  // a proxy's tunnel answer is no answer of ours
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // redirects are followed by hand, under our rules
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(qolgan.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(ulanish.count()));
    if (resolve) curl_easy_setopt(c, CURLOPT_RESOLVE, resolve.get());

    Slist sarlavhalar;
    auto qosh = [&](const std::string& satr) {
        curl_slist* bosh = curl_slist_append(sarlavhalar.get(), satr.c_str());
        if (bosh != nullptr && !sarlavhalar) sarlavhalar.reset(bosh);
    };
    for (const auto& [nom, qiymat] : sorov.sarlavhalar) qosh(qiymat.empty() ? nom + ";" : nom + ": " + qiymat);
    qosh("Expect:");  // no 100-continue pause before large bodies

    if (sorov.usul == "HEAD") {
        curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    } else if (sorov.usul == "POST" || !sorov.tana.empty()) {
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sorov.tana.size()));
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, sorov.tana.data());
        if (sorov.usul != "POST") curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, sorov.usul.c_str());
        if (!bor(sorov.sarlavhalar, "content-type")) qosh("Content-Type:");  // curl would add a form type
    } else if (sorov.usul != "GET") {
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, sorov.usul.c_str());
    }
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, sarlavhalar.get());
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, sarlavha_oldi);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &qadam);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, tana_oldi);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &qadam);

    // A declined answer ends the transfer on purpose: it is answered without its body.
    if (const CURLcode rc = curl_easy_perform(c); rc != CURLE_OK && !qadam.bosh_rad_etdi) {
        if (rc == CURLE_OPERATION_TIMEDOUT && yuborilmoqda_edi(c, sorov.tana.size())) return xato(kYuborishdaVaqtTugadi);
        return xato(xato_matni[0] != '\0' ? std::string(xato_matni.data()) : curl_easy_strerror(rc));
    }

    QadamNatijasi natija{std::move(qadam.javob), std::nullopt};
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &natija.javob.status);
    char* keyingi = nullptr;
    if (yonaltirish_status(natija.javob.status) && curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &keyingi) == CURLE_OK &&
        keyingi != nullptr)
        natija.keyingi_url = keyingi;
    return natija;
}

Soat::time_point muddat_hisobla(std::uint64_t soniya) {
    constexpr std::uint64_t bir_yil = 365ULL * 24 * 3600;  // keeps the sum far from overflow
    return Soat::now() + std::chrono::seconds(std::min(soniya, 100 * bir_yil));
}

Natija<HttpJavob> bajar(HttpSorov sorov, std::uint64_t soniya, const BoshQabul* bosh, const TanaQabul* qabul,
                        const Ipv4Birinchi& resolver) {
    curl_tayyorla();
    const auto muddat = muddat_hisobla(soniya);
    if (auto toza = sarlavhalar_toza(sorov.sarlavhalar); !toza) return xato(toza.error());
    const auto boshi = url_qismlari(sorov.url);

    for (int yonaltirishlar = 0;; ++yonaltirishlar) {
        auto qadam = bir_qadam(sorov, muddat, bosh, qabul, resolver);
        if (!qadam) return xato(qadam.error());
        if (!qadam->keyingi_url) return std::move(qadam->javob);
        if (yonaltirishlar == eng_kop_yonaltirish)
            return xato(shablon("Maximum ({}) redirects followed", std::to_string(eng_kop_yonaltirish)));

        const auto hozir = url_qismlari(sorov.url);
        const auto keyin = url_qismlari(*qadam->keyingi_url);
        if (!hozir || !keyin || !redirect_allowed(*hozir, *keyin))
            return xato("Refused to follow a redirect to a non-HTTPS address");
        if (!boshi || *keyin != *boshi)
            std::erase_if(sorov.sarlavhalar, [](const auto& s) { return is_credential_header(s.first); });
        usulni_moslashtir(sorov, qadam->javob.status);
        sorov.url = std::move(*qadam->keyingi_url);
    }
}

}  // namespace

std::optional<std::string> HttpJavob::sarlavha(std::string_view nom) const {
    for (const auto& [n, qiymat] : sarlavhalar)
        if (ascii_iequals(n, nom)) return qiymat;
    return std::nullopt;
}

Natija<HttpJavob> HttpAgent::sorov(const HttpSorov& sorov) const {
    return bajar(sorov, soniya_, nullptr, nullptr, resolver_);
}

Natija<HttpJavob> HttpAgent::sorov(const HttpSorov& sorov, const TanaQabul& qabul) const {
    return bajar(sorov, soniya_, nullptr, &qabul, resolver_);
}

Natija<HttpJavob> HttpAgent::sorov(const HttpSorov& sorov, const BoshQabul& bosh, const TanaQabul& qabul) const {
    return bajar(sorov, soniya_, &bosh, &qabul, resolver_);
}

std::string resolve_entry(std::string_view host, std::string_view port, const std::vector<SoketManzil>& manzillar) {
    std::string satr = std::string(host) + ":" + std::string(port) + ":";
    for (std::size_t i = 0; i < manzillar.size(); ++i) {
        const auto ip = manzillar[i].address();
        if (i > 0) satr += ",";
        satr += ip.is_v6() ? "[" + ip.to_string() + "]" : ip.to_string();
    }
    return satr;
}

}  // namespace lumivar::tarmoq
