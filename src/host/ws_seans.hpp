#pragma once
// One page's WebSocket: command and upload frames in, answers, progress and events out.
#include "host/server_ichki.hpp"

#include <chrono>
#include <deque>
#include <map>

namespace lumivar::host {

// The events and progress waiting to leave one socket. A page that falls this far behind is dropped,
// its socket closed: it reconnects and reads afresh. A frame is taken while the bytes before it are
// within the bound. The answers to the page's own calls are not counted: while more than the bound of
// them wait to leave, the socket reads no further calls, so a page that reads at full speed is never
// dropped for the size of what it asked for.
inline constexpr std::size_t kNavbatKadrlari = 10000;
inline constexpr std::size_t kNavbatBaytlari = std::size_t{16} << 20;

// A message over kKichikTana is read as it arrives, its room in the body budget taken step by step.
// Its reading (not its waits for room) may take this long, and a second more for every
// kSekinOqishTezligi bytes that have come: a message that trickles is dropped with its socket.
inline constexpr std::chrono::seconds kKattaXabarMuddati{5};
inline constexpr std::size_t kSekinOqishTezligi = std::size_t{1} << 20;

struct Kadr {
    std::string baytlar;
    bool ikkilik = false;  // binary frame
    bool javob = false;    // the answer to a call
};

class WsSeans final : public Ulanish, public std::enable_shared_from_this<WsSeans> {
public:
    WsSeans(Server::Ichki& ichki, std::shared_ptr<const Oyna> oyna, beast::tcp_stream stream);
    ~WsSeans() override;

    void boshla(http::request<http::string_body> sorov);
    // From any thread. Frames sent from one thread leave in that order (a call's progress, then its
    // answer); see the definition for the socket's own thread.
    void yoz(Kadr kadr);
    void yop() override;

    const Oyna& oyna() const { return *oyna_; }
    std::uint64_t tingla(std::string nom);
    void bekor(std::uint64_t id);
    bool tinglaydimi(std::string_view nom) const;

private:
    using Ruxsat = std::shared_ptr<TanaByudjeti::Ruxsat>;
    void oqi();
    void uzildi();
    void tashla();
    void joy_ol();       // room for the next step of a large message
    void kattasini_oqi();
    void tahlilga(Ruxsat ruxsat);
    // On a parsing thread; false when the frame is outside the protocol.
    bool xabar(std::string_view baytlar, bool matn, Ruxsat ruxsat);
    void keyingi_kadr();
    void chiqdi(const Kadr& kadr);  // a frame has left the queue

    Server::Ichki& ichki_;
    std::shared_ptr<const Oyna> oyna_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buf_;
    std::deque<Kadr> navbat_;  // touched on the socket's strand only
    bool uzilgan_ = false;
    bool javoblar_kutilmoqda_ = false;  // reading waits for the answers to leave

    // The large message being read, on the strand: its room, the bytes the room holds, the time its
    // reads have taken.
    Ruxsat ruxsat_;
    std::size_t izn_ = 0;
    std::chrono::steady_clock::duration oqish_vaqti_{};
    net::steady_timer muddat_;
    std::uint64_t oqish_raqami_ = 0;  // the read the deadline is set for
    // Ended when the socket closes (its read fails) or the session goes: the document work still
    // queued for its calls is dropped.
    std::shared_ptr<Chaqiruvchi> chaqiruvchi_ = std::make_shared<Chaqiruvchi>(true);
    // Frames given to `yoz` that have not left yet, counted before they reach the strand.
    std::atomic<std::size_t> navbat_soni_{0};
    std::atomic<std::size_t> navbat_baytlari_{0};
    std::atomic<bool> ortda_qoldi_{false};
    // Answers not sent yet.
    std::atomic<std::size_t> javob_soni_{0};
    std::atomic<std::size_t> javob_baytlari_{0};

    mutable std::mutex tinglovchilar_mu_;
    std::map<std::uint64_t, std::string> tinglovchilar_;
};

}  // namespace lumivar::host
