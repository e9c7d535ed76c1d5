// Two copies of the program on one home, side by side, with this test as a third program that holds a
// document's lock at will: saves of one project from both all land, one copy's archive holds up none
// of the other's documents, a document held for good is refused after one deadline while nothing else
// waits, a save never writes through its folder swapped for a link, and the lock rule holds under
// random writers, holds, kills and links.
#include "host/dastur.hpp"
#include "host/sinov_mijozi.hpp"
#include "lib/hujjat_versiya.hpp"
#include "lib/qulf.hpp"
#include "lib/temp_dir.hpp"
#include "support/hujjat_ushlagichi.hpp"
#include "support/toliq_hujjatlar.hpp"
#include "support/yuk_ostida.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;
using namespace std::chrono_literals;
using Soat = std::chrono::steady_clock;
using lumivar::test::read_bytes;
using lumivar::test::write_bytes;
using sinov::Dastur;

constexpr std::string_view kBoshqaDastur = " faylini yozib bo'lmadi: faylni boshqa dastur ishlatmoqda, birozdan so'ng qayta urinib ko'ring";

// A call that never throws: none when there was no answer (the program was ended meanwhile).
std::optional<sinov::Javob> chaqir(const Dastur& dastur, const std::string& buyruq, const std::string& tana) {
    try {
        return sinov::uzoq_post(dastur, buyruq, tana);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string javob_matni(const std::optional<sinov::Javob>& j) {
    if (!j) return "<no answer>";
    return std::to_string(j->holat) + " " + j->tana.substr(0, 300);
}

// Every entry below `papka` (links not followed) with its bytes, to tell whether anything changed there.
std::map<std::string, std::string> tarkib(const fs::path& papka) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(papka); it != fs::recursive_directory_iterator(); ++it) {
        const auto nisbiy = fs::relative(it->path(), papka).string();
        out[nisbiy] = it->is_regular_file() && !it->is_symlink() ? read_bytes(it->path()) : std::string("<folder or link>");
    }
    return out;
}

// A project document as the request's text, its name left to fill in: a document of megabytes is
// written as text once rather than once per save.
class LoyihaTanasi {
public:
    LoyihaTanasi(const fs::path& papka, json loyiha) {
        loyiha["nom"] = "@NOM@";
        matn_ = json{{"papka", papka.string()}, {"malumot", std::move(loyiha)}}.dump();
        joy_ = matn_.find("\"@NOM@\"");
    }
    std::string operator()(const std::string& nom) const {
        std::string t = matn_;
        return t.replace(joy_, 7, json(nom).dump());
    }

private:
    std::string matn_;
    std::size_t joy_;
};

TEST(IkkiNusxa, EverySaveOfOneLargeProjectFromTwoCopiesLands) {
    lumivar::test::TempDir d;
    Dastur a(d.path(), 4096, 4096), b(d.path(), 4096, 4096);
    const fs::path papka = d / "Katta loyiha";
    // 1,500 scenes, before they are laid on the track.
    const json loyiha = [] {
        json l = lumivar::test::katta_loyiha(3001, 1500);
        l["kliplar"] = json::array();
        return l;
    }();
    const LoyihaTanasi tana(papka, loyiha);
    const auto yaratildi = chaqir(a, "loyiha_yarat", tana("boshlang'ich"));
    ASSERT_TRUE(yaratildi && yaratildi->holat == 200) << javob_matni(yaratildi);

    // Three writers in each copy, 25 saves each, every one waiting for its answer before the next.
    std::mutex mu;
    std::set<std::string> saqlangan;
    std::vector<std::string> rad_etilgan;
    std::vector<std::thread> yozuvchilar;
    for (int w = 0; w < 6; ++w)
        yozuvchilar.emplace_back([&, w] {
            const Dastur& dastur = w % 2 ? b : a;
            for (int i = 0; i < 25; ++i) {
                const std::string nom = "yozuvchi " + std::to_string(w) + ", " + std::to_string(i) + "-saqlash";
                const auto javob = chaqir(dastur, "loyiha_saqla", tana(nom));
                std::lock_guard lock(mu);
                if (javob && javob->holat == 200) saqlangan.insert(nom);
                else rad_etilgan.push_back(nom + ": " + javob_matni(javob));
            }
        });
    for (auto& y : yozuvchilar) y.join();

    EXPECT_EQ(rad_etilgan.size(), 0u) << "of 150 saves; the first: " << (rad_etilgan.empty() ? "" : rad_etilgan.front());
    const json fayl = json::parse(read_bytes(papka / "loyiha.json"));
    ASSERT_TRUE(fayl.contains("nom"));
    EXPECT_TRUE(saqlangan.contains(fayl["nom"].get<std::string>())) << fayl["nom"];
    json kutilgan = loyiha;
    kutilgan["nom"] = fayl["nom"];
    EXPECT_TRUE(fayl == kutilgan) << "the file is not one of the saved documents";
}

TEST(IkkiNusxa, OneCopyWritingALargeArchiveHoldsUpNoneOfTheOtherCopysDocuments) {
    lumivar::test::TempDir d;
    Dastur a(d.path(), 4096, 4096), b(d.path(), 4096, 4096);
    const auto arxiv = lumivar::test::toliq_arxiv(8000);  // some 30 MB as written
    const std::string tana = json{{"malumot", arxiv.malumot}, {"md", arxiv.md}}.dump();
    std::atomic<bool> tugadi{false};
    std::optional<sinov::Javob> yozildi;
    lumivar::test::Davom yozish{};
    std::thread arxivchi([&] {
        yozish = lumivar::test::davomi([&] { yozildi = chaqir(a, "arxiv_yoz", tana); });
        tugadi = true;
    });

    // The other copy writes its channels, preferences and recent projects until the archive is
    // written, and both copies answer versiya meanwhile.
    const std::vector<std::pair<std::string, json>> yozuvlar = {
        {"kanallar_yoz", {{"malumot", {{"versiya", 4}, {"kanallar", json::array()}}}}},
        {"afzalliklar_yoz", {{"malumot", {{"versiya", 1}, {"mavzu", "tun"}}}}},
        {"songgilar_yoz", {{"malumot", {{"versiya", 1}, {"loyihalar", json::array()}}}}},
    };
    std::vector<std::string> rad_etilgan;
    int soni = 0;
    Soat::duration eng_uzoq{};
    while (!tugadi) {
        for (const auto& [buyruq, args] : yozuvlar) {
            const auto javob = chaqir(b, buyruq, args.dump());
            ++soni;
            if (!javob || javob->holat != 200) rad_etilgan.push_back(buyruq + ": " + javob_matni(javob));
        }
        for (const Dastur* dastur : {&a, &b}) {
            const auto bosh = Soat::now();
            EXPECT_TRUE(dastur->javob_beradimi());
            eng_uzoq = std::max(eng_uzoq, Soat::now() - bosh);
        }
    }
    arxivchi.join();
    ASSERT_TRUE(yozildi && yozildi->holat == 200) << javob_matni(yozildi);
    EXPECT_EQ(rad_etilgan.size(), 0u) << "of " << soni << " writes; the first: " << (rad_etilgan.empty() ? "" : rad_etilgan.front());
    EXPECT_TRUE(lumivar::test::ishni_kutmadi(eng_uzoq, yozish))
        << "versiya waited " << eng_uzoq / 1ms << " ms while the archive took " << yozish / 1ms << " ms";
}

TEST(IkkiNusxa, ADocumentAThirdProgramHoldsForGoodRefusesEachWriteAfterOneDeadlineAndHoldsUpNothingElse) {
    lumivar::test::TempDir d;
    Dastur a(d.path(), 4096, 4096);
    const fs::path ilova = d / "data" / "uz.lumivar.app";
    fs::create_directories(ilova);
    lumivar::test::HujjatUshlagichi ushlagich(ilova, ilova / "kanallar.json");

    sinov::Soket s(a.port, a.token_yoli);
    const auto bosh = Soat::now();
    for (int i = 0; i < 12; ++i)
        s.yubor({{"id", i}, {"buyruq", "kanallar_yoz"}, {"args", {{"malumot", {{"versiya", 4}, {"kanallar", {i}}}}, {"asos", ""}}}});
    const std::vector<std::string> boshqalar = {"shablonlar_yoz", "afzalliklar_yoz", "songgilar_yoz"};
    for (std::size_t i = 0; i < boshqalar.size(); ++i)
        s.yubor({{"id", 100 + i}, {"buyruq", boshqalar[i]}, {"args", {{"malumot", {{"versiya", 1}}}}}});
    s.yubor({{"id", 200}, {"buyruq", "kanallar_oqi"}, {"args", json::object()}});
    s.yubor({{"id", 300}, {"buyruq", "versiya"}, {"args", json::object()}});

    // Every answer, in the order it came, with when it came.
    std::vector<std::pair<json, Soat::duration>> javoblar;
    while (javoblar.size() < 12 + boshqalar.size() + 2) {
        json k = s.oqi_json();
        if (k.contains("id")) javoblar.emplace_back(std::move(k), Soat::now() - bosh);
    }
    std::optional<std::size_t> birinchi_rad;
    Soat::duration oxirgi_rad{};
    for (std::size_t i = 0; i < javoblar.size(); ++i) {
        const auto& [k, qachon] = javoblar[i];
        const int id = k["id"].get<int>();
        SCOPED_TRACE(k.dump());
        if (id < 12) {
            EXPECT_EQ(k.value("xato", json()), std::string("kanallar.json") + std::string(kBoshqaDastur));
            EXPECT_GE(qachon, lumivar::kQulfMuddati) << "refused before the deadline";
            oxirgi_rad = std::max(oxirgi_rad, qachon);
            if (!birinchi_rad) birinchi_rad = i;
            continue;
        }
        EXPECT_TRUE(k.contains("javob")) << "another document, a plain read and versiya answer";
        EXPECT_FALSE(birinchi_rad) << "waited behind the held document";
        // Promised within a second; bounded here by the held document's deadline, which leaves room
        // for a loaded machine and still tells a versiya that waited for it.
        if (id == 300) {
            EXPECT_LT(qachon, lumivar::kQulfMuddati) << "versiya waited";
        }
    }
    EXPECT_LT(oxirgi_rad, 2 * lumivar::kQulfMuddati) << "the queued writes each waited in turn";
    EXPECT_FALSE(fs::exists(ilova / "kanallar.json")) << "a write went ahead without the lock";
}

// Five documents held for good by another program: their writes wait without holding the threads the
// other documents need, so a sixth document's write, a plain read and versiya answer while they wait.
// "While they wait" is the promised bound (an answer within a second) with room for a loaded machine:
// each of them must come before the first held write is refused at its deadline, 3 s after it came.
TEST(IkkiNusxa, FiveDocumentsAnotherProgramHoldsKeepNoOtherDocumentWaiting) {
    lumivar::test::TempDir d;
    Dastur a(d.path(), 4096, 4096);
    const fs::path ilova = d / "data" / "uz.lumivar.app";
    fs::create_directories(ilova);
    const std::vector<std::string> ushlangan = {"kanallar", "shablonlar", "uslublar", "personajlar", "mavzular"};
    std::vector<std::unique_ptr<lumivar::test::HujjatUshlagichi>> ushlagichlar;
    for (const auto& nom : ushlangan)
        ushlagichlar.push_back(std::make_unique<lumivar::test::HujjatUshlagichi>(ilova, ilova / (nom + ".json")));

    sinov::Soket s(a.port, a.token_yoli);
    const auto bosh = Soat::now();
    int id = 0;
    for (int marta = 0; marta < 2; ++marta)
        for (const auto& nom : ushlangan)
            s.yubor({{"id", id++}, {"buyruq", nom + "_yoz"}, {"args", {{"malumot", {{"versiya", 1}}}, {"asos", ""}}}});
    const int ushlanganlar = id;
    s.yubor({{"id", 100}, {"buyruq", "afzalliklar_yoz"}, {"args", {{"malumot", {{"versiya", 1}, {"mavzu", "tun"}}}, {"asos", ""}}}});
    s.yubor({{"id", 101}, {"buyruq", "afzalliklar_oqi"}, {"args", {{"versiya", true}}}});
    s.yubor({{"id", 200}, {"buyruq", "kanallar_oqi"}, {"args", json::object()}});
    s.yubor({{"id", 300}, {"buyruq", "versiya"}, {"args", json::object()}});

    std::vector<std::pair<json, Soat::duration>> javoblar;
    while (javoblar.size() < static_cast<std::size_t>(ushlanganlar) + 4) {
        json k = s.oqi_json();
        if (k.contains("id")) javoblar.emplace_back(std::move(k), Soat::now() - bosh);
    }
    bool rad_boldi = false;
    for (const auto& [k, qachon] : javoblar) {
        SCOPED_TRACE(k.dump().substr(0, 300));
        const int i = k["id"].get<int>();
        if (i < ushlanganlar) {
            EXPECT_EQ(k.value("xato", json()), ushlangan[i % ushlangan.size()] + ".json" + std::string(kBoshqaDastur));
            EXPECT_GE(qachon, lumivar::kQulfMuddati) << "refused before the deadline";
            rad_boldi = true;
            continue;
        }
        EXPECT_TRUE(k.contains("javob"));
        EXPECT_FALSE(rad_boldi) << "answered only once a held write was refused";
    }
    for (const auto& nom : ushlangan) EXPECT_FALSE(fs::exists(ilova / (nom + ".json"))) << nom << " was written without its lock";
}

// A lock file, or the folder of the lock files, that is not what it should be is replaced, or refuses
// the write in Uzbek: it never lets two copies' writes based on one version both land. Each round, three
// writers in each of two copies write the channel list (a megabyte, so that saves overlap) based on the
// version they read.
TEST(IkkiNusxa, ALockFileThatIsNotAPlainFileNeverLetsTwoCopiesLandOnOneBase) {
    lumivar::test::TempDir d;
    const fs::path ilova = d / "data" / "uz.lumivar.app";
    const fs::path qulflar = ilova / lumivar::kQulflarPapkasi;
    const fs::path hujjat = ilova / "kanallar.json";
    const fs::path chetdagi = d / "chetdagi.txt", chetdagi_papka = d / "chetdagi";
    fs::create_directories(ilova);
    json kanallar = json::array();
    for (int i = 0; i < 20000; ++i) kanallar.push_back("kanal " + std::to_string(i) + std::string(40, 'x'));
    write_bytes(hujjat, json{{"versiya", 4}, {"kanallar", kanallar}}.dump());
    const fs::path qulf = lumivar::test::hujjat_qulfi(ilova, hujjat);
    Dastur a(d.path(), 4096, 4096), b(d.path(), 4096, 4096);

    struct Hol {
        std::string nomi;
        std::function<void()> qoy;
        bool tushadi;  // replaced, so one writer lands; else every write is refused
    };
    const std::vector<Hol> hollar = {
        {"an empty folder", [&] { fs::create_directories(qulf); }, true},
        {"a folder with a file in it", [&] { fs::create_directories(qulf); write_bytes(qulf / "x", "x"); }, false},
        {"a FIFO", [&] { fs::create_directories(qulflar); ASSERT_EQ(::mkfifo(qulf.c_str(), 0600), 0); }, true},
        {"a link to a file", [&] { fs::create_directories(qulflar); fs::create_symlink(chetdagi, qulf); }, true},
        {"a link to nowhere", [&] { fs::create_directories(qulflar); fs::create_symlink(d / "yoq", qulf); }, true},
        {"the lock files' folder a file", [&] { write_bytes(qulflar, ""); }, true},
        {"the lock files' folder a link to a folder", [&] { fs::create_directory_symlink(chetdagi_papka, qulflar); }, true},
        {"the lock files' folder a link to nowhere", [&] { fs::create_directory_symlink(d / "yoq", qulflar); }, true},
    };
    for (const Hol& h : hollar) {
        SCOPED_TRACE(h.nomi);
        fs::remove_all(qulflar);  // a link goes, not what it names
        write_bytes(chetdagi, "");
        fs::remove_all(chetdagi_papka);
        fs::create_directories(chetdagi_papka);
        h.qoy();
        for (int tur = 0; tur < 5; ++tur) {
            SCOPED_TRACE("round " + std::to_string(tur));
            // A lock that refuses the writes refuses the versioned read too; they then name any base.
            const auto o = chaqir(a, "kanallar_oqi", R"({"versiya": true})");
            ASSERT_TRUE(o && o->holat == (h.tushadi ? 200 : 400)) << javob_matni(o);
            const std::string asos = h.tushadi ? json::parse(o->tana).at("versiya").get<std::string>() : "0123456789abcdef";
            if (!h.tushadi) {
                EXPECT_TRUE(o->tana.starts_with("\"kanallar.json faylini o'qib bo'lmadi: ")) << o->tana;
            }
            std::vector<std::optional<sinov::Javob>> javoblar(6);
            std::vector<std::thread> iplar;
            for (int w = 0; w < 6; ++w) {
                json royxat = kanallar;
                royxat[0] = h.nomi + " " + std::to_string(tur) + "/" + std::to_string(w);
                iplar.emplace_back([&, w, tana = json{{"malumot", {{"versiya", 4}, {"kanallar", std::move(royxat)}}}, {"asos", asos}}.dump()] {
                    javoblar[w] = chaqir(w % 2 ? b : a, "kanallar_yoz", tana);
                });
            }
            for (auto& ip : iplar) ip.join();
            int tushdi = 0;
            for (const auto& j : javoblar) {
                SCOPED_TRACE(javob_matni(j));
                ASSERT_TRUE(j.has_value());
                if (j->holat == 200) {
                    ++tushdi;
                    continue;
                }
                const std::string xato = json::parse(j->tana).get<std::string>();
                if (h.tushadi) EXPECT_EQ(xato, lumivar::kEskiAsos);
                else EXPECT_TRUE(xato.starts_with("kanallar.json faylini yozib bo'lmadi: ")) << xato;
            }
            ASSERT_LE(tushdi, 1) << "two writers landed on one base";
            EXPECT_EQ(tushdi, h.tushadi ? 1 : 0);
        }
        EXPECT_EQ(read_bytes(chetdagi), "") << "written through a link";
        EXPECT_TRUE(fs::is_empty(chetdagi_papka)) << "lock files made through a link";
    }
}

// Waits up to a minute for the folder watched by `kuzatuv` to report `hodisa` on the entry `nom`.
bool hodisani_kut(int kuzatuv, std::uint32_t hodisa, const std::string& nom) {
    const auto oxiri = Soat::now() + 60s;
    alignas(inotify_event) char buf[16384];
    while (Soat::now() < oxiri) {
        pollfd p{kuzatuv, POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = ::read(kuzatuv, buf, sizeof buf);
        for (ssize_t i = 0; i < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buf + i);
            if ((e->mask & hodisa) && e->len > 0 && nom == e->name) return true;
            i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    return false;
}

// The project folder is swapped for a link to another project once the save's backup is in place and
// before its document is written: the rest of the save goes to the folder it opened, and the link's
// target is left as it was.
TEST(IkkiNusxa, AProjectFolderSwappedForALinkBetweenTheSavesStepsHasNothingWrittenThroughTheLink) {
    lumivar::test::TempDir d;
    Dastur a(d.path(), 4096, 4096);
    const fs::path papka = d / "loyiha", begona = d / "begona", chetda = d / "loyiha-eski";
    fs::create_directories(begona / "rasm");
    write_bytes(begona / "loyiha.json", R"({"versiya": 13, "nom": "begona"})");
    const auto begona_oldin = tarkib(begona);
    // A project of megabytes, so that each step of its save takes a while.
    const LoyihaTanasi tana(papka, lumivar::test::katta_loyiha(6000));
    const auto yaratildi = chaqir(a, "loyiha_yarat", tana("boshlang'ich"));
    ASSERT_TRUE(yaratildi && yaratildi->holat == 200) << javob_matni(yaratildi);

    for (int tur = 0; tur < 3; ++tur) {
        SCOPED_TRACE("round " + std::to_string(tur));
        const int kuzatuv = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        ASSERT_GE(kuzatuv, 0);
        ASSERT_GE(::inotify_add_watch(kuzatuv, papka.c_str(), IN_MOVED_TO), 0);
        const std::string nom = "saqlash " + std::to_string(tur);
        std::optional<sinov::Javob> javob;
        std::thread saqla([&] { javob = chaqir(a, "loyiha_saqla", tana(nom)); });
        const bool zaxira_joyida = hodisani_kut(kuzatuv, IN_MOVED_TO, "loyiha.zaxira.json");
        if (zaxira_joyida) {
            fs::rename(papka, chetda);
            fs::create_directory_symlink(begona, papka);
        }
        saqla.join();
        ::close(kuzatuv);
        ASSERT_TRUE(zaxira_joyida) << "the save kept no backup: " << javob_matni(javob);

        EXPECT_EQ(tarkib(begona), begona_oldin) << "the save wrote through the link";
        // Refused, or written into the folder it opened.
        ASSERT_TRUE(javob.has_value());
        if (javob->holat == 200) {
            EXPECT_EQ(json::parse(read_bytes(chetda / "loyiha.json"))["nom"], nom);
        }
        fs::remove(papka);
        fs::rename(chetda, papka);
        // What went astray is put back, so that the next round starts as this one did.
        for (const auto& [nisbiy, baytlar] : tarkib(begona))
            if (!begona_oldin.contains(nisbiy)) fs::remove_all(begona / nisbiy);
        write_bytes(begona / "loyiha.json", begona_oldin.at("loyiha.json"));
    }
}

// The lock rule as an invariant, under random writers, holds, kills and links. Each round, six writers
// in two programs read the version of one of the documents (the project, a work document of it and,
// when the two share a home, the channel list) and write based on it, all at once; meanwhile this test
// may hold a document briefly or past the deadline (as a copy on the same home holds it, or as a
// program of another home does), kill a program (started again after the round), or swap the project
// folder for a link to another project. Then: at most one writer lands per base, exactly one when
// nothing stood in the way; the document is whole and is the lander's (or, with a program killed,
// perhaps one of its unanswered writers'); nothing reaches the link's target; and a write is refused as
// held only when its document was held past the deadline.
void qulf_qoidasi_tekshir(bool turli_uylar) {
    const unsigned urug = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(urug));
    std::mt19937 tasodif(urug);
    auto ehtimol = [&](double p) { return std::uniform_real_distribution<>(0, 1)(tasodif) < p; };
    auto oraliq = [&](int dan, int gacha) { return std::uniform_int_distribution<>(dan, gacha)(tasodif); };

    lumivar::test::TempDir d;
    const fs::path papka = d / "loyiha", begona = d / "begona", chetda = d / "loyiha-eski";
    // Each program's home: one for both, or one each.
    const fs::path uylar[2] = {turli_uylar ? d / "uy0" : d.path(), turli_uylar ? d / "uy1" : d.path()};
    const fs::path ilova = uylar[0] / "data" / "uz.lumivar.app";
    for (const fs::path& p : {papka, begona}) {
        fs::create_directories(p / "aqlli");
        write_bytes(p / "loyiha.json", json{{"versiya", 13}, {"nom", p == papka ? "boshlang'ich" : "begona"}}.dump());
        write_bytes(p / "aqlli" / "holat.json", json{{"belgi", p == papka ? "boshlang'ich" : "begona"}}.dump());
    }
    fs::create_directories(ilova);
    write_bytes(ilova / "kanallar.json", json{{"versiya", 4}, {"kanallar", {"boshlang'ich"}}}.dump());
    const auto begona_oldin = tarkib(begona);

    struct Hujjat {
        std::string oqish, yozish;
        json joy;  // the arguments that name it
        fs::path fayl;
        bool loyihada;
        std::function<json(const std::string& belgi)> yoziladi;  // the write's further arguments
        std::function<std::string(const json& fayl)> belgi;      // whose the stored document is
    };
    std::vector<Hujjat> hujjatlar = {
        {"loyiha_oqi", "loyiha_saqla", {{"papka", papka.string()}}, papka / "loyiha.json", true,
         [](const std::string& b) { return json{{"malumot", {{"versiya", 13}, {"nom", b}}}}; },
         [](const json& f) { return f.at("nom").get<std::string>(); }},
        {"aqlli_oqi", "aqlli_yoz", {{"papka", papka.string()}, {"nom", "holat.json"}}, papka / "aqlli" / "holat.json", true,
         [](const std::string& b) { return json{{"matn", json{{"belgi", b}}.dump()}}; },
         [](const json& f) { return f.at("belgi").get<std::string>(); }},
        {"kanallar_oqi", "kanallar_yoz", json::object(), ilova / "kanallar.json", false,
         [](const std::string& b) { return json{{"malumot", {{"versiya", 4}, {"kanallar", {b}}}}}; },
         [](const json& f) { return f.at("kanallar").at(0).get<std::string>(); }},
    };
    // Each home has its own channel list: only the project's documents are shared then.
    if (turli_uylar) hujjatlar.pop_back();
    std::vector<std::string> belgilar(hujjatlar.size(), "boshlang'ich");

    std::unique_ptr<Dastur> dasturlar[2] = {std::make_unique<Dastur>(uylar[0], 4096, 4096),
                                            std::make_unique<Dastur>(uylar[1], 4096, 4096)};
    constexpr int kTurlar = 30;
    for (int tur = 0; tur < kTurlar; ++tur) {
        SCOPED_TRACE("round " + std::to_string(tur));
        struct Yozuvchi {
            int dastur;
            std::size_t hujjat;
            std::string belgi;
            std::optional<sinov::Javob> javob;
        };
        std::vector<Yozuvchi> yozuvchilar;
        for (int w = 0; w < 6; ++w)
            yozuvchilar.push_back({w % 2, static_cast<std::size_t>(oraliq(0, static_cast<int>(hujjatlar.size()) - 1)),
                                   std::to_string(tur) + "/" + std::to_string(w), {}});
        // Every writer of a document starts from the version it reads now.
        std::vector<std::string> asos(hujjatlar.size());
        for (std::size_t h = 0; h < hujjatlar.size(); ++h) {
            json args = hujjatlar[h].joy;
            args["versiya"] = true;
            const auto o = chaqir(*dasturlar[oraliq(0, 1)], hujjatlar[h].oqish, args.dump());
            ASSERT_TRUE(o && o->holat == 200) << javob_matni(o);
            asos[h] = json::parse(o->tana).at("versiya").get<std::string>();
        }

        // What stands in the way this round.
        const bool uzoq_ushlash = tur % 15 == 7;
        // The held document and the killed copy, -1 for none.
        const int ushlangan = uzoq_ushlash || ehtimol(0.3) ? oraliq(0, static_cast<int>(hujjatlar.size()) - 1) : -1;
        // Held as the other home's program holds a project document: by its folder.
        const bool papkasi_bilan = turli_uylar && ehtimol(0.5);
        const auto ushlash_muddati = uzoq_ushlash ? lumivar::kQulfMuddati + 700ms : std::chrono::milliseconds(oraliq(20, 500));
        const int oldirilgan = ehtimol(0.15) ? oraliq(0, 1) : -1;
        const bool havola = ehtimol(0.25);

        std::unique_ptr<lumivar::test::HujjatUshlagichi> ushlagich;
        std::unique_ptr<lumivar::test::PapkaUshlagichi> papka_ushlagichi;
        if (ushlangan >= 0 && papkasi_bilan)
            papka_ushlagichi = std::make_unique<lumivar::test::PapkaUshlagichi>(hujjatlar[ushlangan].fayl.parent_path());
        else if (ushlangan >= 0)
            ushlagich = std::make_unique<lumivar::test::HujjatUshlagichi>(ilova, hujjatlar[ushlangan].fayl);
        std::vector<std::thread> iplar;
        for (Yozuvchi& y : yozuvchilar)
            iplar.emplace_back([&, &y = y, dastur = dasturlar[y.dastur].get()] {
                json args = hujjatlar[y.hujjat].joy;
                args.update(hujjatlar[y.hujjat].yoziladi(y.belgi));
                args["asos"] = asos[y.hujjat];
                y.javob = chaqir(*dastur, hujjatlar[y.hujjat].yozish, args.dump());
            });
        if (ushlangan >= 0)
            iplar.emplace_back([&] {
                std::this_thread::sleep_for(ushlash_muddati);  // the other program's work
                if (ushlagich) ushlagich->qoy();
                if (papka_ushlagichi) papka_ushlagichi->qoy();
            });
        if (oldirilgan >= 0)
            iplar.emplace_back([&, pid = dasturlar[oldirilgan]->pid(), kechikish = oraliq(0, 40)] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kechikish));
                ::kill(pid, SIGKILL);
            });
        if (havola)
            iplar.emplace_back([&, kechikish = oraliq(0, 40)] {
                std::this_thread::sleep_for(std::chrono::milliseconds(kechikish));
                // In one step, as another program's rename would: a writer never finds the folder gone.
                fs::create_directory_symlink(begona, chetda);
                EXPECT_EQ(::renameat2(AT_FDCWD, chetda.c_str(), AT_FDCWD, papka.c_str(), RENAME_EXCHANGE), 0);
            });
        for (auto& ip : iplar) ip.join();
        if (havola) {
            fs::remove(papka);
            fs::rename(chetda, papka);
        }
        if (oldirilgan >= 0) {
            dasturlar[oldirilgan].reset();
            dasturlar[oldirilgan] = std::make_unique<Dastur>(uylar[oldirilgan], 4096, 4096);
        }

        ASSERT_EQ(tarkib(begona), begona_oldin) << "a write reached the link's target";
        for (std::size_t h = 0; h < hujjatlar.size(); ++h) {
            const Hujjat& hj = hujjatlar[h];
            SCOPED_TRACE(hj.fayl.filename().string());
            json fayl;
            ASSERT_NO_THROW(fayl = json::parse(read_bytes(hj.fayl))) << "the document is torn";
            const std::string endi = hj.belgi(fayl);
            std::vector<std::string> tushdi, javobsiz;
            int yozuvchi_soni = 0, eskirgan = 0;
            for (const Yozuvchi& y : yozuvchilar) {
                if (y.hujjat != h) continue;
                ++yozuvchi_soni;
                SCOPED_TRACE("writer " + y.belgi + ": " + javob_matni(y.javob));
                if (!y.javob) {
                    EXPECT_EQ(oldirilgan, y.dastur) << "unanswered, though its copy was not killed";
                    javobsiz.push_back(y.belgi);
                } else if (y.javob->holat == 200) {
                    tushdi.push_back(y.belgi);
                } else if (json::parse(y.javob->tana) == lumivar::kEskiAsos) {
                    ++eskirgan;
                } else {
                    EXPECT_EQ(json::parse(y.javob->tana), hj.fayl.filename().string() + std::string(kBoshqaDastur));
                    EXPECT_TRUE(uzoq_ushlash && ushlangan == static_cast<int>(h)) << "refused, though nobody held its document past the deadline";
                }
            }
            ASSERT_LE(tushdi.size(), 1u) << "two writers landed on one base";
            if (tushdi.size() == 1) {
                EXPECT_EQ(endi, tushdi.front()) << "the document is not the lander's";
            } else {
                EXPECT_TRUE(endi == belgilar[h] || std::ranges::find(javobsiz, endi) != javobsiz.end())
                    << "the document changed, though nobody landed: " << endi;
            }
            const bool toxtatildi = (uzoq_ushlash && ushlangan == static_cast<int>(h)) || oldirilgan >= 0 || (havola && hj.loyihada);
            if (yozuvchi_soni > 0 && !toxtatildi) {
                EXPECT_EQ(tushdi.size(), 1u) << "nothing stood in the way, yet no writer landed";
                EXPECT_EQ(eskirgan, yozuvchi_soni - 1);
            }
            belgilar[h] = endi;
        }
    }
}

TEST(IkkiNusxa, TheLockRuleHoldsUnderRandomWritersHoldsKillsAndLinks) { qulf_qoidasi_tekshir(false); }

// Two programs of different homes do not share their app-data folders, so the project's folders
// themselves carry the lock between them.
TEST(IkkiNusxa, TheLockRuleHoldsBetweenProgramsOfDifferentHomes) { qulf_qoidasi_tekshir(true); }

}  // namespace
