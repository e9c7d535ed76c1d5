#include "lib/argumentlar.hpp"

#include "lib/json_oqish.hpp"

#include <stdexcept>

namespace lumivar {

std::string json_turi(const json& qiymat) {
    switch (qiymat.type()) {
        case json::value_t::null: return "null";
        case json::value_t::boolean: return "boolean";
        case json::value_t::string: return "string";
        case json::value_t::number_unsigned: return "number";
        case json::value_t::number_integer: return qiymat.get<std::int64_t>() < 0 ? "negative number" : "number";
        case json::value_t::number_float: return "floating-point number";
        case json::value_t::array: return "array";
        case json::value_t::object: return "object";
        case json::value_t::binary: return "binary";
        case json::value_t::discarded: break;
    }
    return "nothing";
}

std::string tur_xatosi(const json& qiymat, std::string_view kutilgan) {
    return "invalid type: " + json_turi(qiymat) + ", expected " + std::string(kutilgan);
}

std::optional<std::string> yol_xatosi(std::string_view kalit, std::string_view qiymat) {
    const std::string k(kalit);
    // The length first: nothing longer is walked.
    if (qiymat.size() >= kYolChegarasi)
        return k + " juda uzun: yo'l " + std::to_string(kYolChegarasi) + " baytdan qisqa bo'lishi kerak";
    if (!qiymat.starts_with('/')) return k + " to'liq yo'l bo'lishi kerak (\"/\" bilan boshlanadi)";
    if (qiymat.find('\0') != std::string_view::npos) return k + " ichida nol bayt bo'lmasligi kerak";
    for (std::size_t boshi = 0; boshi < qiymat.size();) {
        std::size_t oxiri = qiymat.find('/', boshi);
        if (oxiri == std::string_view::npos) oxiri = qiymat.size();
        if (oxiri - boshi > kNomChegarasi)
            return k + " ichidagi nom juda uzun: har bir nom " + std::to_string(kNomChegarasi) +
                   " baytdan oshmasligi kerak";
        boshi = oxiri + 1;
    }
    return std::nullopt;
}

std::string yoq_maydon(std::string_view maydon) { return "missing field `" + std::string(maydon) + "`"; }

std::string arg_xatosi(std::string_view buyruq, std::string_view kalit, std::string_view sabab) {
    return "invalid args `" + std::string(kalit) + "` for command `" + std::string(buyruq) + "`: " + std::string(sabab);
}

namespace {

// A number the page wrote without a fraction that fits 0..2^64-1. nlohmann reads such text as an
// unsigned integer; values built in code may be signed.
std::optional<std::uint64_t> butun_qiymat(const json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer() && v.get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(v.get<std::int64_t>());
    return std::nullopt;
}

// Names the alternative outright: several alternatives convert from one another through json.
template <class T>
std::expected<ArgQiymat, std::string> ok(T&& x) {
    return std::expected<ArgQiymat, std::string>(std::in_place, std::in_place_type<std::decay_t<T>>, std::forward<T>(x));
}

// The first key given twice inside the argument `kalit`, as the record's reader would meet it.
std::optional<std::string> takror_ichida(const std::vector<json::json_pointer>& takrorlar, const std::string& kalit) {
    const std::string ildiz = (json::json_pointer() / kalit).to_string();
    for (const auto& p : takrorlar) {
        const std::string yol = p.to_string();
        if (yol.starts_with(ildiz + "/")) return p.back();
    }
    return std::nullopt;
}

constexpr std::string_view kButunKutilgan = "a whole number from 0 to 18446744073709551615";

}  // namespace

std::expected<ArgQiymat, std::string> arg_ol(const ArgTavsif& tavsif, const json* yuk, std::string_view yuk_turi,
                                             const std::shared_ptr<Javobchi>& javobchi,
                                             const std::vector<json::json_pointer>& takrorlar) {
    if (!yuk) return std::unexpected("invalid type: " + std::string(yuk_turi) + ", expected an object of arguments");

    auto it = yuk->find(tavsif.kalit);
    const bool bor = it != yuk->end();
    if (tavsif.tur == ArgTuri::ixtiyoriy_matn || tavsif.tur == ArgTuri::ixtiyoriy_bayroq) {
        if (!bor || it->is_null()) {
            if (tavsif.tur == ArgTuri::ixtiyoriy_matn) return ok(std::optional<std::string>());
            return ok(std::optional<bool>());
        }
    }
    if (!bor) return std::unexpected("missing required key " + tavsif.kalit);
    const json& v = *it;

    switch (tavsif.tur) {
        case ArgTuri::matn:
            if (!v.is_string()) return std::unexpected(tur_xatosi(v, "a string"));
            if (tavsif.yol)
                if (auto x = yol_xatosi(tavsif.kalit, v.get_ref<const std::string&>())) return std::unexpected(*x);
            return ok(v.get<std::string>());
        case ArgTuri::bayroq:
            if (!v.is_boolean()) return std::unexpected(tur_xatosi(v, "a boolean"));
            return ok(v.get<bool>());
        case ArgTuri::butun:
            if (auto n = butun_qiymat(v)) return ok(*n);
            return std::unexpected(tur_xatosi(v, kButunKutilgan));
        case ArgTuri::istalgan:
            return ok(v);
        case ArgTuri::ixtiyoriy_matn:
            if (!v.is_string()) return std::unexpected(tur_xatosi(v, "a string or null"));
            return ok(std::optional<std::string>(v.get<std::string>()));
        case ArgTuri::ixtiyoriy_bayroq:
            if (!v.is_boolean()) return std::unexpected(tur_xatosi(v, "a boolean or null"));
            return ok(std::optional<bool>(v.get<bool>()));
        case ArgTuri::matnlar: {
            if (!v.is_array()) return std::unexpected(tur_xatosi(v, "an array of strings"));
            std::vector<std::string> out;
            out.reserve(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!v[i].is_string())
                    return std::unexpected("invalid type: " + json_turi(v[i]) + " at index " + std::to_string(i) +
                                           ", expected a string");
                // An empty entry of a list names nothing: the command reports it back as not found.
                if (tavsif.yol && !v[i].get_ref<const std::string&>().empty())
                    if (auto x = yol_xatosi(tavsif.kalit, v[i].get_ref<const std::string&>()))
                        return std::unexpected(*x);
                out.push_back(v[i].get<std::string>());
            }
            return ok(std::move(out));
        }
        case ArgTuri::yozuv: {
            if (auto kalit = takror_ichida(takrorlar, tavsif.kalit)) return std::unexpected(takror_maydon(*kalit));
            auto r = tavsif.yozuv(v);
            if (!r) return std::unexpected(std::move(r.error()));
            return ok(std::move(*r));
        }
        case ArgTuri::kanal: {
            constexpr std::string_view kutilgan = "a progress channel {\"__kanal\": n}";
            if (!v.is_object() || v.size() != 1 || !v.contains("__kanal"))
                return std::unexpected(tur_xatosi(v, kutilgan));
            auto id = butun_qiymat(v["__kanal"]);
            if (!id) return std::unexpected(tur_xatosi(v["__kanal"], kutilgan));
            return ok(Kanal(javobchi, *id));
        }
    }
    return std::unexpected(std::string("unknown argument type"));
}

void Argumentlar::noma_lum(std::string_view k) {
    throw std::logic_error("argument `" + std::string(k) + "` was not declared with this type");
}

}  // namespace lumivar
