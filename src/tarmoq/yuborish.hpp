#pragma once
// The one POST of every call to an outside service and the attempt loop around it (waits, key switches,
// cancellation). Calls block their thread: run them inside a task.
#include "lib/bekor.hpp"
#include "lib/natija.hpp"
#include "navbat/navbat.hpp"
#include "tarmoq/http_agent.hpp"
#include "tarmoq/xatolar.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace lumivar::tarmoq {

using json = nlohmann::json;

// Requests and tokens of the successful calls of one request, saturating.
struct Hisoblagich {
    std::uint64_t sorov = 0;
    std::uint64_t token = 0;
};

inline constexpr std::size_t kJavobChegarasi = 67'108'864;  // bytes of an answer body

// POSTs `tana` as compact JSON with `sarlavhalar` and content-type JSON through a new HTTP agent bounded by
// `soniya`. Status 200 with a JSON body is the answer; anything else is classified once (`n` is the attempt
// number, `gemini` adds the key pool's verdict and the busy flag).
std::expected<json, ChaqiruvXatosi> post_json(const std::string& manzil, const HttpSarlavhalar& sarlavhalar,
                                              const json& tana, std::string_view kalit, std::uint64_t soniya,
                                              unsigned n, bool gemini);

// One run of one model: where and how to send, and what the failed attempts left behind.
struct UrinishSozlamasi {
    std::string manzil;
    std::uint64_t soniya = 600;
    unsigned urinishlar = 3;
    Hisoblagich* hisob = nullptr;  // shared by every run of one request; may be null
    navbat::KalitTuplami kalitlar;
    const BekorHisob* bekor = nullptr;  // the cancel signal and its value when the request started
    std::uint64_t boshida = 0;
    bool yana_modellar = false;  // fallback models remain after this run
    std::function<void(std::uint64_t soniya)> kutish_xabari;  // told each wait before it starts; may be empty
    // Marks of the last failed attempt.
    bool band = false;
    bool kvota = false;
};

// One call with the chosen key; `n` is the attempt number, from 0.
using Urinish = std::function<std::expected<json, ChaqiruvXatosi>(const std::string& kalit, unsigned n)>;

// Up to `urinishlar` attempts of `urinish`: another stored key at once when the pool has one ready, else the
// failure's own wait (reported first), every 100 ms looking at the cancel signal ("bekor"). A key switch
// does not count an attempt; an attempt makes one call per key in the pool's order, then goes on only to
// keys not yet tried in it: the run makes at most `urinishlar` x 2 x keys calls and `urinishlar` - 1 waits. `u.kvota` tells
// afterwards whether the last failure was a rate limit or spent quota.
Natija<json> send_with_retries(UrinishSozlamasi& u, const Urinish& urinish);

}  // namespace lumivar::tarmoq
