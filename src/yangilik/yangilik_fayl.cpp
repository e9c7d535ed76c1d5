// yangilik_fayl: a media file the news names, downloaded once into the news folder.
#include "lib/ascii.hpp"
#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/xesh.hpp"
#include "yangilik/yangilik.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace lumivar::yangilik {

namespace {

// Lower case and without the dot, because news_media_extension compares them with lower-cased text
// that follows the dot.
constexpr std::array<std::string_view, 6> kKengaytmalar = {"mp4", "webm", "jpg", "jpeg", "png", "webp"};

// The download into the open working file; it takes its final name only when the body has come whole.
Natija<> qabul_qil(IshchiFayl& ishchi, const fs::path& yol, std::string_view manzil, std::uint64_t soniya,
                   std::uint64_t chegara) {
    std::uint64_t jami = 0;
    std::optional<std::string> toxtash;  // why the download stopped itself
    auto oqildi = news_http_get(
        manzil, soniya,
        [&](std::string_view bolak) {
            // Counted before writing, so the piece that crosses the limit is not written; a file
            // of exactly chegara bytes is accepted.
            jami += bolak.size();
            if (jami > chegara) {
                toxtash = "Fayl juda katta";
                return false;
            }
            if (auto yozildi = fd_io::write_all(ishchi.fd, bolak); !yozildi) {
                toxtash = yozildi.error();
                return false;
            }
            return true;
        },
        "Yuklash uzildi: {}");
    if (!oqildi) return oqildi;
    // news_http_get reports success when the callback ends the transfer, so without this check a
    // cut-off file would be renamed into place.
    if (toxtash) return xato(*toxtash);
    // Closed before the rename, so an error that shows up only at close keeps the file from taking
    // its final name.
    if (auto yopildi = ishchi.fd.close(); !yopildi) return yopildi;
    std::error_code ec;
    // The working file is a sibling of yol, so the rename stays within one folder and replaces an
    // existing yol in a single step.
    fs::rename(ishchi.nom, yol, ec);
    if (ec) return xato(tizim_xatosi(ec));
    return {};
}

}  // namespace

std::optional<std::string> news_media_extension(std::string_view manzil) {
    manzil = manzil.substr(0, manzil.find_first_of("?#"));
    const std::string_view nom = manzil.substr(manzil.rfind('/') + 1);  // npos + 1: the whole text
    const auto nuqta = nom.rfind('.');
    if (nuqta == std::string_view::npos) return std::nullopt;
    std::string kengaytma = ascii_lower(nom.substr(nuqta + 1));
    for (std::string_view k : kKengaytmalar)
        if (k == kengaytma) return kengaytma;
    return std::nullopt;
}

std::string media_file_name(std::string_view manzil, std::string_view kengaytma) {
    // The hash covers the whole address, query included, so "v.mp4?a=1" and "v.mp4?a=2" are stored
    // as separate files. No text from the address enters the name except the extension, which
    // yangilik_fayl takes from the fixed list.
    return hex_boshi(sha256(manzil), 10) + "." + std::string(kengaytma);
}

Natija<> media_yuklash(const fs::path& yol, std::string_view manzil, std::uint64_t soniya, std::uint64_t chegara) {
    // Created exclusively under a name of its own, so two downloads of one address never write one file.
    auto ishchi = create_fresh_sibling(AT_FDCWD, yol.native(), ".qism");
    if (!ishchi) return xato(fd_io::system_text(ishchi.error()));
    auto natija = qabul_qil(*ishchi, yol, manzil, soniya, chegara);
    // Only for failures: after success the working name has already been renamed away.
    if (!natija) ::unlink(ishchi->nom.c_str());
    return natija;
}

Natija<std::string> yangilik_fayl(const Papkalar& papkalar, MediaDoirasi& media, const std::string& manba,
                                  const std::string& url) {
    auto papka = yangilik_papkasi(papkalar);
    if (!papka) return xato(papka.error());
    const auto manba_origin = url_origin(manba);
    if (!news_address_allowed(manba) || !news_address_allowed(url) || !manba_origin || manba_origin != url_origin(url))
        return xato("Bu manzildan fayl olinmaydi");
    const auto kengaytma = news_media_extension(url);
    if (!kengaytma) return xato("Fayl turi qo'llanmaydi");

    const fs::path yol = *papka / media_file_name(url, *kengaytma);
    std::error_code ec;
    // An existing file counts as complete because media_yuklash gives the final name only to a
    // whole body. Any error left in ec by this test is overwritten by create_directories.
    if (!fs::is_regular_file(yol, ec)) {  // each address is downloaded once
        fs::create_directories(*papka, ec);
        if (ec) return xato(tizim_xatosi(ec));
        if (auto yuklandi = media_yuklash(yol, url); !yuklandi) return xato(yuklandi.error());
    }
    // Runs for files already on disk too, not just after a download.
    if (auto ruxsat = media.fayl_qosh(yol); !ruxsat) return xato(ruxsat.error());
    return yol.string();
}

}  // namespace lumivar::yangilik
