#include "host/bolakchilar.hpp"

#include "host/server.hpp"

#include <cstdio>

namespace lumivar::host {

Bolakchilar::Bolakchilar(Server& server, OynaQatlami& oynalar) : server_(server), oynalar_(oynalar) {}

unsigned Bolakchilar::och(unsigned soni, const std::string& kanal) {
    std::lock_guard lock(mu_);
    oynalar_.ipida([&] {
        for (const std::string& manzil : ochiq_) {
            oynalar_.yashirin_yop(manzil);
            server_.oyna_ochir(manzil);
        }
        ochiq_.clear();
        for (unsigned i = 0; i < soni; ++i) {
            std::string manzil = server_.oyna_qosh(kBolakchiLabel);
            if (auto r = oynalar_.yashirin_och(manzil, manzil + "bolakchi.html#" + kanal); !r) {
                std::fprintf(stderr, "eksport yordamchisi ochilmadi: %s\n", r.error().c_str());
                server_.oyna_ochir(manzil);
                break;
            }
            ochiq_.push_back(std::move(manzil));
        }
    });
    return static_cast<unsigned>(ochiq_.size());
}

}  // namespace lumivar::host
