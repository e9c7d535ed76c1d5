// The documents that more than one page writes, through the dispatcher: a read can give the stored
// version, a write that names an older version is refused and lays nothing, and every write is
// announced with the document's path and new version.
#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"
#include "lib/qulf.hpp"
#include "loyiha/loyiha_sinovi.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lumivar {
namespace {

using test::Hodisa;
using test::read_bytes;
using test::write_bytes;

// One document kind: its read and write commands, the arguments that name it and the value a write
// carries (the project and the topics are JSON values, the work documents text).
struct Tur {
    const char* nom;
    const char* oqish;
    const char* yozish;
    std::function<json(const fs::path& d)> joy;  // the naming arguments
    std::function<fs::path(const fs::path& d)> yol;
    std::function<json(const std::string& belgi)> qiymat;  // what a write carries, with its mark
    const char* qiymat_kaliti;
    std::function<json(const json& yozilgan)> oqilgan;  // what a read gives for a written value
    json qoshimcha = json::object();                     // further arguments the write takes
};

json loyiha_qiymati(const std::string& belgi) { return {{"versiya", 13}, {"nom", belgi}}; }

// A per-user list document of the app-data folder: {versiya 1, <royxat>: [the mark]}.
Tur ilova_hujjati(const char* nom, const char* oqish, const char* yozish, const char* royxat, json qoshimcha = json::object()) {
    return {nom, oqish, yozish, [](const fs::path&) { return json::object(); },
            [nom](const fs::path& d) { return d / "ildiz" / "uz.lumivar.app" / nom; },
            [royxat](const std::string& belgi) { return json{{"versiya", 1}, {royxat, {belgi}}}; }, "malumot",
            [](const json& v) { return v; }, std::move(qoshimcha)};
}

const std::vector<Tur>& turlar() {
    static const std::vector<Tur> t{
        {"loyiha.json", "loyiha_oqi", "loyiha_saqla", [](const fs::path& d) { return json{{"papka", (d / "p").string()}}; },
         [](const fs::path& d) { return d / "p" / "loyiha.json"; }, loyiha_qiymati, "malumot", [](const json& v) { return v; }},
        {"aqlli/chat.json", "aqlli_oqi", "aqlli_yoz",
         [](const fs::path& d) { return json{{"papka", (d / "p").string()}, {"nom", "chat.json"}}; },
         [](const fs::path& d) { return d / "p" / "aqlli" / "chat.json"; },
         [](const std::string& belgi) { return json(json{{"versiya", 1}, {"xabarlar", {belgi}}}.dump()); }, "matn",
         [](const json& v) { return v; }},
        {"ssenariy/ish.json", "ssenariy_oqi", "ssenariy_yoz",
         [](const fs::path& d) { return json{{"papka", (d / "p").string()}}; },
         [](const fs::path& d) { return d / "p" / "ssenariy" / "ish.json"; },
         [](const std::string& belgi) { return json{{"versiya", 1}, {"mavzu", belgi}}; }, "malumot", [](const json& v) { return v; },
         json{{"manbalar", ""}}},
        {"mavzular.json", "mavzular_oqi", "mavzular_yoz", [](const fs::path&) { return json::object(); },
         [](const fs::path& d) { return d / "ildiz" / "uz.lumivar.app" / "mavzular.json"; },
         [](const std::string& belgi) { return json{{"versiya", 1}, {"mavzular", {belgi}}}; }, "malumot",
         [](const json& v) { return v; }},
        ilova_hujjati("kanallar.json", "kanallar_oqi", "kanallar_yoz", "kanallar"),
        ilova_hujjati("shablonlar.json", "shablonlar_oqi", "shablonlar_yoz", "shablonlar"),
        ilova_hujjati("uslublar.json", "uslublar_oqi", "uslublar_yoz", "uslublar"),
        ilova_hujjati("personajlar.json", "personajlar_oqi", "personajlar_yoz", "personajlar"),
        ilova_hujjati("songgi-loyihalar.json", "songgilar_oqi", "songgilar_yoz", "loyihalar"),
        ilova_hujjati("video-arxiv.json", "arxiv_oqi", "arxiv_yoz", "yozuvlar", json{{"md", "# Video arxivi"}}),
        {"ovoz/sozlar.json", "sozlar_oqi", "sozlar_yoz", [](const fs::path& d) { return json{{"papka", (d / "p").string()}}; },
         [](const fs::path& d) { return d / "p" / "ovoz" / "sozlar.json"; },
         [](const std::string& belgi) { return json{{"versiya", 1}, {"tahlil", {belgi}}}; }, "malumot", [](const json& v) { return v; }},
        {"afzalliklar.json", "afzalliklar_oqi", "afzalliklar_yoz", [](const fs::path&) { return json::object(); },
         [](const fs::path& d) { return d / "ildiz" / "uz.lumivar.app" / "afzalliklar.json"; },
         [](const std::string& belgi) { return json{{"versiya", 1}, {"mavzu", belgi}}; }, "malumot",
         [](const json& v) { return v; }},
    };
    return t;
}

class HujjatVersiyasi : public test::LoyihaSinovi {
protected:
    HujjatVersiyasi() { loyiha("p"); }

    json oqi(const Tur& t, bool versiya) {
        json a = t.joy(d.path());
        if (versiya) a["versiya"] = true;
        return hal(t.oqish, a);
    }
    Hodisa yoz(const Tur& t, const std::string& belgi, std::optional<std::string> asos) {
        json a = t.joy(d.path());
        a[t.qiymat_kaliti] = t.qiymat(belgi);
        a.update(t.qoshimcha);
        if (asos) a["asos"] = *asos;
        // A document's calls queue behind the ones running on its folder: a call from another thread
        // is answered when its turn comes, on the thread that ran the earlier one.
        auto ch = chaqiruv(t.yozish, a, std::make_shared<test::JavobchiDublyori>());
        auto j = std::static_pointer_cast<test::JavobchiDublyori>(ch.javobchi);
        EXPECT_TRUE(dispatch_invoke(app.ilova, std::move(ch)));
        EXPECT_TRUE(j->kut());
        return j->yagona_javob();
    }
    std::vector<std::pair<std::string, json>> olaylar() {
        std::lock_guard lock(app.oynalar->mu);
        return app.oynalar->olaylar;
    }
};

TEST_F(HujjatVersiyasi, AWriteBasedOnTheStoredVersionLandsAndOneBasedOnAnOlderOneIsRefused) {
    for (const Tur& t : turlar()) {
        SCOPED_TRACE(t.nom);
        const std::string yol = t.yol(d.path()).lexically_normal().string();
        const json birinchi = oqi(t, true);
        ASSERT_TRUE(birinchi.is_object()) << birinchi.dump();
        EXPECT_EQ(birinchi["yol"], yol);
        EXPECT_EQ(birinchi["qiymat"], oqi(t, false)) << "asked, the read wraps the answer it gives unasked";
        const std::string v0 = birinchi["versiya"];

        // A write naming the version it read lands and answers the new one, which a read then gives.
        const Hodisa ok = yoz(t, "bir", v0);
        ASSERT_EQ(ok.tur, Hodisa::hal) << ok.qiymat.dump();
        const std::string v1 = ok.qiymat["versiya"];
        EXPECT_NE(v1, v0);
        EXPECT_EQ(ok.qiymat["yol"], yol);
        EXPECT_EQ(oqi(t, true), json({{"qiymat", t.oqilgan(t.qiymat("bir"))}, {"versiya", v1}, {"yol", yol}}));

        // A second writer that read before that write is refused and lays nothing.
        const std::string oldingi = read_bytes(t.yol(d.path()));
        EXPECT_EQ(matn(yoz(t, "ikki", v0)), kEskiAsos);
        EXPECT_EQ(read_bytes(t.yol(d.path())), oldingi);

        // A write without a base keeps the old answer and the old unconditional behaviour.
        const Hodisa eski = yoz(t, "uch", std::nullopt);
        ASSERT_EQ(eski.tur, Hodisa::hal);
        EXPECT_FALSE(eski.qiymat.is_object() && eski.qiymat.contains("versiya")) << eski.qiymat.dump();
        EXPECT_EQ(oqi(t, false), t.oqilgan(t.qiymat("uch")));
    }
}

TEST_F(HujjatVersiyasi, EveryWriteThatLandsIsAnnouncedWithItsPathAndNewVersionAndARefusalIsNot) {
    for (const Tur& t : turlar()) {
        SCOPED_TRACE(t.nom);
        const std::string yol = t.yol(d.path()).lexically_normal().string();
        const std::string v0 = oqi(t, true)["versiya"];
        const auto oldin = olaylar().size();

        const std::string v1 = yoz(t, "bir", v0).qiymat["versiya"];
        EXPECT_EQ(matn(yoz(t, "ikki", v0)), kEskiAsos);
        ASSERT_EQ(yoz(t, "uch", std::nullopt).tur, Hodisa::hal);
        const std::string v3 = oqi(t, true)["versiya"];

        const auto hammasi = olaylar();
        ASSERT_EQ(hammasi.size(), oldin + 2);
        using Olay = std::pair<std::string, json>;
        EXPECT_EQ(hammasi[oldin], (Olay{kHujjatYozildi, {{"yol", yol}, {"versiya", v1}}}));
        EXPECT_EQ(hammasi[oldin + 1], (Olay{kHujjatYozildi, {{"yol", yol}, {"versiya", v3}}}));
    }
}

TEST_F(HujjatVersiyasi, TheVersionIsEmptyWithoutAFileAndFollowsTheStoredBytes) {
    const Tur& ish = turlar()[2];
    EXPECT_EQ(oqi(ish, true), json({{"qiymat", nullptr}, {"versiya", ""}, {"yol", ish.yol(d.path()).string()}}));
    // "" names "no document yet": a first write that expects none lands, a second one is refused.
    ASSERT_EQ(yoz(ish, "bir", "").tur, Hodisa::hal);
    EXPECT_EQ(matn(yoz(ish, "ikki", "")), kEskiAsos);

    // A change made outside the program changes the version too.
    const std::string v = oqi(ish, true)["versiya"];
    write_bytes(ish.yol(d.path()), read_bytes(ish.yol(d.path())) + " ");
    EXPECT_NE(oqi(ish, true)["versiya"], v);
    EXPECT_EQ(matn(yoz(ish, "uch", v)), kEskiAsos);
}

// A run lays new word timings over a broken file: the versioned read gives none with the broken
// bytes' version, while the plain read still reports the file as broken.
TEST_F(HujjatVersiyasi, AnUnreadableWordTimingsFileReadsAsNoneWithItsVersion) {
    const Tur& sozlar = *std::ranges::find_if(turlar(), [](const Tur& t) { return std::string_view(t.oqish) == "sozlar_oqi"; });
    fs::create_directories(sozlar.yol(d.path()).parent_path());
    write_bytes(sozlar.yol(d.path()), "{\"versiya\": 1, \"tahlil\": [");
    const json o = oqi(sozlar, true);
    ASSERT_TRUE(o.is_object()) << o.dump();
    EXPECT_EQ(o["qiymat"], nullptr);
    EXPECT_NE(o["versiya"], "");
    EXPECT_FALSE(rad(sozlar.oqish, sozlar.joy(d.path())).empty());
    ASSERT_EQ(yoz(sozlar, "bir", o["versiya"].get<std::string>()).tur, Hodisa::hal);
    EXPECT_EQ(oqi(sozlar, false), sozlar.qiymat("bir"));
}

TEST_F(HujjatVersiyasi, AWorkDocumentNameOutsideItsFolderIsRefusedBeforeAnythingIsRead) {
    for (const char* nom : {"../loyiha.json", "chat", ".json"}) {
        EXPECT_EQ(rad("aqlli_oqi", {{"papka", (d / "p").string()}, {"nom", nom}, {"versiya", true}}), "Fayl nomi noto'g'ri.") << nom;
        EXPECT_EQ(rad("aqlli_yoz", {{"papka", (d / "p").string()}, {"nom", nom}, {"matn", "x"}, {"asos", ""}}),
                  "Fayl nomi noto'g'ri.")
            << nom;
    }
}

// Writers racing on one base: the check and the write are one step, so exactly one of them lands.
TEST_F(HujjatVersiyasi, OfWritersRacingFromOneVersionExactlyOneLands) {
    const Tur& t = turlar()[0];
    for (int tur = 0; tur < 20; ++tur) {
        const std::string v = oqi(t, true)["versiya"];
        std::atomic<int> tushdi{0}, rad_etildi{0};
        std::vector<std::thread> iplar;
        for (int i = 0; i < 4; ++i)
            iplar.emplace_back([&, i] {
                const Hodisa h = yoz(t, "ip " + std::to_string(tur) + "/" + std::to_string(i), v);
                (h.tur == Hodisa::hal ? tushdi : rad_etildi)++;
                if (h.tur != Hodisa::hal) {
                    EXPECT_EQ(matn(h), kEskiAsos);
                }
            });
        for (auto& ip : iplar) ip.join();
        ASSERT_EQ(tushdi.load(), 1) << "round " << tur;
        EXPECT_EQ(rad_etildi.load(), 3);
    }
}

// Two copies of the program (two processes) writing one document from one base: the check and the
// rename are one step across processes too, so exactly one write lands each round.
TEST_F(HujjatVersiyasi, OfTwoProgramsWritingFromOneVersionExactlyOneLandsEachRound) {
    constexpr int kTurlar = 100;
    struct Bola {
        pid_t pid;
        int yoz;  // parent to child: 'o' read the base, 'y' write on it, 'q' end
        int oqi;  // child to parent: 'r' base read, 'l' landed, 'e' refused as stale, 'b' as held, 'x' anything else
    };
    std::vector<Bola> bolalar;
    for (int b = 0; b < 2; ++b) {
        int ota[2], bola[2];
        ASSERT_EQ(::pipe(ota), 0);
        ASSERT_EQ(::pipe(bola), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ota[1]);
            ::close(bola[0]);
            std::string v;
            char buyruq;
            int n = 0;
            while (::read(ota[0], &buyruq, 1) == 1 && buyruq != 'q') {
                const Tur& t = turlar()[static_cast<std::size_t>(n) % turlar().size()];
                char javob = 'r';
                if (buyruq == 'o') {
                    const json o = oqi(t, true);
                    v = o.is_object() && o.contains("versiya") ? o["versiya"].get<std::string>() : "?";
                } else {
                    const Hodisa h = yoz(t, std::to_string(::getpid()) + "/" + std::to_string(n), v);
                    javob = h.tur == Hodisa::hal                                         ? 'l'
                            : matn(h) == kEskiAsos                                       ? 'e'
                            : matn(h).ends_with(": faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring") ? 'b'
                                                                                         : 'x';
                    ++n;
                }
                if (::write(bola[1], &javob, 1) != 1) break;
            }
            ::_exit(0);
        }
        ::close(ota[0]);
        ::close(bola[1]);
        bolalar.push_back({pid, ota[1], bola[0]});
    }
    auto hammaga = [&](char c) {
        std::string javoblar;
        for (const Bola& b : bolalar) EXPECT_EQ(::write(b.yoz, &c, 1), 1);
        for (const Bola& b : bolalar) {
            char j = '?';
            EXPECT_EQ(::read(b.oqi, &j, 1), 1);
            javoblar += j;
        }
        return javoblar;
    };
    // Each round on the next kind of document.
    for (int i = 0; i < kTurlar; ++i) {
        SCOPED_TRACE(turlar()[static_cast<std::size_t>(i) % turlar().size()].nom);
        ASSERT_EQ(hammaga('o'), "rr");
        const std::string j = hammaga('y');
        // The other one is refused as stale, or at once while the lander holds the folder.
        EXPECT_TRUE(j == "le" || j == "el" || j == "lb" || j == "bl")
            << "round " << i << ": " << j << " (l landed, e refused as stale, b refused as held)";
    }
    for (const Bola& b : bolalar) {
        const char q = 'q';
        EXPECT_EQ(::write(b.yoz, &q, 1), 1);
        ::close(b.yoz);
        ::close(b.oqi);
        int holat = 0;
        ::waitpid(b.pid, &holat, 0);
    }
}

// A document's lock is its own: a save that holds one folder's document leaves another folder's
// read and write going.
TEST_F(HujjatVersiyasi, ASaveHoldingOneFoldersDocumentDelaysNoOtherFolder) {
    loyiha("q");
    std::mutex mu;
    std::condition_variable cv;
    bool boshqasi_tugadi = false, kutib_topmadi = false, boshladi = false;
    // A save of folder p whose body lasts until the other folder's calls have been answered.
    BuyruqJadvali j;
    const VersiyaliHujjat sekin{[&](Kirish&) -> Natija<fs::path> { return d / "p" / "loyiha.json"; }, kLoyihaHujjatiChegarasi};
    j.qosh({"sekin_saqla", {arg::ixtiyoriy_matn("asos")}, Oladi::ilova, Joy::asosiy, [&](Kirish& k) {
                return versiyali_yozish(k, sekin, [&]() -> Natija<Javob> {
                    std::unique_lock lock(mu);
                    boshladi = true;
                    cv.notify_all();
                    kutib_topmadi = !cv.wait_for(lock, std::chrono::seconds(10), [&] { return boshqasi_tugadi; });
                    return javob(nullptr);
                });
            }});
    const std::string v = oqi(turlar()[0], true)["versiya"];
    auto sekin_javob = std::make_shared<test::JavobchiDublyori>();
    std::thread ip([&] { dispatch_invoke(j, app.ilova, chaqiruv("sekin_saqla", {{"asos", v}}, sekin_javob)); });
    {
        std::unique_lock lock(mu);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return boshladi; }));
    }
    const json oqildi = hal("loyiha_oqi", {{"papka", (d / "q").string()}, {"versiya", true}});
    EXPECT_EQ(qiymat(chaqir("loyiha_saqla", {{"papka", (d / "q").string()}, {"malumot", {{"versiya", 13}}}, {"asos", oqildi["versiya"]}})).count("versiya"), 1u);
    {
        std::lock_guard lock(mu);
        boshqasi_tugadi = true;
        cv.notify_all();
    }
    ip.join();
    EXPECT_FALSE(kutib_topmadi) << "another folder's calls waited for this save";
    EXPECT_EQ(sekin_javob->yagona_javob().tur, Hodisa::hal) << sekin_javob->yagona_javob().qiymat.dump();
}

// Another program holding a document's folder refuses a versioned write at once, and keeps a
// versioned read waiting no longer than the program's lock deadline, which then refuses in Uzbek; a
// write that expected no document, refused in a folder that did not exist, leaves no folder behind.
TEST_F(HujjatVersiyasi, AFolderHeldByAnotherProgramIsRefusedAtTheDeadlineAndAFailedWriteLeavesNoFolder) {
    const json papka = {{"papka", (d / "p").string()}};
    const std::string v = oqi(turlar()[0], true)["versiya"];
    {
        // Another open of the folder is another holder, as another process's would be.
        const int fd = ::open((d / "p").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        const auto bosh = std::chrono::steady_clock::now();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(rad("loyiha_saqla", {{"papka", (d / "p").string()}, {"malumot", {{"versiya", 13}}}, {"asos", v}}),
                      "loyiha.json faylini yozib bo'lmadi: faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring");
        EXPECT_LT(std::chrono::steady_clock::now() - bosh, std::chrono::seconds(1)) << "the writes waited in turn";
        EXPECT_EQ(rad("loyiha_oqi", {{"papka", (d / "p").string()}, {"versiya", true}}),
                  "loyiha.json faylini o'qib bo'lmadi: faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring");
        EXPECT_LT(std::chrono::steady_clock::now() - bosh, std::chrono::seconds(20));
        ::close(fd);
    }
    EXPECT_EQ(oqi(turlar()[0], true)["versiya"], v) << "nothing was written";

    EXPECT_EQ(rad("loyiha_saqla", {{"papka", (d / "yoq" / "ichki").string()}, {"malumot", {{"versiya", 13}}}, {"asos", ""}}),
              "Bu papkada loyiha topilmadi.");
    EXPECT_FALSE(fs::exists(d / "yoq"));
}

// A folder that this program's own work keeps past the lock deadline refuses a versioned write, which
// never goes ahead unlocked, and a versioned read, in Uzbek.
TEST_F(HujjatVersiyasi, AFolderThisProgramsOwnWorkKeepsPastTheDeadlineIsRefusedAndNothingIsWritten) {
    const std::string v = oqi(turlar()[0], true)["versiya"];
    const int fd = ::open((d / "p").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        auto ozimiz = qulf_ol(fd);
        ASSERT_TRUE(ozimiz);
        EXPECT_EQ(rad("loyiha_saqla", {{"papka", (d / "p").string()}, {"malumot", {{"versiya", 13}, {"nom", "yangi"}}}, {"asos", v}}),
                  "loyiha.json faylini yozib bo'lmadi: faylni dasturning boshqa ishi ishlatmoqda, birozdan so'ng qayta "
                  "urinib ko'ring");
        EXPECT_EQ(rad("loyiha_oqi", {{"papka", (d / "p").string()}, {"versiya", true}}),
                  "loyiha.json faylini o'qib bo'lmadi: faylni dasturning boshqa ishi ishlatmoqda, birozdan so'ng qayta "
                  "urinib ko'ring");
    }
    ::close(fd);
    EXPECT_EQ(oqi(turlar()[0], true)["versiya"], v) << "nothing was written";
}

}  // namespace
}  // namespace lumivar
