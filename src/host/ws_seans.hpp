#pragma once
// One page's WebSocket: command and upload frames in, answers, progress and events out.
#include "host/server_ichki.hpp"

#include <deque>
#include <map>

namespace lumivar::host {

struct Kadr {
    std::string baytlar;
    bool ikkilik = false;  // binary frame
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
    void oqi();
    void xabar(std::string_view baytlar, bool matn);
    void keyingi_kadr();

    Server::Ichki& ichki_;
    std::shared_ptr<const Oyna> oyna_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buf_;
    std::deque<Kadr> navbat_;  // touched on the socket's strand only
    bool uzilgan_ = false;
    // Ended when the socket closes (its read fails) or the session goes: the document work still
    // queued for its calls is dropped.
    std::shared_ptr<Chaqiruvchi> chaqiruvchi_ = std::make_shared<Chaqiruvchi>();

    mutable std::mutex tinglovchilar_mu_;
    std::map<std::uint64_t, std::string> tinglovchilar_;
};

}  // namespace lumivar::host
