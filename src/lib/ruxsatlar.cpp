#include "lib/ruxsatlar.hpp"

#include "lib/natija.hpp"

#include <algorithm>
#include <array>

namespace lumivar {

namespace {

constexpr bool M = true;   // granted to "main"
constexpr bool Y = true;   // granted to "yordamchi"
constexpr bool yoq = false;

// Fixed at build time: "main" gets every program command, "yordamchi" the fifteen its page needs.
// The host's own commands come last.
constexpr std::array<Ruxsat, 125> kJadval{{
    {"afzalliklar_oqi", M, yoq},
    {"afzalliklar_yoz", M, yoq},
    {"ai_bekor", M, yoq},
    {"ai_keshda", M, yoq},
    {"ai_sina", M, yoq},
    {"ai_sozlama_oqi", M, Y},
    {"ai_sozlama_yoz", M, yoq},
    {"ai_yoz", M, Y},
    {"api_sarf", M, yoq},
    {"aqlli_och", M, yoq},
    {"aqlli_oqi", M, Y},
    {"aqlli_yoz", M, Y},
    {"arxiv_korsat", M, yoq},
    {"arxiv_oqi", M, yoq},
    {"arxiv_yoz", M, yoq},
    {"eksport_bekor", M, yoq},
    {"eksport_disk", M, yoq},
    {"eksport_joy_tanla", M, yoq},
    {"eksport_korsat", M, yoq},
    {"eksport_nom", M, yoq},
    {"eksport_och", M, yoq},
    {"eksport_yop", M, yoq},
    {"eksport_yoz", M, yoq},
    {"fayl_izi", M, yoq},
    {"fayllar_tanla", M, Y},
    {"flow_och", M, Y},
    {"kalit_holati", M, Y},
    {"kalit_ochir", M, yoq},
    {"kalit_ochir_n", M, yoq},
    {"kalit_qosh", M, yoq},
    {"kalit_saqla", M, yoq},
    {"kalit_sina_n", M, yoq},
    {"kalitlar_holati", M, yoq},
    {"kalitlar_soni", M, yoq},
    {"kanallar_oqi", M, yoq},
    {"kanallar_yoz", M, yoq},
    {"karta_oqi", M, yoq},
    {"karta_yoz", M, yoq},
    {"kutubxona_papka", M, yoq},
    {"logo_saqla", M, yoq},
    {"loyiha_oqi", M, yoq},
    {"loyiha_saqla", M, yoq},
    {"loyiha_yarat", M, yoq},
    {"mavzular_oqi", M, yoq},
    {"mavzular_yoz", M, yoq},
    {"media_ruxsat", M, Y},
    {"model_holati", M, yoq},
    {"model_yukla", M, yoq},
    {"montaj_ber", M, yoq},
    {"montaj_qoy", M, yoq},
    {"montaj_tut", M, yoq},
    {"musiqa_bormi", M, yoq},
    {"musiqa_yoz", M, yoq},
    {"namuna_papka", M, yoq},
    {"nusxa_yoz", M, Y},
    {"olcham_rasm_yoz", M, yoq},
    {"ovoz_tanla", M, yoq},
    {"paket_bekor", M, yoq},
    {"paket_hajm", M, yoq},
    {"paket_joy_tanla", M, yoq},
    {"paket_korsat", M, yoq},
    {"paket_och", M, yoq},
    {"paket_oqi", M, yoq},
    {"paket_tanla", M, yoq},
    {"paket_tekshir", M, yoq},
    {"paket_yoz", M, yoq},
    {"papka_holati", M, Y},
    {"papka_tanla", M, yoq},
    {"personajlar_oqi", M, Y},
    {"personajlar_yoz", M, yoq},
    {"prevyu_korsat", M, yoq},
    {"prevyu_oqi", M, yoq},
    {"prevyu_rasm_yoz", M, yoq},
    {"prevyu_yoz", M, yoq},
    {"promptlar_yoz", M, yoq},
    {"quiz_ovoz_korsat", M, yoq},
    {"quiz_ovoz_papka", M, yoq},
    {"quiz_ovoz_qoy", M, yoq},
    {"rasm_yarat", M, yoq},
    {"sahna_nusxa", M, Y},
    {"sahna_rasm_saqla", M, yoq},
    {"sayt_och", M, yoq},
    {"seo_oqi", M, yoq},
    {"seo_yoz", M, yoq},
    {"shablonlar_oqi", M, Y},
    {"shablonlar_yoz", M, yoq},
    {"skript_oqi", M, yoq},
    {"skript_tanla", M, yoq},
    {"songgilar_oqi", M, yoq},
    {"songgilar_yoz", M, yoq},
    {"sozlar_oqi", M, yoq},
    {"sozlar_yoz", M, yoq},
    {"srt_oqi", M, yoq},
    {"srt_tanla", M, yoq},
    {"ssenariy_oqi", M, Y},
    {"ssenariy_yoz", M, yoq},
    {"standart_joy", M, yoq},
    {"tts_bekor", M, yoq},
    {"tts_holat", M, yoq},
    {"tts_matn_yoz", M, yoq},
    {"tts_ovozlar", M, yoq},
    {"tts_vaqt", M, yoq},
    {"tts_yarat", M, yoq},
    {"uslublar_oqi", M, yoq},
    {"uslublar_yoz", M, yoq},
    {"usta_ai_papka", M, yoq},
    {"versiya", M, yoq},
    {"whisper_bekor", M, yoq},
    {"whisper_ishla", M, yoq},
    {"whisper_wav", M, yoq},
    {"yangilanish_ornat", M, yoq},
    {"yangilanish_tekshir", M, yoq},
    {"yangilik_fayl", M, yoq},
    {"yangilik_ol", M, yoq},
    {"yordamchi_och", M, yoq},
    {"youtube_och", M, yoq},
    {"yuklamalar_ovoz", M, yoq},
    {"yuklamalar_yangi", M, Y},
    {"zip_och", M, yoq},
    // the host's own
    {"olay:tingla", M, Y},
    {"olay:bekor", M, Y},
    {"oyna:toliq_ekran", M, yoq},
    {"oyna:ustida", yoq, Y},
    {"oyna:yopishga_tayyor", M, Y},
}};

}  // namespace

std::span<const Ruxsat> ruxsat_jadvali() { return kJadval; }

bool ruxsat_bormi(std::string_view oyna, std::string_view buyruq) {
    const bool asosiy = oyna == "main";
    if (!asosiy && oyna != "yordamchi") return false;
    auto it = std::find_if(kJadval.begin(), kJadval.end(), [&](const Ruxsat& r) { return r.buyruq == buyruq; });
    if (it == kJadval.end()) return false;
    return asosiy ? it->main : it->yordamchi;
}

std::string ruxsat_rad_matni(std::string_view buyruq) { return shablon("Command {} not allowed by ACL", buyruq); }

}  // namespace lumivar
