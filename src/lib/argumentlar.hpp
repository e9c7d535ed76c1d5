#pragma once
// Keyed command arguments: how each is declared, taken from the page's JSON and read by a body.
#include "lib/chaqiruv.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <any>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace lumivar {

using json = nlohmann::json;

enum class ArgTuri {
    matn,              // a JSON string
    bayroq,            // true or false
    butun,             // a number written without a fraction, 0 to 2^64-1
    istalgan,          // any JSON value, passed on unchanged
    ixtiyoriy_matn,    // a string; absent or null = not given
    ixtiyoriy_bayroq,  // a flag; absent or null = not given
    matnlar,           // an array of strings
    yozuv,             // a subsystem's record, read by its own reader
    kanal,             // a progress channel, {"__kanal": n}
};

// A subsystem's record reader. Its error is the reason alone ("missing field `matn`"); the
// dispatcher adds the key and the command.
using YozuvOqigich = std::function<std::expected<std::any, std::string>(const json&)>;

struct ArgTavsif {
    std::string kalit;
    ArgTuri tur;
    YozuvOqigich yozuv = {};
    // A file system path (or, for `matnlar`, paths), refused by yol_xatosi: a relative or empty one
    // would be taken against whatever the working folder happens to be (an empty entry of a list
    // names nothing and is left to the command).
    bool yol = false;
};

// Declarations as the command table writes them: arg::yol("papka"), arg::yozuv("sorov", ai::sorov_oqi).
namespace arg {
inline ArgTavsif matn(std::string k) { return {std::move(k), ArgTuri::matn}; }
inline ArgTavsif bayroq(std::string k) { return {std::move(k), ArgTuri::bayroq}; }
inline ArgTavsif butun(std::string k) { return {std::move(k), ArgTuri::butun}; }
inline ArgTavsif istalgan(std::string k) { return {std::move(k), ArgTuri::istalgan}; }
inline ArgTavsif ixtiyoriy_matn(std::string k) { return {std::move(k), ArgTuri::ixtiyoriy_matn}; }
inline ArgTavsif ixtiyoriy_bayroq(std::string k) { return {std::move(k), ArgTuri::ixtiyoriy_bayroq}; }
inline ArgTavsif matnlar(std::string k) { return {std::move(k), ArgTuri::matnlar}; }
inline ArgTavsif kanal(std::string k) { return {std::move(k), ArgTuri::kanal}; }
inline ArgTavsif yol(std::string k) { return {std::move(k), ArgTuri::matn, {}, true}; }
inline ArgTavsif yollar(std::string k) { return {std::move(k), ArgTuri::matnlar, {}, true}; }

// `oqi(const json&)` gives Natija<T>: the record, or the reason it cannot be read (see tur_xatosi,
// yoq_maydon). The body reads it back with yozuv<T>(key).
template <class F>
ArgTavsif yozuv(std::string k, F oqi) {
    YozuvOqigich o = [oqi = std::move(oqi)](const json& v) -> std::expected<std::any, std::string> {
        auto r = oqi(v);
        if (!r) return std::unexpected(std::move(r.error()));
        return std::any(std::move(*r));
    };
    return {std::move(k), ArgTuri::yozuv, std::move(o)};
}
}  // namespace arg

// Reasons, shared with the record readers so every argument error reads alike.
std::string tur_xatosi(const json& qiymat, std::string_view kutilgan);  // "invalid type: number, expected a string"
std::string yoq_maydon(std::string_view maydon);                      // "missing field `maydon`"
std::string json_turi(const json& qiymat);                            // "number", "negative number", ...

// The system's limits on a path: PATH_MAX counts the terminating NUL, NAME_MAX one name in it.
inline constexpr std::size_t kYolChegarasi = 4096;
inline constexpr std::size_t kNomChegarasi = 255;

// Why the path argument or header `kalit` cannot be used, checked before any work is done with it
// (a long one would otherwise be walked or normalised first): one that does not start at the root,
// the empty one included ("papka to'liq yo'l bo'lishi kerak (\"/\" bilan boshlanadi)"), one holding a
// NUL byte (the system would take only the part before it), one of kYolChegarasi bytes or more, or
// one with a name longer than kNomChegarasi. Nothing for a path that may be used.
std::optional<std::string> yol_xatosi(std::string_view kalit, std::string_view qiymat);

// "invalid args `papka` for command `loyiha_oqi`: missing required key papka"
std::string arg_xatosi(std::string_view buyruq, std::string_view kalit, std::string_view sabab);

using ArgQiymat = std::variant<std::string, bool, std::uint64_t, json, std::optional<std::string>,
                               std::optional<bool>, std::vector<std::string>, std::any, Kanal>;

// Takes one keyed argument. `yuk` is the call's arguments object, or null when the payload is not
// one (bytes or another JSON value; `yuk_turi` names it then). Channels are bound to `javobchi`.
// A record argument holding a key given twice (`takrorlar`, pointers into `yuk`) is refused with
// takror_maydon's reason.
std::expected<ArgQiymat, std::string> arg_ol(const ArgTavsif& tavsif, const json* yuk, std::string_view yuk_turi,
                                             const std::shared_ptr<Javobchi>& javobchi,
                                             const std::vector<json::json_pointer>& takrorlar = {});

// The taken arguments, read by key in a body. Asking for a key that was not declared with that
// type is a programming error and throws std::logic_error.
class Argumentlar {
public:
    void qosh(std::string kalit, ArgQiymat qiymat) { qiymatlar_.emplace_back(std::move(kalit), std::move(qiymat)); }

    const std::string& matn(std::string_view k) const { return ol<std::string>(k); }
    bool bayroq(std::string_view k) const { return ol<bool>(k); }
    std::uint64_t butun(std::string_view k) const { return ol<std::uint64_t>(k); }
    const json& istalgan(std::string_view k) const { return ol<json>(k); }
    const std::optional<std::string>& ixtiyoriy_matn(std::string_view k) const { return ol<std::optional<std::string>>(k); }
    std::optional<bool> ixtiyoriy_bayroq(std::string_view k) const { return ol<std::optional<bool>>(k); }
    const std::vector<std::string>& matnlar(std::string_view k) const { return ol<std::vector<std::string>>(k); }
    const Kanal& kanal(std::string_view k) const { return ol<Kanal>(k); }
    template <class T>
    const T& yozuv(std::string_view k) const {
        const T* p = std::any_cast<T>(&ol<std::any>(k));
        if (!p) noma_lum(k);
        return *p;
    }

private:
    template <class T>
    const T& ol(std::string_view k) const {
        for (const auto& [kalit, qiymat] : qiymatlar_)
            if (kalit == k)
                if (const T* p = std::get_if<T>(&qiymat)) return *p;
        noma_lum(k);
    }
    [[noreturn]] static void noma_lum(std::string_view k);

    std::vector<std::pair<std::string, ArgQiymat>> qiymatlar_;
};

}  // namespace lumivar
