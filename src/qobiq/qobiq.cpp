/*
 * Checks what a command was given, then passes it to the clipboard, opener or media scope supplied
 * by the caller. Addresses come from the cached news or from constants here; the page supplies
 * only an id. No function keeps state of its own, and paket_bekor just raises the signal held in
 * Paket.
 */
#include "qobiq/qobiq.hpp"

#include "lib/ascii.hpp"
#include "yangilik/yangilik.hpp"

#include <array>
#include <utility>

namespace lumivar {

namespace {

// Counted in bytes, not letters: two-byte UTF-8 letters reach it at 50,000, and exactly 100,000
// bytes still pass.
constexpr std::size_t kBuferChegarasi = 100'000;

// The built-in table of sayt_och, in its order; every address is the service's main https site.
constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kSaytlar{{
    {"youtube", "https://www.youtube.com/"},
    {"instagram", "https://www.instagram.com/"},
    {"telegram", "https://telegram.org/"},
    {"claude", "https://claude.ai/"},
    {"aistudio", "https://aistudio.google.com/"},
    {"aistudio-ovoz", "https://aistudio.google.com/generate-speech"},
    {"chatgpt", "https://chatgpt.com/"},
    {"elevenlabs", "https://elevenlabs.io/"},
    {"flow", kFlowManzili},
    {"lumivar", "https://lumivar.uz/"},
}};

// Ids whose link the news may publish; admin exists only there.
constexpr std::array<std::string_view, 4> kYangilikdagiSaytlar{"admin", "youtube", "telegram", "instagram"};

bool youtube_belgisi(unsigned char c) {
    return ascii_alnum(char(c)) || c == '-' || c == '_';
}

}  // namespace

Natija<> nusxa_yoz(Bufer& bufer, const std::string& matn) {
    if (matn.size() > kBuferChegarasi) return xato("Matn juda uzun.");
    return bufer.matn_yoz(matn);
}

Natija<> sayt_och(const Papkalar& papkalar, Ochuvchi& ochuvchi, const std::string& id) {
    for (std::string_view nom : kYangilikdagiSaytlar) {
        if (nom != id) continue;
        // Without a published link the table below decides; "admin" has no row there, so it then
        // ends as an unknown site.
        if (auto havola = yangilik::published_link(papkalar, id)) return open_url_with_explorer(ochuvchi, *havola);
    }
    for (const auto& [nom, manzil] : kSaytlar)
        if (nom == id) return open_url_with_explorer(ochuvchi, std::string(manzil));
    return xato("Noma'lum sayt");
}

Natija<> youtube_och(Ochuvchi& ochuvchi, const std::string& id) {
    if (id.size() != 11) return xato("Noto'g'ri video");
    // With only these characters the id cannot add a second parameter, as an "&" would, to the
    // address it is appended to.
    for (unsigned char c : id)
        if (!youtube_belgisi(c)) return xato("Noto'g'ri video");
    return open_url_with_explorer(ochuvchi, "https://www.youtube.com/watch?v=" + id);
}

Natija<std::vector<std::string>> media_ruxsat(MediaDoirasi& doira, const std::vector<std::string>& yollar) {
    std::vector<std::string> qoshilmadi;
    for (const std::string& yol : yollar) {
        std::error_code ec;
        // The error_code overload keeps a missing or unreadable path from throwing; such a path
        // lands in qoshilmadi and the loop goes on.
        fs::file_status holat = fs::status(yol, ec);  // follows links to their target
        Natija<> qoshildi;
        if (!ec && fs::is_directory(holat)) {
            qoshildi = doira.papka_qosh(yol);
        } else if (!ec && fs::exists(holat)) {
            qoshildi = doira.fayl_qosh(yol);
        } else {
            qoshilmadi.push_back(yol);
            continue;
        }
        // Paths before the refused one have already been added at this point.
        if (!qoshildi) return xato(qoshildi.error());
    }
    return qoshilmadi;
}

Natija<> flow_och(Ochuvchi& ochuvchi) { return open_url_with_explorer(ochuvchi, std::string(kFlowManzili)); }

void paket_bekor(Paket& holat) { holat.bekor.bekor(); }

Natija<> paket_korsat(Ochuvchi& ochuvchi, const std::string& yol) {
    std::error_code ec;
    const fs::path p(yol);
    // The extension is compared with its dot and in lower case, so "a.LUMPAK" passes; a failed
    // lookup counts as not found.
    if (ascii_lower(p.extension().native()) != ".lumpak" || !fs::is_regular_file(p, ec)) return xato("Paket topilmadi.");
    return show_in_explorer(ochuvchi, p);
}

}  // namespace lumivar
