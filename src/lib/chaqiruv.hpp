#pragma once
// One call from a page: name, payload, headers and the responder that settles it.
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace lumivar {

using json = nlohmann::json;
// For answers whose member order is fixed: members stay in insertion order.
using tartibli_json = nlohmann::ordered_json;
using Baytlar = std::string;  // raw bytes

// Where a call's answer goes. Implementations are thread-safe: tasks answer from worker threads.
// Progress messages all go out before the settlement.
class Javobchi {
public:
    virtual ~Javobchi() = default;
    virtual void hal(const json& qiymat) = 0;         // resolve with a JSON value
    virtual void hal_tartibli(const tartibli_json& qiymat) = 0;  // the same, members in their order
    virtual void hal_baytlar(Baytlar baytlar) = 0;    // resolve with raw bytes
    virtual void rad(const json& qiymat) = 0;         // reject (the sentence, unchanged)
    virtual void kanal(std::uint64_t id, const json& xabar) = 0;  // one progress message
};

// The connection calls came over. The host ends it when the connection ends; work queued for its
// calls is then dropped, since nobody would read the answers.
class Chaqiruvchi {
public:
    Chaqiruvchi() = default;
    explicit Chaqiruvchi(bool soket) : soket_(soket) {}

    bool tugadimi() const noexcept { return tugadi_.load(); }
    // A page's WebSocket (its end is the page's: reload, close, crash), not an HTTP connection.
    bool soketmi() const noexcept { return soket_; }

    // From any thread; only the first call does anything. The watchers run here, outside the lock.
    void tugat() {
        std::map<std::uint64_t, std::function<void()>> kuzatuvchilar;
        {
            std::lock_guard lock(mu_);
            if (tugadi_.exchange(true)) return;
            kuzatuvchilar.swap(kuzatuvchilar_);
        }
        for (auto& [id, ish] : kuzatuvchilar) ish();
    }

    // `ish` runs once when the connection ends; 0 (and nothing kept) when it has already ended.
    std::uint64_t kuzat(std::function<void()> ish) {
        std::lock_guard lock(mu_);
        if (tugadi_.load()) return 0;
        kuzatuvchilar_.emplace(++oxirgi_, std::move(ish));
        return oxirgi_;
    }
    void unut(std::uint64_t id) {
        std::lock_guard lock(mu_);
        kuzatuvchilar_.erase(id);
    }

private:
    const bool soket_ = false;
    std::mutex mu_;
    std::atomic<bool> tugadi_{false};
    std::uint64_t oxirgi_ = 0;
    std::map<std::uint64_t, std::function<void()>> kuzatuvchilar_;
};

struct Chaqiruv {
    std::string buyruq;
    std::variant<json, Baytlar> yuk;               // keyed arguments, or an upload's body
    std::map<std::string, std::string> sarlavhalar;  // upload headers, names in lower case
    std::shared_ptr<Javobchi> javobchi;
    // Keys the page gave twice in one object of the arguments, as pointers into `yuk` (the later
    // one is in `yuk`). A record argument refuses them.
    std::vector<json::json_pointer> takror_kalitlar = {};
    // The connection the call came over; none for callers that stay (the program's own, tests).
    std::shared_ptr<Chaqiruvchi> chaqiruvchi = nullptr;
    // What the arguments hold of the server's body budget: kept while the call waits in a queue, given
    // back once its command starts.
    std::shared_ptr<void> joy = nullptr;
    // When the call arrived: a wait for a document held elsewhere counts from here (hujjat_versiya.hpp).
    std::chrono::steady_clock::time_point keldi = std::chrono::steady_clock::now();
};

// A page's progress channel, given as {"__kanal": N} in the arguments.
class Kanal {
public:
    Kanal(std::shared_ptr<Javobchi> j, std::uint64_t id) : javobchi_(std::move(j)), id_(id) {}
    void yubor(const json& xabar) const { javobchi_->kanal(id_, xabar); }
    std::uint64_t id() const { return id_; }

private:
    std::shared_ptr<Javobchi> javobchi_;
    std::uint64_t id_;
};

}  // namespace lumivar
