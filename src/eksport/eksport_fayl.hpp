#pragma once
// The export file sink: at most one export open at a time, written at whatever positions the muxer
// asks for into the working file "<target less extension>.mp4.qism" beside the target, which takes the
// final name only when the export is complete, so a half-written video never carries it.
#include "lib/chaqiruv.hpp"
#include "lib/fd_io.hpp"
#include "eksport/holat.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace lumivar {

// The open export, held by `Eksport` and touched only under its lock.
struct EksportFayl {
    fd_io::Descriptor papka;       // the target's folder, held so that the final move stays in it
    fd_io::Descriptor fayl;        // the working file
    std::string ishchi;            // its name in `papka`: "<target less extension>.mp4.qism"
    std::filesystem::path manzil;  // the target, as eksport_och was given it
};

namespace eksport {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Whether the last component is a file name with the extension mp4 in any letter case. A name that
// only starts with a dot (".mp4") has no extension, so the stem is never empty.
bool mp4_nomimi(const fs::path& yol);

// Starts the target afresh: an export already open is dropped with its working file, then the
// target's folders and an empty working file are created, replacing what held the working name (a
// link is removed, never followed; a folder only when empty, else the export is refused, as it is
// when the name is taken again before the create). A target that is not an .mp4 name is
// "fayl .mp4 bo'lishi kerak".
Natija<> eksport_och(Eksport& holat, const std::string& yol);

// Writes one chunk at the decimal offset `pozitsiya` (optional leading "+"), extending the file
// when it lies beyond the end. Checks, in order: the offset ("pozitsiya yo'q"), an open export
// ("eksport boshlanmagan"), then the payload: `bolak` holds the bytes, or the sentence for a JSON
// payload. A failed write leaves the export open.
Natija<> eksport_yoz(Eksport& holat, std::string_view pozitsiya,
                     const Natija<std::reference_wrapper<Baytlar>>& bolak);

// Flushes the working file to disk and renames it over the target; answers {fayl, baytlar}. The
// state is empty afterwards whatever happens; on a failure the working file stays on disk under its
// working name.
Natija<json> eksport_yop(Eksport& holat);

// Drops the open export, if any, and deletes its working file (unless another export's file took
// the name); errors are ignored.
void eksport_bekor(Eksport& holat);

}  // namespace eksport
}  // namespace lumivar
