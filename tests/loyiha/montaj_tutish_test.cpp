// The editing hold of a project: one holder per project across the pages of a program and across its
// copies; takes, releases, asking over, socket closes and writes in progress, on a clock of the test's.
#include "loyiha/montaj_tutish.hpp"

#include "lib/chaqiruv.hpp"
#include "lib/hujjat_versiya.hpp"
#include "loyiha/loyiha_sinovi.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumivar {
namespace {

using loyiha::SoketId;
using loyiha::TutishJavobi;
using loyiha::TutishlarReyestri;
using loyiha::TutishTuri;
using test::Hodisa;
using Soat = std::chrono::steady_clock;
using namespace std::chrono_literals;

// The lock across copies as a shared table: a project is held by at most one registry.
struct UmumiyTutishQulflari {
    std::map<std::string, int> egalar;  // project -> the registry holding it
};
class TutishQulfiDublyori final : public loyiha::TashqiTutish {
public:
    TutishQulfiDublyori(UmumiyTutishQulflari& u, int men) : u_(u), men_(men) {}
    Natija<bool> ol(const std::string& kalit) override {
        auto [it, yangi] = u_.egalar.try_emplace(kalit, men_);
        return yangi || it->second == men_;
    }
    void qoy(const std::string& kalit) override {
        if (auto it = u_.egalar.find(kalit); it != u_.egalar.end() && it->second == men_) u_.egalar.erase(it);
    }

private:
    UmumiyTutishQulflari& u_;
    int men_;
};

struct TutishSoati {
    Soat::time_point hozir{};
    std::function<Soat::time_point()> fn() {
        return [this] { return hozir; };
    }
};

struct TutishOlaylari {
    std::vector<std::pair<std::string, json>> royxat;
    TutishlarReyestri::OlayYuboruvchi fn() {
        return [this](const std::string& nom, const json& yuk) { royxat.emplace_back(nom, yuk); };
    }
};

TutishJavobi tutish_javobi(const Natija<TutishJavobi>& n) {
    EXPECT_TRUE(n.has_value());
    return n ? *n : TutishJavobi{};
}

// The answers' JSON as the page reads them.
TEST(MontajTutish, AnswersAndEventsCarryTheFieldsThePageReads) {
    TutishSoati soat;
    UmumiyTutishQulflari u;
    TutishOlaylari o;
    TutishlarReyestri r(soat.fn(), std::make_unique<TutishQulfiDublyori>(u, 1), o.fn());
    EXPECT_EQ(tutish_javobi(r.tut("1-2", "muharrirA", TutishTuri::muharrir, 0)).json_(), (json{{"tutdi", true}, {"kalit", "1-2"}}));
    EXPECT_EQ(tutish_javobi(r.tut("1-2", "ishBBBBB", TutishTuri::ish, 0)).json_(),
              (json{{"tutdi", false}, {"kalit", "1-2"}, {"egasi", "oyna"}, {"tur", "muharrir"}}));
    // Again by the holder: held, no second event.
    EXPECT_TRUE(tutish_javobi(r.tut("1-2", "muharrirA", TutishTuri::muharrir, 0)).tutdi);
    TutishlarReyestri boshqa(soat.fn(), std::make_unique<TutishQulfiDublyori>(u, 2), nullptr);
    EXPECT_EQ(tutish_javobi(boshqa.tut("1-2", "muharrirC", TutishTuri::muharrir, 0)).json_(),
              (json{{"tutdi", false}, {"kalit", "1-2"}, {"egasi", "nusxa"}, {"tur", nullptr}}));
    r.qoy("1-2", "begonaXXX");  // not the holder: nothing
    r.qoy("1-2", "muharrirA");
    EXPECT_EQ(o.royxat, (std::vector<std::pair<std::string, json>>{
                            {"montaj-tutish", {{"kalit", "1-2"}, {"tutuvchi", "muharrirA"}, {"tur", "muharrir"}}},
                            {"montaj-tutish", {{"kalit", "1-2"}, {"tutuvchi", nullptr}, {"tur", nullptr}}},
                        }));
    EXPECT_TRUE(u.egalar.empty());
}

// Asking over: a run is not asked; an editor is, and the asker gets the hold when it lets go, or when
// 5 s have passed; one asker waits at a time; an asker whose socket closes stops waiting.
TEST(MontajTutish, AskingOverEndsWithTheAskerHoldingOrRefusedAtOnce) {
    TutishSoati soat;
    UmumiyTutishQulflari u;
    TutishOlaylari o;
    TutishlarReyestri r(soat.fn(), std::make_unique<TutishQulfiDublyori>(u, 1), o.fn());
    ASSERT_TRUE(tutish_javobi(r.tut("k", "ishiAAAA", TutishTuri::ish, 0)).tutdi);
    auto rad = r.ber("k", "muharrirB", 7);
    ASSERT_TRUE(rad && std::holds_alternative<TutishJavobi>(*rad));
    EXPECT_EQ(std::get<TutishJavobi>(*rad).json_()["tur"], "ish");
    r.qoy("k", "ishiAAAA");

    ASSERT_TRUE(tutish_javobi(r.tut("k", "muharrirA", TutishTuri::muharrir, 1)).tutdi);
    o.royxat.clear();
    auto b = r.ber("k", "muharrirB", 2);
    ASSERT_TRUE(b && std::holds_alternative<TutishlarReyestri::Kutish>(*b));
    const auto kut = std::get<TutishlarReyestri::Kutish>(*b);
    EXPECT_EQ(o.royxat.at(0), (std::pair<std::string, json>{"montaj-ber-sorov", {{"kalit", "k"}, {"tutuvchi", "muharrirA"}}}));
    auto ikkinchi = r.ber("k", "muharrirC", 3);
    ASSERT_TRUE(ikkinchi && std::holds_alternative<TutishJavobi>(*ikkinchi));
    EXPECT_FALSE(std::get<TutishJavobi>(*ikkinchi).tutdi);
    EXPECT_FALSE(r.ber_natijasi(kut.raqam));
    // The holder lets go: the asker holds, and the lock across copies never left this program.
    r.qoy("k", "muharrirA");
    auto natija = r.ber_natijasi(kut.raqam);
    ASSERT_TRUE(natija);
    EXPECT_TRUE(natija->tutdi);
    EXPECT_EQ(r.egasi("k")->first, "muharrirB");
    EXPECT_EQ(u.egalar.at("k"), 1);
    EXPECT_EQ(o.royxat.back().second, (json{{"kalit", "k"}, {"tutuvchi", "muharrirB"}, {"tur", "muharrir"}}));

    // A holder that does not answer loses the hold at the deadline, not before.
    auto b2 = r.ber("k", "muharrirC", 3);
    const auto kut2 = std::get<TutishlarReyestri::Kutish>(*b2);
    soat.hozir = kut2.muddat - 1ms;
    r.vaqt_otdi();
    EXPECT_FALSE(r.ber_natijasi(kut2.raqam));
    soat.hozir = kut2.muddat;
    r.vaqt_otdi();
    EXPECT_TRUE(r.ber_natijasi(kut2.raqam)->tutdi);
    EXPECT_EQ(r.egasi("k")->first, "muharrirC");

    // The asker's page goes while it waits: refused, the holder keeps it.
    auto b3 = r.ber("k", "muharrirD", 4);
    const auto kut3 = std::get<TutishlarReyestri::Kutish>(*b3);
    r.soket_yopildi(4);
    EXPECT_FALSE(r.ber_natijasi(kut3.raqam)->tutdi);
    EXPECT_EQ(r.egasi("k")->first, "muharrirC");
    EXPECT_FALSE(r.sorov_bormi("k"));
}

// A closed socket's hold goes 3 s after the close; a write of the project in progress then delays it
// until the write is done; a hold let go earlier stays let go.
TEST(MontajTutish, AClosedSocketsHoldGoesAfterItsLastWriteHasLanded) {
    TutishSoati soat;
    UmumiyTutishQulflari u;
    TutishlarReyestri r(soat.fn(), std::make_unique<TutishQulfiDublyori>(u, 1), nullptr);
    ASSERT_TRUE(tutish_javobi(r.tut("k", "muharrirA", TutishTuri::muharrir, 9)).tutdi);
    r.yozuv_boshlandi("k");
    auto keyingi = r.soket_yopildi(9);
    ASSERT_TRUE(keyingi);
    EXPECT_EQ(*keyingi, soat.hozir + 3s);
    EXPECT_EQ(r.boglanish("k"), (std::pair<SoketId, bool>{9, true}));
    soat.hozir += 3s;
    EXPECT_FALSE(r.vaqt_otdi());
    EXPECT_TRUE(r.egasi("k"));  // the write is still in progress
    r.yozuv_tugadi("k", std::nullopt);
    EXPECT_FALSE(r.egasi("k"));
    EXPECT_TRUE(u.egalar.empty());

    // The going page's write asks to let go itself.
    ASSERT_TRUE(tutish_javobi(r.tut("k", "muharrirB", TutishTuri::muharrir, 10)).tutdi);
    r.yozuv_boshlandi("k");
    r.yozuv_tugadi("k", "muharrirB");
    EXPECT_FALSE(r.egasi("k"));
    // Another socket's close leaves a hold alone.
    ASSERT_TRUE(tutish_javobi(r.tut("k", "muharrirC", TutishTuri::muharrir, 11)).tutdi);
    EXPECT_FALSE(r.soket_yopildi(12));
    soat.hozir += 1h;
    r.vaqt_otdi();
    EXPECT_EQ(r.egasi("k")->first, "muharrirC");
}

// A page whose socket was dropped and that asks again over its new one keeps its hold: the old
// socket's close no longer lets it go. Asked again without a socket, the binding stays.
TEST(MontajTutish, AHolderAskingAgainOverANewSocketKeepsItsHold) {
    TutishSoati soat;
    UmumiyTutishQulflari u;
    TutishlarReyestri r(soat.fn(), std::make_unique<TutishQulfiDublyori>(u, 1), nullptr);
    ASSERT_TRUE(tutish_javobi(r.tut("k", "muharrirA", TutishTuri::muharrir, 9)).tutdi);
    r.soket_yopildi(9);
    ASSERT_TRUE(tutish_javobi(r.tut("k", "muharrirA", TutishTuri::muharrir, 0)).tutdi);
    EXPECT_EQ(r.boglanish("k"), (std::pair<SoketId, bool>{9, true}));
    ASSERT_TRUE(tutish_javobi(r.tut("k", "muharrirA", TutishTuri::muharrir, 10)).tutdi);
    EXPECT_EQ(r.boglanish("k"), (std::pair<SoketId, bool>{10, false}));
    r.soket_yopildi(9);
    soat.hozir += 10s;
    r.vaqt_otdi();
    EXPECT_EQ(r.egasi("k")->first, "muharrirA");

    // The same through an ask over.
    r.soket_yopildi(10);
    auto j = r.ber("k", "muharrirA", 11);
    ASSERT_TRUE(j);
    ASSERT_TRUE(std::holds_alternative<TutishJavobi>(*j));
    EXPECT_TRUE(std::get<TutishJavobi>(*j).tutdi);
    EXPECT_EQ(r.boglanish("k"), (std::pair<SoketId, bool>{11, false}));
    soat.hozir += 10s;
    r.vaqt_otdi();
    EXPECT_EQ(r.egasi("k")->first, "muharrirA");
}

// The rules as a model, on random sequences of takes, releases, asks, socket closes, writes and time
// across two registries standing for two copies of the program.
TEST(MontajTutish, RandomSequencesKeepOneHolderAndHandTheHoldOnAsTheRulesSay) {
    const std::vector<std::string> kalitlar{"p1", "p2"};
    const std::vector<std::string> idlar{"tutuvchi0", "tutuvchi1", "tutuvchi2", "tutuvchi3", "tutuvchi4"};
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 g(seed);
        auto bir = [&](std::size_t n) { return static_cast<std::size_t>(g() % n); };
        TutishSoati soat;
        UmumiyTutishQulflari u;
        std::vector<std::unique_ptr<TutishlarReyestri>> r;
        for (int i = 0; i < 2; ++i)
            r.push_back(std::make_unique<TutishlarReyestri>(soat.fn(), std::make_unique<TutishQulfiDublyori>(u, i), nullptr));
        // Each id's socket (first id index + 1, a new one after a reconnect, 0 once its page went), the
        // registry it lives in (by parity), its waiting ask.
        std::vector<SoketId> soketi(idlar.size());
        for (std::size_t i = 0; i < idlar.size(); ++i) soketi[i] = i + 1;
        SoketId oxirgi_soket = idlar.size();
        std::map<std::size_t, TutishlarReyestri::Kutish> kutishlar;
        std::map<std::size_t, std::string> kutish_kaliti;
        std::set<SoketId> yopiq;
        std::map<std::string, int> yozuvlar[2];
        for (int qadam = 0; qadam < 60; ++qadam) {
            const std::size_t i = bir(idlar.size());
            const std::string& id = idlar[i];
            TutishlarReyestri& men = *r[i % 2];
            const std::string& kalit = kalitlar[bir(kalitlar.size())];
            const SoketId soket = soketi[i];
            switch (bir(7)) {
            case 0: {  // take
                const bool oldin_bosh = !men.egasi(kalit) && !u.egalar.contains(kalit);
                auto j = men.tut(kalit, id, bir(2) ? TutishTuri::muharrir : TutishTuri::ish, soket);
                ASSERT_TRUE(j);
                if (oldin_bosh) { EXPECT_TRUE(j->tutdi) << "a free project is taken"; }
                if (j->tutdi) {
                    EXPECT_EQ(men.egasi(kalit)->first, id);
                    // Taken or asked again over a live socket: bound to it, no release pending.
                    if (soket != 0) { EXPECT_EQ(men.boglanish(kalit), (std::pair<SoketId, bool>{soket, false})); }
                } else if (j->nusxa) {
                    EXPECT_NE(u.egalar.at(kalit), static_cast<int>(i % 2));
                } else {
                    EXPECT_NE(men.egasi(kalit)->first, id);
                }
                break;
            }
            case 1: {  // let go
                const bool sorov = men.sorov_bormi(kalit);
                const bool egasi = men.egasi(kalit) && men.egasi(kalit)->first == id;
                men.qoy(kalit, id);
                if (egasi && !sorov) { EXPECT_FALSE(men.egasi(kalit)) << "a released hold is free"; }
                if (egasi && !sorov) { EXPECT_FALSE(u.egalar.contains(kalit)); }
                if (egasi && sorov) { EXPECT_NE(men.egasi(kalit)->first, id) << "the asker takes it"; }
                break;
            }
            case 2: {  // ask over
                if (kutishlar.contains(i) || soket == 0) break;
                auto j = men.ber(kalit, id, soket);
                ASSERT_TRUE(j);
                if (auto* k = std::get_if<TutishlarReyestri::Kutish>(&*j)) {
                    kutishlar.emplace(i, *k);
                    kutish_kaliti.emplace(i, kalit);
                }
                break;
            }
            case 3:  // the socket closes: the page reconnects over a new one, or it went
                if (soket != 0) {
                    men.soket_yopildi(soket);
                    yopiq.insert(soket);
                    soketi[i] = bir(2) ? ++oxirgi_soket : 0;
                }
                break;
            case 4:  // a write starts or ends
                if (yozuvlar[i % 2][kalit] > 0 && bir(2)) {
                    --yozuvlar[i % 2][kalit];
                    men.yozuv_tugadi(kalit, bir(3) == 0 ? std::optional<std::string>(id) : std::nullopt);
                } else {
                    ++yozuvlar[i % 2][kalit];
                    men.yozuv_boshlandi(kalit);
                }
                break;
            default:  // time passes
                soat.hozir += std::chrono::milliseconds(bir(4000));
                for (auto& x : r) x->vaqt_otdi();
                break;
            }
            // At most one holder per project across both copies, the lock held by the holder's copy.
            for (const auto& k : kalitlar) {
                const bool a = r[0]->egasi(k).has_value(), b = r[1]->egasi(k).has_value();
                EXPECT_FALSE(a && b) << k;
                EXPECT_EQ(a, r[0]->tashqi_olinganmi(k));
                EXPECT_EQ(b, r[1]->tashqi_olinganmi(k));
                if (a || b) {
                    EXPECT_EQ(u.egalar.at(k), a ? 0 : 1);
                } else {
                    EXPECT_FALSE(u.egalar.contains(k));
                }
                // A closed socket's hold outlives its close by 3 s only while a write is in progress.
                for (int c = 0; c < 2; ++c) {
                    auto [s, kutadi] = r[static_cast<std::size_t>(c)]->boglanish(k);
                    if (s != 0 && yopiq.contains(s)) { EXPECT_TRUE(kutadi); }
                }
            }
            // An ask that has ended holds or was refused; one still waiting is within its 5 s.
            for (auto it = kutishlar.begin(); it != kutishlar.end();) {
                TutishlarReyestri& ri = *r[it->first % 2];
                if (auto n = ri.ber_natijasi(it->second.raqam)) {
                    if (n->tutdi) { EXPECT_EQ(ri.egasi(kutish_kaliti[it->first])->first, idlar[it->first]); }
                    kutish_kaliti.erase(it->first);
                    it = kutishlar.erase(it);
                } else {
                    EXPECT_LT(soat.hozir, it->second.muddat) << "an ask outlived its deadline";
                    ++it;
                }
            }
        }
        // With no write in progress and every socket closed, all holds bound to sockets go in 3 s.
        for (int c = 0; c < 2; ++c)
            for (auto& [k, n] : yozuvlar[c])
                for (; n > 0; --n) r[static_cast<std::size_t>(c)]->yozuv_tugadi(k, std::nullopt);
        for (std::size_t i = 0; i < idlar.size(); ++i)
            if (soketi[i] != 0) r[i % 2]->soket_yopildi(soketi[i]);
        soat.hozir += 10s;
        for (int tur = 0; tur < 2; ++tur)
            for (auto& x : r) x->vaqt_otdi();
        for (const auto& k : kalitlar)
            for (auto& x : r)
                if (x->egasi(k)) { EXPECT_EQ(x->boglanish(k).first, 0u) << "only holds taken without a socket stay"; }
    }
}

// Two registries on the app-data lock files stand for two copies: one holds a project, the other is
// told "nusxa" until the first lets go; a forked process holding it does the same, and its death frees it.
class MontajTutishQulfi : public test::LoyihaSinovi {
protected:
    std::unique_ptr<TutishlarReyestri> reyestr() {
        return std::make_unique<TutishlarReyestri>([] { return Soat::now(); }, loyiha::fayl_tutishi(app.papkalar), nullptr);
    }
    fs::path qulf_fayli(const std::string& kalit) { return d / "ildiz" / "uz.lumivar.app" / kQulflarPapkasi / (kalit + "-montaj"); }
};

TEST_F(MontajTutishQulfi, TwoCopiesNeverHoldOneProjectAndTheProjectFolderGetsNothing) {
    const auto papka = loyiha();
    auto kalit = loyiha::loyiha_kaliti(papka.string());
    ASSERT_TRUE(kalit);
    auto a = reyestr(), b = reyestr();
    ASSERT_TRUE(tutish_javobi(a->tut(*kalit, "muharrirA", TutishTuri::muharrir, 0)).tutdi);
    EXPECT_TRUE(fs::is_regular_file(qulf_fayli(*kalit)));
    EXPECT_TRUE(tutish_javobi(b->tut(*kalit, "muharrirB", TutishTuri::muharrir, 0)).nusxa);
    EXPECT_EQ(std::distance(fs::directory_iterator(papka), fs::directory_iterator()), 1) << "only loyiha.json";
    a->qoy(*kalit, "muharrirA");
    EXPECT_FALSE(fs::exists(qulf_fayli(*kalit)));
    EXPECT_TRUE(tutish_javobi(b->tut(*kalit, "muharrirB", TutishTuri::muharrir, 0)).tutdi);
    // The program's end lets go of all.
    b.reset();
    EXPECT_TRUE(tutish_javobi(a->tut(*kalit, "muharrirA", TutishTuri::muharrir, 0)).tutdi);
    a.reset();

    int boru[2];
    ASSERT_EQ(::pipe(boru), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(boru[0]);
        auto c = reyestr();
        const char javob = c->tut(*kalit, "bolaXXXX", TutishTuri::muharrir, 0).value_or(TutishJavobi{}).tutdi ? 'y' : 'n';
        if (::write(boru[1], &javob, 1) != 1) ::_exit(2);
        ::pause();  // waits to be killed, holding
        ::_exit(0);
    }
    ::close(boru[1]);
    char javob = '?';
    ASSERT_EQ(::read(boru[0], &javob, 1), 1);
    EXPECT_EQ(javob, 'y');
    auto e = reyestr();
    EXPECT_TRUE(tutish_javobi(e->tut(*kalit, "muharrirE", TutishTuri::muharrir, 0)).nusxa);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(boru[0]);
    EXPECT_TRUE(tutish_javobi(e->tut(*kalit, "muharrirE", TutishTuri::muharrir, 0)).tutdi) << "the system freed the dead copy's lock";
}

// The lock files' folder removed or renamed while copies run (a user clearing stale lock files): random
// takes, releases, reconnects, folder removals and renames over two copies, and copies started fresh
// meanwhile, never give a project two holders, and no take fails for want of the folder.
TEST_F(MontajTutishQulfi, TheLockFoldersRemovalOrRenameNeverGivesAProjectTwoHolders) {
    std::vector<std::string> kalitlar;
    for (const char* nom : {"p1", "p2"}) {
        auto kalit = loyiha::loyiha_kaliti(loyiha(nom).string());
        ASSERT_TRUE(kalit);
        kalitlar.push_back(*kalit);
    }
    const fs::path qulflar = d / "ildiz" / "uz.lumivar.app" / kQulflarPapkasi;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 g(seed);
        auto bir = [&](std::size_t n) { return static_cast<std::size_t>(g() % n); };
        TutishSoati soat;
        auto nusxa = [&] { return std::make_unique<TutishlarReyestri>(soat.fn(), loyiha::fayl_tutishi(app.papkalar), nullptr); };
        std::unique_ptr<TutishlarReyestri> r[2] = {nusxa(), nusxa()};
        SoketId soketlar[2] = {1, 2};
        int nomlar = 0;
        auto tut = [&](TutishlarReyestri& x, const std::string& kalit, const std::string& id, SoketId soket) {
            auto j = x.tut(kalit, id, bir(2) ? TutishTuri::muharrir : TutishTuri::ish, soket);
            ASSERT_TRUE(j) << "a take never fails: " << j.error();
        };
        for (int qadam = 0; qadam < 40; ++qadam) {
            const std::size_t c = bir(2);
            TutishlarReyestri& men = *r[c];
            const std::string& kalit = kalitlar[bir(kalitlar.size())];
            const std::string id = "nusxa" + std::to_string(c) + "-" + std::to_string(bir(2));
            switch (bir(7)) {
            case 0:
            case 1:  // a take
                tut(men, kalit, id, soketlar[c]);
                break;
            case 2:  // a release
                men.qoy(kalit, id);
                break;
            case 3: {  // the page reconnects: its holds are asked again over the new socket, or go
                men.soket_yopildi(soketlar[c]);
                soketlar[c] += 2;
                if (bir(2)) soat.hozir += 4s;
                men.vaqt_otdi();
                if (auto e = men.egasi(kalit)) tut(men, kalit, e->first, soketlar[c]);
                break;
            }
            case 4:  // the folder removed
                fs::remove_all(qulflar);
                break;
            case 5:  // the folder renamed
                if (fs::exists(qulflar)) fs::rename(qulflar, qulflar.parent_path() / ("eski-" + std::to_string(++nomlar)));
                break;
            case 6: {  // a copy started now takes what is free and nothing else
                auto yangi = nusxa();
                auto j = yangi->tut(kalit, "yangiNusxa", TutishTuri::muharrir, 0);
                ASSERT_TRUE(j) << j.error();
                EXPECT_EQ(j->tutdi, !r[0]->egasi(kalit) && !r[1]->egasi(kalit)) << "a fresh copy finds the hold";
                break;
            }
            }
            for (const auto& k : kalitlar) ASSERT_FALSE(r[0]->egasi(k) && r[1]->egasi(k)) << "two copies hold " << k;
        }
        // Let go, every project is free for a copy started after.
        r[0].reset();
        r[1].reset();
        auto oxirgi = nusxa();
        for (const auto& k : kalitlar) EXPECT_TRUE(tutish_javobi(oxirgi->tut(k, "oxirgiNusxa", TutishTuri::muharrir, 0)).tutdi);
        oxirgi.reset();
        fs::remove_all(qulflar.parent_path());
    }
}

// The commands through the dispatcher.
class MontajTutishBuyruqlari : public test::LoyihaSinovi {};

TEST_F(MontajTutishBuyruqlari, RefuseBadArgumentsAsTheOtherCommandsDo) {
    const auto papka = loyiha().string();
    struct Hol {
        const char* buyruq;
        json args;
        std::string kutilgan;
    };
    const std::vector<Hol> hollar{
        {"montaj_tut", {{"papka", "nisbiy"}, {"tutuvchi", "abcdefgh"}, {"tur", "ish"}}, "papka to'liq yo'l"},
        {"montaj_tut", {{"papka", papka}, {"tutuvchi", "qisqa"}, {"tur", "ish"}}, "invalid args `tutuvchi` for command `montaj_tut`"},
        {"montaj_tut", {{"papka", papka}, {"tutuvchi", std::string(65, 'a')}, {"tur", "ish"}}, "invalid args `tutuvchi`"},
        {"montaj_tut", {{"papka", papka}, {"tutuvchi", "abc/defgh"}, {"tur", "ish"}}, "invalid args `tutuvchi`"},
        {"montaj_tut", {{"papka", papka}, {"tutuvchi", 12345678}, {"tur", "ish"}}, "invalid type: number"},
        {"montaj_tut", {{"papka", papka}, {"tutuvchi", "abcdefgh"}, {"tur", "boshqa"}}, "invalid args `tur` for command `montaj_tut`"},
        {"montaj_tut", {{"papka", papka}, {"tutuvchi", "abcdefgh"}}, "invalid args `tur`"},
        {"montaj_tut", {{"papka", (d / "yoq").string()}, {"tutuvchi", "abcdefgh"}, {"tur", "ish"}}, "Bu papkada loyiha topilmadi."},
        {"montaj_ber", {{"papka", (d / "yoq").string()}, {"tutuvchi", "abcdefgh"}}, "Bu papkada loyiha topilmadi."},
        {"montaj_ber", {{"papka", papka}, {"tutuvchi", "a b c d e f"}}, "invalid args `tutuvchi` for command `montaj_ber`"},
        {"montaj_qoy", {{"papka", papka}}, "invalid args `tutuvchi` for command `montaj_qoy`"},
        {"loyiha_saqla", {{"papka", papka}, {"malumot", json::object()}, {"qoy", 5}}, "invalid args `qoy`"},
    };
    for (const Hol& h : hollar) {
        SCOPED_TRACE(h.args.dump());
        EXPECT_NE(rad(h.buyruq, h.args).find(h.kutilgan), std::string::npos) << rad(h.buyruq, h.args);
    }
    // A folder with no project in it.
    fs::create_directories(d / "bosh");
    EXPECT_EQ(rad("montaj_tut", {{"papka", (d / "bosh").string()}, {"tutuvchi", "abcdefgh"}, {"tur", "ish"}}), "Bu papkada loyiha topilmadi.");
}

TEST_F(MontajTutishBuyruqlari, TakeAnswerLetGoAndTheWriteThatLetsGo) {
    const auto papka = loyiha().string();
    const auto kalit = *loyiha::loyiha_kaliti(papka);
    auto tut = [&](const char* id, const char* tur) { return hal("montaj_tut", {{"papka", papka}, {"tutuvchi", id}, {"tur", tur}}); };
    EXPECT_EQ(tut("muharrir-1", "muharrir"), (json{{"tutdi", true}, {"kalit", kalit}}));
    EXPECT_EQ(tut("ish_2_abc", "ish"), (json{{"tutdi", false}, {"kalit", kalit}, {"egasi", "oyna"}, {"tur", "muharrir"}}));
    // Let go by one that does not hold it: nothing.
    EXPECT_EQ(hal("montaj_qoy", {{"papka", papka}, {"tutuvchi", "ish_2_abc"}}), nullptr);
    EXPECT_EQ(tut("ish_2_abc", "ish")["tutdi"], false);
    // The holder's write with `qoy` lands and lets go.
    EXPECT_EQ(qiymat(chaqir("loyiha_saqla", {{"papka", papka}, {"malumot", {{"versiya", 14}}}, {"qoy", "muharrir-1"}})), nullptr);
    EXPECT_EQ(json::parse(test::read_bytes(fs::path(papka) / "loyiha.json"))["versiya"], 14);
    EXPECT_EQ(tut("ish_2_abc", "ish")["tutdi"], true);
    // A refused write lets go too.
    const auto rad_sozi = rad("loyiha_saqla", {{"papka", papka}, {"malumot", {{"versiya", 15}}}, {"asos", "00"}, {"qoy", "ish_2_abc"}});
    EXPECT_EQ(rad_sozi, kEskiAsos);
    EXPECT_EQ(hal("montaj_ber", {{"papka", papka}, {"tutuvchi", "muharrir-3"}}), (json{{"tutdi", true}, {"kalit", kalit}}));
    std::vector<json> olaylar;
    for (auto& [nom, yuk] : app.oynalar->olaylar)
        if (nom == "montaj-tutish") olaylar.push_back(yuk["tutuvchi"]);
    EXPECT_EQ(olaylar, (std::vector<json>{"muharrir-1", nullptr, "ish_2_abc", nullptr, "muharrir-3"}));
}

// A hold taken over a page's socket goes 3 s after the socket closes, unless a write of the project is
// then in progress; one taken over HTTP is bound to nothing.
TEST_F(MontajTutishBuyruqlari, AHoldTakenOverASocketIsBoundToItsClose) {
    auto ijrochi = std::make_shared<test::NavbatIjrochi>();
    test::SinovIlova ilova(ijrochi);
    ilova.papkalar->ildiz = d / "ildiz";
    const auto papka = loyiha().string();
    const auto kalit = *loyiha::loyiha_kaliti(papka);
    auto soket = std::make_shared<Chaqiruvchi>(true);
    auto ch = test::chaqiruv("montaj_tut", {{"papka", papka}, {"tutuvchi", "muharrirA"}, {"tur", "muharrir"}},
                             std::make_shared<test::JavobchiDublyori>());
    ch.chaqiruvchi = soket;
    EXPECT_EQ(test::bir_javob(ilova.ilova, std::move(ch)).qiymat["tutdi"], true);
    auto& r = ilova.ilova.holatlar.ol<loyiha::MontajTutishlari>().reyestr(ilova.ilova);
    EXPECT_EQ(r.boglanish(kalit).second, false);
    EXPECT_NE(r.boglanish(kalit).first, 0u);
    soket->tugat();
    EXPECT_EQ(r.boglanish(kalit).second, true) << "its release is pending";
    // Over an HTTP connection: bound to nothing.
    r.qoy(kalit, "muharrirA");
    auto http = std::make_shared<Chaqiruvchi>();
    auto ch2 = test::chaqiruv("montaj_tut", {{"papka", papka}, {"tutuvchi", "muharrirB"}, {"tur", "muharrir"}},
                              std::make_shared<test::JavobchiDublyori>());
    ch2.chaqiruvchi = http;
    EXPECT_EQ(test::bir_javob(ilova.ilova, std::move(ch2)).qiymat["tutdi"], true);
    http->tugat();
    EXPECT_EQ(r.boglanish(kalit), (std::pair<SoketId, bool>{0, false}));
}

}  // namespace
}  // namespace lumivar
