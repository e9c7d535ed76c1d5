#pragma once
// Versions of the documents that more than one page, view or job writes (the project, the script
// work, the topics, the work documents): a write may name the version it was based on and is refused
// when the stored document has moved on since; every page hears every write.
#include "lib/buyruqlar.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumivar {

namespace fs = std::filesystem;

// The rejection of a write based on a version that is no longer stored. The page recognises it by
// these exact bytes, reads the document again and lays its change again.
inline constexpr const char* kEskiAsos = "Hujjat o'qilgandan keyin boshqa joyda o'zgardi: qayta o'qib yozing.";

// The event after every versioned write: {"yol": the document's path, "versiya": its new version}.
inline constexpr const char* kHujjatYozildi = "hujjat-yozildi";

// The version of the bytes stored at `yol`: the first 8 bytes of their SHA-256 in hexadecimal, or ""
// when there is no file. A file over `chegara` bytes, or one that cannot be read, is the reader's
// sentence (the same one the document's own reader would give).
Natija<std::string> hujjat_versiyasi(const fs::path& yol, std::size_t chegara);

// A document kind as the rows see it: where the document of this call lies (or why the call cannot
// name one) and the largest size it may have.
struct VersiyaliHujjat {
    std::function<Natija<fs::path>(Kirish&)> yol;
    std::size_t chegara;
};

// A read that answers, when the call's optional flag `versiya` is true, {"qiymat": the old answer,
// "versiya", "yol"} read together, with no versioned write between (from any program); otherwise the
// old answer.
Natija<Javob> versiyali_oqish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& oqish);

// A write that, when the call names `asos`, first checks that the stored version is still `asos`
// (refusing with kEskiAsos, nothing written, when not) and answers {"qiymat": the old answer,
// "versiya": the new version, "yol"}; without `asos` it answers the old answer. No other versioned
// read or write of the document, in this program or in another copy of it, runs between the check
// and the write; documents of other folders never wait for it. When another program holds the
// document's folder, the write is refused at once with "{} faylini yozib bo'lmadi: ..."; a read (its
// sentence says "o'qib") waits for it until the lock deadline (qulf.hpp). A folder that this program's
// own work keeps past the deadline is refused alike. A write that succeeded is announced to every page
// with kHujjatYozildi.
Natija<Javob> versiyali_yozish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& yozish);

}  // namespace lumivar
