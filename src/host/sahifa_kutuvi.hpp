#pragma once
// The pages asked to save before the exit ("oyna:yopilmoqda"), by window label: how many of that
// window's sockets have yet to answer "oyna:yopishga_tayyor". A window's sockets are counted before
// they are asked, so that an answer which comes back at once is counted too.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

namespace lumivar::host {

class SahifaKutuvi {
public:
    // Tells the waiter how many sockets the event is about to go to, before it goes.
    using Sanoq = std::function<void(std::size_t)>;
    // Sends the event to one window's sockets, calling the count first (Server::oyna_olayi).
    using Yuboruvchi = std::function<void(const std::string& label, const Sanoq& sanoq)>;

    // Asks the pages of these windows, one window after the other.
    void sora(std::initializer_list<const char*> labellar, const Yuboruvchi& yubor);
    // A page of `label` has answered; an answer that nobody waits for changes nothing.
    void tayyor(const std::string& label);
    // Until every asked page has answered, or `oxiri`; whether every one did. The wait is then over.
    bool kut(std::chrono::steady_clock::time_point oxiri);

private:
    std::mutex mu_;
    std::condition_variable cv_;
    std::map<std::string, std::size_t> qolgan_;
    bool faol_ = false;
};

}  // namespace lumivar::host
