#include "host/ws_seans.hpp"

#include "lib/ascii.hpp"
#include "lib/json_oqish.hpp"
#include "lib/ruxsatlar.hpp"

#include <algorithm>
#include <optional>
#include <variant>

namespace lumivar::host {

namespace {

std::string uzunlik_oldidan(std::string_view sarlavha, std::string_view tana) {
    const auto n = static_cast<std::uint32_t>(sarlavha.size());
    std::string out{static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
                    static_cast<char>(n)};
    out.reserve(4 + sarlavha.size() + tana.size());
    out.append(sarlavha).append(tana);
    return out;
}

// Answers one call on its socket. Settles once; progress after the settlement is dropped.
class WsJavobchi final : public Javobchi {
public:
    WsJavobchi(std::shared_ptr<net::io_context> ioc, std::weak_ptr<WsSeans> soket, json id)
        : ioc_(std::move(ioc)), soket_(std::move(soket)), id_(std::move(id)) {}

    void hal(const json& qiymat) override {
        if (yakunla()) yubor({sim_matni({{"id", id_}, {"javob", qiymat}}), false, true});
    }
    void hal_tartibli(const tartibli_json& qiymat) override {
        if (yakunla()) yubor({sim_matni_tartibli({{"id", id_}, {"javob", qiymat}}), false, true});
    }
    void hal_baytlar(Baytlar baytlar) override {
        if (yakunla()) yubor({uzunlik_oldidan(sim_matni({{"id", id_}}), baytlar), true, true});
    }
    void rad(const json& qiymat) override {
        if (yakunla()) yubor({sim_matni({{"id", id_}, {"xato", qiymat}}), false, true});
    }
    void kanal(std::uint64_t id, const json& xabar) override {
        if (!yakunlangan_.load()) yubor({sim_matni({{"kanal", id}, {"xabar", xabar}})});
    }

private:
    bool yakunla() { return !yakunlangan_.exchange(true); }
    void yubor(Kadr k) {
        if (auto s = soket_.lock()) s->yoz(std::move(k));
    }

    std::shared_ptr<net::io_context> ioc_;  // the socket's executor outlives any frame posted to it
    std::weak_ptr<WsSeans> soket_;
    json id_;
    std::atomic<bool> yakunlangan_{false};
};

// One call as the page sent it, in either of the bridge's two frame shapes.
struct Kiruvchi {
    json id;
    std::string buyruq;
    std::variant<json, Baytlar> yuk;
    std::map<std::string, std::string> sarlavhalar;
    std::vector<json::json_pointer> takror_kalitlar;
};

std::optional<Kiruvchi> konvertdan(const json& konvert) {
    if (!konvert.is_object()) return std::nullopt;
    auto id = konvert.find("id");
    auto buyruq = konvert.find("buyruq");
    if (id == konvert.end() || !id->is_number() || buyruq == konvert.end() || !buyruq->is_string())
        return std::nullopt;
    return Kiruvchi{*id, buyruq->get<std::string>(), {}, {}, {}};
}

// A call refused before it could be taken, answered on its id.
struct Rad {
    json id;
    std::string xato;
};

// {"id", "buyruq", "args"}. A frame over the keyed-JSON bounds is refused by its id when the id and the
// name come before the arguments, as the page's bridge writes them.
std::variant<std::monostate, Kiruvchi, Rad> matn_kadri(std::string_view baytlar) {
    std::vector<json::json_pointer> takrorlar;
    QismanOqilgan qisman;
    if (baytlar.size() > kEngKattaJsonXabar) {
        // Read no further than the envelope's object, id and name.
        auto konvert = json_oqi(baytlar, 3, nullptr, qisman);
        auto k = konvertdan(konvert ? *konvert : qisman.qiymat);
        if (!k) return std::monostate{};
        return Rad{std::move(k->id), katta_sorov_matni()};
    }
    auto konvert = json_oqi(baytlar, kJsonXabarQiymatlari, &takrorlar, qisman);
    if (!konvert && qisman.juda_kop) {
        auto k = konvertdan(qisman.qiymat);
        if (!k) return std::monostate{};
        return Rad{std::move(k->id), kop_qiymatli_sorov_matni()};
    }
    if (!konvert) return std::monostate{};
    auto k = konvertdan(*konvert);
    if (!k) return std::monostate{};
    auto args = konvert->find("args");
    k->yuk = args == konvert->end() ? json::object() : std::move(*args);
    // Keys repeated inside the arguments, as pointers into them.
    for (auto& p : takrorlar) {
        const std::string yol = p.to_string();
        if (yol.starts_with("/args/")) k->takror_kalitlar.emplace_back(yol.substr(5));
    }
    return std::move(*k);
}

// 4-byte big-endian length N, N bytes of {"id", "buyruq", "sarlavhalar"}, then the body.
std::optional<Kiruvchi> yuklash_kadri(std::string_view baytlar) {
    if (baytlar.size() < 4) return std::nullopt;
    auto b = [&](int i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(baytlar[i])); };
    const std::uint32_t n = b(0) << 24 | b(1) << 16 | b(2) << 8 | b(3);
    if (n > baytlar.size() - 4) return std::nullopt;
    auto o = json_oqi(baytlar.substr(4, n), kYuklamaBoshiQiymatlari, nullptr);
    if (!o) return std::nullopt;
    const json konvert = std::move(*o);
    auto k = konvertdan(konvert);
    if (!k) return std::nullopt;
    if (auto s = konvert.find("sarlavhalar"); s != konvert.end()) {
        if (!s->is_object()) return std::nullopt;
        for (const auto& [nom, qiymat] : s->items()) {
            if (!qiymat.is_string()) return std::nullopt;
            k->sarlavhalar[ascii_lower(nom)] = qiymat.get<std::string>();
        }
    }
    k->yuk = Baytlar(baytlar.substr(4 + n));
    return k;
}

}  // namespace

WsSeans::WsSeans(Server::Ichki& ichki, std::shared_ptr<const Oyna> oyna, beast::tcp_stream stream)
    : ichki_(ichki), oyna_(std::move(oyna)), ws_(std::move(stream)), muddat_(ws_.get_executor()) {}

WsSeans::~WsSeans() { chaqiruvchi_->tugat(); }

void WsSeans::boshla(http::request<http::string_body> sorov) {
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kEngKattaXabar);
    ws_.async_accept(sorov, [self = shared_from_this()](beast::error_code ec) {
        if (ec || !self->ichki_.royxatga_ol(self)) return;
        self->oqi();
    });
}

void WsSeans::oqi() {
    if (javob_soni_ > kNavbatKadrlari || javob_baytlari_ > kNavbatBaytlari) {
        javoblar_kutilmoqda_ = true;  // read on once they have left
        return;
    }
    // A message is read whole while it is small; a larger one takes room in the budget as it comes.
    ws_.async_read_some(buf_, kKichikTana - buf_.size(), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec) return self->uzildi();
        if (self->ws_.is_message_done()) return self->tahlilga(nullptr);
        if (self->buf_.size() < kKichikTana) return self->oqi();
        self->oqish_vaqti_ = {};
        self->joy_ol();
    });
}

void WsSeans::uzildi() {
    uzilgan_ = true;
    ruxsat_.reset();
    chaqiruvchi_->tugat();
}

// Dropped at once, with what it has not read: it reads afresh when it reconnects.
void WsSeans::tashla() {
    uzilgan_ = true;
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().set_option(net::socket_base::linger(true, 0), ec);
    yop();
}

void WsSeans::joy_ol() {
    // The rest of the frame being read, as its header gives it, but no more than has come so far: a
    // header may promise far more than ever comes.
    constexpr std::size_t kEngKichikQadam = std::size_t{64} << 10;
    const std::size_t qadam = std::clamp(ws_.read_size_hint(1), kEngKichikQadam, std::max(buf_.size(), kKichikTana));
    // Parsing holds the frame and the value taken from it: an upload's body copied out, or JSON's tokens.
    const std::size_t karra = ws_.got_text() ? kJsonTahlilKarrasi : 2;
    auto davom = [self = shared_from_this(), qadam](Ruxsat ruxsat) {
        net::dispatch(self->ws_.get_executor(), [self, qadam, ruxsat = std::move(ruxsat)]() mutable {
            if (ruxsat) self->ruxsat_ = std::move(ruxsat);
            self->izn_ += qadam;
            self->kattasini_oqi();
        });
    };
    if (ruxsat_) return ichki_.byudjet->kengaytir(ruxsat_, qadam * karra, [davom] { davom(nullptr); });
    izn_ = buf_.size();
    ichki_.byudjet->ol((izn_ + qadam) * karra, std::move(davom));
}

void WsSeans::kattasini_oqi() {
    using namespace std::chrono;
    const auto muddat = kKattaXabarMuddati + seconds(buf_.size() / kSekinOqishTezligi);
    if (oqish_vaqti_ >= muddat) return tashla();
    const std::uint64_t raqam = ++oqish_raqami_;
    muddat_.expires_after(muddat - oqish_vaqti_);
    muddat_.async_wait([self = shared_from_this(), raqam](beast::error_code ec) {
        if (!ec && raqam == self->oqish_raqami_) self->tashla();
    });
    const auto boshi = steady_clock::now();
    ws_.async_read_some(buf_, izn_ - buf_.size(), [self = shared_from_this(), boshi](beast::error_code ec, std::size_t) {
        ++self->oqish_raqami_;
        self->muddat_.cancel();
        self->oqish_vaqti_ += steady_clock::now() - boshi;
        if (ec) return self->uzildi();
        if (self->ws_.is_message_done()) return self->tahlilga(std::move(self->ruxsat_));
        if (self->buf_.size() < self->izn_) return self->kattasini_oqi();
        self->joy_ol();
    });
}

// The message goes to a parsing thread with its buffer; the next one is read once it is handed on,
// so a socket's calls reach the dispatcher in the order they came. Its room in the budget goes with
// the call and is given back once its command starts (a call waiting in a queue still holds what it
// was given), not when it ends: the command may take long.
void WsSeans::tahlilga(Ruxsat ruxsat) {
    auto tampon = std::make_shared<beast::flat_buffer>(std::move(buf_));
    buf_ = beast::flat_buffer();
    const bool matn = ws_.got_text();
    net::post(ichki_.tahlilchi(tampon->size()), [self = shared_from_this(), tampon, matn, ruxsat = std::move(ruxsat)]() mutable {
        auto d = tampon->cdata();
        const bool togri = self->xabar({static_cast<const char*>(d.data()), d.size()}, matn, std::move(ruxsat));
        tampon.reset();
        net::post(self->ws_.get_executor(), [self, togri] {
            if (self->uzilgan_) return;
            if (togri) return self->oqi();
            // A frame that cannot be answered (no id, not the bridge's shape) ends the socket: the
            // page's bridge and the host disagree about the protocol.
            self->uzilgan_ = true;
            self->ws_.async_close(websocket::close_code::bad_payload, [self](beast::error_code) {});
        });
    });
}

bool WsSeans::xabar(std::string_view baytlar, bool matn, Ruxsat ruxsat) {
    std::optional<Kiruvchi> kiruvchi;
    if (!matn) {
        kiruvchi = yuklash_kadri(baytlar);
    } else {
        auto kadr = matn_kadri(baytlar);
        if (auto* rad = std::get_if<Rad>(&kadr)) {
            WsJavobchi(ichki_.ioc, weak_from_this(), std::move(rad->id)).rad(rad->xato);
            return true;
        }
        if (auto* k = std::get_if<Kiruvchi>(&kadr)) kiruvchi = std::move(*k);
    }
    if (!kiruvchi) return false;
    auto& [id, buyruq, yuk, sarlavhalar, takror_kalitlar] = *kiruvchi;
    auto javobchi = std::make_shared<WsJavobchi>(ichki_.ioc, weak_from_this(), std::move(id));
    switch (ichki_.qabul(*oyna_, buyruq, true)) {
        case Qabul::topilmadi: javobchi->rad(topilmadi_matni(buyruq)); return true;
        case Qabul::ruxsatsiz: javobchi->rad(ruxsat_rad_matni(buyruq)); return true;
        case Qabul::qabul: break;
    }
    ichki_.bajar(*oyna_,
                 Chaqiruv{std::move(buyruq), std::move(yuk), std::move(sarlavhalar), std::move(javobchi),
                          std::move(takror_kalitlar), chaqiruvchi_, std::move(ruxsat)},
                 this);
    return true;
}

// From any thread. Runs in place when already on the socket's strand, else queues behind the frames
// posted before it. Events and progress are counted here, before they reach the strand, so that a
// page which reads nothing cannot make the program hold more than the queue's bounds.
void WsSeans::yoz(Kadr kadr) {
    if (ortda_qoldi_.load()) return;
    const std::size_t n = kadr.baytlar.size();
    if (kadr.javob) {
        ++javob_soni_;
        javob_baytlari_ += n;
    } else {
        const std::size_t soni = ++navbat_soni_;
        const std::size_t baytlar = navbat_baytlari_ += n;
        if (soni > kNavbatKadrlari || baytlar - n > kNavbatBaytlari) {
            chiqdi(kadr);
            if (ortda_qoldi_.exchange(true)) return;
            net::post(ws_.get_executor(), [self = shared_from_this()] { self->tashla(); });
            return;
        }
    }
    net::dispatch(ws_.get_executor(), [self = shared_from_this(), kadr = std::move(kadr)]() mutable {
        if (self->uzilgan_) return self->chiqdi(kadr);
        self->navbat_.push_back(std::move(kadr));
        if (self->navbat_.size() == 1) self->keyingi_kadr();
    });
}

// From any thread for events and progress; on the strand for answers.
void WsSeans::chiqdi(const Kadr& kadr) {
    if (!kadr.javob) {
        --navbat_soni_;
        navbat_baytlari_ -= kadr.baytlar.size();
        return;
    }
    --javob_soni_;
    javob_baytlari_ -= kadr.baytlar.size();
    if (javoblar_kutilmoqda_ && !uzilgan_ && javob_soni_ <= kNavbatKadrlari && javob_baytlari_ <= kNavbatBaytlari) {
        javoblar_kutilmoqda_ = false;
        oqi();
    }
}

void WsSeans::keyingi_kadr() {
    ws_.binary(navbat_.front().ikkilik);
    ws_.async_write(net::buffer(navbat_.front().baytlar), [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec) {
            self->uzilgan_ = true;
            for (const auto& k : self->navbat_) self->chiqdi(k);
            self->navbat_.clear();
            return;
        }
        self->chiqdi(self->navbat_.front());
        self->navbat_.pop_front();
        if (!self->navbat_.empty()) self->keyingi_kadr();
    });
}

void WsSeans::yop() {
    beast::error_code ec;
    beast::get_lowest_layer(ws_).socket().close(ec);
}

std::uint64_t WsSeans::tingla(std::string nom) {
    const std::uint64_t id = ++ichki_.oxirgi_tinglovchi;
    std::lock_guard lock(tinglovchilar_mu_);
    tinglovchilar_.emplace(id, std::move(nom));
    return id;
}

void WsSeans::bekor(std::uint64_t id) {
    std::lock_guard lock(tinglovchilar_mu_);
    tinglovchilar_.erase(id);
}

bool WsSeans::tinglaydimi(std::string_view nom) const {
    std::lock_guard lock(tinglovchilar_mu_);
    return std::ranges::any_of(tinglovchilar_, [&](const auto& t) { return t.second == nom; });
}

}  // namespace lumivar::host
