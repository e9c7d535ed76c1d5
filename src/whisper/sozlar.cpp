#include "whisper/sozlar.hpp"

#include "lib/hujjat.hpp"
#include "lib/ichki_papka.hpp"

namespace lumivar::whisper {

namespace {
const std::string kNom = "sozlar.json";
}

Natija<nlohmann::json> sozlar_oqi(const std::filesystem::path& papka) {
    auto hujjat = read_json_doc(papka / "ovoz", kNom, kLoyihaHujjatiChegarasi);
    if (!hujjat) return xato(hujjat.error());
    if (!*hujjat) return nlohmann::json(nullptr);
    return std::move(**hujjat);
}

Natija<> sozlar_yoz(const std::filesystem::path& papka, const nlohmann::json& malumot, const PapkaQulfi& qulf) {
    auto ovoz = ichki_papka_yarat(papka, "ovoz");
    if (!ovoz) return xato(shablon("{} faylini yozib bo'lmadi: {}", kNom, ovoz.error()));
    // Through the held folder, so a folder swapped for a link meanwhile cannot redirect the write.
    return write_json_files_at(ovoz->fd.get(), kNom, malumot, kLoyihaHujjatiChegarasi, qulf);
}

}  // namespace lumivar::whisper
