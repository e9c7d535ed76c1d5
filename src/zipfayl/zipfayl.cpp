/*
 * Checks ZIP entries by their recorded type and by their name, and turns libzip's error codes into
 * Uzbek text. The two entry checks are independent of each other: one reads the archive's
 * attributes, the other looks only at the text of the name. Both error functions end in
 * xato_matni, which joins a fixed phrase with the system's reason.
 */
#include "zipfayl/zipfayl.hpp"

#include "lib/tizim_xatosi.hpp"

#include <sys/stat.h>

namespace lumivar::zipfayl {

bool oddiy_faylmi(zip_t* z, zip_uint64_t indeks) {
    zip_uint8_t tizim = 0;
    zip_uint32_t belgilar = 0;
    // Attributes recorded by another system carry no Unix mode to judge, so such an entry counts
    // as plain, as does one whose attributes cannot be read.
    if (zip_file_get_external_attributes(z, indeks, 0, &tizim, &belgilar) != 0 || tizim != ZIP_OPSYS_UNIX) return true;
    // The Unix mode sits in the upper 16 bits. For 0xA1FF0000 the shift gives 0xA1FF and the mask
    // 0xA000, a symbolic link, so the answer is false. A recorded directory type gives false as
    // well.
    const mode_t tur = (belgilar >> 16) & S_IFMT;
    // Zero means the archive's writer stored permissions without a type.
    return tur == 0 || tur == S_IFREG;
}

bool nisbiy_nommi(std::string_view nom) {
    if (nom.empty() || nom.front() == '/') return false;
    // Checks one piece per round: "a/../b" passes "a" and fails at "..". A trailing slash fails
    // too, because "a/" leaves an empty last piece, so a caller has to strip it from a folder
    // entry's name first.
    for (;;) {
        const auto i = nom.find('/');
        const std::string_view qism = nom.substr(0, i);
        if (qism.empty() || qism == "." || qism == "..") return false;
        if (i == std::string_view::npos) return true;
        nom.remove_prefix(i + 1);
    }
}

namespace {

const char* zip_sozi(int kod) {
    switch (kod) {
        case ZIP_ER_OK: return "xato yo'q";
        case ZIP_ER_MULTIDISK: return "bir necha qismga bo'lingan ZIP arxiv qo'llanmaydi";
        case ZIP_ER_RENAME: return "vaqtinchalik faylni qayta nomlab bo'lmadi";
        case ZIP_ER_CLOSE: return "ZIP arxivni yopib bo'lmadi";
        case ZIP_ER_SEEK: return "ZIP arxivda joy tanlab bo'lmadi";
        case ZIP_ER_READ: return "o'qishda xato";
        case ZIP_ER_WRITE: return "yozishda xato";
        case ZIP_ER_CRC: return "ZIP arxivdagi fayl buzilgan (CRC mos emas)";
        case ZIP_ER_ZIPCLOSED: return "ZIP arxiv yopilgan";
        case ZIP_ER_NOENT: return "bunday fayl yo'q";
        case ZIP_ER_EXISTS: return "fayl allaqachon bor";
        case ZIP_ER_OPEN: return "faylni ochib bo'lmadi";
        case ZIP_ER_TMPOPEN: return "vaqtinchalik fayl yaratib bo'lmadi";
        case ZIP_ER_ZLIB: return "siqilgan ma'lumotni ochishda xato";
        case ZIP_ER_MEMORY: return "xotira yetmadi";
        case ZIP_ER_CHANGED: return "fayl o'zgartirilgan";
        case ZIP_ER_COMPNOTSUPP: return "siqish usuli qo'llanmaydi";
        case ZIP_ER_EOF: return "fayl kutilgandan oldin tugadi";
        case ZIP_ER_INVAL: return "noto'g'ri qiymat";
        case ZIP_ER_NOZIP: return "bu ZIP arxiv emas";
        case ZIP_ER_INTERNAL: return "ZIP kutubxonasining ichki xatosi";
        case ZIP_ER_INCONS: return "ZIP arxiv buzilgan";
        case ZIP_ER_REMOVE: return "faylni o'chirib bo'lmadi";
        case ZIP_ER_DELETED: return "fayl o'chirilgan";
        case ZIP_ER_ENCRNOTSUPP: return "shifrlash usuli qo'llanmaydi";
        case ZIP_ER_RDONLY: return "ZIP arxiv faqat o'qish uchun";
        case ZIP_ER_NOPASSWD: return "parol berilmagan";
        case ZIP_ER_WRONGPASSWD: return "parol noto'g'ri";
        case ZIP_ER_OPNOTSUPP: return "bu amal qo'llanmaydi";
        case ZIP_ER_INUSE: return "ZIP arxiv hali ishlatilmoqda";
        case ZIP_ER_TELL: return "ZIP arxivdagi joyni aniqlab bo'lmadi";
        case ZIP_ER_COMPRESSED_DATA: return "siqilgan ma'lumot buzilgan";
        case ZIP_ER_CANCELLED: return "amal bekor qilindi";
        // Lets xato_matni put the number into the message for a code not listed here.
        default: return nullptr;
    }
}

}  // namespace

std::string xato_matni(const zip_error_t* xato) {
    zip_error_t* e = const_cast<zip_error_t*>(xato);  // libzip's getters take no const
    const int kod = zip_error_code_zip(e);
    const char* soz = zip_sozi(kod);
    std::string matn = soz != nullptr ? soz : "ZIP xatosi (kod " + std::to_string(kod) + ")";
    // The second code is an errno value only for the ZIP_ET_SYS type; for zlib errors it is a zlib
    // code, which tizim_xatosi would misread.
    if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
        matn += ": " + tizim_xatosi(zip_error_code_system(e));
    return matn;
}

std::string ochish_xatosi(int kod) {
    zip_error_t e;
    // For codes of the system type libzip takes the reason from the current errno, so call this
    // straight after the failed open, before anything else can change errno.
    zip_error_init_with_code(&e, kod);
    std::string matn = xato_matni(&e);
    // Releases what libzip may hold for the error; matn is a separate string and stays valid.
    zip_error_fini(&e);
    return matn;
}

}  // namespace lumivar::zipfayl
