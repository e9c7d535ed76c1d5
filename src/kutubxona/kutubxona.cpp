/*
 * Checks a channel id and a picked image, copies the image into the app-data folder as that
 * channel's logo, then clears the channel's earlier copies. The id, extension and size tests all
 * come before the folder is created, so a refused request leaves nothing behind. The name given to
 * the new copy and the pattern that finds old ones must stay in step, or old logos would pile up.
 */
#include "kutubxona/kutubxona.hpp"

#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/tizim_xatosi.hpp"

#include <cerrno>
#include <fcntl.h>

#include <cstdint>
#include <optional>

namespace lumivar::kutubxona {

namespace {

constexpr std::uintmax_t kLogoEngKatta = 10 * 1024 * 1024;

char kichik(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The stored extension for a source's extension (without the dot, any case).
std::optional<std::string> logo_kengaytmasi(const fs::path& manba) {
    // "Foto.JPEG" gives ".JPEG", then "jpeg", and is stored as "jpg". A name with no extension, or
    // ending in a bare dot, gives fewer than two characters and is refused.
    std::string k = manba.extension().string();
    if (k.size() < 2) return std::nullopt;
    k.erase(0, 1);
    for (char& c : k) c = kichik(c);
    if (k == "png" || k == "jpg" || k == "webp") return k;
    if (k == "jpeg") return "jpg";
    return std::nullopt;
}

// <id>-<digits>.<extension without a further dot>
bool kanal_logosimi(std::string_view nom, std::string_view id) {
    // The length test comes first, so the index at id.size() stays inside the name. With id "k-a",
    // "k-a-170.png" leaves "170.png" and matches, while "k-a-b-170.png" leaves "b-170.png", has no
    // leading digit and is kept for channel "k-a-b".
    if (nom.size() <= id.size() + 1 || nom.substr(0, id.size()) != id || nom[id.size()] != '-') return false;
    std::string_view qolgan = nom.substr(id.size() + 1);
    std::size_t raqamlar = 0;
    while (raqamlar < qolgan.size() && qolgan[raqamlar] >= '0' && qolgan[raqamlar] <= '9') ++raqamlar;
    if (raqamlar == 0 || raqamlar == qolgan.size() || qolgan[raqamlar] != '.') return false;
    return qolgan.substr(raqamlar + 1).find('.') == std::string_view::npos;
}

}  // namespace

bool logo_id_togrimi(std::string_view id) {
    // The id becomes part of a file name: with no slash or dot allowed, it cannot lead out of the
    // logo folder.
    if (id.size() < 3 || id.size() > 60 || !id.starts_with("k-")) return false;
    for (char c : id)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

Natija<std::string> logo_saqla(const Papkalar& papkalar, const std::string& id, const std::string& manba,
                               std::chrono::system_clock::time_point hozir) {
    if (!logo_id_togrimi(id)) return xato("Kanal id'si noto'g'ri.");
    const fs::path manba_yol(manba);
    auto kengaytma = logo_kengaytmasi(manba_yol);
    if (!kengaytma) return xato("Logo PNG, JPG yoki WEBP bo'lishi kerak.");

    // A link (or a junction) is not followed: only a plain file counts, and no more of it than it held
    // when opened, so a pipe or a kernel file can neither hang nor fill the copy.
    std::error_code ec;
    auto kirish = fd_io::open_copy_source(manba_yol, O_NOFOLLOW);
    if (!kirish) {
        const fd_io::FileError& x = kirish.error();
        if (fd_io::missing(x.err) || x.err == ELOOP || x.err == EISDIR) return xato(shablon("Fayl topilmadi: {}", manba));
        if (x.err == 0 && x.matn == fd_io::kOddiyEmas) return xato(shablon(fd_io::kOddiyEmasJumla, manba));
        return xato(shablon("Logoni nusxalab bo'lmadi: {}", x.matn));
    }
    // Exactly 10485760 bytes still passes.
    if (kirish->hajm > kLogoEngKatta) return xato("Logo 10 MB dan katta.");

    auto ildiz = app_data_dir(papkalar);
    if (!ildiz) return xato(ildiz.error());
    const fs::path papka = *ildiz / "logolar";
    fs::create_directories(papka, ec);
    if (ec) return xato(shablon("logolar papkasini yaratib bo'lmadi: {}", tizim_xatosi(ec)));

    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(hozir.time_since_epoch()).count();
    const std::string nom = id + "-" + std::to_string(ms) + "." + *kengaytma;
    const fs::path nishon = papka / nom;
    // Open, copy and close failures meet in one result, so a single branch below removes the
    // partial file. The close counts too, since a write error may surface only there.
    auto nusxa = [&]() -> Natija<> {
        auto chiqish = fd_io::open(nishon, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW, 0644);
        if (!chiqish) return xato(fd_io::system_text(chiqish.error()));
        if (auto r = fd_io::copy_bytes(kirish->fd, kirish->hajm, *chiqish, 64 * 1024); !r) return r;
        return chiqish->close();
    }();
    if (!nusxa) {
        std::error_code e;
        fs::remove(nishon, e);
        return xato(shablon("Logoni nusxalab bo'lmadi: {}", nusxa.error()));
    }

    // The channel's older copies go only once the new one exists; other files stay.
    fs::directory_iterator it(papka, ec);
    // Errors from here on are ignored: the new logo is already complete, so its path is answered
    // even if an old copy stays.
    if (!ec) {
        for (const fs::directory_iterator oxiri; it != oxiri; it.increment(ec)) {
            if (ec) break;
            const std::string boshqa = it->path().filename().string();
            // The new file fits the pattern as well, so it has to be excluded by name.
            if (boshqa == nom || !kanal_logosimi(boshqa, id)) continue;
            std::error_code e;
            fs::remove(it->path(), e);
        }
    }
    return nishon.string();
}

}  // namespace lumivar::kutubxona
