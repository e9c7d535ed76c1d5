#include "lib/tizim_xatosi.hpp"

#include <cerrno>

namespace lumivar {

std::string tizim_xatosi(int err) {
    switch (err) {
        case ENOENT: return "bunday fayl yoki papka yo'q";
        case ENOTDIR: return "yo'ldagi nomlardan biri papka emas";
        case ENAMETOOLONG: return "fayl nomi yoki yo'l juda uzun";
        case EACCES: return "ruxsat yo'q";
        case EPERM: return "bu amalga ruxsat berilmagan";
        case ENOSPC: return "diskda bo'sh joy qolmadi";
        case EROFS: return "disk faqat o'qish uchun";
        case EEXIST: return "bu nomda fayl yoki papka allaqachon bor";
        case EISDIR: return "bu fayl emas, papka";
        case ELOOP: return "yo'lda havola (link) bor yoki havolalar juda ko'p";
        case EMFILE: return "dasturda ochiq fayllar juda ko'p";
        case ENFILE: return "tizimda ochiq fayllar juda ko'p";
        case EIO: return "diskni o'qish yoki unga yozishda xato";
        case EXDEV: return "fayl boshqa diskka bir amalda ko'chirilmaydi";
        case ENOTEMPTY: return "papka bo'sh emas";
        case EBUSY: return "fayl yoki papka band";
        case ETXTBSY: return "fayl band: u ishlab turgan dastur";
        case EDQUOT: return "diskdagi ulushingiz tugadi";
        case EINVAL: return "noto'g'ri qiymat";
        case EFBIG: return "fayl juda katta";
        case EAGAIN: return "hozir bajarib bo'lmadi, birozdan so'ng qayta urinib ko'ring";
        case ENOMEM: return "xotira yetmadi";
        case ENXIO: return "bunday qurilma yoki manzil yo'q";
        case ENODEV: return "bunday qurilma yo'q";
        case EBADF: return "fayl ochiq emas";
        case EINTR: return "amal to'xtatildi";
        case ESPIPE: return "bu faylda joy tanlab bo'lmaydi";
        case EPIPE: return "quvur (pipe) uzildi";
        case ENOEXEC: return "fayl ishga tushadigan dastur emas";
        case ENOSYS: return "tizim bu amalni bajarmaydi";
        case EOPNOTSUPP: return "bu diskda bu amal bajarilmaydi";
        case ESTALE: return "tarmoq diskidagi fayl endi yo'q";
        case ETIMEDOUT: return "vaqt tugadi";
        case EOVERFLOW: return "qiymat juda katta";
        case EMLINK: return "havolalar juda ko'p";
        case ECANCELED: return "amal bekor qilindi";
        default: return "tizim xatosi (kod " + std::to_string(err) + ")";
    }
}

std::string tizim_xatosi(const std::error_code& ec) {
    if (ec.category() == std::system_category() || ec.category() == std::generic_category())
        return tizim_xatosi(ec.value());
    return std::string(ec.category().name()) + " xatosi (kod " + std::to_string(ec.value()) + ")";
}

}  // namespace lumivar
