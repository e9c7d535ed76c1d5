/*
 * Carries out the check and install commands, which share the kept update behind a mutex. A check
 * builds an updater from the settings, asks it for an update and stores the result; an install
 * takes that result and hands it to an updater of its own, together with a fresh download file and
 * a progress callback. An install therefore needs an earlier check that found something.
 */
#include "yangilanish/tekshir_ornat.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "yangilanish/yangilovchi.hpp"
#include "lib/tizim_xatosi.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>

namespace lumivar::yangilanish {

namespace {

constexpr std::string_view kSozlanmagan = "The updater is not set up";

// A file of its own in the app-data folder for this run's download, so two installs never share one.
// Its name is a working file's, which the start of a later run removes when a killed run left it.
Natija<fs::path> qism_yarat(const fs::path& papka) {
    auto ishchi = create_fresh_sibling(AT_FDCWD, (papka / "yangilanish").native(), ".qism");
    if (!ishchi) return xato(fd_io::system_text(ishchi.error()));
    return fs::path(std::move(ishchi->nom));
}

}  // namespace

bool eski_yuklama_nomimi(std::string_view nom) {
    constexpr std::string_view bosh = "yangilanish-", oxir = ".qism";
    // 12 + 6 + 5 = 23 characters. With the length fixed first, the two ends cannot overlap and the
    // middle six are in range.
    if (nom.size() != bosh.size() + 6 + oxir.size() || !nom.starts_with(bosh) || !nom.ends_with(oxir)) return false;
    return std::ranges::all_of(nom.substr(bosh.size(), 6), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

Natija<nlohmann::json> yangilanish_tekshir(const YangilanishPlagini* plagin, Yangilanish& holat) {
    if (plagin == nullptr) return xato(std::string(kSozlanmagan));
    // The failing paths return before the state is touched, which is what keeps the earlier update
    // after a failed check.
    auto yangilovchi = Yangilovchi::qur(*plagin, kTekshiruvSoniya);
    if (!yangilovchi) return xato(yangilovchi.error());
    auto topildi = yangilovchi->tekshir();
    if (!topildi) return xato(topildi.error());

    // Stays null when the check finds nothing newer, and storing that null drops an update kept
    // from before.
    std::shared_ptr<const YangilanishMalumoti> yangi;
    if (*topildi) yangi = std::make_shared<const YangilanishMalumoti>(std::move(**topildi));
    {
        // Taken after the check has finished, so a slow check does not block another command.
        std::lock_guard lock(holat.mu);
        holat.topilgan = yangi;
    }
    return yangi ? update_info(*yangi) : nlohmann::json(nullptr);
}

Natija<> yangilanish_ornat(const YangilanishPlagini* plagin, const Papkalar& papkalar, Yangilanish& holat,
                           const Kanal& kanal) {
    std::shared_ptr<const YangilanishMalumoti> y;
    {
        std::lock_guard lock(holat.mu);
        // Copying the pointer keeps this update alive and unchanged for the whole install, even if
        // a check replaces the kept one meanwhile.
        y = holat.topilgan;
    }
    if (!y) return xato(std::string(kAvvalTekshiring));
    if (plagin == nullptr) return xato(std::string(kSozlanmagan));
    auto yangilovchi = Yangilovchi::qur(*plagin, kYuklashSoniya);
    if (!yangilovchi) return xato(yangilovchi.error());

    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    std::error_code ec;
    // A folder that already exists is not an error here.
    fs::create_directories(*papka, ec);
    if (ec) return xato(tizim_xatosi(ec));

    auto qism = qism_yarat(*papka);
    if (!qism) return xato(qism.error());
    // `jami` is sent as null when the total size is not known. The callback holds `kanal` by
    // reference, so it must not be called after `kanal` is gone.
    return yangilovchi->ornat(*y, *qism, [&kanal](std::uint64_t yuklandi, std::optional<std::uint64_t> jami) {
        kanal.yubor({{"yuklandi", yuklandi}, {"jami", jami ? nlohmann::json(*jami) : nlohmann::json(nullptr)}});
    });
}

}  // namespace lumivar::yangilanish
