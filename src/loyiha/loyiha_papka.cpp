#include "loyiha/loyiha_papka.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/tizim_xatosi.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace lumivar::loyiha {

namespace {

constexpr const char* kHujjat = "loyiha.json";
constexpr const char* kZaxira = "loyiha.zaxira.json";
constexpr std::array<const char*, 4> kYaratiladigan{"rasm", "video", "ovoz", "eksport"};
constexpr std::array<const char*, 5> kSanaladigan{"rasm", "video", "ovoz", "eksport", "prevyu"};

// What a reader says of bytes that are not text.
constexpr std::string_view kUtf8Emas = "not valid UTF-8 text";

bool fayl_bormi(const fs::path& yol) {
    std::error_code ec;
    return fs::is_regular_file(yol, ec);
}

// The stored document of the held folder copied whole to the backup; the old backup stays until the
// copy is complete.
Natija<> zaxira_ol(int papka) {
    auto baytlar = fd_io::read_file_at(papka, kHujjat, kLoyihaHujjatiChegarasi);
    if (!baytlar && baytlar.error().err == EFBIG)
        return xato(shablon("Zaxira yozib bo'lmadi: {}", katta_fayl_matni(kLoyihaHujjatiChegarasi)));
    if (!baytlar) return xato(shablon("Zaxira yozib bo'lmadi: {}", baytlar.error().matn));
    auto yozildi = replace_file_at(papka, kZaxira, *baytlar, ".yozilmoqda");
    if (!yozildi) return xato(shablon("Zaxira yozib bo'lmadi: {}", yozildi.error()));
    return {};
}

// promptlar.txt as text, or null when the folder has none.
Natija<json> promptlar_matni(const fs::path& papka) {
    auto xatolik = [](const std::string& sabab) { return xato(shablon("{} faylini o'qib bo'lmadi: {}", "promptlar.txt", sabab)); };
    auto matn = fd_io::read_file(papka / "promptlar.txt", kLoyihaHujjatiChegarasi);
    if (!matn && fd_io::missing(matn.error().err)) return json(nullptr);
    if (!matn && matn.error().err == EFBIG) return xatolik(katta_fayl_matni(kLoyihaHujjatiChegarasi));
    if (!matn) return xatolik(matn.error().matn);
    if (!valid_utf8(*matn)) return xatolik(std::string(kUtf8Emas));
    return json(std::move(*matn));
}

// Names of the files directly in a subfolder (links followed), in byte order. Folders, names that
// are not UTF-8 and unfinished ".qism" files are left out; an unreadable folder lists nothing.
std::vector<std::string> fayl_nomlari(const fs::path& papka) {
    return folder_file_names(papka, [](const std::string& nom) {
               return valid_utf8(nom) && !nom.ends_with(".qism");
           }).value_or(std::vector<std::string>{});
}

}  // namespace

std::uint64_t unix_ms(const std::timespec& vaqt) {
    if (vaqt.tv_sec < 0) return 0;
    return static_cast<std::uint64_t>(vaqt.tv_sec) * 1000 + static_cast<std::uint64_t>(vaqt.tv_nsec) / 1'000'000;
}

Natija<json> loyiha_oqi(const fs::path& papka) {
    auto hujjat = read_json_doc(papka, kHujjat, kLoyihaHujjatiChegarasi);
    if (!hujjat) return xato(hujjat.error());
    if (!*hujjat) return json(nullptr);
    // Opening a project is its start: what a killed save left behind goes.
    remove_stale_temporaries(papka, {"ssenariy", "rasm", "video", "ovoz", "eksport", "aqlli", "prevyu", "seo", "olcham",
                                     "ovoz/musiqa", "ovoz/quiz", "ovoz/olcham", "ovoz/diktor"});
    return std::move(**hujjat);
}

Natija<> loyiha_yarat(const fs::path& papka, const json& malumot) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(papka / kHujjat, ec))) return xato("Bu papkada loyiha allaqachon bor.");
    for (const char* ichki : kYaratiladigan) {
        fs::create_directories(papka / ichki, ec);
        if (ec) return xato(shablon("Papka ochib bo'lmadi: {}", tizim_xatosi(ec)));
    }
    return write_json_files(papka, kHujjat, malumot, kLoyihaHujjatiChegarasi);
}

Natija<> loyiha_saqla(const fs::path& papka, const json& malumot, const PapkaQulfi& qulf) {
    constexpr std::string_view kTopilmadi = "Bu papkada loyiha topilmadi.";
    // Opened once: the lock, the checks, the backup, the write and the rename all act on this folder,
    // so one swapped for a link meanwhile receives nothing. The folder the user named may be a link.
    auto joy = fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!joy) return xato(std::string(kTopilmadi));
    // Made ready before the lock, which then lasts only for the file work; its failure comes after
    // the checks that precede the write.
    auto tayyor = prepare_json_doc(kHujjat, malumot, kLoyihaHujjatiChegarasi);
    if (auto olindi = qulfla(qulf, joy->get()); !olindi) return olindi;
    struct stat st;
    if (::fstatat(joy->get(), kHujjat, &st, 0) != 0 || !S_ISREG(st.st_mode)) return xato(std::string(kTopilmadi));
    if (auto zaxira = zaxira_ol(joy->get()); !zaxira) return zaxira;
    if (!tayyor) return xato(tayyor.error());
    return store_json_doc_at(joy->get(), *tayyor);
}

Natija<json> papka_holati(const fs::path& papka) {
    auto promptlar = promptlar_matni(papka);
    if (!promptlar) return xato(promptlar.error());
    std::error_code ec;
    json holat = {
        {"bor", fs::is_directory(papka, ec)},
        {"loyihaBor", fayl_bormi(papka / kHujjat)},
        {"promptlar", std::move(*promptlar)},
    };
    for (const char* ichki : kSanaladigan) holat[ichki] = fayl_nomlari(papka / ichki);
    return holat;
}

Natija<std::string> standart_joy(const Papkalar& papkalar) {
    auto yuklamalar = papkalar.yuklamalar();
    if (!yuklamalar) return xato(yuklamalar.error());
    return (*yuklamalar / "Lumivar").string();
}

Natija<json> fayl_izi(const fs::path& yol) {
    struct stat st;
    if (::stat(yol.c_str(), &st) != 0) return xato(fd_io::system_text(errno));
    return json{{"hajm", static_cast<std::uint64_t>(st.st_size)}, {"ozgargan", unix_ms(st.st_mtim)}};
}

}  // namespace lumivar::loyiha
