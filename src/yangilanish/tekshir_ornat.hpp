#pragma once
// The two update commands over the kept update in `Yangilanish`, and the sweep of the downloads that
// earlier versions left behind.
#include "lib/chaqiruv.hpp"
#include "yangilanish/holat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string_view>

namespace lumivar {

struct YangilanishPlagini;

namespace yangilanish {

inline constexpr std::string_view kAvvalTekshiring = "Avval yangilanishni tekshiring";
// The state's holders only read or replace one pointer, which cannot fail, so a std::mutex is never left
// broken and this text has no way to arise; it is kept with the others of these commands.
inline constexpr std::string_view kZaharlanganQulf = "poisoned lock: another task failed inside";

// yangilanish_tekshir: UpdateInfo or null; a successful check replaces the kept update, a failed one
// leaves it.
Natija<nlohmann::json> yangilanish_tekshir(const YangilanishPlagini* plagin, Yangilanish& holat);

// yangilanish_ornat {kanal}: installs the kept update with UpdateProgress messages on `kanal`; the
// program then ends and the new version starts.
Natija<> yangilanish_ornat(const YangilanishPlagini* plagin, const Papkalar& papkalar, Yangilanish& holat,
                           const Kanal& kanal);

// Removes from the app-data folder `papka` the downloads that earlier versions named
// "yangilanish-XXXXXX.qism" (six letters or digits), once they are an hour old: regular files of
// exactly that name, never through a link. The downloads of this version are working files that the
// start's usual sweep removes.
void eski_yuklamalarni_ochir(const std::filesystem::path& papka);

}  // namespace yangilanish
}  // namespace lumivar
