#pragma once
// Documents as large as the program keeps them, in the shape the page writes them: a project of
// 12,000 clips and a video archive of 20,000 entries with every text at its limit.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace lumivar::test {

namespace toliq {

using json = nlohmann::json;

inline std::string takror(std::string_view bolak, std::size_t marta) {
    std::string s;
    s.reserve(bolak.size() * marta);
    for (std::size_t i = 0; i < marta; ++i) s += bolak;
    return s;
}

// A clip as the page's makeClip writes it, before the caller's own fields.
inline json klip(std::size_t id, const std::string& yolak, const std::string& turi, long boshlanish, long davomiylik) {
    return {
        {"kesim", 0}, {"tezlik", 1}, {"manbaUzunlik", nullptr}, {"manba", nullptr}, {"matn", ""}, {"guruh", nullptr},
        {"balandlik", 1}, {"jim", false}, {"fadeKirish", 0}, {"fadeChiqish", 0},
        {"kadr", {{"joyX", 0}, {"joyY", 0}, {"olcham", 1}, {"burilish", 0}}},
        {"kesish", {{"chap", 0}, {"ong", 0}, {"tepa", 0}, {"past", 0}}},
        {"nuqtalar", json::array()}, {"harakat", nullptr}, {"element", nullptr}, {"sozlama", json::object()},
        {"otish", nullptr}, {"bogliq", nullptr},
        {"id", "k" + std::to_string(id)}, {"yolakId", yolak}, {"turi", turi}, {"boshlanish", boshlanish},
        {"davomiylik", davomiylik},
    };
}

}  // namespace toliq

// What the page makes of `sahna_soni` (3,300) four-second scenes: each scene's picture on the main
// track (every seventh a hero video with the smart transition, the others with the smart camera's
// motion) and its caption card, one narration clip under them all, and styled automatic subtitles of
// six words filling the rest up to `klip_soni` clips. Copied from the page's own output for such a
// project (scenes laid on the track, smart camera and transitions at "ortacha", automatic subtitles):
// 12,000 clips are some 550,000 values and 12 MiB as the writer writes them.
inline nlohmann::json katta_loyiha(std::size_t klip_soni = 12000, std::size_t sahna_soni = 3300) {
    using namespace toliq;
    constexpr long kSahna = 4000;
    const std::string diktor = "/home/u/Videolar/Katta loyiha/ovoz/diktor-01.mp3";
    const char* harakatlar[] = {"zoom-kirish", "pan-chap", "zoom-chiqish", "pan-ong"};

    json sahnalar = json::array(), kliplar = json::array();
    std::size_t id = 1, kamera = 0;
    for (std::size_t i = 1; i <= sahna_soni; ++i) {
        const bool hero = i % 7 == 0;
        char fayl[32];
        std::snprintf(fayl, sizeof fayl, "rasm/%04zu.png", i);
        sahnalar.push_back({{"id", "s" + std::to_string(i)}, {"bob", "Bob " + std::to_string(1 + i / 100)},
                            {"tur", hero ? "hero" : "still"}, {"davomiylik", kSahna},
                            {"caption", "Sahna " + std::to_string(i) + " izohi"}, {"harakat", "zoom-in"},
                            {"sfx", {"whoosh"}}, {"fayl", fayl},
                            {"matn", "Bu " + std::to_string(i) + "-sahnaning diktor matni, bir nechta so'z bilan."}});
        const long boshlanish = static_cast<long>(i - 1) * kSahna;
        const std::string guruh = "g" + std::to_string(id + 1);
        json rasm = klip(id, "y-video", hero ? "video" : "rasm", boshlanish, kSahna);
        rasm["manba"] = {{"tur", "sahna"}, {"sahnaId", "s" + std::to_string(i)}};
        rasm["guruh"] = guruh;
        if (hero) {
            rasm["jim"] = true;
            rasm["otish"] = {{"id", "crossfade"}, {"davomiylik", 400}};
            rasm["sozlama"] = {{"aqlliOtish", 1}};
        } else {
            rasm["harakat"] = {{"id", harakatlar[kamera++ % 4]}, {"kuch", 0.12}};
            rasm["sozlama"] = {{"aqlliKamera", 1}};
        }
        kliplar.push_back(std::move(rasm));
        json izoh = klip(id + 2, "y-matn", "matn", boshlanish, kSahna);
        izoh["matn"] = "Sahna " + std::to_string(i) + " izohi";
        izoh["guruh"] = guruh;
        izoh["element"] = "kartochka";
        izoh["sozlama"] = {{"balandlik", 0.82}};
        kliplar.push_back(std::move(izoh));
        id += 3;
    }
    const long uzunlik = static_cast<long>(sahna_soni) * kSahna;
    json ovoz = klip(90000, "y-ovoz", "ovoz", 0, uzunlik);
    ovoz["manba"] = {{"tur", "fayl"}, {"yol", diktor}};
    ovoz["manbaUzunlik"] = uzunlik;
    kliplar.push_back(std::move(ovoz));
    const json uslub = {{"olcham", 0.055},     {"balandlik", 0.86},       {"kenglik", 0.8},      {"chegara", 2},
                        {"matnRang", "#ffffff"}, {"chegaraRang", "#101010"}, {"fon", "#000000"},    {"fonShaffof", 0.35},
                        {"kattaHarf", 1},        {"soya", 1},                {"paydo", "soz"},      {"matnShrift", "Montserrat"},
                        {"avtoSubtitr", 1},      {"avtoUzunlik", "orta"}};
    for (long vaqt = 100; kliplar.size() < klip_soni; vaqt += 2280) {
        json satr = klip(++id, "y9901", "matn", vaqt, 2280);
        satr["matn"] = "so'z so'z so'z so'z so'z so'z";
        satr["element"] = "subtitr-oddiy";
        satr["sozlama"] = uslub;
        satr["sozVaqt"] = {0, 380, 760, 1140, 1520, 1900};
        kliplar.push_back(std::move(satr));
    }
    auto yolak = [](const char* yid, const char* tur, const char* nom) {
        return json{{"id", yid}, {"tur", tur}, {"nom", nom}, {"qulf", false}, {"ochiq", true}};
    };
    return {
        {"versiya", 13}, {"nom", "Katta loyiha"}, {"kanalId", nullptr}, {"uslub", nullptr}, {"suv", true},
        {"nisbat", "16:9"}, {"manba", nullptr}, {"boblar", json::array()}, {"sahnalar", std::move(sahnalar)},
        {"yolaklar", {yolak("y-matn", "matn", "Yozuv"), yolak("y9901", "matn", "Subtitr"), yolak("y-video", "video", "Video"),
                      yolak("y-ovoz", "ovoz", "Ovoz"), yolak("y-sfx", "sfx", "SFX"), yolak("y-musiqa", "musiqa", "Musiqa")}},
        {"kliplar", std::move(kliplar)}, {"keyingiId", id + 1}, {"magnit", true}, {"media", json::array()},
        {"avtoSfx", {{"rejim", "yoq"}, {"balandlik", 0.6}}}, {"pasayish", {{"yoqiq", true}, {"kuch", 0.5}}},
        {"skript", ""}, {"yaratildi", "2026-12-15T10:00:00.000Z"},
    };
}

// A full video archive as the page saves it: 20,000 entries (the most the page keeps), each text at
// its limit in a three-byte script, a project folder and a thumbnail named at the file system's 255
// bytes, with the page's Markdown table of it. The archive is some 75 MB as the writer writes it.
struct ToliqArxiv {
    nlohmann::json malumot;
    std::string md;
};

inline ToliqArxiv toliq_arxiv(std::size_t soni = 20000) {
    using namespace toliq;
    const std::string ja = "\xE0\xA4\x9C";  // U+091C, three bytes
    auto devanagari = [](unsigned n) {     // U+0915 + n
        const unsigned c = 0x915 + n;
        return std::string{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                           static_cast<char>(0x80 | (c & 0x3F))};
    };
    ToliqArxiv a;
    a.malumot = {{"versiya", 1}, {"keyingiId", soni + 1}, {"yozuvlar", json::array()}};
    std::string qatorlar;
    for (std::size_t id = 1; id <= soni; ++id) {
        json kalitlar = json::array();
        std::string kalit_matni;
        for (unsigned k = 0; k < 8; ++k) {
            kalitlar.push_back(takror(devanagari(k), 40));
            kalit_matni += (k ? ", " : "") + kalitlar.back().get<std::string>();
        }
        json yozuv = {
            {"id", id},
            {"loyiha", "/home/foydalanuvchi/Videolar/" + std::to_string(id) + "-" + takror(ja, 80)},
            {"sana", "2026-12-15"},
            {"kanalId", "k-" + std::string(58, 'a')},
            {"kanal", takror(ja, 60)},
            {"til", takror(ja, 10)},
            {"format", takror(ja, 10)},
            {"uzunlik", 5999},
            {"tur", "oddiy"},
            {"sarlavha", takror(ja, 150)},
            {"mavzu", takror(devanagari(1), 150)},
            {"kalitlar", std::move(kalitlar)},
            {"mazmun", takror(ja, 220)},
            {"muqova", "prevyu-" + takror(ja, 80) + ".jpg"},
            {"seo", true},
        };
        qatorlar += "| " + std::to_string(id) + " | 2026-12-15 | " + takror(ja, 60) + " | " + takror(ja, 10) + " | " +
                    takror(ja, 10) + " | 99:59 | oddiy | seo+muqova | " + takror(ja, 150) + " | " +
                    takror(devanagari(1), 150) + " | " + kalit_matni + " | " + takror(ja, 220) + " |\n";
        a.malumot["yozuvlar"].push_back(std::move(yozuv));
    }
    a.md = "# Video arxivi\n\n"
           "Lumivar tomonidan avtomatik yoziladi (video-arxiv.json dan) \xE2\x80\x94 qo'lda o'zgartirilsa keyingi "
           "yozishda yo'qoladi.\n"
           "Har qator \xE2\x80\x94 eksport qilingan bitta video. Tur: oddiy | quiz | olcham. Uzunlik: daqiqa:soniya. "
           "Qo'shimcha: dasturda tayyorlangan SEO va muqova (- \xE2\x80\x94 yo'q).\n"
           "Jami: " + std::to_string(soni) + " ta video. Yangilangan: 2026-12-15.\n\n"
           "| \xE2\x84\x96 | sana | kanal | til | format | uzunlik | tur | qo'shimcha | sarlavha | mavzu | kalit so'zlar | mazmun |\n"
           "|" + takror(" --- |", 12) + "\n" + qatorlar;
    return a;
}

}  // namespace lumivar::test
