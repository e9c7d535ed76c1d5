#pragma once
// One call from a page: name, payload, headers and the responder that settles it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <memory>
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

struct Chaqiruv {
    std::string buyruq;
    std::variant<json, Baytlar> yuk;               // keyed arguments, or an upload's body
    std::map<std::string, std::string> sarlavhalar;  // upload headers, names in lower case
    std::shared_ptr<Javobchi> javobchi;
    // Keys the page gave twice in one object of the arguments, as pointers into `yuk` (the later
    // one is in `yuk`). A record argument refuses them.
    std::vector<json::json_pointer> takror_kalitlar = {};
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
