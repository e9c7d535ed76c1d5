#pragma once
// A project's subfolders (rasm, ovoz/musiqa, ssenariy, ...) as places to write into.
#include "lib/fd_io.hpp"
#include "lib/natija.hpp"

#include <filesystem>
#include <string>

namespace lumivar {

namespace fs = std::filesystem;

// A subfolder held open: every level was opened inside the one above without following a link, so
// what is written relative to `fd` lands in this folder even when a folder on the way is swapped for
// a link meanwhile.
struct IchkiPapka {
    fd_io::Descriptor fd;
    fs::path yol;  // papka/<ichki>, for answers and messages

    // A path that leads to this very folder whatever is renamed meanwhile, for helpers that take a
    // path (the shared document writer, folder listings). Valid while `fd` is open.
    fs::path ichidan() const;
};

// papka/<ichki>, each folder on the way created when missing; `ichki` may name several levels
// ("ovoz/quiz/eski"). A folder on the way that is a link (or not a folder) is refused, so nothing is
// written outside the project through it: "Papka ochib bo'lmadi: {}" with the reason.
Natija<IchkiPapka> ichki_papka(const fs::path& papka, const std::string& ichki);

// As ichki_papka, with the reason alone ("loyihadagi «ovoz» papkasi havola (link), unga yozilmaydi",
// or the system's description) for a writer whose own sentence carries it.
Natija<IchkiPapka> ichki_papka_yarat(const fs::path& papka, const std::string& ichki);

}  // namespace lumivar
