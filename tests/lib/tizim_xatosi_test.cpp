#include "lib/tizim_xatosi.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <set>
#include <string>
#include <system_error>

namespace lumivar {
namespace {

// The codes file work meets, each with words of its own: none is the system's English, none is
// the fallback that only names the number, and no two read alike.
TEST(TizimXatosi, EveryCodeOfFileWorkHasItsOwnUzbekWords) {
    const std::pair<int, const char*> jadval[] = {
        {ENOENT, "bunday fayl yoki papka yo'q"},
        {ENOTDIR, "yo'ldagi nomlardan biri papka emas"},
        {ENAMETOOLONG, "fayl nomi yoki yo'l juda uzun"},
        {EACCES, "ruxsat yo'q"},
        {EPERM, "bu amalga ruxsat berilmagan"},
        {ENOSPC, "diskda bo'sh joy qolmadi"},
        {EROFS, "disk faqat o'qish uchun"},
        {EEXIST, "bu nomda fayl yoki papka allaqachon bor"},
        {EISDIR, "bu fayl emas, papka"},
        {ELOOP, "yo'lda havola (link) bor yoki havolalar juda ko'p"},
        {EMFILE, "dasturda ochiq fayllar juda ko'p"},
        {ENFILE, "tizimda ochiq fayllar juda ko'p"},
        {EIO, "diskni o'qish yoki unga yozishda xato"},
        {EXDEV, "fayl boshqa diskka bir amalda ko'chirilmaydi"},
        {ENOTEMPTY, "papka bo'sh emas"},
        {EBUSY, "fayl yoki papka band"},
        {ETXTBSY, "fayl band: u ishlab turgan dastur"},
        {EDQUOT, "diskdagi ulushingiz tugadi"},
        {EINVAL, "noto'g'ri qiymat"},
        {EFBIG, "fayl juda katta"},
        {EAGAIN, "hozir bajarib bo'lmadi, birozdan so'ng qayta urinib ko'ring"},
        {ENOMEM, "xotira yetmadi"},
        {ENXIO, "bunday qurilma yoki manzil yo'q"},
        {ENODEV, "bunday qurilma yo'q"},
        {EBADF, "fayl ochiq emas"},
        {EINTR, "amal to'xtatildi"},
        {ESPIPE, "bu faylda joy tanlab bo'lmaydi"},
        {EPIPE, "quvur (pipe) uzildi"},
        {ENOEXEC, "fayl ishga tushadigan dastur emas"},
        {ENOSYS, "tizim bu amalni bajarmaydi"},
        {EOPNOTSUPP, "bu diskda bu amal bajarilmaydi"},
        {ESTALE, "tarmoq diskidagi fayl endi yo'q"},
        {ETIMEDOUT, "vaqt tugadi"},
        {EOVERFLOW, "qiymat juda katta"},
        {EMLINK, "havolalar juda ko'p"},
        {ECANCELED, "amal bekor qilindi"},
    };
    std::set<std::string> korilgan;
    for (const auto& [kod, matn] : jadval) {
        SCOPED_TRACE(std::strerror(kod));
        EXPECT_EQ(tizim_xatosi(kod), matn);
        EXPECT_NE(tizim_xatosi(kod), std::strerror(kod));
        EXPECT_TRUE(korilgan.insert(matn).second) << "two codes read alike";
        // Read from an error code of either category, as the file system library reports it.
        EXPECT_EQ(tizim_xatosi(std::error_code(kod, std::generic_category())), matn);
        EXPECT_EQ(tizim_xatosi(std::error_code(kod, std::system_category())), matn);
    }
}

TEST(TizimXatosi, ACodeOutsideTheTableIsNamedByItsNumberNotInEnglish) {
    EXPECT_EQ(tizim_xatosi(EHOSTDOWN), "tizim xatosi (kod " + std::to_string(EHOSTDOWN) + ")");
    EXPECT_EQ(tizim_xatosi(std::make_error_code(std::future_errc::no_state)),
              "future xatosi (kod " + std::to_string(static_cast<int>(std::future_errc::no_state)) + ")");
}

}  // namespace
}  // namespace lumivar
