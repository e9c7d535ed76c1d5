/*
 * Resolves a host on a detached thread, waits a limited time for the answer, and returns the
 * addresses with IPv4 ahead of IPv6. The caller and the lookup thread share one heap record,
 * guarded by its mutex and held by a shared_ptr on each side, so whichever finishes last frees it.
 * The lookup's list is filtered to the two IP families, then cut and reordered on the caller's
 * thread.
 */
#include "tarmoq/ipv4_birinchi.hpp"

#include <netdb.h>
#include <sys/socket.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lumivar::tarmoq {

namespace {

constexpr std::size_t eng_kop_manzil = 16;

// natija may be read only once bitdi has been seen true under the mutex; until then it holds a
// placeholder error.
struct Javob {
    std::mutex mutex;
    std::condition_variable tayyor;
    bool bitdi = false;
    Natija<std::vector<SoketManzil>> natija = xato("");
};

Natija<std::vector<SoketManzil>> getaddrinfo_chaqir(const std::string& host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* royxat = nullptr;
    const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &royxat);
    if (rc != 0) return xato(shablon("Could not resolve host: {} ({})", host, ::gai_strerror(rc)));
    std::vector<SoketManzil> manzillar;
    for (const addrinfo* a = royxat; a != nullptr; a = a->ai_next) {
        if (a->ai_family != AF_INET && a->ai_family != AF_INET6) continue;
        SoketManzil manzil;
        // resize checks the length against the endpoint's storage, so it has to come before the
        // raw copy.
        manzil.resize(a->ai_addrlen);
        std::memcpy(manzil.data(), a->ai_addr, a->ai_addrlen);
        manzillar.push_back(manzil);
    }
    ::freeaddrinfo(royxat);
    return manzillar;
}

}  // namespace

std::vector<SoketManzil> order_ipv4_first(const std::vector<SoketManzil>& manzillar) {
    // The cut is made before the grouping: an IPv4 address in 17th place is not returned, even
    // when the sixteen before it are all IPv6.
    const std::size_t soni = std::min(manzillar.size(), eng_kop_manzil);
    std::vector<SoketManzil> tartib;
    tartib.reserve(soni);
    for (std::size_t i = 0; i < soni; ++i)
        if (manzillar[i].address().is_v4()) tartib.push_back(manzillar[i]);
    for (std::size_t i = 0; i < soni; ++i)
        if (!manzillar[i].address().is_v4()) tartib.push_back(manzillar[i]);
    return tartib;
}

Natija<std::vector<SoketManzil>> Ipv4Birinchi::resolve_ipv4_first(std::string_view host, std::uint16_t port,
                                                                  std::chrono::milliseconds muddat) const {
    // getaddrinfo cannot be interrupted: on a time-out the thread finishes on its own and nobody reads it.
    auto javob = std::make_shared<Javob>();
    // The host is copied because the lookup may outlive the text behind the caller's string_view.
    std::thread([javob, host = std::string(host), port] {
        auto natija = getaddrinfo_chaqir(host, port);
        std::lock_guard qulf(javob->mutex);
        javob->natija = std::move(natija);
        javob->bitdi = true;
        javob->tayyor.notify_all();
    }).detach();

    std::unique_lock qulf(javob->mutex);
    // The predicate covers both a lookup that finished before the wait began and a spurious
    // wake-up.
    if (!javob->tayyor.wait_for(qulf, muddat, [&] { return javob->bitdi; }))
        return xato(shablon("Resolving timed out after {} milliseconds", std::to_string(muddat.count())));
    if (!javob->natija) return xato(javob->natija.error());
    return order_ipv4_first(*javob->natija);
}

}  // namespace lumivar::tarmoq
