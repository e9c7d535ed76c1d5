#include "host/sahifa_tiklash.hpp"

namespace lumivar::host {

bool SahifaTiklash::tugadi(Vaqt qachon) {
    while (!tugashlar_.empty() && qachon - tugashlar_.front() >= kOraliq) tugashlar_.pop_front();
    tugashlar_.push_back(qachon);
    return tugashlar_.size() <= kQaytaYuklashlar;
}

std::string tiklash_manzili(std::string_view manzil, bool xotira_chegarasi) {
    std::string natija(manzil.substr(0, manzil.find('#')));
    natija += natija.find('?') == std::string::npos ? '?' : '&';
    natija += "tiklandi=";
    natija += xotira_chegarasi ? "xotira" : "qulash";
    return natija;
}

}  // namespace lumivar::host
