// yangilik_ol: the news document, with the last good copy on disk for when the network fails.
#include "lib/fayl.hpp"
#include "lib/hujjat.hpp"
#include "lib/json_oqish.hpp"
#include "yangilik/yangilik.hpp"

namespace lumivar::yangilik {

namespace {

using json = nlohmann::json;

// The first 256 KiB of the body, read as a JSON document.
Natija<json> hujjat_ol(const std::string& manba) {
    std::string tana;
    auto oqildi = news_http_get(
        manba, kHujjatSoniya,
        [&](std::string_view bolak) {
            const std::size_t joy = kHujjatChegarasi - tana.size();
            tana.append(bolak.substr(0, joy));
            return bolak.size() < joy;  // full: the rest is never read
        },
        kBoglanibBolmadi);
    if (!oqildi) return xato(oqildi.error());
    if (!valid_utf8(tana)) return xato("the body is not valid UTF-8 text");
    auto hujjat = json_oqi(tana);
    if (!hujjat) return xato(shablon("yangilik.json buzilgan: {}", hujjat.error()));
    // The offline copy wraps the document one level deeper, and must still read back.
    if (json_chuqurligi(*hujjat) >= kJsonChuqurligi)
        return xato(shablon("yangilik.json buzilgan: nesting deeper than {} levels", std::to_string(kJsonChuqurligi - 1)));
    return hujjat;
}

// The cached document, only when it was fetched from exactly this address.
std::optional<json> keshdan(const fs::path& papka, const std::string& manba) {
    auto kesh = read_json_doc(papka, std::string(kKeshNomi), kFoydalanuvchiHujjatiChegarasi);
    if (!kesh || !*kesh) return std::nullopt;
    const json& k = **kesh;
    if (!k.is_object() || !k.contains("json")) return std::nullopt;
    const auto m = k.find("manba");
    if (m == k.end() || !m->is_string() || m->get_ref<const std::string&>() != manba) return std::nullopt;
    return k["json"];
}

}  // namespace

Natija<json> yangilik_ol(const Papkalar& papkalar, const std::string& manba) {
    auto papka = yangilik_papkasi(papkalar);
    if (!papka) return xato(papka.error());
    if (!news_address_allowed(manba)) return xato("Yangilik manzili HTTPS bo'lishi kerak");

    auto hujjat = hujjat_ol(manba);
    if (!hujjat) {
        if (auto kesh = keshdan(*papka, manba)) return std::move(*kesh);
        return xato(hujjat.error());
    }
    // A cache that cannot be written costs only the offline copy.
    json kesh = json::object();
    kesh["manba"] = manba;
    kesh["json"] = *hujjat;
    (void)write_file_atomically(*papka / kKeshNomi, kesh.dump(-1, ' ', false, json::error_handler_t::replace));
    return std::move(*hujjat);
}

}  // namespace lumivar::yangilik
