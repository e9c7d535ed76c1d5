#pragma once
// The records every AI call speaks in: a text request (`Sorov`), an image request (`RasmSorov`), an
// attached image (`Rasm`), a web source (`Manba`) and a text answer (`Javob`, also the answer-cache file),
// their JSON forms and the checks a request passes before anything is sent.
#include "ai/sozlama.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumivar::ai {

using json = nlohmann::json;
using tartibli_json = nlohmann::ordered_json;  // answers whose member order is fixed

struct Rasm {
    std::string tur;   // "image/jpeg", "image/png" or "image/webp"
    std::string data;  // standard Base64

    bool operator==(const Rasm&) const = default;
};

struct Sorov {
    std::string xizmat;  // "gemini", "chatgpt", "claude" or "boshqa"
    std::string model;   // empty or blank: the settings' model of the service
    std::string tizim;
    std::string matn;
    bool qidiruv = false;
    bool yangidan = false;
    std::vector<Rasm> rasmlar;
    // The other service's extra parameters; never read from JSON, set by apply_settings_to_request.
    std::optional<json> qoshimcha;

    bool operator==(const Sorov&) const = default;
};

struct RasmSorov {
    std::string matn;
    std::string model;   // empty or blank: `rasmModel` of the settings
    std::vector<Rasm> namunalar;
    std::string nisbat;  // "1:1", "16:9" or "9:16"
    std::string olcham;  // "1K", "2K" or "4K"; blank: `rasmOlcham` of the settings

    bool operator==(const RasmSorov&) const = default;
};

struct Manba {
    std::string url;
    std::string nom;

    bool operator==(const Manba&) const = default;
};

struct Javob {
    std::string matn;
    std::vector<Manba> manbalar;
    bool kesildi = false;
    bool keshdan = false;
    std::optional<std::string> zaxira;  // the fallback model that answered
    bool qidiruvsiz = false;            // answered by asking again without web search

    bool operator==(const Javob&) const = default;
};

inline constexpr std::size_t kRasmlarChegarasi = 20;      // images of one text request
inline constexpr std::size_t kNamunalarChegarasi = 4;     // reference images of one image request
inline constexpr std::size_t kRasmHajmi = 5'242'880;      // Base64 characters of one image
inline constexpr std::size_t kRasmlarJamiHajmi = 15'728'640;
inline constexpr std::size_t kSorovUzunligi = 400'000;    // characters of `matn` plus `tizim`

// Readers of the JSON forms. Keys of no field are ignored; a missing required key or a value of another
// type gives the reason alone ("missing field `matn`", "invalid type: number, expected a string").
Natija<Rasm> rasm_oqi(const json& v);
Natija<Sorov> sorov_oqi(const json& v);
Natija<RasmSorov> rasm_sorov_oqi(const json& v);
Natija<Manba> manba_oqi(const json& v);
// An answer read back (a cache file): needs `matn`, `manbalar`, `kesildi` and `keshdan`; `zaxira` may be
// absent or null, `qidiruvsiz` absent.
Natija<Javob> javob_oqi(const json& v);

json rasm_json(const Rasm& r);
json sorov_json(const Sorov& s);  // without the extra parameters
json rasm_sorov_json(const RasmSorov& s);
json manba_json(const Manba& m);
// `zaxira` left out when it has no value, `qidiruvsiz` when false.
tartibli_json javob_json(const Javob& j);
// The answer in its key order (matn, manbalar, kesildi, keshdan, zaxira, qidiruvsiz): compact, or
// pretty with `bosh_joy` spaces per level (the cache file uses 2).
std::string javob_matni(const Javob& j, int bosh_joy = -1);

// A blank model becomes the settings' model of the service (any id other than gemini, chatgpt and claude
// takes the other service's); "boshqa" gets the extra parameters of `boshqaParam` (none when empty or
// failing), every other service none.
void apply_settings_to_request(Sorov& sorov, const Sozlama& sozlama);

// The first failing check's message, or nothing.
Natija<> validate_text_request(const Sorov& sorov);
Natija<> check_request_images(const std::vector<Rasm>& rasmlar);

// 1 to 100 bytes of ASCII letters, digits and "-", ".", "/", ":", "_".
bool model_nomi_togrimi(std::string_view model);
// Standard Base64 with its padding.
bool base64_togrimi(std::string_view matn);

}  // namespace lumivar::ai
