// One HTTP connection: the origin checks, then the page's assets, the asset scope's files, the
// command route, or the upgrade to the command socket.
#include "host/fayl_javobi.hpp"
#include "host/kontent_turi.hpp"
#include "host/server_ichki.hpp"
#include "host/ws_seans.hpp"
#include "lib/ascii.hpp"
#include "lib/json_oqish.hpp"
#include "lib/ruxsatlar.hpp"

#include <algorithm>
#include <chrono>
#include <utility>

namespace lumivar::host {

namespace {

using Sorov = http::request<http::string_body>;

// A request head, including a keep-alive connection's wait for the next one: a connection that sends
// none in this time is dropped.
constexpr auto kBoshMuddati = std::chrono::seconds(10);
// A large body's wait for room in the budget: then it is refused, and the client may ask again.
constexpr auto kJoyMuddati = std::chrono::seconds(60);
// The body of an admitted command.
constexpr auto kOqishMuddati = std::chrono::seconds(60);
// Room kept in the read buffer for a body: each read takes as much as the buffer has room for, and
// a buffer left at a head's size reads a large upload a few hundred bytes per call.
constexpr std::size_t kTanaBuferi = std::size_t{64} << 10;
// Bodies waiting in the budget's queue: room for every connection to wait several times over, as
// those that have gone stay queued until their turn comes. Beyond it a body is refused at once.
constexpr std::size_t kJoyNavbati = 4 * kEngKopUlanish;
// Bytes a client may send ahead while its call runs; beyond them its connection is no longer watched.
constexpr std::size_t kKuzatishBuferi = std::size_t{64} << 10;

constexpr const char* kJoyYoq = "Katta so'rovlar navbati to'lgan: birozdan so'ng qayta urinib ko'ring.";

MatnJavob javob(const Sorov& sorov, http::status holat, std::string tana, std::string_view tur) {
    MatnJavob j{holat, sorov.version()};
    j.set(http::field::content_type, bsv(tur));
    j.keep_alive(sorov.keep_alive());
    j.body() = std::move(tana);
    j.prepare_payload();
    return j;
}

MatnJavob holat_javobi(const Sorov& sorov, http::status holat) {
    return javob(sorov, holat, std::string(http::obsolete_reason(holat)), "text/plain; charset=utf-8");
}

MatnJavob json_javobi(const Sorov& sorov, http::status holat, const json& qiymat) {
    return javob(sorov, holat, sim_matni(qiymat), "application/json");
}

std::string_view media_turi(std::string_view content_type) {
    content_type = content_type.substr(0, content_type.find(';'));
    while (!content_type.empty() && content_type.back() == ' ') content_type.remove_suffix(1);
    return content_type;
}

// True when `baytlar` hold nothing but whole requests, as the connection would read them next.
bool butun_sorovlar(net::const_buffer baytlar) {
    while (baytlar.size() > 0) {
        http::request_parser<http::string_body> p;
        p.eager(true);
        beast::error_code ec;
        baytlar += p.put(baytlar, ec);
        if (ec || !p.is_done()) return false;
    }
    return true;
}

using Ruxsat = std::shared_ptr<TanaByudjeti::Ruxsat>;

class HttpSeans final : public Ulanish, public std::enable_shared_from_this<HttpSeans> {
public:
    HttpSeans(Server::Ichki& ichki, tcp::socket soket)
        : ichki_(ichki), stream_(std::move(soket)), joy_taymeri_(stream_.get_executor()) {
        beast::error_code ec;
        stream_.socket().set_option(tcp::no_delay(true), ec);  // answers are small; never hold them back
    }

    void boshla() {
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->oqi(); });
    }

    void yop() override {
        beast::error_code ec;
        stream_.socket().close(ec);
    }

    void uzib_tashla() override {
        net::post(stream_.get_executor(), [self = shared_from_this()] {
            switch (self->kutish_.load()) {
                case Kutish::yoq: return;
                case Kutish::joy: return self->joy_berilmadi();
                case Kutish::tana:
                case Kutish::bosh: return self->yop();
            }
        });
    }

    // From any thread: the command route answers from wherever the command settles. In place when
    // already on the connection's strand.
    template <class Body>
    void yubor(http::response<Body> j) {
        auto p = std::make_shared<http::response<Body>>(std::move(j));
        net::dispatch(stream_.get_executor(), [self = shared_from_this(), p] {
            // A body this connection did not read is still on the wire: close after the answer.
            if (self->parser_ && !self->parser_->is_done()) p->keep_alive(false);
            self->chaqiruv_bor_ = false;
            if (self->kuzatilmoqda_) self->stream_.cancel();
            self->stream_.expires_never();  // a paused video may stop reading for a long time
            http::async_write(self->stream_, *p, [self, p](beast::error_code ec, std::size_t) {
                if (ec || p->need_eof()) return self->yop();
                if (self->kuzatilmoqda_) self->keyingisi_kutadi_ = true;  // the watch's read ends first
                else self->keyingisi();
            });
        });
    }

private:
    void kut(Kutish nima) {
        kutish_dan_ = std::chrono::steady_clock::now().time_since_epoch().count();
        kutish_ = nima;
    }

    void oqi() {
        parser_.emplace();
        parser_->body_limit(kEngKattaXabar);
        kut(Kutish::bosh);
        stream_.expires_after(kBoshMuddati);
        http::async_read_header(stream_, buf_, *parser_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            self->kut(Kutish::yoq);
            if (ec) return self->oqilmadi(ec);
            self->ishla(self->parser_->get());
        });
    }

    // After an answer: the next request, or the close once a client that has stopped sending has none
    // left (Asio would not report the end of its input a second time).
    void keyingisi() {
        if (sorab_bolgan_ && buf_.size() == 0) return yop();
        oqi();
    }

    // Only for a request that passed every check of its head: nothing is read before. A body that can
    // be large waits for room in the budget first, reading nothing (and the client that asks before
    // sending, nothing sent), until its deadline or until a new connection needs its place. Only the
    // timer holds the connection meanwhile: the budget's queue keeps no more of one that has gone.
    void joy_kut(std::shared_ptr<const Oyna> oyna, std::string nom) {
        const auto uzunlik = parser_->content_length();
        const std::size_t eng_kop = uzunlik ? static_cast<std::size_t>(*uzunlik) : kEngKattaXabar;
        if (eng_kop <= kKichikTana) return tana_oqi(std::move(oyna), std::move(nom), nullptr);
        if (ichki_.joy_kutayotgan_tanalar.fetch_add(1) >= kJoyNavbati) {
            --ichki_.joy_kutayotgan_tanalar;
            return joy_berilmadi();
        }
        const bool json_tana = ascii_iequals(media_turi(sv(parser_->get()[http::field::content_type])), "application/json");
        kut(Kutish::joy);
        stream_.expires_never();
        joy_taymeri_.expires_after(kJoyMuddati);
        joy_taymeri_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (!ec && self->kutish_ == Kutish::joy) self->joy_berilmadi();
        });
        ichki_.byudjet->ol(json_tana ? eng_kop * kJsonTahlilKarrasi : eng_kop,
                           [w = weak_from_this(), ijrochi = stream_.get_executor(), navbat = &ichki_.joy_kutayotgan_tanalar,
                            oyna = std::move(oyna), nom = std::move(nom)](Ruxsat r) mutable {
                               --*navbat;
                               net::dispatch(ijrochi, [w, oyna = std::move(oyna), nom = std::move(nom), r = std::move(r)]() mutable {
                                   auto self = w.lock();
                                   if (!self || self->kutish_ != Kutish::joy) return;  // the room goes back
                                   self->kut(Kutish::yoq);
                                   self->joy_taymeri_.cancel();
                                   self->tana_oqi(std::move(oyna), std::move(nom), std::move(r));
                               });
                           });
    }

    // The wait for room has ended without it: the client may send the call again.
    void joy_berilmadi() {
        kut(Kutish::yoq);
        joy_taymeri_.cancel();
        yubor(json_javobi(parser_->get(), http::status::bad_request, kJoyYoq));
    }

    void tana_oqi(std::shared_ptr<const Oyna> oyna, std::string nom, Ruxsat ruxsat) {
        auto oqi_va_bajar = [self = shared_from_this(), oyna = std::move(oyna), nom = std::move(nom),
                             ruxsat = std::move(ruxsat)]() mutable {
            self->kut(Kutish::tana);
            self->stream_.expires_after(kOqishMuddati);
            if (const auto uzunlik = self->parser_->content_length(); uzunlik && *uzunlik > self->buf_.size())
                self->buf_.reserve(self->buf_.size() + static_cast<std::size_t>(std::min<std::uint64_t>(*uzunlik, kTanaBuferi)));
            http::async_read(self->stream_, self->buf_, *self->parser_,
                             [self, oyna = std::move(oyna), nom = std::move(nom), ruxsat = std::move(ruxsat)](
                                 beast::error_code ec, std::size_t) mutable {
                                 self->kut(Kutish::yoq);
                                 if (ec) return self->oqilmadi(ec);
                                 self->tahlilga(std::move(oyna), std::move(nom), std::move(ruxsat));
                             });
        };
        // Clients that ask first (curl does for large uploads) wait for this before the body.
        if (!ascii_iequals(sv(parser_->get()[http::field::expect]), "100-continue")) return oqi_va_bajar();
        auto davom = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
        http::async_write(stream_, *davom,
                          [self = shared_from_this(), davom, oqi_va_bajar = std::move(oqi_va_bajar)](
                              beast::error_code ec, std::size_t) mutable {
                              if (ec) return self->yop();
                              oqi_va_bajar();
                          });
    }

    // The body is parsed and handed on away from the server's threads; the connection reads no
    // further request until it has answered, but watches for its client to go.
    void tahlilga(std::shared_ptr<const Oyna> oyna, std::string nom, Ruxsat ruxsat) {
        chaqiruv_bor_ = true;
        kuzat();
        auto sorov = std::make_shared<Sorov>(parser_->release());
        net::post(ichki_.tahlilchi(sorov->body().size()),
                  [self = shared_from_this(), sorov, oyna = std::move(oyna), nom = std::move(nom),
                   ruxsat = std::move(ruxsat)]() mutable {
                      self->bajar(std::move(*sorov), *oyna, std::move(nom), std::move(ruxsat));
                  });
    }

    // While a call runs: a client that resets the connection, or stops sending in the middle of a
    // further request, has gone; its caller ends and the call's work still queued is dropped. One that
    // stops sending after whole requests (a half-close) has only finished asking, and reads its
    // answers. What a client sends ahead is kept for the next head.
    void kuzat() {
        if (sorab_bolgan_ || buf_.size() >= kKuzatishBuferi) return;
        kuzatilmoqda_ = true;
        stream_.expires_never();  // the body's deadline is not the call's
        stream_.async_read_some(buf_.prepare(kKuzatishBuferi - buf_.size()),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->kuzatilmoqda_ = false;
                                    self->buf_.commit(n);
                                    if (ec == net::error::eof && butun_sorovlar(self->buf_.data()))
                                        self->sorab_bolgan_ = true;
                                    else if (ec && ec != net::error::operation_aborted)
                                        self->chaqiruvchi_->tugat();
                                    if (self->chaqiruv_bor_) {
                                        if (!ec) self->kuzat();
                                    } else if (std::exchange(self->keyingisi_kutadi_, false)) {
                                        self->keyingisi();
                                    }
                                });
    }

    void oqilmadi(beast::error_code ec) {
        if (ec != http::error::body_limit) return yop();
        auto j = holat_javobi(Sorov{}, http::status::payload_too_large);
        j.keep_alive(false);  // the rest of the body is still on the wire
        yubor(std::move(j));
    }

    bool manzil_togrimi(const Sorov& s) const {
        if (s.count(http::field::host) != 1 || sv(s[http::field::host]) != ichki_.host) return false;
        const auto originlar = s.count(http::field::origin);
        return originlar == 0 || (originlar == 1 && sv(s[http::field::origin]) == ichki_.origin);
    }

    // The head alone: a body, if any, stays unread unless the command route admits the request.
    void ishla(Sorov& sorov) {
        if (!manzil_togrimi(sorov)) return yubor(holat_javobi(sorov, http::status::forbidden));

        std::string_view manzil = sv(sorov.target());
        manzil = manzil.substr(0, manzil.find('?'));
        if (!manzil.starts_with('/')) return yubor(holat_javobi(sorov, http::status::not_found));
        manzil.remove_prefix(1);
        const auto chiziq = manzil.find('/');
        auto oyna = ichki_.oyna_top(manzil.substr(0, chiziq));
        if (!oyna) return yubor(holat_javobi(sorov, http::status::not_found));
        if (chiziq == std::string_view::npos) {  // relative asset addresses need the trailing "/"
            auto j = holat_javobi(sorov, http::status::permanent_redirect);
            j.set(http::field::location, "/" + oyna->token + "/");
            return yubor(std::move(j));
        }
        const std::string_view yol = manzil.substr(chiziq);
        const auto usul = sorov.method();
        const bool olish = usul == http::verb::get || usul == http::verb::head;

        if (yol == "/ipc") {
            if (!websocket::is_upgrade(sorov)) return yubor(holat_javobi(sorov, http::status::upgrade_required));
            stream_.expires_never();
            auto soket = std::make_shared<WsSeans>(ichki_, std::move(oyna), std::move(stream_));
            return soket->boshla(parser_->release());
        }
        if (yol.starts_with("/ipc/")) {
            if (usul != http::verb::post) return yubor(holat_javobi(sorov, http::status::method_not_allowed));
            std::string nom(yol.substr(5));  // `yol` views the request, which moves on
            return buyruq(sorov, std::move(oyna), nom);
        }
        if (!olish) return yubor(holat_javobi(sorov, http::status::method_not_allowed));
        if (yol.starts_with("/fayl/")) {
            return std::visit([&](auto&& j) { yubor(std::move(j)); },
                              fayl_javobi(sorov, yol.substr(6), ichki_.sozlamalar.media.get()));
        }
        varaq(sorov, *oyna, yol);
    }

    void varaq(const Sorov& sorov, const Oyna& oyna, std::string_view yol) {
        auto topilgan = ichki_.varaqlar.top(yol);
        if (!topilgan) return yubor(holat_javobi(sorov, http::status::bad_request));
        if (!*topilgan) return yubor(holat_javobi(sorov, http::status::not_found));
        const auto& [jadval_yoli, baytlar] = **topilgan;

        MatnJavob j{http::status::ok, sorov.version()};
        j.set(http::field::content_type, bsv(kontent_turi(jadval_yoli)));
        j.set("X-Content-Type-Options", "nosniff");
        // A worker is bound by the policy on its own script's response; documents ignore it there.
        if (jadval_yoli.ends_with(".html") || jadval_yoli.ends_with(".js"))
            j.set("Content-Security-Policy", ichki_.siyosat);
        j.keep_alive(sorov.keep_alive());
        if (jadval_yoli == "/index.html")
            j.body() = oyna_belgilari(*baytlar, oyna.label, oyna.yordamchi_papka);
        else
            j.body() = *baytlar;
        j.prepare_payload();
        if (sorov.method() == http::verb::head) j.body().clear();
        yubor(std::move(j));
    }

    void buyruq(Sorov& sorov, std::shared_ptr<const Oyna> oyna, std::string_view kodlangan_nom);
    void bajar(Sorov sorov, const Oyna& oyna, std::string nom, Ruxsat ruxsat);

    KutishHoli kutmoqda() const override { return {kutish_.load(), kutish_dan_.load()}; }

    Server::Ichki& ichki_;
    beast::tcp_stream stream_;
    beast::flat_buffer buf_;
    std::optional<http::request_parser<http::string_body>> parser_;
    net::steady_timer joy_taymeri_;
    // Set on the strand, read by the accepting thread.
    std::atomic<Kutish> kutish_{Kutish::yoq};
    std::atomic<std::int64_t> kutish_dan_{0};
    // Ended when the client is seen to go while a call runs.
    std::shared_ptr<Chaqiruvchi> chaqiruvchi_ = std::make_shared<Chaqiruvchi>();
    bool chaqiruv_bor_ = false;      // a call runs: not yet answered
    bool kuzatilmoqda_ = false;      // the watch's read is outstanding
    bool keyingisi_kutadi_ = false;  // answered: the next head is read once the watch's read ends
    bool sorab_bolgan_ = false;      // the client has stopped sending, after whole requests
};

// Answers one POSTed command. Progress messages have nowhere to go on this route.
class HttpJavobchi final : public Javobchi {
public:
    HttpJavobchi(std::shared_ptr<net::io_context> ioc, std::shared_ptr<HttpSeans> seans, Sorov sarlavha)
        : ioc_(std::move(ioc)), seans_(std::move(seans)), sorov_(std::move(sarlavha)) {}

    void hal(const json& qiymat) override {
        if (yakunla()) yubor(json_javobi(sorov_, http::status::ok, qiymat));
    }
    void hal_tartibli(const tartibli_json& qiymat) override {
        if (yakunla()) yubor(javob(sorov_, http::status::ok, sim_matni_tartibli(qiymat), "application/json"));
    }
    void hal_baytlar(Baytlar baytlar) override {
        if (yakunla()) yubor(javob(sorov_, http::status::ok, std::move(baytlar), "application/octet-stream"));
    }
    void rad(const json& qiymat) override {
        if (yakunla()) yubor(json_javobi(sorov_, http::status::bad_request, qiymat));
    }
    void kanal(std::uint64_t, const json&) override {}

private:
    bool yakunla() { return !yakunlangan_.exchange(true); }
    void yubor(MatnJavob j) { seans_->yubor(std::move(j)); }

    std::shared_ptr<net::io_context> ioc_;  // the connection's executor outlives the answer posted to it
    std::shared_ptr<HttpSeans> seans_;      // the connection waits for this answer, reading nothing else
    Sorov sorov_;  // version and keep-alive of the request, without its body
    std::atomic<bool> yakunlangan_{false};
};

void HttpSeans::buyruq(Sorov& sorov, std::shared_ptr<const Oyna> oyna, std::string_view kodlangan_nom) {
    auto nom = foiz_ochish(kodlangan_nom);
    if (!nom) return yubor(holat_javobi(sorov, http::status::not_found));
    switch (ichki_.qabul(*oyna, *nom, false)) {
        case Qabul::topilmadi: return yubor(json_javobi(sorov, http::status::not_found, topilmadi_matni(*nom)));
        case Qabul::ruxsatsiz: return yubor(json_javobi(sorov, http::status::forbidden, ruxsat_rad_matni(*nom)));
        case Qabul::qabul: break;
    }
    const auto tur = media_turi(sv(sorov[http::field::content_type]));
    const bool json_tana = ascii_iequals(tur, "application/json");
    if (!json_tana && !ascii_iequals(tur, "application/octet-stream"))
        return yubor(holat_javobi(sorov, http::status::unsupported_media_type));
    if (json_tana) {
        // Uploads keep the larger limit; the head has passed it, so a declared length is checked here.
        if (const auto uzunlik = parser_->content_length(); uzunlik && *uzunlik > kEngKattaJsonXabar)
            return oqilmadi(http::error::body_limit);
        parser_->body_limit(kEngKattaJsonXabar);
    }
    joy_kut(std::move(oyna), std::move(*nom));
}

// A large body's room in the budget goes with the call and is given back once its command starts: a
// call waiting in a queue still holds its arguments, but a command that takes long holds no other
// body back.
void HttpSeans::bajar(Sorov sorov, const Oyna& oyna, std::string nom, Ruxsat ruxsat) {
    const auto tur = media_turi(sv(sorov[http::field::content_type]));
    std::variant<json, Baytlar> yuk;
    std::map<std::string, std::string> sarlavhalar;
    std::vector<json::json_pointer> takrorlar;
    if (ascii_iequals(tur, "application/json")) {
        QismanOqilgan qisman;
        auto args = json_oqi(sorov.body(), kJsonXabarQiymatlari, &takrorlar, qisman);
        if (!args && qisman.juda_kop)
            return yubor(json_javobi(sorov, http::status::bad_request, kop_qiymatli_sorov_matni()));
        if (!args)
            return yubor(json_javobi(sorov, http::status::bad_request,
                                     shablon("invalid args for command `{}`: {}", nom, args.error())));
        yuk = std::move(*args);
        std::string().swap(sorov.body());
    } else {
        for (const auto& maydon : sorov) {
            sarlavhalar[ascii_lower(sv(maydon.name_string()))] = std::string(sv(maydon.value()));
        }
        yuk = std::move(sorov.body());
    }

    Sorov sarlavha{sorov.method(), sorov.target(), sorov.version()};
    sarlavha.keep_alive(sorov.keep_alive());
    auto javobchi = std::make_shared<HttpJavobchi>(ichki_.ioc, shared_from_this(), std::move(sarlavha));
    ichki_.bajar(oyna,
                 Chaqiruv{std::move(nom), std::move(yuk), std::move(sarlavhalar), std::move(javobchi),
                          std::move(takrorlar), chaqiruvchi_, std::move(ruxsat)},
                 nullptr);
}

}  // namespace

void http_boshla(Server::Ichki& ichki, tcp::socket soket) {
    auto seans = std::make_shared<HttpSeans>(ichki, std::move(soket));
    if (ichki.royxatga_ol(seans)) seans->boshla();
}

}  // namespace lumivar::host
