// A pipe (or any non-regular file) planted under a document's name is refused at once: no read ever
// waits for a writer that never comes, and the program keeps answering.
#include "lib/hujjat.hpp"
#include "loyiha/loyiha_sinovi.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

namespace lumivar {
namespace {

using namespace std::chrono_literals;

class QuvurHujjat : public test::LoyihaSinovi {
protected:
    fs::path papka = loyiha();

    // The command's answer. A read blocked on the pipe would wait for ever: after 15 s (room for a
    // loaded machine) it is released by a writer opened here, and the test fails, so a hang never
    // outlives the test.
    test::Hodisa chaqir_quvur(const fs::path& quvur, const std::string& buyruq, json args) {
        auto javob = std::async(std::launch::async, [&] { return chaqir(buyruq, args); });
        if (javob.wait_for(15s) != std::future_status::ready) {
            ADD_FAILURE() << buyruq << " waited on the pipe " << quvur;
            const int fd = ::open(quvur.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) ::close(fd);
        }
        return javob.get();
    }
};

TEST_F(QuvurHujjat, EachDocumentReaderRefusesAPipeAndTheProgramKeepsServing) {
    const fs::path ildiz = *app_data_dir(*app.papkalar);
    fs::create_directories(ildiz);
    fs::create_directories(papka / "ssenariy");
    const std::string p = papka.string();
    struct Hol {
        fs::path quvur;
        std::string buyruq;
        json args;
        std::string xato;
    };
    const std::vector<Hol> hollar{
        {papka / "promptlar.txt", "papka_holati", {{"papka", p}}, "promptlar.txt faylini o'qib bo'lmadi: oddiy fayl emas"},
        {papka / "ssenariy" / "ish.json", "ssenariy_oqi", {{"papka", p}}, "ish.json faylini o'qib bo'lmadi: oddiy fayl emas"},
        {papka / "ovoz" / "sozlar.json", "sozlar_oqi", {{"papka", p}}, "sozlar.json faylini o'qib bo'lmadi: oddiy fayl emas"},
        {ildiz / "kanallar.json", "kanallar_oqi", json::object(), "kanallar.json faylini o'qib bo'lmadi: oddiy fayl emas"},
        {ildiz / "songgi-loyihalar.json", "songgilar_oqi", json::object(),
         "songgi-loyihalar.json faylini o'qib bo'lmadi: oddiy fayl emas"},
        {d / "matn.srt", "srt_oqi", {{"yol", (d / "matn.srt").string()}}, "Bu SRT fayl emas"},
        {d / "skript.txt", "skript_oqi", {{"yol", (d / "skript.txt").string()}}, "Skript .txt yoki .md fayl bo'lishi kerak"},
    };
    for (const Hol& h : hollar) {
        fs::create_directories(h.quvur.parent_path());
        ASSERT_EQ(::mkfifo(h.quvur.c_str(), 0600), 0) << h.quvur;
        EXPECT_EQ(matn(chaqir_quvur(h.quvur, h.buyruq, h.args)), h.xato) << h.buyruq;
        fs::remove(h.quvur);
    }

    // The project document itself last: the program answers after it too.
    fs::remove(papka / "loyiha.json");
    ASSERT_EQ(::mkfifo((papka / "loyiha.json").c_str(), 0600), 0);
    EXPECT_EQ(matn(chaqir_quvur(papka / "loyiha.json", "loyiha_oqi", {{"papka", p}})).rfind("loyiha.json", 0), 0u);
    EXPECT_EQ(qiymat(chaqir("versiya")).is_string(), true);
}

}  // namespace
}  // namespace lumivar
