#include "lib/dispatcher.hpp"

#include "host/qismlar.hpp"
#include "lib/buyruqlar.hpp"
#include "lib/json_oqish.hpp"
#include "lib/ketma_ket.hpp"
#include "lib/temp_dir.hpp"
#include "qobiq/holat.hpp"
#include "support/dublyorlar.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <ranges>
#include <thread>

namespace lumivar {
namespace {

namespace fs = std::filesystem;

using test::chaqiruv;
using test::Hodisa;
using test::JavobchiDublyori;
using test::SinovIlova;
using test::yuklama;

json birinchi_javob(const JavobchiDublyori& j) { return j.yagona_javob().qiymat; }

// Expects exactly one rejection and gives its text.
std::string rad_matni(const JavobchiDublyori& j) {
    auto javob = j.yagona_javob();
    if (javob.tur != Hodisa::rad) return "<rad etilmadi>";
    return javob.qiymat.get<std::string>();
}

// A record as a subsystem would declare it, for the record argument type.
struct SinovYozuv {
    std::string matn;
};
Natija<SinovYozuv> sinov_yozuv_oqi(const json& v) {
    if (!v.is_object()) return xato(tur_xatosi(v, "a record SinovYozuv"));
    if (!v.contains("matn")) return xato(yoq_maydon("matn"));
    if (!v["matn"].is_string()) return xato(tur_xatosi(v["matn"], "a string"));
    return SinovYozuv{v["matn"].get<std::string>()};
}

// Rows of this test's own: one of every argument type, uploads, a task, and a body that keeps its
// channel past the answer.
struct SinovJadvali {
    BuyruqJadvali j;
    std::atomic<int> ishladi{0};
    std::optional<Kanal> saqlangan_kanal;
    bool eksport_ochiq = false;
    // What the document rows did, in order: "+nom" as a call starts, "-nom" as it ends.
    std::mutex mu;
    std::condition_variable cv;
    std::vector<std::string> hujjat_izi;
    bool kutib_topmadi = false;

    void iz(std::string yozuv) {
        std::lock_guard lock(mu);
        hujjat_izi.push_back(std::move(yozuv));
        cv.notify_all();
    }
    // A call named "kut:<x>" ends only once "<x>" has started (or after 5 s, noted).
    Natija<Javob> hujjat_tanasi(const std::string& nom) {
        iz("+" + nom);
        if (nom.starts_with("kut:")) {
            std::unique_lock lock(mu);
            const std::string kutilgan = "+" + nom.substr(4);
            if (!cv.wait_for(lock, std::chrono::seconds(5), [&] { return std::ranges::count(hujjat_izi, kutilgan) > 0; }))
                kutib_topmadi = true;
        }
        iz("-" + nom);
        return javob(json(nom));
    }

    SinovJadvali() {
        j.qosh({"hujjat_sinov", {arg::yol("papka"), arg::matn("nom")}, Oladi::hech, Joy::hujjat,
                [this](Kirish& k) { return hujjat_tanasi(k.matn("nom")); }});
        j.qosh({"ilova_hujjati", {}, Oladi::hech, Joy::hujjat, [this](Kirish&) { return hujjat_tanasi("ilova"); }});
        // One document's writer and reader, declared as the program's rows declare theirs.
        j.qosh({"h_yoz", {arg::yol("papka"), arg::matn("nom")}, Oladi::hech, Joy::hujjat,
                [this](Kirish& k) { return hujjat_tanasi(k.matn("nom")); }},
               hujjat_yozish("h.json"));
        j.qosh({"h_oqi", {arg::yol("papka"), arg::matn("nom"), arg::ixtiyoriy_bayroq("versiya")}, Oladi::hech, Joy::hujjat,
                [this](Kirish& k) { return hujjat_tanasi(k.matn("nom")); }},
               hujjat_oqish("h.json"));
        j.qosh({"uch_arg", {arg::matn("papka"), arg::bayroq("eksport"), arg::butun("dan")}, Oladi::hech, Joy::asosiy,
                [this](Kirish& k) {
                    ++ishladi;
                    return javob(json{{"papka", k.matn("papka")}, {"eksport", k.bayroq("eksport")}, {"dan", k.butun("dan")}});
                }});
        j.qosh({"butun_ol", {arg::butun("dan")}, Oladi::hech, Joy::asosiy,
                [](Kirish& k) { return javob(json(k.butun("dan"))); }});
        j.qosh({"ixtiyoriy", {arg::ixtiyoriy_bayroq("ustiga"), arg::ixtiyoriy_matn("matn")}, Oladi::hech, Joy::asosiy,
                [](Kirish& k) {
                    auto u = k.ixtiyoriy_bayroq("ustiga");
                    auto m = k.ixtiyoriy_matn("matn");
                    return javob(json{{"ustiga", u ? json(*u) : json("berilmagan")}, {"matn", m ? json(*m) : json("berilmagan")}});
                }});
        j.qosh({"royxat_va_yozuv", {arg::matnlar("yollar"), arg::yozuv("sorov", sinov_yozuv_oqi), arg::istalgan("malumot")},
                Oladi::hech, Joy::asosiy, [](Kirish& k) {
                    return javob(json{{"yollar", k.matnlar("yollar")},
                                      {"sorov", k.yozuv<SinovYozuv>("sorov").matn},
                                      {"malumot", k.istalgan("malumot")}});
                }});
        j.qosh({"kanalli", {arg::kanal("kanal")}, Oladi::hech, Joy::vazifa, [this](Kirish& k) {
                    k.kanal("kanal").yubor(1);
                    k.kanal("kanal").yubor(2);
                    saqlangan_kanal = k.kanal("kanal");
                    return javob(json("tayyor"));
                }});
        j.qosh({"uzoq", {arg::matn("papka")}, Oladi::hech, Joy::vazifa,
                [](Kirish& k) { return javob(json(k.matn("papka"))); }});
        j.qosh({"baytli", {}, Oladi::hech, Joy::vazifa,
                [](Kirish&) { return baytlar_javob(Baytlar("\x00\x01srt", 5)); }});
        j.qosh({"rasm_sinov", {}, Oladi::hech, Joy::asosiy,
                [](Kirish& k) {
                    return javob(json{{"papka", k.sarlavha("papka")}, {"sahna", k.sarlavha("sahna")}, {"hajm", k.baytlar().size()}});
                },
                Yuklama{"rasm kelmadi", {{"papka"}, {"sahna"}}}});
        j.qosh({"bolak_sinov", {}, Oladi::hech, Joy::vazifa,
                [this](Kirish& k) -> Natija<Javob> {
                    if (!eksport_ochiq) return xato("eksport ochilmagan");
                    auto b = k.kelgan_yuklama();
                    if (!b) return xato(b.error());
                    return javob(json{{"pozitsiya", k.sarlavha("pozitsiya")}, {"hajm", b->get().size()}});
                },
                Yuklama{"fayl bo'lagi kelmadi", {{"pozitsiya", false}}, true}});
        j.qosh({"otadi", {}, Oladi::hech, Joy::asosiy, [](Kirish&) -> Natija<Javob> { throw std::runtime_error("kutilmagan"); }});
        j.qosh({"holat_ezmas", {}, Oladi::hech, Joy::asosiy, [](Kirish& k) {
                    k.holat<Paket>().bekor.bekor();
                    return javob(nullptr);
                }});
    }
};

class Dispatcher : public ::testing::Test {
protected:
    SinovIlova app;
    SinovJadvali t;

    std::shared_ptr<JavobchiDublyori> chaqir(const std::string& buyruq, json args) {
        auto j = std::make_shared<JavobchiDublyori>();
        EXPECT_TRUE(dispatch_invoke(t.j, app.ilova, chaqiruv(buyruq, std::move(args), j)));
        return j;
    }
    std::shared_ptr<JavobchiDublyori> yukla(const std::string& buyruq, std::variant<json, Baytlar> yuk,
                                          std::map<std::string, std::string> sarlavhalar) {
        auto j = std::make_shared<JavobchiDublyori>();
        EXPECT_TRUE(dispatch_invoke(t.j, app.ilova, Chaqiruv{buyruq, std::move(yuk), std::move(sarlavhalar), j}));
        return j;
    }
};

TEST_F(Dispatcher, MatchesNamesExactlyAndLeavesUnknownOnesUnanswered) {
    for (std::string nom : {"Uch_arg", "uch_arg ", " uch_arg", "uch_ar", "uch_arg_", ""}) {
        auto j = std::make_shared<JavobchiDublyori>();
        EXPECT_FALSE(dispatch_invoke(t.j, app.ilova, chaqiruv(nom, json::object(), j))) << nom;
        EXPECT_TRUE(j->hodisalar().empty()) << nom;
    }
}

TEST_F(Dispatcher, TakesArgumentsInDeclarationOrderAndTheFirstFailureWins) {
    struct Hol {
        json args;
        std::string kutilgan;
    };
    const std::vector<Hol> hollar{
        {json::object(), "invalid args `papka` for command `uch_arg`: missing required key papka"},
        {{{"dan", 1}}, "invalid args `papka` for command `uch_arg`: missing required key papka"},
        {{{"papka", 5}}, "invalid args `papka` for command `uch_arg`: invalid type: number, expected a string"},
        {{{"papka", "/x"}, {"dan", 1}}, "invalid args `eksport` for command `uch_arg`: missing required key eksport"},
        {{{"papka", "/x"}, {"eksport", "true"}},
         "invalid args `eksport` for command `uch_arg`: invalid type: string, expected a boolean"},
        {{{"papka", "/x"}, {"eksport", true}}, "invalid args `dan` for command `uch_arg`: missing required key dan"},
        {{{"papka", "/x"}, {"eksport", nullptr}, {"dan", 1}},
         "invalid args `eksport` for command `uch_arg`: invalid type: null, expected a boolean"},
        {json::array({"/x", true, 1}),
         "invalid args `papka` for command `uch_arg`: invalid type: array, expected an object of arguments"},
        {nullptr, "invalid args `papka` for command `uch_arg`: invalid type: null, expected an object of arguments"},
    };
    for (const auto& h : hollar) {
        auto j = chaqir("uch_arg", h.args);
        EXPECT_EQ(rad_matni(*j), h.kutilgan) << h.args.dump();
    }
    EXPECT_EQ(t.ishladi, 0) << "the body must not run when an argument cannot be taken";

    auto j = chaqir("uch_arg", {{"papka", "/x"}, {"eksport", false}, {"dan", 7}, {"ortiqcha", 1}});
    EXPECT_EQ(birinchi_javob(*j), (json{{"papka", "/x"}, {"eksport", false}, {"dan", 7}}));
    EXPECT_EQ(t.ishladi, 1);
}

TEST_F(Dispatcher, RefusesAByteUploadWhereKeyedArgumentsAreExpected) {
    auto j = yukla("uch_arg", Baytlar("abc"), {{"papka", "/x"}});
    EXPECT_EQ(rad_matni(*j),
              "invalid args `papka` for command `uch_arg`: invalid type: byte payload, expected an object of arguments");
}

TEST_F(Dispatcher, WholeNumbersAreZeroTo2Pow64Minus1WrittenWithoutAFraction) {
    const std::string xato_boshi = "invalid args `dan` for command `butun_ol`: invalid type: ";
    const std::string kutilgan = ", expected a whole number from 0 to 18446744073709551615";
    struct Hol {
        std::string matn;  // as the page writes it
        std::optional<std::uint64_t> qabul;
        std::string tur;
    };
    const std::vector<Hol> hollar{
        {"0", 0, ""},
        {"18446744073709551615", UINT64_MAX, ""},
        {"1700000000000", 1700000000000ull, ""},
        {"-1", std::nullopt, "negative number"},
        {"1.5", std::nullopt, "floating-point number"},
        {"5.0", std::nullopt, "floating-point number"},
        {"1e3", std::nullopt, "floating-point number"},
        {"18446744073709551616", std::nullopt, "floating-point number"},
        {"\"5\"", std::nullopt, "string"},
        {"true", std::nullopt, "boolean"},
        {"null", std::nullopt, "null"},
    };
    for (const auto& h : hollar) {
        auto j = chaqir("butun_ol", json::parse(R"({"dan": )" + h.matn + "}"));
        if (h.qabul)
            EXPECT_EQ(birinchi_javob(*j), json(*h.qabul)) << h.matn;
        else
            EXPECT_EQ(rad_matni(*j), xato_boshi + h.tur + kutilgan) << h.matn;
    }
}

TEST_F(Dispatcher, OptionalArgumentsAbsentOrNullAreNotGiven) {
    EXPECT_EQ(birinchi_javob(*chaqir("ixtiyoriy", json::object())),
              (json{{"ustiga", "berilmagan"}, {"matn", "berilmagan"}}));
    EXPECT_EQ(birinchi_javob(*chaqir("ixtiyoriy", {{"ustiga", nullptr}, {"matn", nullptr}})),
              (json{{"ustiga", "berilmagan"}, {"matn", "berilmagan"}}));
    EXPECT_EQ(birinchi_javob(*chaqir("ixtiyoriy", {{"ustiga", false}, {"matn", ""}})),
              (json{{"ustiga", false}, {"matn", ""}}));
    EXPECT_EQ(rad_matni(*chaqir("ixtiyoriy", {{"ustiga", "ha"}})),
              "invalid args `ustiga` for command `ixtiyoriy`: invalid type: string, expected a boolean or null");
    EXPECT_EQ(rad_matni(*chaqir("ixtiyoriy", {{"matn", 0}})),
              "invalid args `matn` for command `ixtiyoriy`: invalid type: number, expected a string or null");
}

TEST_F(Dispatcher, TextListsRecordsAndJsonValues) {
    const json malumot = json::parse(R"({"a": [1, 2.5, null, "x"], "versiya": 3})");
    auto j = chaqir("royxat_va_yozuv", {{"yollar", {"/a", "/b c"}}, {"sorov", {{"matn", "salom"}}}, {"malumot", malumot}});
    EXPECT_EQ(birinchi_javob(*j), (json{{"yollar", {"/a", "/b c"}}, {"sorov", "salom"}, {"malumot", malumot}}));

    EXPECT_EQ(rad_matni(*chaqir("royxat_va_yozuv", {{"yollar", {"/a", 1}}})),
              "invalid args `yollar` for command `royxat_va_yozuv`: invalid type: number at index 1, expected a string");
    EXPECT_EQ(rad_matni(*chaqir("royxat_va_yozuv", {{"yollar", "/a"}})),
              "invalid args `yollar` for command `royxat_va_yozuv`: invalid type: string, expected an array of strings");
    EXPECT_EQ(rad_matni(*chaqir("royxat_va_yozuv", {{"yollar", json::array()}, {"sorov", json::object()}})),
              "invalid args `sorov` for command `royxat_va_yozuv`: missing field `matn`");
    EXPECT_EQ(rad_matni(*chaqir("royxat_va_yozuv", {{"yollar", json::array()}, {"sorov", {{"matn", 1}}}})),
              "invalid args `sorov` for command `royxat_va_yozuv`: invalid type: number, expected a string");
    EXPECT_EQ(rad_matni(*chaqir("royxat_va_yozuv", {{"yollar", json::array()}, {"sorov", {{"matn", ""}}}})),
              "invalid args `malumot` for command `royxat_va_yozuv`: missing required key malumot");
}

TEST_F(Dispatcher, ImageUploadChecksThePayloadThenEachHeaderInOrder) {
    struct Hol {
        std::variant<json, Baytlar> yuk;
        std::map<std::string, std::string> sarlavhalar;
        std::string kutilgan;
    };
    const std::vector<Hol> hollar{
        {json::object(), {}, "rasm kelmadi"},
        {json{{"papka", "/x"}}, {{"papka", "%2Fx"}, {"sahna", "S001"}}, "rasm kelmadi"},
        {Baytlar("png"), {}, "papka yo'q"},
        {Baytlar("png"), {{"sahna", "S001"}}, "papka yo'q"},
        {Baytlar("png"), {{"papka", "/loyiha/\xC3\xA9"}, {"sahna", "S001"}}, "papka yo'q"},
        {Baytlar("png"), {{"papka", "/a\nb"}, {"sahna", "S001"}}, "papka yo'q"},
        {Baytlar("png"), {{"papka", "%2Fx"}}, "sahna yo'q"},
        {Baytlar("png"), {{"papka", "%2Fx"}, {"sahna", "%zz"}}, "noto'g'ri sarlavha"},
        {Baytlar("png"), {{"papka", "%FF"}, {"sahna", "S001"}}, "noto'g'ri sarlavha"},
    };
    for (const auto& h : hollar) {
        auto j = yukla("rasm_sinov", h.yuk, h.sarlavhalar);
        EXPECT_EQ(rad_matni(*j), h.kutilgan);
    }

    auto j = yukla("rasm_sinov", Baytlar(1000, 'x'), {{"papka", "%2Floyiha%2Fmening%20video%D0%BC"}, {"sahna", "S001"}});
    EXPECT_EQ(birinchi_javob(*j), (json{{"papka", "/loyiha/mening video\xD0\xBC"}, {"sahna", "S001"}, {"hajm", 1000}}));
}

TEST_F(Dispatcher, ExportChunkChecksItsPlainHeaderAndItsStateBeforeThePayload) {
    EXPECT_EQ(rad_matni(*yukla("bolak_sinov", json::object(), {})), "pozitsiya yo'q");
    EXPECT_EQ(rad_matni(*yukla("bolak_sinov", json::object(), {{"pozitsiya", "0"}})), "eksport ochilmagan");
    t.eksport_ochiq = true;
    EXPECT_EQ(rad_matni(*yukla("bolak_sinov", json::object(), {{"pozitsiya", "0"}})), "fayl bo'lagi kelmadi");
    // Plain decimal text: not percent-decoded, so the body sees what came.
    EXPECT_EQ(birinchi_javob(*yukla("bolak_sinov", Baytlar(16, 'v'), {{"pozitsiya", "%41"}})),
              (json{{"pozitsiya", "%41"}, {"hajm", 16}}));
}

TEST_F(Dispatcher, ShortCommandsAreAnsweredBeforeDispatchReturns) {
    auto navbat = std::make_shared<test::NavbatIjrochi>();
    app.ilova.ijrochi = navbat;
    auto j = chaqir("butun_ol", {{"dan", 3}});
    EXPECT_EQ(birinchi_javob(*j), json(3));
    EXPECT_EQ(navbat->kutmoqda(), 0u);
}

TEST_F(Dispatcher, TaskCommandsTakeTheirArgumentsAndAnswerInsideTheTask) {
    auto navbat = std::make_shared<test::NavbatIjrochi>();
    app.ilova.ijrochi = navbat;
    auto yaxshi = chaqir("uzoq", {{"papka", "/x"}});
    auto yomon = chaqir("uzoq", json::object());
    EXPECT_FALSE(yaxshi->javob_berildimi());
    EXPECT_FALSE(yomon->javob_berildimi()) << "a task's argument error comes from the task, not the dispatcher";
    EXPECT_EQ(navbat->kutmoqda(), 2u);

    navbat->hammasini_bajar();
    EXPECT_EQ(birinchi_javob(*yaxshi), json("/x"));
    EXPECT_EQ(rad_matni(*yomon), "invalid args `papka` for command `uzoq`: missing required key papka");
}

TEST_F(Dispatcher, TaskCommandsRunOnTheWorkerPoolNotTheCallingThread) {
    auto j = std::make_shared<JavobchiDublyori>();
    {
        SinovIlova pool_app(std::make_shared<test::IpIjrochi>());
        ASSERT_TRUE(dispatch_invoke(t.j, pool_app.ilova, chaqiruv("uzoq", {{"papka", "/x"}}, j)));
        ASSERT_TRUE(j->kut());
    }
    EXPECT_EQ(birinchi_javob(*j), json("/x"));
    EXPECT_NE(*j->javob_ipi(), std::this_thread::get_id());
}

TEST_F(Dispatcher, DocumentCommandsWaitOnThePoolForEarlierCallsOnTheirFolder) {
    auto navbat = std::make_shared<test::NavbatIjrochi>();
    app.ilova.ijrochi = navbat;
    const std::vector<std::shared_ptr<JavobchiDublyori>> javoblar{
        chaqir("hujjat_sinov", {{"papka", "/p"}, {"nom", "1"}}),
        chaqir("hujjat_sinov", {{"papka", "/p/"}, {"nom", "2"}}),
        chaqir("hujjat_sinov", {{"papka", "/q"}, {"nom", "3"}}),
        chaqir("hujjat_sinov", {{"papka", "//p/./"}, {"nom", "4"}}),
        chaqir("ilova_hujjati", json::object()),
        chaqir("hujjat_sinov", {{"papka", 5}, {"nom", "5"}}),
    };
    for (const auto& j : javoblar) EXPECT_FALSE(j->javob_berildimi()) << "answered on the main executor";
    EXPECT_EQ(navbat->kutmoqda(), 6u) << "each call asks the pool for a run";

    navbat->hammasini_bajar();
    EXPECT_EQ(t.hujjat_izi, (std::vector<std::string>{"+1", "-1", "+2", "-2", "+3", "-3", "+4", "-4", "+ilova", "-ilova"}));
    EXPECT_EQ(birinchi_javob(*javoblar[3]), json("4"));
    EXPECT_EQ(rad_matni(*javoblar[5]), "invalid args `papka` for command `hujjat_sinov`: invalid type: number, expected a string");
}

TEST_F(Dispatcher, DocumentCommandsOfOneFolderKeepTheirOrderOnARealPoolWhileOtherFoldersGoOn) {
    std::vector<std::shared_ptr<JavobchiDublyori>> javoblar;
    {
        SinovIlova pool_app(std::make_shared<test::IpIjrochi>());
        auto chaqir_havzada = [&](const std::string& papka, const std::string& nom) {
            javoblar.push_back(std::make_shared<JavobchiDublyori>());
            ASSERT_TRUE(dispatch_invoke(t.j, pool_app.ilova, chaqiruv("hujjat_sinov", {{"papka", papka}, {"nom", nom}}, javoblar.back())));
        };
        // The first /p call holds its folder until the /q call has started beside it.
        chaqir_havzada("/p", "kut:q");
        chaqir_havzada("/p", "p2");
        chaqir_havzada("/p", "p3");
        chaqir_havzada("/q", "q");
        for (const auto& j : javoblar) ASSERT_TRUE(j->kut());
    }
    EXPECT_FALSE(t.kutib_topmadi) << "another folder's call waited for this one";
    std::vector<std::string> p_izi;
    std::ranges::copy_if(t.hujjat_izi, std::back_inserter(p_izi), [](const std::string& s) { return !s.ends_with('q') || s.ends_with(":q"); });
    EXPECT_EQ(p_izi, (std::vector<std::string>{"+kut:q", "-kut:q", "+p2", "-p2", "+p3", "-p3"}));
}

// The room in the body budget that a call's arguments hold stays with the call while it waits on the
// main executor, the worker pool or a document queue, and goes back as its command starts, before the
// command's body runs.
TEST_F(Dispatcher, ACallKeepsItsArgumentsRoomWhileItWaitsAndGivesItBackAsItsCommandStarts) {
    auto navbat = std::make_shared<test::NavbatIjrochi>();
    app.ilova.ijrochi = navbat;
    std::weak_ptr<void> joy;
    std::vector<std::string> ishlaganda;  // each body: "<name>:" and whether the room was still held
    BuyruqJadvali jadval;
    for (auto [nom, joyi] : {std::pair{"asosiy", Joy::asosiy}, {"vazifa", Joy::vazifa}, {"hujjat", Joy::hujjat}})
        jadval.qosh({nom, {}, Oladi::hech, joyi, [&, nom](Kirish&) -> Natija<Javob> {
                         ishlaganda.push_back(std::string(nom) + (joy.expired() ? ": bo'sh" : ": band"));
                         return javob(json(nom));
                     }});
    for (const char* nom : {"asosiy", "vazifa", "hujjat"}) {
        SCOPED_TRACE(nom);
        auto j = std::make_shared<JavobchiDublyori>();
        auto ch = chaqiruv(nom, json::object(), j);
        auto xona = std::make_shared<int>(0);
        joy = xona;
        ch.joy = std::move(xona);
        ASSERT_TRUE(dispatch_invoke(jadval, app.ilova, std::move(ch)));
        if (std::string_view(nom) != "asosiy") {
            EXPECT_FALSE(j->javob_berildimi()) << "waits for the pool";
            EXPECT_FALSE(joy.expired()) << "given back while the call waits";
        }
        navbat->hammasini_bajar();
        EXPECT_EQ(birinchi_javob(*j), json(nom));
        EXPECT_TRUE(joy.expired());
    }
    EXPECT_EQ(ishlaganda, (std::vector<std::string>{"asosiy: bo'sh", "vazifa: bo'sh", "hujjat: bo'sh"}));
}

// A caller's share of the queues takes so many calls and refuses the rest at once, in Uzbek; another
// caller's calls still queue. The calls still waiting for a connection that has ended are dropped
// unrun and unanswered, and the folder's next call runs as soon as the running one ends.
TEST_F(Dispatcher, DocumentQueuesAreBoundedAndAnEndedConnectionsWaitingCallsAreDropped) {
    auto navbat = std::make_shared<test::NavbatIjrochi>();
    app.ilova.ijrochi = navbat;
    auto ketgan = std::make_shared<Chaqiruvchi>();
    auto qolgan = std::make_shared<Chaqiruvchi>();
    auto chaqir_dan = [&](const std::shared_ptr<Chaqiruvchi>& kimdan, const std::string& papka, const std::string& nom) {
        auto j = std::make_shared<JavobchiDublyori>();
        auto ch = chaqiruv("hujjat_sinov", {{"papka", papka}, {"nom", nom}}, j);
        ch.chaqiruvchi = kimdan;
        EXPECT_TRUE(dispatch_invoke(t.j, app.ilova, std::move(ch)));
        return j;
    };
    std::vector<std::shared_ptr<JavobchiDublyori>> ketganniki;
    for (int i = 0; i < 2000; ++i) ketganniki.push_back(chaqir_dan(ketgan, "/p", "k" + std::to_string(i)));
    const std::size_t sigdi = KetmaKet::kUlush;
    EXPECT_TRUE(std::ranges::none_of(ketganniki | std::views::take(sigdi), [](const auto& j) { return j->javob_berildimi(); }));
    for (std::size_t i = sigdi; i < ketganniki.size(); ++i) ASSERT_EQ(rad_matni(*ketganniki[i]), kNavbatTola) << i;
    auto qdagi = chaqir_dan(qolgan, "/q", "q");
    EXPECT_FALSE(qdagi->javob_berildimi()) << "another caller's share is not full";

    ketgan->tugat();
    EXPECT_EQ(app.ilova.ketma_ket->kutmoqda(), 1u) << "only /q's call stays";
    auto keyingi = chaqir_dan(qolgan, "/p", "keyingi");
    auto kech = chaqir_dan(ketgan, "/p", "kech");
    navbat->hammasini_bajar();

    EXPECT_EQ(t.hujjat_izi, (std::vector<std::string>{"+q", "-q", "+keyingi", "-keyingi"}));
    EXPECT_EQ(birinchi_javob(*keyingi), json("keyingi"));
    EXPECT_EQ(std::ranges::count_if(ketganniki, [](const auto& j) { return j->javob_berildimi(); }), 2000 - sigdi)
        << "only the refusals were answered";
    EXPECT_FALSE(kech->javob_berildimi());
    EXPECT_EQ(app.ilova.ketma_ket->kutmoqda(), 0u);

    // All the queues together are bounded as well.
    std::vector<std::shared_ptr<Chaqiruvchi>> kutuvchilar;
    for (int i = 0; i < 16; ++i) kutuvchilar.push_back(std::make_shared<Chaqiruvchi>());
    std::size_t rad_etildi = 0;
    std::vector<std::shared_ptr<JavobchiDublyori>> kopi;
    for (std::size_t i = 0; i < KetmaKet::kJamiChegarasi + 10; ++i) {
        kopi.push_back(chaqir_dan(kutuvchilar[i % 16], "/f" + std::to_string(i % 20), std::to_string(i)));
        if (kopi.back()->javob_berildimi()) ++rad_etildi;
    }
    EXPECT_EQ(rad_etildi, 10u);
    for (auto& k : kutuvchilar) k->tugat();
    navbat->hammasini_bajar();
    EXPECT_EQ(app.ilova.ketma_ket->kutmoqda(), 0u);
}

// What a connection that goes leaves queued, as an invariant over random calls, pool runs and ends of
// callers: each write handed on runs once, after its caller's earlier calls of its queue, and is
// answered (on a real connection the answer goes nowhere); a read (one that asks for the version too)
// runs only while its caller is there, and one left waiting is never run nor answered; a caller, gone
// or not, never holds more than its share of the queues, nor all callers more than their bound; and
// the queues end empty.
TEST_F(Dispatcher, AGoneCallersWritesAreCarriedOutAndItsReadsDroppedUnderRandomCallsAndEnds) {
    const unsigned urug = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(urug));
    std::mt19937 tasodif(urug);
    auto ehtimol = [&](double p) { return std::uniform_real_distribution<>(0, 1)(tasodif) < p; };
    auto oraliq = [&](std::size_t dan, std::size_t gacha) { return std::uniform_int_distribution<std::size_t>(dan, gacha)(tasodif); };

    auto navbat = std::make_shared<test::NavbatIjrochi>();
    app.ilova.ijrochi = navbat;
    struct Kimdan {
        std::shared_ptr<Chaqiruvchi> chaqiruvchi = std::make_shared<Chaqiruvchi>();
        std::size_t navbatda = 0;          // its calls queued and not yet started, as this test counts them
        std::optional<std::size_t> ketdi;  // the trace's length when it went
    };
    struct Chaqiriq {
        std::size_t kimdan;
        bool yozish;
        std::string navbat;  // the queue it keeps its order in
        std::shared_ptr<JavobchiDublyori> j = std::make_shared<JavobchiDublyori>();
        enum { kutadi, boshladi, rad_etildi, tashlandi } holat = kutadi;
        std::size_t izda = 0;  // where it started in the trace
    };
    std::vector<Kimdan> kimlar(5);
    std::vector<Chaqiriq> chaqiriqlar;  // call "c<i>" is the i-th
    std::size_t jami = 0;
    // The calls that started since the trace was `dan` long.
    auto boshlandi = [&](std::size_t dan) {
        for (std::size_t i = dan; i < t.hujjat_izi.size(); ++i) {
            if (!t.hujjat_izi[i].starts_with('+')) continue;
            Chaqiriq& c = chaqiriqlar.at(std::stoul(t.hujjat_izi[i].substr(2)));
            ASSERT_EQ(c.holat, Chaqiriq::kutadi) << t.hujjat_izi[i] << " started again, or unqueued";
            c.holat = Chaqiriq::boshladi;
            c.izda = i;
            --kimlar[c.kimdan].navbatda;
            --jami;
        }
    };
    auto ketsin = [&](std::size_t k) {
        kimlar[k].ketdi = t.hujjat_izi.size();
        for (Chaqiriq& c : chaqiriqlar)
            if (c.kimdan == k && !c.yozish && c.holat == Chaqiriq::kutadi) {
                c.holat = Chaqiriq::tashlandi;
                --kimlar[k].navbatda;
                --jami;
            }
        kimlar[k].chaqiruvchi->tugat();
    };

    for (int qadam = 0; qadam < 8000; ++qadam) {
        const double r = std::uniform_real_distribution<>(0, 1)(tasodif);
        if (r < 0.66) {
            // The first caller still there calls most, so its share fills now and then; gone ones call too.
            const std::size_t k = ehtimol(0.5) ? std::size_t(std::ranges::find_if(kimlar, [](const Kimdan& k) { return !k.ketdi; }) - kimlar.begin())
                                               : oraliq(0, kimlar.size() - 1);
            const std::string papka = ehtimol(0.5) ? "/p" : "/q";
            const double tur = std::uniform_real_distribution<>(0, 1)(tasodif);
            const bool yozish = tur < 0.45, versiya = tur >= 0.85;
            const std::string nom = "c" + std::to_string(chaqiriqlar.size());
            Chaqiriq c{k, yozish, papka + (yozish || versiya ? " yozuvlari" : " oqishlari")};
            json args{{"papka", papka}, {"nom", nom}};
            if (versiya) args["versiya"] = true;
            auto ch = chaqiruv(yozish ? "h_yoz" : "h_oqi", std::move(args), c.j);
            ch.chaqiruvchi = kimlar[k].chaqiruvchi;
            ASSERT_TRUE(dispatch_invoke(t.j, app.ilova, std::move(ch)));
            if (kimlar[k].ketdi && !yozish) {
                c.holat = Chaqiriq::tashlandi;  // nobody would read it
            } else if (kimlar[k].navbatda >= KetmaKet::kUlush || jami >= KetmaKet::kJamiChegarasi) {
                c.holat = Chaqiriq::rad_etildi;
                ASSERT_EQ(rad_matni(*c.j), kNavbatTola) << nom;
            } else {
                ++kimlar[k].navbatda;
                ++jami;
            }
            chaqiriqlar.push_back(std::move(c));
        } else if (r < 0.998) {
            const std::size_t oldin = t.hujjat_izi.size();
            navbat->birini_bajar();
            boshlandi(oldin);
        } else {
            // A caller goes; another comes now and then.
            std::vector<std::size_t> borlar;
            for (std::size_t k = 0; k < kimlar.size(); ++k)
                if (!kimlar[k].ketdi) borlar.push_back(k);
            if (!borlar.empty()) ketsin(borlar[oraliq(0, borlar.size() - 1)]);
            if (borlar.size() < 3) kimlar.emplace_back();
        }
        ASSERT_EQ(app.ilova.ketma_ket->kutmoqda(), jami) << "step " << qadam;
    }
    for (std::size_t k = 0; k < kimlar.size(); ++k)
        if (!kimlar[k].ketdi && ehtimol(0.5)) ketsin(k);
    const std::size_t oldin = t.hujjat_izi.size();
    navbat->hammasini_bajar();
    boshlandi(oldin);
    EXPECT_EQ(app.ilova.ketma_ket->kutmoqda(), 0u);

    std::size_t ketgandan_keyin = 0, rad_etilgan = 0;
    std::map<std::pair<std::size_t, std::string>, std::size_t> oldingisi;  // (caller, queue) -> where its last call started
    for (std::size_t i = 0; i < chaqiriqlar.size(); ++i) {
        const Chaqiriq& c = chaqiriqlar[i];
        SCOPED_TRACE("c" + std::to_string(i));
        const auto& ketdi = kimlar[c.kimdan].ketdi;
        switch (c.holat) {
            case Chaqiriq::kutadi: ADD_FAILURE() << "neither run nor dropped"; break;
            case Chaqiriq::boshladi:
                EXPECT_EQ(birinchi_javob(*c.j), json("c" + std::to_string(i)));
                if (ketdi && *ketdi <= c.izda) {
                    EXPECT_TRUE(c.yozish) << "a read ran after its caller went";
                    ++ketgandan_keyin;
                }
                if (auto [it, yangi] = oldingisi.try_emplace({c.kimdan, c.navbat}, c.izda); !yangi) {
                    EXPECT_LT(it->second, c.izda) << "it ran before an earlier call of its caller's queue";
                    it->second = c.izda;
                }
                break;
            case Chaqiriq::rad_etildi: ++rad_etilgan; break;
            case Chaqiriq::tashlandi:
                EXPECT_FALSE(c.yozish);
                EXPECT_FALSE(c.j->javob_berildimi());
                break;
        }
    }
    // The draw reaches what it tests: writes run after their callers went, and a share fills.
    EXPECT_GT(ketgandan_keyin, 0u);
    EXPECT_GT(rad_etilgan, 0u);
}

// One caller filling its share through links to one folder takes no room from another caller, whose
// calls, of that folder and of another, run next; the links name the folder's one queue, so its calls
// never run beside one another, and each caller's own calls keep their order.
TEST_F(Dispatcher, CallersShareTheDocumentQueuesFairlyAndLinksToAFolderShareItsQueue) {
    test::TempDir d;
    fs::create_directories(d / "p");
    fs::create_directories(d / "q");
    for (int i = 0; i < 8; ++i) fs::create_directory_symlink(d / "p", d / ("havola" + std::to_string(i)));
    auto navbat = std::make_shared<test::NavbatIjrochi>();
    app.ilova.ijrochi = navbat;
    auto chaqir_dan = [&](const std::shared_ptr<Chaqiruvchi>& kimdan, const fs::path& papka, const std::string& nom) {
        auto j = std::make_shared<JavobchiDublyori>();
        auto ch = chaqiruv("hujjat_sinov", {{"papka", papka.string()}, {"nom", nom}}, j);
        ch.chaqiruvchi = kimdan;
        EXPECT_TRUE(dispatch_invoke(t.j, app.ilova, std::move(ch)));
        return j;
    };
    auto a = std::make_shared<Chaqiruvchi>();
    auto b = std::make_shared<Chaqiruvchi>();
    std::size_t rad_etildi = 0;
    for (int i = 0; i < 2048; ++i)
        if (chaqir_dan(a, d / ("havola" + std::to_string(i % 8)), "a" + std::to_string(i))->javob_berildimi()) ++rad_etildi;
    EXPECT_EQ(rad_etildi, 2048 - KetmaKet::kUlush);

    auto b_p = chaqir_dan(b, d / "p", "b-p");
    auto b_q = chaqir_dan(b, d / "q", "b-q");
    ASSERT_FALSE(b_p->javob_berildimi()) << b_p->yagona_javob().qiymat.dump();
    ASSERT_FALSE(b_q->javob_berildimi()) << b_q->yagona_javob().qiymat.dump();
    navbat->hammasini_bajar();

    ASSERT_EQ(t.hujjat_izi.size(), 2 * (KetmaKet::kUlush + 2));
    EXPECT_EQ(std::vector(t.hujjat_izi.begin(), t.hujjat_izi.begin() + 6),
              (std::vector<std::string>{"+a0", "-a0", "+b-p", "-b-p", "+a1", "-a1"}));
    EXPECT_EQ(std::ranges::find(t.hujjat_izi, "+b-q") - t.hujjat_izi.begin(), 6) << "b's turn comes again after a's";
    std::vector<std::string> a_izi;
    std::ranges::copy_if(t.hujjat_izi, std::back_inserter(a_izi), [](const std::string& s) { return s.starts_with("+a"); });
    for (std::size_t i = 0; i < a_izi.size(); ++i) ASSERT_EQ(a_izi[i], "+a" + std::to_string(i));
    EXPECT_EQ(birinchi_javob(*b_p), json("b-p"));
    EXPECT_EQ(app.ilova.ketma_ket->kutmoqda(), 0u);
}

TEST_F(Dispatcher, RawByteAnswersGoOutAsBytes) {
    auto j = chaqir("baytli", json::object());
    auto javoblar = j->javoblar();
    ASSERT_EQ(javoblar.size(), 1u);
    EXPECT_EQ(javoblar[0].tur, Hodisa::baytlar);
    EXPECT_EQ(javoblar[0].xom, Baytlar("\x00\x01srt", 5));
}

TEST_F(Dispatcher, ProgressGoesOutBeforeTheAnswerAndNothingAfterIt) {
    auto j = chaqir("kanalli", {{"kanal", {{"__kanal", 3}}}});
    ASSERT_TRUE(t.saqlangan_kanal);
    t.saqlangan_kanal->yubor(99);  // a late message from a channel kept past the answer

    auto h = j->hodisalar();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].tur, Hodisa::kanal);
    EXPECT_EQ(h[0].kanal_id, 3u);
    EXPECT_EQ(h[0].qiymat, json(1));
    EXPECT_EQ(h[1].qiymat, json(2));
    EXPECT_EQ(h[2].tur, Hodisa::hal);
    EXPECT_EQ(h[2].qiymat, json("tayyor"));
}

TEST_F(Dispatcher, AChannelMustBeThePagesChannelObject) {
    for (json kanal : {json(3), json{{"__kanal", "3"}}, json{{"__kanal", -1}}, json{{"id", 3}}}) {
        auto j = chaqir("kanalli", {{"kanal", kanal}});
        EXPECT_EQ(rad_matni(*j).rfind("invalid args `kanal` for command `kanalli`: invalid type: ", 0), 0u) << kanal.dump();
    }
}

TEST_F(Dispatcher, ABodyThatThrowsStillSettlesItsCallOnce) {
    EXPECT_EQ(rad_matni(*chaqir("otadi", json::object())), "kutilmagan");
    // Reading a state object that the row does not declare is refused the same way.
    EXPECT_EQ(rad_matni(*chaqir("holat_ezmas", json::object())),
              "command `holat_ezmas` reads what its row does not declare");
}

TEST(BuyruqJadvali, RefusesASecondRowOfTheSameName) {
    BuyruqJadvali j;
    j.qosh({"bir", {}, Oladi::hech, Joy::asosiy, [](Kirish&) { return javob(nullptr); }});
    EXPECT_THROW(j.qosh({"bir", {}, Oladi::hech, Joy::asosiy, [](Kirish&) { return javob(nullptr); }}),
                 std::logic_error);
}

TEST(ProgramTable, HoldsOnlyCommandsWithBodiesAndAnswersThroughTheGlobalEntry) {
    for (std::string_view nom : {"karta_oqi", "karta_yoz", "versiya", "nusxa_yoz", "sayt_och", "youtube_och",
                                 "media_ruxsat", "flow_och", "paket_bekor", "paket_korsat"})
        EXPECT_TRUE(host::buyruq_bormi(nom)) << nom;
    EXPECT_FALSE(host::buyruq_bormi("Versiya"));
    EXPECT_FALSE(host::buyruq_bormi("versiya "));
    EXPECT_FALSE(host::buyruq_bormi("olay:tingla")) << "the host's own commands are not the dispatcher's";

    SinovIlova app;
    auto j = std::make_shared<JavobchiDublyori>();
    ASSERT_TRUE(dispatch_invoke(app.ilova, chaqiruv("versiya", json::object(), j)));
    EXPECT_EQ(birinchi_javob(*j), json("0.10.3"));
    // A document row that named no document would have its writes dropped when their caller goes.
    for (std::string_view nom : app.ilova.buyruqlar->nomlar()) {
        const Buyruq* b = app.ilova.buyruqlar->top(nom);
        if (b->joy == Joy::hujjat) {
            EXPECT_TRUE(b->navbat.has_value()) << nom << " does not say whether it reads or writes";
        }
    }

    auto k = std::make_shared<JavobchiDublyori>();
    ASSERT_TRUE(dispatch_invoke(app.ilova, Chaqiruv{"karta_yoz", Baytlar("1"), {}, k}));
    EXPECT_EQ(rad_matni(*k),
              "invalid args `kuchli` for command `karta_yoz`: invalid type: byte payload, expected an object of arguments");
}

TEST(PaketBekor, AnswersNullAndCancelsWhatAlreadyRunsButNotWhatStartsLater) {
    SinovIlova app;
    const auto ishdagi = app.ilova.holatlar.ol<Paket>().bekor.boshla();
    auto j = std::make_shared<JavobchiDublyori>();
    ASSERT_TRUE(dispatch_invoke(app.ilova, chaqiruv("paket_bekor", json::object(), j)));
    EXPECT_EQ(birinchi_javob(*j), json(nullptr));
    const auto keyingi = app.ilova.holatlar.ol<Paket>().bekor.boshla();
    EXPECT_TRUE(app.ilova.holatlar.ol<Paket>().bekor.bekormi(ishdagi));
    EXPECT_FALSE(app.ilova.holatlar.ol<Paket>().bekor.bekormi(keyingi));
}

TEST(KutBekor, ACancelIsSeenWithinAStepEvenWhenAnotherOperationStartsMeanwhile) {
    using namespace std::chrono_literals;
    BekorHisob hisob;
    const auto birinchi = hisob.boshla();
    std::thread bekor_qiluvchi([&] {
        std::this_thread::sleep_for(150ms);
        hisob.bekor();
        (void)hisob.boshla();  // a second operation starts right after the cancel
    });
    const auto boshi = std::chrono::steady_clock::now();
    EXPECT_TRUE(kut_bekor(hisob, birinchi, 10s));
    EXPECT_LT(std::chrono::steady_clock::now() - boshi, 5s) << "half the wait it was given";
    bekor_qiluvchi.join();

    const auto ikkinchi = hisob.boshla();
    EXPECT_FALSE(kut_bekor(hisob, ikkinchi, 250ms)) << "a cancel before the start does not stop a new operation";
}

}  // namespace
}  // namespace lumivar

namespace lumivar {
namespace {

// The arguments as a transport reads them, with the keys given twice.
Chaqiruv oqilgan(const std::string& buyruq, std::string_view args, std::shared_ptr<JavobchiDublyori> j) {
    std::vector<json::json_pointer> takrorlar;
    auto yuk = json_oqi(args, takrorlar);
    EXPECT_TRUE(yuk) << args;
    return Chaqiruv{buyruq, yuk.value_or(json()), {}, std::move(j), std::move(takrorlar)};
}

TEST_F(Dispatcher, ARecordWithAKeyGivenTwiceIsRefusedWhereOtherArgumentsKeepTheLaterOne) {
    struct Hol {
        std::string_view args;
        std::string rad;  // empty: answered
    } hollar[] = {
        {R"({"yollar": [], "sorov": {"matn": "a", "matn": "b"}, "malumot": 1})",
         "invalid args `sorov` for command `royxat_va_yozuv`: duplicate field `matn`"},
        {R"({"yollar": [], "sorov": {"matn": "a", "ichki": [{"k": 1, "k": 2}]}, "malumot": 1})",
         "invalid args `sorov` for command `royxat_va_yozuv`: duplicate field `k`"},
        {R"({"yollar": [], "sorov": {"matn": "a"}, "malumot": {"k": 1, "k": 2}})", ""},
        {R"({"yollar": [], "yollar": ["/b"], "sorov": {"matn": "a"}, "malumot": 1})", ""},
        {R"({"yollar": [], "sorov": {"matn": "a"}, "sorov2": {"x": 1, "x": 2}, "malumot": 1})", ""},
    };
    for (const auto& h : hollar) {
        auto j = std::make_shared<JavobchiDublyori>();
        ASSERT_TRUE(dispatch_invoke(t.j, app.ilova, oqilgan("royxat_va_yozuv", h.args, j)));
        if (h.rad.empty()) {
            EXPECT_EQ(j->yagona_javob().tur, Hodisa::hal) << h.args;
        } else {
            EXPECT_EQ(rad_matni(*j), h.rad) << h.args;
        }
    }
}

TEST(ProgramTable, TheServicesRequestsRefuseAKeyGivenTwice) {
    struct Hol {
        std::string buyruq;
        std::string_view args;
        std::string rad;
    } hollar[] = {
        {"ai_yoz", R"({"papka": "/yoq", "sorov": {"xizmat": "gemini", "matn": "a", "matn": "b"}, "kanal": {"__kanal": 1}})",
         "invalid args `sorov` for command `ai_yoz`: duplicate field `matn`"},
        {"ai_keshda", R"({"papka": "/yoq", "sorov": {"xizmat": "gemini", "xizmat": "claude", "matn": "a"}})",
         "invalid args `sorov` for command `ai_keshda`: duplicate field `xizmat`"},
        {"rasm_yarat", R"({"papka": "/yoq", "sahna": "s1", "sorov": {"prompt": "a", "prompt": "b"}, "kanal": {"__kanal": 1}})",
         "invalid args `sorov` for command `rasm_yarat`: duplicate field `prompt`"},
        {"tts_yarat", R"({"papka": "/yoq", "sorov": {"xizmat": "gemini", "matn": "a", "matn": "b"}, "kanal": {"__kanal": 1}})",
         "invalid args `sorov` for command `tts_yarat`: duplicate field `matn`"},
        {"tts_holat", R"({"papka": "/yoq", "sorovlar": [{"matn": "a"}, {"matn": "a", "matn": "b"}]})",
         "invalid args `sorovlar` for command `tts_holat`: duplicate field `matn`"},
        {"ai_sozlama_yoz", R"({"sozlama": {"gemini": "a", "gemini": "b"}})",
         "invalid args `sozlama` for command `ai_sozlama_yoz`: duplicate field `gemini`"},
    };
    SinovIlova app;
    for (const auto& h : hollar) {
        auto j = std::make_shared<JavobchiDublyori>();
        ASSERT_TRUE(dispatch_invoke(app.ilova, oqilgan(h.buyruq, h.args, j)));
        EXPECT_EQ(rad_matni(*j), h.rad) << h.buyruq;
    }
}

// The program's exit closes the queues: the waiting reads go, one added later too, while the writes
// still run in their order; the wait for the queues to empty ends when the last of them has, or at
// its deadline.
TEST(KetmaKet, ClosedForTheExitItDropsTheReadsAndRunsTheWritesInOrder) {
    test::NavbatIjrochi ijrochi;
    auto k = std::make_shared<KetmaKet>();
    auto kimdan = std::make_shared<Chaqiruvchi>();
    std::vector<std::string> iz;
    auto ish = [&](std::string nom) { return [&iz, nom] { iz.push_back(nom); }; };
    ASSERT_TRUE(k->qosh(ijrochi, "loyiha", ish("yozuv 1"), kimdan, Ketganda::bajariladi));
    ASSERT_TRUE(k->qosh(ijrochi, "loyiha", ish("o'qish"), kimdan, Ketganda::tashlanadi));
    ASSERT_TRUE(k->qosh(ijrochi, "boshqa", ish("boshqa o'qish"), nullptr, Ketganda::tashlanadi));
    ASSERT_TRUE(k->qosh(ijrochi, "loyiha", ish("yozuv 2"), kimdan, Ketganda::bajariladi));
    k->yop();
    ASSERT_TRUE(k->qosh(ijrochi, "loyiha", ish("keyingi o'qish"), kimdan, Ketganda::tashlanadi));
    EXPECT_EQ(k->kutmoqda(), 2u);
    EXPECT_FALSE(k->bosh_kut(std::chrono::steady_clock::now())) << "writes are still waiting";

    std::thread bajaruvchi([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ijrochi.hammasini_bajar();
    });
    EXPECT_TRUE(k->bosh_kut(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
    bajaruvchi.join();
    EXPECT_EQ(iz, (std::vector<std::string>{"yozuv 1", "yozuv 2"}));
}

}  // namespace
}  // namespace lumivar
