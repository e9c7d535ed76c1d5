#pragma once
// The Gemini key pool: which stored key the next call uses, which keys are cooling down after a rate
// limit or were rejected, and the `kalit-otdi` event when a failing call finds another key usable at
// once. The state (`Navbat`) holds key digests only and lives in memory for the process's life.
#include "navbat/holat.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar {

class Oynalar;

namespace navbat {

// The failure class of a call, as the caller's error classification gives it.
enum class XatoSinfi : int {
    limit = 0,  // rate limit or spent quota; cools the key down for the given seconds
    rad = 1,    // the service rejected the key
    boshqa = 2, // any other failure; the pool is left alone
};

// The keys one request may use, as load_service_keys (kalit/kalit_ombori.hpp) gives them. Only Gemini
// sets are bound to the pool; for the others every pool operation below does nothing.
struct KalitTuplami {
    std::vector<std::string> kalitlar;                  // slot order, index 0 first; never empty
    Navbat* navbat = nullptr;                           // the pool, or none
    std::function<void(std::size_t raqam)> almashdi;    // told the 1-based number of the key usable now
};

struct Tanlov {
    std::size_t indeks = 0;
    std::string kalit;
};

// SHA-256 of the key's UTF-8 bytes, 32 raw bytes.
std::string key_digest(std::string_view kalit);

// The key for the next call. The key may still be cooling down when none is usable: the request is
// sent anyway and its own failure decides what follows. Indices set in `chetla` are passed over while
// looking for a usable key.
Tanlov pick_key(const KalitTuplami& t, const std::vector<bool>& chetla = {});

// Records a failure of the key at `indeks` (class 0 with its cool-down seconds, class 1 rejected,
// class 2 nothing). True when another key, not one set in `chetla`, is usable now; the switch callback
// has then been told which. The caller sends again at once on true; on false the attempt is spent.
bool report_key_failure(const KalitTuplami& t, std::size_t indeks, XatoSinfi sinf, std::uint64_t soniya,
                        const std::vector<bool>& chetla = {});

// The call with the key at `indeks` succeeded: its entry goes and it becomes the current key.
void release_key(const KalitTuplami& t, std::size_t indeks);

// Drops the key's entry (a successful key test); the current key stays as it is.
void forget_key(Navbat& navbat, std::string_view kalit);

// What the settings screen shows for one stored key.
struct KeyStatus {
    std::string tur;          // "ishlaydi", "yaroqsiz" or "limit"
    std::uint64_t soniya = 0; // whole seconds of cool-down left (at least 1 for "limit")
    friend bool operator==(const KeyStatus&, const KeyStatus&) = default;
};
void to_json(nlohmann::json& j, const KeyStatus& s);

// The states of the given keys, in their order.
std::vector<KeyStatus> key_statuses(Navbat& navbat, const std::vector<std::string>& kalitlar);

// Event `kalit-otdi` to every window with the 1-based number of the key usable now; a failure to send
// is ignored.
void emit_key_switched(Oynalar& oynalar, std::size_t raqam);

// The first usable key, starting from the current key and wrapping, skipping `tashla` and the indices
// set in `chetla`. The caller holds `navbat.mu`. Exposed for the tests.
std::optional<std::size_t> find_usable_key(const Navbat& navbat, const std::vector<std::string>& digestlar, Lahza hozir,
                                           std::optional<std::size_t> tashla, const std::vector<bool>& chetla = {});

}  // namespace navbat
}  // namespace lumivar
