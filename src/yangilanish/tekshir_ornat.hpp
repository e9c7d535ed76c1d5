#pragma once
// The two update commands over the kept update in `Yangilanish`, and the name of the downloads that
// earlier versions left behind.
#include "lib/chaqiruv.hpp"
#include "yangilanish/holat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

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

// Whether `nom` is a download of an earlier version, "yangilanish-XXXXXX.qism" (six letters or
// digits of mkstemp's alphabet), for the start's sweep of the app-data folder; this version's
// downloads are working files the sweep knows anyway.
bool eski_yuklama_nomimi(std::string_view nom);

}  // namespace yangilanish
}  // namespace lumivar
