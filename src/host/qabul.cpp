// Admission of a page's call and the host's own commands.
#include "host/server_ichki.hpp"
#include "host/ws_seans.hpp"
#include "lib/argumentlar.hpp"

namespace lumivar::host {

namespace {

bool olay_buyrugimi(std::string_view b) { return b == "olay:tingla" || b == "olay:bekor"; }
bool oyna_buyrugimi(std::string_view b) {
    return b == "oyna:toliq_ekran" || b == "oyna:ustida" || b == "oyna:yopishga_tayyor";
}

}  // namespace

std::string topilmadi_matni(std::string_view buyruq) { return shablon("Command {} not found", buyruq); }

std::string katta_sorov_matni() {
    return shablon("So'rov juda katta: {} MB dan ortiq.", std::to_string(kEngKattaJsonXabar >> 20));
}

std::string kop_qiymatli_sorov_matni() {
    return shablon("So'rov juda katta: {} dan ortiq qiymat.", std::to_string(kJsonXabarQiymatlari));
}

Qabul Server::Ichki::qabul(const Oyna& oyna, std::string_view buyruq, bool soketdan) const {
    const bool bor = (soketdan && olay_buyrugimi(buyruq)) || oyna_buyrugimi(buyruq) || sozlamalar.buyruq_bormi(buyruq);
    if (!bor) return Qabul::topilmadi;
    return sozlamalar.ruxsat_bormi(oyna.label, buyruq) ? Qabul::qabul : Qabul::ruxsatsiz;
}

void Server::Ichki::bajar(const Oyna& oyna, Chaqiruv chaqiruv, WsSeans* soket) {
    if (!olay_buyrugimi(chaqiruv.buyruq) && !oyna_buyrugimi(chaqiruv.buyruq))
        return sozlamalar.dispatch(std::move(chaqiruv));

    const json* args = std::get_if<json>(&chaqiruv.yuk);
    const json* obyekt = args && args->is_object() ? args : nullptr;
    const std::string yuk_turi = args ? json_turi(*args) : "byte payload";
    auto& javobchi = chaqiruv.javobchi;
    auto ol = [&](const ArgTavsif& tavsif) -> std::optional<ArgQiymat> {
        auto v = arg_ol(tavsif, obyekt, yuk_turi, javobchi);
        if (!v) {
            javobchi->rad(arg_xatosi(chaqiruv.buyruq, tavsif.kalit, v.error()));
            return std::nullopt;
        }
        return std::move(*v);
    };

    if (chaqiruv.buyruq == "olay:tingla") {
        if (auto nom = ol(arg::matn("olay"))) javobchi->hal(soket->tingla(std::get<std::string>(*nom)));
        return;
    }
    if (chaqiruv.buyruq == "olay:bekor") {
        if (auto id = ol(arg::butun("id"))) {
            soket->bekor(std::get<std::uint64_t>(*id));
            javobchi->hal(nullptr);
        }
        return;
    }
    // The page has saved what its screens hold: takes no flag.
    std::optional<ArgQiymat> yoq = ArgQiymat(false);
    if (chaqiruv.buyruq != "oyna:yopishga_tayyor") yoq = ol(arg::bayroq("yoq"));
    if (!yoq) return;
    OynaBuyrugi ishlovchi;
    {
        std::lock_guard lock(oyna_buyrugi_mu);
        ishlovchi = oyna_buyrugi;
    }
    if (!ishlovchi) return javobchi->hal(nullptr);
    ishlovchi(oyna.label, chaqiruv.buyruq, std::get<bool>(*yoq), javobchi);
}

}  // namespace lumivar::host
