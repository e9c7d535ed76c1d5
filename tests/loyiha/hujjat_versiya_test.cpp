// The documents that more than one page writes, through the dispatcher: a read can give the stored
// version, a write that names an older version is refused and lays nothing, and every write is
// announced with the document's path and new version.
#include "ai/sozlama.hpp"
#include "lib/fd_io.hpp"
#include "lib/hujjat.hpp"
#include "lib/hujjat_versiya.hpp"
#include "lib/qulf.hpp"
#include "loyiha/ish_fayllari.hpp"
#include "loyiha/loyiha_papka.hpp"
#include "loyiha/loyiha_sinovi.hpp"
#include "loyiha/songgilar.hpp"
#include "ssenariy/ssenariy.hpp"
#include "support/hujjat_ushlagichi.hpp"
#include "whisper/sozlar.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <map>
#include <mutex>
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
        // The other one waits while the lander holds the document, and is then refused as stale.
        EXPECT_TRUE(j == "le" || j == "el") << "round " << i << ": " << j << " (l landed, e refused as stale, b refused as held)";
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

// A document's lock is its own: while a save holds the channel list, every other document, those of
// the same app-data folder included, is read and written based on its version.
TEST_F(HujjatVersiyasi, ASaveHoldingOneDocumentDelaysNoOtherDocument) {
    const Tur& kanallar = *std::ranges::find_if(turlar(), [](const Tur& t) { return std::string_view(t.nom) == "kanallar.json"; });
    std::mutex mu;
    std::condition_variable cv;
    bool boshqalar_tugadi = false, kutib_topmadi = false, boshladi = false;
    // A save of the channel list whose body lasts until the other documents' calls have been answered.
    BuyruqJadvali j;
    const VersiyaliHujjat sekin{[&](Kirish&) -> Natija<fs::path> { return kanallar.yol(d.path()); }, kFoydalanuvchiHujjatiChegarasi};
    j.qosh({"sekin_saqla", {arg::ixtiyoriy_matn("asos")}, Oladi::ilova, Joy::asosiy, [&](Kirish& k) {
                return versiyali_yozish(k, sekin, [&](const PapkaQulfi& qulf) -> Natija<Javob> {
                    fs::create_directories(kanallar.yol(d.path()).parent_path());
                    auto papka = fd_io::open(kanallar.yol(d.path()).parent_path(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    if (!papka) return xato("no folder");
                    if (auto olindi = qulf(papka->get()); !olindi) return xato(olindi.error());
                    std::unique_lock lock(mu);
                    boshladi = true;
                    cv.notify_all();
                    kutib_topmadi = !cv.wait_for(lock, std::chrono::seconds(20), [&] { return boshqalar_tugadi; });
                    return javob(nullptr);
                });
            }});
    const std::string v = oqi(kanallar, true)["versiya"];
    auto sekin_javob = std::make_shared<test::JavobchiDublyori>();
    std::thread ip([&] { dispatch_invoke(j, app.ilova, chaqiruv("sekin_saqla", {{"asos", v}}, sekin_javob)); });
    {
        std::unique_lock lock(mu);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return boshladi; }));
    }
    for (const Tur& t : turlar()) {
        if (&t == &kanallar) continue;
        SCOPED_TRACE(t.nom);
        const json o = oqi(t, true);
        ASSERT_TRUE(o.is_object()) << o.dump();
        const Hodisa h = yoz(t, "boshqa", o["versiya"].get<std::string>());
        EXPECT_EQ(h.tur, Hodisa::hal) << h.qiymat.dump();
    }
    {
        std::lock_guard lock(mu);
        boshqalar_tugadi = true;
        cv.notify_all();
    }
    ip.join();
    EXPECT_FALSE(kutib_topmadi) << "another document's calls waited for this save";
    EXPECT_EQ(sekin_javob->yagona_javob().tur, Hodisa::hal) << sekin_javob->yagona_javob().qiymat.dump();
}

// Another program holding a document: the versioned writes of it that arrive together wait for it
// until the deadline counted from their arrival, sharing it rather than each waiting in turn, and are
// then refused in Uzbek; a versioned read is refused alike with its own verb; a plain read and other
// documents do not wait. A hold shorter than the deadline only delays a write, which then lands.
TEST_F(HujjatVersiyasi, ADocumentHeldByAnotherProgramIsWaitedForUntilTheDeadlineOfTheCallsArrival) {
    using Soat = std::chrono::steady_clock;
    const Tur& t = turlar()[0];
    const Tur& kanallar = *std::ranges::find_if(turlar(), [](const Tur& x) { return std::string_view(x.nom) == "kanallar.json"; });
    const fs::path ilova = d / "ildiz" / "uz.lumivar.app";
    const json papka = {{"papka", (d / "p").string()}};
    const std::string v = oqi(t, true)["versiya"];
    const std::string saqlangan = read_bytes(t.yol(d.path()));
    auto kutib = [&](const std::string& buyruq, json args) {
        auto j = std::make_shared<test::JavobchiDublyori>();
        EXPECT_TRUE(dispatch_invoke(app.ilova, chaqiruv(buyruq, std::move(args), j)));
        EXPECT_TRUE(j->kut(std::chrono::seconds(20)));
        return j->yagona_javob();
    };
    {
        test::HujjatUshlagichi boshqasi(ilova, t.yol(d.path()));
        const auto bosh = Soat::now();
        std::vector<Hodisa> yozildi(3);
        Hodisa oqildi;
        std::vector<std::thread> iplar;
        for (std::size_t i = 0; i < yozildi.size(); ++i) iplar.emplace_back([&, i] { yozildi[i] = yoz(t, "kutdi", v); });
        iplar.emplace_back([&] { oqildi = kutib("loyiha_oqi", {{"papka", (d / "p").string()}, {"versiya", true}}); });

        EXPECT_EQ(hal("loyiha_oqi", papka), json::parse(saqlangan)) << "a plain read";
        const std::string kv = oqi(kanallar, true)["versiya"];
        EXPECT_EQ(yoz(kanallar, "boshqa hujjat", kv).tur, Hodisa::hal) << "another document";
        const auto boshqalar = Soat::now() - bosh;
        for (auto& ip : iplar) ip.join();
        const auto hammasi = Soat::now() - bosh;

        for (const Hodisa& h : yozildi)
            EXPECT_EQ(matn(h), "loyiha.json faylini yozib bo'lmadi: faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring");
        EXPECT_EQ(matn(oqildi), "loyiha.json faylini o'qib bo'lmadi: faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring");
        EXPECT_GE(hammasi, kQulfMuddati) << "refused before the deadline";
        // In turn, the four calls would take four deadlines; the room beyond one is for load.
        EXPECT_LT(hammasi, 3 * kQulfMuddati) << "the queued writes each waited in turn";
        EXPECT_LT(boshqalar, kQulfMuddati) << "a plain read or another document waited for the held one";
    }
    EXPECT_EQ(read_bytes(t.yol(d.path())), saqlangan) << "something was written";

    // The other program's save lasts half a second: the write waits for it and lands.
    auto boshqasi = std::make_unique<test::HujjatUshlagichi>(ilova, t.yol(d.path()));
    Hodisa h;
    std::thread ip([&] { h = yoz(t, "kechikdi", v); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    boshqasi.reset();
    ip.join();
    EXPECT_EQ(h.tur, Hodisa::hal) << h.qiymat.dump();
    EXPECT_EQ(json::parse(read_bytes(t.yol(d.path()))), t.qiymat("kechikdi"));
}

// This program's own work keeping a document past the deadline: a versioned write and read that
// arrive meanwhile are refused in Uzbek as held by the program's other work, and nothing is written.
TEST_F(HujjatVersiyasi, ADocumentThisProgramsOwnWorkKeepsPastTheDeadlineIsRefusedAndNothingIsWritten) {
    const Tur& t = turlar()[0];
    const std::string v = oqi(t, true)["versiya"];
    const std::string saqlangan = read_bytes(t.yol(d.path()));
    std::mutex mu;
    std::condition_variable cv;
    bool boshladi = false, tugadi = false;
    BuyruqJadvali j;
    const VersiyaliHujjat uzoq{[&](Kirish&) -> Natija<fs::path> { return t.yol(d.path()); }, kLoyihaHujjatiChegarasi};
    j.qosh({"uzoq_ish", {arg::ixtiyoriy_matn("asos")}, Oladi::ilova, Joy::asosiy, [&](Kirish& k) {
                return versiyali_yozish(k, uzoq, [&](const PapkaQulfi& qulf) -> Natija<Javob> {
                    auto papka = fd_io::open(d / "p", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                    if (!papka) return xato("no folder");
                    if (auto olindi = qulf(papka->get()); !olindi) return xato(olindi.error());
                    std::unique_lock lock(mu);
                    boshladi = true;
                    cv.notify_all();
                    cv.wait_for(lock, std::chrono::seconds(30), [&] { return tugadi; });
                    return xato("the work ended without writing");
                });
            }});
    std::thread ip([&] { dispatch_invoke(j, app.ilova, chaqiruv("uzoq_ish", json::object(), std::make_shared<test::JavobchiDublyori>())); });
    {
        std::unique_lock lock(mu);
        ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return boshladi; }));
    }
    EXPECT_EQ(rad("loyiha_saqla", {{"papka", (d / "p").string()}, {"malumot", {{"versiya", 13}, {"nom", "yangi"}}}, {"asos", v}}),
              "loyiha.json faylini yozib bo'lmadi: faylni dasturning boshqa ishi ishlatmoqda, birozdan so'ng qayta urinib ko'ring");
    EXPECT_EQ(rad("loyiha_oqi", {{"papka", (d / "p").string()}, {"versiya", true}}),
              "loyiha.json faylini o'qib bo'lmadi: faylni dasturning boshqa ishi ishlatmoqda, birozdan so'ng qayta urinib ko'ring");
    {
        std::lock_guard lock(mu);
        tugadi = true;
        cv.notify_all();
    }
    ip.join();
    EXPECT_EQ(read_bytes(t.yol(d.path())), saqlangan) << "something was written";
}

// Every kind waits for its own document's lock, the one another program takes for it: with each
// kind's document held, a versioned write of each, all arriving at once, is refused with its file's
// sentence once the deadline has passed, and nothing is written.
TEST_F(HujjatVersiyasi, EveryKindOfDocumentWaitsForItsOwnLock) {
    const fs::path ilova = d / "ildiz" / "uz.lumivar.app";
    std::vector<std::string> asoslar;
    std::vector<std::unique_ptr<test::HujjatUshlagichi>> ushlagichlar;
    for (const Tur& t : turlar()) {
        asoslar.push_back(oqi(t, true)["versiya"]);
        fs::create_directories(t.yol(d.path()).parent_path());
        ushlagichlar.push_back(std::make_unique<test::HujjatUshlagichi>(ilova, t.yol(d.path())));
    }
    std::vector<Hodisa> javoblar(turlar().size());
    std::vector<std::thread> iplar;
    for (std::size_t i = 0; i < turlar().size(); ++i) iplar.emplace_back([&, i] { javoblar[i] = yoz(turlar()[i], "ushlangan", asoslar[i]); });
    for (auto& ip : iplar) ip.join();
    ushlagichlar.clear();
    for (std::size_t i = 0; i < turlar().size(); ++i) {
        const Tur& t = turlar()[i];
        SCOPED_TRACE(t.nom);
        EXPECT_EQ(matn(javoblar[i]), t.yol(d.path()).filename().string() +
                                         " faylini yozib bo'lmadi: faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring");
        EXPECT_EQ(oqi(t, true)["versiya"], asoslar[i]) << "written without the lock";
    }
}

// Every versioned writer opens its folder once and acts on that folder alone: the folder swapped for a
// link to another one just after the writer handed it to its lock (the first moment another program
// could have held it up) still receives the write, and the link's target receives nothing.
TEST_F(HujjatVersiyasi, EveryVersionedWriterWritesIntoTheFolderItLockedEvenWhenItIsSwappedForALink) {
    const fs::path ilova = d / "ildiz" / "uz.lumivar.app";
    fs::create_directories(ilova);
    struct Yozuvchi {
        const char* nom;
        fs::path almashadi;  // the folder swapped for a link
        fs::path hujjat;     // where the document lies, below it
        std::function<Natija<>(const PapkaQulfi&)> yoz;
    };
    const fs::path p = d / "p";
    const std::vector<Yozuvchi> yozuvchilar = {
        {"loyiha_saqla", p, "loyiha.json", [&](const PapkaQulfi& q) { return loyiha::loyiha_saqla(p, {{"versiya", 13}, {"nom", "yangi"}}, q); }},
        {"aqlli_yoz", p, "aqlli/chat.json", [&](const PapkaQulfi& q) -> Natija<> {
             auto y = loyiha::aqlli_yoz(p, "chat.json", "yangi", q);
             if (!y) return xato(y.error());
             return {};
         }},
        {"ssenariy_yoz", p, "ssenariy/ish.json", [&](const PapkaQulfi& q) { return ssenariy::ssenariy_yoz(p, {{"versiya", 1}}, "", q); }},
        {"sozlar_yoz", p, "ovoz/sozlar.json", [&](const PapkaQulfi& q) { return whisper::sozlar_yoz(p, {{"versiya", 1}}, q); }},
        {"write_user_doc", ilova, "kanallar.json",
         [&](const PapkaQulfi& q) { return write_user_doc(*app.papkalar, "kanallar.json", {{"versiya", 4}}, kFoydalanuvchiHujjatiChegarasi, q); }},
        {"arxiv_yoz", ilova, "video-arxiv.md", [&](const PapkaQulfi& q) -> Natija<> {
             auto y = loyiha::arxiv_yoz(*app.papkalar, {{"versiya", 1}}, "# Video arxivi\n", q);
             if (!y) return xato(y.error());
             return {};
         }},
        {"ai_sozlama_yoz", ilova, "ai.json", [&](const PapkaQulfi& q) -> Natija<> {
             auto y = ai::ai_sozlama_yoz(*app.papkalar, *app.sirlar, ai::default_ai_settings(), q);
             if (!y) return xato(y.error());
             return {};
         }},
    };
    const fs::path begona = d / "begona";
    fs::create_directories(begona / "aqlli");
    write_bytes(begona / "loyiha.json", R"({"versiya": 13, "nom": "begona"})");
    std::map<std::string, std::string> oldin;
    for (const auto& e : fs::recursive_directory_iterator(begona)) oldin[e.path().string()] = e.is_regular_file() ? read_bytes(e.path()) : "";

    for (const Yozuvchi& y : yozuvchilar) {
        SCOPED_TRACE(y.nom);
        const fs::path chetda = y.almashadi.string() + "-chetda";
        int chaqirildi = 0;
        const auto natija = y.yoz([&](int) -> Natija<> {
            ++chaqirildi;
            fs::rename(y.almashadi, chetda);
            fs::create_directory_symlink(begona, y.almashadi);
            return {};
        });
        EXPECT_TRUE(natija) << natija.error();
        EXPECT_EQ(chaqirildi, 1);
        std::map<std::string, std::string> keyin;
        for (const auto& e : fs::recursive_directory_iterator(begona)) keyin[e.path().string()] = e.is_regular_file() ? read_bytes(e.path()) : "";
        EXPECT_EQ(keyin, oldin) << "written through the link";
        EXPECT_TRUE(fs::is_regular_file(chetda / y.hujjat)) << "not written into the folder it locked";
        fs::remove(y.almashadi);
        fs::rename(chetda, y.almashadi);
    }
}

}  // namespace
}  // namespace lumivar
