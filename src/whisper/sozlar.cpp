#include "whisper/sozlar.hpp"

#include "lib/hujjat.hpp"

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

Natija<> sozlar_yoz(const std::filesystem::path& papka, const nlohmann::json& malumot) {
    return write_json_files(papka / "ovoz", kNom, malumot, kLoyihaHujjatiChegarasi);
}

}  // namespace lumivar::whisper
