#pragma once
// Versions of the documents that more than one page, view or job writes (the project, the script
// work, the topics, the work documents): a write may name the version it was based on and is refused
// when the stored document has moved on since; every page hears every write.
#include "lib/buyruqlar.hpp"
#include "lib/hujjat.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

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
// old answer. The row receives the application handle (the locks live in its app-data folder).
Natija<Javob> versiyali_oqish(Kirish& k, const VersiyaliHujjat& h, const std::function<Natija<Javob>()>& oqish);

// A write that, when the call names `asos`, checks that the stored version is still `asos` (refusing
// with kEskiAsos, nothing written, when not) and answers {"qiymat": the old answer, "versiya": the new
// version, "yol"}; without `asos` it answers the old answer. `yozish` opens the document's folder once
// and calls the PapkaQulfi it is given with it before anything else there: that takes the document's
// lock and checks the base, and no other versioned read or write of the document, in this program or
// in another copy of it, runs from then until the write is done; other documents never wait for it.
// The write is announced to every page with kHujjatYozildi: {"yol", "versiya"}.
//
// A lock held elsewhere is waited for, off the main executor, until the lock deadline (qulf.hpp)
// counted from the call's arrival, so that calls queued behind one that waited share its deadline
// rather than each waiting in turn. Then the call is refused with "{} faylini yozib bo'lmadi: {}"
// ("o'qib" for a read): the file is in use by another program, or by this program's own other work.
// A call its queue can run again (Kirish::keyinga_qoldirsa_boladi) takes the lock before the body
// runs and, while another program holds it, asks to run again shortly instead of waiting, so that no
// thread waits for it; the body must then open the folder the lock was taken for, or it waits in place.
// A lock that cannot be had (a lock file that is not a plain file and cannot be replaced) refuses the
// call with the system's reason in the same sentence.
Natija<Javob> versiyali_yozish(Kirish& k, const VersiyaliHujjat& h,
                               const std::function<Natija<Javob>(const PapkaQulfi&)>& yozish);

// The locks across programs are files of the app-data folder's kQulflarPapkasi, one per document,
// named by hujjat_qulfi_nomi after the folder that holds it (as fstat gives it) and its name; a
// document outside the app-data folder also locks that folder. Another program, or a test standing
// for one, holds a document by holding flock(LOCK_EX) on that file, or on its folder.
inline constexpr const char* kQulflarPapkasi = "qulflar";
std::string hujjat_qulfi_nomi(const struct stat& papka, std::string_view nom);

}  // namespace lumivar
