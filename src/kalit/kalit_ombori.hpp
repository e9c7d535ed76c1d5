#pragma once
// API keys of the AI and speech services: one secret per key in the platform's store, never in a file
// and never answered to the page. Gemini holds up to ten keys (slots 1..10), every other service one
// (slot 1). The key commands of the settings screen and load_service_keys, which hands a request the
// keys it may use.
#include "kalit/sirlar.hpp"
#include "lib/ilova.hpp"
#include "lib/natija.hpp"
#include "navbat/navbat.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar::kalit {

inline constexpr std::size_t kSlotlar = 10;         // slots per credential name; Gemini's key limit
inline constexpr const char* kFoydalanuvchi = "zentovira";  // every credential's user name

// "gemini" -> "gemini-api-key", ...; any other id: "Noma'lum xizmat."
Natija<std::string> credential_name_for_service(std::string_view xizmat);

// Slot n (1..10) of a credential name: slot 1 is the name itself, slot n "{name}-{n}".
Nishon slot_nishoni(std::string_view prefix, std::string_view nom, std::size_t n);

// The key-text check of kalit_saqla and kalit_qosh, on the text exactly as received.
Natija<> check_key_text(std::string_view qiymat);

// UTF-16 little-endian bytes of a UTF-8 text, and back (none when not valid UTF-16; an odd trailing
// byte is ignored).
std::string utf16le(std::string_view utf8);
std::optional<std::string> utf16le_matn(std::string_view baytlar);

// ---- credential operations (`prefix` is the application identifier) ----

std::optional<std::string> read_credential(Sirlar& s, const Nishon& nishon);
bool credential_exists(Sirlar& s, std::string_view prefix, std::string_view nom);
Natija<> write_credential(Sirlar& s, const Nishon& nishon, std::string_view kalit);
Natija<> delete_credential(Sirlar& s, const Nishon& nishon);
Natija<> delete_credential(Sirlar& s, std::string_view prefix, std::string_view nom);  // slot 1
std::vector<std::string> read_service_keys(Sirlar& s, std::string_view prefix, std::string_view nom);
std::size_t count_stored_keys(Sirlar& s, std::string_view prefix, std::string_view nom);
Natija<> store_gemini_keys(Sirlar& s, std::string_view prefix, const std::vector<std::string>& kalitlar);
Natija<std::optional<std::string>> first_service_key(Sirlar& s, std::string_view prefix, std::string_view xizmat);

// ---- what requests use ----

// The keys a request of the service may use: none when the service has no stored key, or
// "Noma'lum xizmat.". Gemini's set holds every stored key in slot order, bound to the pool with the
// `kalit-otdi` event (sent to `oynalar` when given); any other service's holds its one key.
Natija<std::optional<navbat::KalitTuplami>> load_service_keys(Sirlar& s, Navbat& navbat,
                                                             std::shared_ptr<Oynalar> oynalar,
                                                             std::string_view xizmat);
// The same over the application's store, pool and windows.
Natija<std::optional<navbat::KalitTuplami>> load_service_keys(Ilova& ilova, std::string_view xizmat);

// Removes a service's key from slot 1 (as kalit_ochir does).
Natija<> delete_service_key(Ilova& ilova, std::string_view xizmat);

// ---- the settings screen's commands (main thread) ----

nlohmann::json kalit_holati(Sirlar& s);
Natija<> kalit_saqla(Sirlar& s, std::string_view xizmat, std::string_view qiymat);
Natija<> kalit_ochir(Sirlar& s, std::string_view xizmat);
Natija<std::size_t> kalitlar_soni(Sirlar& s, std::string_view xizmat);
Natija<std::vector<navbat::KeyStatus>> kalitlar_holati(Sirlar& s, Navbat& navbat, std::string_view xizmat);
Natija<std::size_t> kalit_qosh(Sirlar& s, std::string_view xizmat, std::string_view qiymat);
Natija<std::size_t> kalit_ochir_n(Sirlar& s, std::string_view xizmat, std::uint64_t n);

// The application's store; a handle without one fails every write with the store error text.
Sirlar& sirlar(Ilova& ilova);

}  // namespace lumivar::kalit
