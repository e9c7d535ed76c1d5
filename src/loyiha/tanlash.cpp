#include "loyiha/tanlash.hpp"

#include "lib/fayl.hpp"

namespace lumivar::loyiha {

Natija<std::vector<std::string>> fayllar_tanla(Dialoglar& dialoglar, const std::string& sarlavha) {
    return pick_files(dialoglar, sarlavha, "Rasm, video, ovoz, ZIP",
                      {"png", "jpg", "jpeg", "webp", "mp4", "webm", "mov", "mp3", "wav", "m4a", "aac", "ogg", "flac",
                       "zip"});
}

Natija<nlohmann::json> papka_tanla(Dialoglar& dialoglar, const std::string& sarlavha) {
    auto javob = dialoglar.papka(sarlavha);
    if (!javob) return xato(javob.error());
    if (!*javob) return nlohmann::json(nullptr);
    auto yol = convert_dialog_path(**javob);
    if (!yol) return xato(yol.error());
    return nlohmann::json(utf8_lossy(yol->native()));
}

}  // namespace lumivar::loyiha
