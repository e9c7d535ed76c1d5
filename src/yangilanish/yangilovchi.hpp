#pragma once
// The self-updater: the plugin the host sets up from the application context, and the updater built from
// it for one command run (the manifest check; the download, verification, install and hand-over).
#include "lib/natija.hpp"
#include "yangilanish/manifest.hpp"
#include "yangilanish/minisign.hpp"
#include "yangilanish/topshiruv.hpp"
#include "yangilanish/yuklash.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace lumivar {

struct YangilanishPlagini {
    nlohmann::json sozlamalar;             // the context's "updater" settings: {"endpoints", "pubkey", "windows"}
    std::string joriy;                     // the running version
    std::filesystem::path dastur_papkasi;  // the installed program's folder
    std::shared_ptr<yangilanish::Topshiruv> topshiruv;
    std::string platforma = std::string(yangilanish::joriy_platforma());
};

namespace yangilanish {

// The manifest request's time-out.
inline constexpr std::uint64_t kTekshiruvSoniya = 30;
// The whole archive download's: half an hour, time for some 100 MB at half a megabit per second.
inline constexpr std::uint64_t kYuklashSoniya = 1800;

// Tests point the endpoint and the archive's address at a loopback fake with this setting.
inline constexpr const char* kXizmatSozlamasi = "LUMIVAR_URL_YANGILANISH";

class Yangilovchi {
public:
    // Fails when the settings name no https endpoint or carry no minisign public key.
    static Natija<Yangilovchi> qur(const YangilanishPlagini& plagin, std::uint64_t soniya);

    // The manifest's update when it is newer than the running version.
    Natija<std::optional<YangilanishMalumoti>> tekshir() const;

    // Downloads the update into the file `qism`, checks its signature, installs it over the program's
    // folder and hands over to the new version. `qism` is removed afterwards, whatever the outcome.
    Natija<> ornat(const YangilanishMalumoti& y, const std::filesystem::path& qism, const Hisobot& hisobot) const;

private:
    Yangilovchi(const YangilanishPlagini& plagin, std::string manzil, minisign::OchiqKalit kalit, std::uint64_t soniya)
        : plagin_(&plagin), manzil_(std::move(manzil)), kalit_(kalit), soniya_(soniya) {}

    const YangilanishPlagini* plagin_;
    std::string manzil_;
    minisign::OchiqKalit kalit_;
    std::uint64_t soniya_;
};

}  // namespace yangilanish
}  // namespace lumivar
