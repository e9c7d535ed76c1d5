#include "paket/dialog.hpp"

#include "lib/fayl.hpp"

namespace lumivar::paket {

namespace {

const FaylFiltri kFiltr{"Lumivar paketi", {"lumpak"}};

Natija<nlohmann::json> yol_javobi(const Natija<std::optional<std::string>>& tanlov) {
    if (!tanlov) return xato(tanlov.error());
    if (!*tanlov) return nlohmann::json(nullptr);
    auto yol = convert_dialog_path(**tanlov);
    if (!yol) return xato(yol.error());
    return nlohmann::json(yol->string());
}

}  // namespace

Natija<nlohmann::json> paket_joy_tanla(Dialoglar& dialoglar, const std::string& sarlavha, const std::string& nom) {
    return yol_javobi(dialoglar.saqlash(sarlavha, std::string(), nom, {kFiltr}));
}

Natija<nlohmann::json> paket_tanla(Dialoglar& dialoglar, const std::string& sarlavha) {
    auto tanlov = dialoglar.fayllar(sarlavha, {kFiltr}, false);
    if (!tanlov) return xato(tanlov.error());
    if (!*tanlov || (*tanlov)->empty()) return nlohmann::json(nullptr);
    return yol_javobi(std::optional<std::string>((*tanlov)->front()));
}

}  // namespace lumivar::paket
