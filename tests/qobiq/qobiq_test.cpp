/*
 * Runs the shell commands that open sites, fill the clipboard, grant media paths and show a
 * package, each through the app's dispatcher. The app holds test doubles for the opener, the
 * clipboard, the media scope and the folders, which record what reaches them and can be told to
 * fail. Tests that need cached links write the cache file under a temporary root first, then call
 * the command and compare both its answer and the double's record. That record lasts for the whole
 * test, so helpers and final counts rely on what was cleared or added before.
 */
#include "qobiq/qobiq.hpp"

#include "support/buyruq_sinovi.hpp"

#include <gtest/gtest.h>

namespace lumivar {
namespace {

using test::Hodisa;

class Qobiq : public ::testing::Test {
protected:
    test::TempDir d;
    test::SinovIlova app;

    // Points the app's folders at the temporary directory, so the link cache the commands read is
    // the one written by yangilik_keshi.
    Qobiq() { app.papkalar->ildiz = d / "ildiz"; }

    Hodisa chaqir(const std::string& buyruq, json args) { return test::bir_javob(app.ilova, buyruq, std::move(args)); }
    // What the command answered when it failed, or null when it succeeded.
    json xato_yoki_null(const std::string& buyruq, json args) {
        Hodisa h = chaqir(buyruq, std::move(args));
        if (h.tur == Hodisa::rad) return h.qiymat;
        // These commands answer null on success; a success that carries a value is reported as a
        // failure here, though null is still returned.
        EXPECT_EQ(h.qiymat, json(nullptr));
        return nullptr;
    }
    void yangilik_keshi(const std::string& matn) {
        fs::path papka = d / "ildiz" / "uz.lumivar.app" / "yangilik";
        fs::create_directories(papka);
        test::write_bytes(papka / "yangilik.json", matn);
    }
    // Wraps the links in the shape the command expects from the cache, under "json" and then
    // "havolalar". Tests of damaged caches call yangilik_keshi directly instead.
    void havolalar(const json& h) {
        yangilik_keshi(json{{"manba", "https://lumivar.uz/yangilik.json"}, {"json", {{"havolalar", h}}}}.dump());
    }
    // Expects exactly one link opened since the last call, then clears the record so loops can
    // check one command at a time. The placeholder avoids calling back() on an empty list.
    std::string ochilgan() {
        auto& h = app.ochuvchi->havolalar;
        EXPECT_EQ(h.size(), 1u);
        std::string out = h.empty() ? "<hech narsa>" : h.back();
        h.clear();
        return out;
    }
};

TEST_F(Qobiq, SaytOchOpensAUsableCachedLinkAndFallsBackOtherwise) {
    const std::string ozimizniki = "https://www.youtube.com/";
    struct Hol {
        json havola;
        std::string ochiladi;
    };
    const std::string uzun300 = "https://a.uz/" + std::string(300 - 13, 'a');
    // Whitespace around a link is trimmed, but a space inside refuses it. The other fallbacks come
    // from plain http, an uppercase scheme, a non-ASCII letter, a host that is missing, has no dot
    // or starts with one, a user part before "@", angle brackets, and values that are not strings.
    const std::vector<Hol> hollar{
        {"https://youtube.com/@lumivar", "https://youtube.com/@lumivar"},
        {"  https://youtube.com/@lumivar\t\n", "https://youtube.com/@lumivar"},
        {"https://a.b?q=1#x", "https://a.b?q=1#x"},
        {uzun300, uzun300},
        {uzun300 + "a", ozimizniki},
        {"http://youtube.com/@lumivar", ozimizniki},
        {"https://youtube.com/@lumi var", ozimizniki},
        {"https://youtube.com/@lumiv\xC3\xA4r", ozimizniki},
        {"https://localhost/kanal", ozimizniki},
        {"https://evil@youtube.com/", ozimizniki},
        {"https://.youtube.com/", ozimizniki},
        {"https://", ozimizniki},
        {"https:///x.y", ozimizniki},
        {"HTTPS://youtube.com/", ozimizniki},
        {"https://youtube.com/<script>", ozimizniki},
        {42, ozimizniki},
        {nullptr, ozimizniki},
    };
    for (const auto& h : hollar) {
        havolalar({{"youtube", h.havola}});
        EXPECT_EQ(xato_yoki_null("sayt_och", {{"id", "youtube"}}), json(nullptr));
        EXPECT_EQ(ochilgan(), h.ochiladi) << h.havola.dump();
    }
}

TEST_F(Qobiq, SaytOchWithoutAUsableCacheUsesTheBuiltInTable) {
    const std::vector<std::pair<std::string, std::string>> jadval{
        {"youtube", "https://www.youtube.com/"},
        {"instagram", "https://www.instagram.com/"},
        {"telegram", "https://telegram.org/"},
        {"claude", "https://claude.ai/"},
        {"aistudio", "https://aistudio.google.com/"},
        {"aistudio-ovoz", "https://aistudio.google.com/generate-speech"},
        {"chatgpt", "https://chatgpt.com/"},
        {"elevenlabs", "https://elevenlabs.io/"},
        {"flow", "https://labs.google/fx/tools/flow"},
        {"lumivar", "https://lumivar.uz/"},
    };
    // The marker stands for no cache file and has to come first, because files written in later
    // rounds stay in place. The others are broken JSON, an array at the top, and links given as a
    // string instead of an object.
    for (const std::string& kesh : {std::string("<yo'q>"), std::string("{buzilgan"), std::string("[1, 2]"),
                                    std::string(R"({"json": {"havolalar": "https://x.uz/"}})")}) {
        if (kesh != "<yo'q>") yangilik_keshi(kesh);
        for (const auto& [id, manzil] : jadval) {
            EXPECT_EQ(xato_yoki_null("sayt_och", {{"id", id}}), json(nullptr)) << id;
            EXPECT_EQ(ochilgan(), manzil) << id << " with cache " << kesh;
        }
    }
}

TEST_F(Qobiq, SaytOchLooksAtTheCacheOnlyForItsFourIds) {
    havolalar({{"admin", "https://t.me/lumivar_admin"},
               {"telegram", "https://t.me/lumivar"},
               {"instagram", "https://instagram.com/lumivar"},
               {"claude", "https://claude.ai/chat/123"},
               {"flow", "https://example.uz/flow"}});
    // With youtube from the test above, admin, telegram and instagram are the ids whose cached
    // link counts. For claude and flow the cache holds other links, and the built-in ones still
    // win.
    for (const auto& [id, manzil] : std::vector<std::pair<std::string, std::string>>{
             {"admin", "https://t.me/lumivar_admin"},
             {"telegram", "https://t.me/lumivar"},
             {"instagram", "https://instagram.com/lumivar"},
             {"claude", "https://claude.ai/"},
             {"flow", "https://labs.google/fx/tools/flow"}}) {
        EXPECT_EQ(xato_yoki_null("sayt_och", {{"id", id}}), json(nullptr));
        EXPECT_EQ(ochilgan(), manzil) << id;
    }
}

TEST_F(Qobiq, SaytOchRefusesUnknownIds) {
    // Ids match exactly, so letter case and a trailing space matter. admin is refused as well,
    // since it has no built-in link and nothing is cached yet.
    for (const char* id : {"admin", "YouTube", "youtube ", "", "Lumivar"}) {
        EXPECT_EQ(xato_yoki_null("sayt_och", {{"id", id}}), json("Noma'lum sayt")) << id;
    }
    // An unusable cached link leaves admin with nothing to fall back on, so the answer is the same
    // as for an unknown id. Having no root folder at all, just below, ends the same way.
    havolalar({{"admin", "http://t.me/lumivar_admin"}});
    EXPECT_EQ(xato_yoki_null("sayt_och", {{"id", "admin"}}), json("Noma'lum sayt"));
    app.papkalar->ildiz.reset();
    EXPECT_EQ(xato_yoki_null("sayt_och", {{"id", "admin"}}), json("Noma'lum sayt"));
    EXPECT_TRUE(app.ochuvchi->havolalar.empty());
}

TEST_F(Qobiq, OpenerFailuresPassThroughUnchanged) {
    app.ochuvchi->xato_matni = "xdg-open topilmadi";
    EXPECT_EQ(xato_yoki_null("sayt_och", {{"id", "claude"}}), json("xdg-open topilmadi"));
    EXPECT_EQ(xato_yoki_null("youtube_och", {{"id", "dQw4w9WgXcQ"}}), json("xdg-open topilmadi"));
    EXPECT_EQ(xato_yoki_null("flow_och", json::object()), json("xdg-open topilmadi"));
}

TEST_F(Qobiq, FlowOchOpensTheGenerationSite) {
    EXPECT_EQ(xato_yoki_null("flow_och", json::object()), json(nullptr));
    EXPECT_EQ(ochilgan(), "https://labs.google/fx/tools/flow");
}

TEST_F(Qobiq, YoutubeOchTakesOnlyElevenIdCharacters) {
    // Letters, digits, "_" and "-" are allowed in any position, even when the whole id is made of
    // one of them.
    for (const char* id : {"dQw4w9WgXcQ", "a-b_c123XYZ", "___________", "-----------"}) {
        EXPECT_EQ(xato_yoki_null("youtube_och", {{"id", id}}), json(nullptr)) << id;
        EXPECT_EQ(ochilgan(), std::string("https://www.youtube.com/watch?v=") + id);
    }
    // Ten and twelve characters fail on length, the others on a character outside the set. The one
    // with \xC3\xA4 is eleven bytes long, so it passes a byte count and is refused for its
    // content.
    for (const char* id : {"dQw4w9WgXc", "dQw4w9WgXcQQ", "dQw4w9WgX.Q", "dQw4w9WgX=Q", "dQw4w9WgX&Q", "dQw4w9WgX Q",
                           "dQw4w9Wg\xC3\xA4Q", ""}) {
        EXPECT_EQ(xato_yoki_null("youtube_och", {{"id", id}}), json("Noto'g'ri video")) << id;
    }
    EXPECT_TRUE(app.ochuvchi->havolalar.empty());
}

TEST_F(Qobiq, NusxaYozLimitsTheTextTo100000Bytes) {
    EXPECT_EQ(xato_yoki_null("nusxa_yoz", {{"matn", std::string(100'000, 'a')}}), json(nullptr));
    EXPECT_EQ(app.bufer->matn, std::string(100'000, 'a'));

    EXPECT_EQ(xato_yoki_null("nusxa_yoz", {{"matn", std::string(100'001, 'b')}}), json("Matn juda uzun."));
    std::string uzun_harflar;
    // Shows that the limit counts bytes: 50,001 letters would pass a limit on letters, but 100,002
    // bytes do not.
    for (int i = 0; i < 50'001; ++i) uzun_harflar += "\xC3\xA4";  // 100,002 bytes, 50,001 letters
    EXPECT_EQ(xato_yoki_null("nusxa_yoz", {{"matn", uzun_harflar}}), json("Matn juda uzun."));
    EXPECT_EQ(app.bufer->yozishlar, 1) << "a refused text never reaches the clipboard";
    EXPECT_EQ(app.bufer->matn, std::string(100'000, 'a'));

    app.bufer->xato_matni = "Unknown error while interacting with the clipboard: no display";
    EXPECT_EQ(xato_yoki_null("nusxa_yoz", {{"matn", "salom"}}),
              json("Unknown error while interacting with the clipboard: no display"));
}

TEST_F(Qobiq, MediaRuxsatGrantsFoldersAndFilesAndListsTheRest) {
    fs::create_directories(d / "media" / "ichki");
    test::write_bytes(d / "bitta.mp4", "x");
    fs::create_directory_symlink(d / "media", d / "havola");
    const std::string papka = (d / "media").string(), fayl = (d / "bitta.mp4").string(),
                      yoq = (d / "yo'q.mp4").string(), havola = (d / "havola").string();

    // Missing and empty paths come back in the order given, without failing the command. A link to
    // a folder counts as a folder and is granted under its own path, not its target's.
    Hodisa h = chaqir("media_ruxsat", {{"yollar", {papka, fayl, yoq, havola, ""}}});
    EXPECT_EQ(h.tur, Hodisa::hal);
    EXPECT_EQ(h.qiymat, json::array({yoq, ""}));
    EXPECT_EQ(app.media->papkalar, (std::vector<fs::path>{papka, havola}));
    EXPECT_EQ(app.media->fayllar, std::vector<fs::path>{fayl});

    EXPECT_EQ(chaqir("media_ruxsat", {{"yollar", json::array()}}).qiymat, json::array());
}

TEST_F(Qobiq, MediaRuxsatStopsAtTheFirstPathTheScopeRefusesKeepingEarlierGrants) {
    fs::create_directories(d / "a");
    fs::create_directories(d / "b");
    fs::create_directories(d / "c");
    app.media->rad_etiladi.insert(d / "b");
    // "a" is already granted when "b" is refused, and that grant is not undone. "c" is never
    // tried, so the order of the list decides what remains granted.
    Hodisa h = chaqir("media_ruxsat", {{"yollar", {(d / "a").string(), (d / "b").string(), (d / "c").string()}}});
    EXPECT_EQ(h.tur, Hodisa::rad);
    EXPECT_EQ(h.qiymat, json("scope refused " + (d / "b").string()));
    EXPECT_EQ(app.media->papkalar, std::vector<fs::path>{d / "a"});
}

TEST_F(Qobiq, PaketKorsatShowsOnlyAnExistingPackageFile) {
    test::write_bytes(d / "Loyiha.LUMPAK", "PK");
    test::write_bytes(d / "eski.LumPak", "PK");
    fs::create_directories(d / "papka.lumpak");
    test::write_bytes(d / "loyiha.zip", "PK");
    // This file exists, so its refusal below comes from having no name before the extension and
    // not from being absent.
    test::write_bytes(d / ".lumpak", "PK");

    for (const char* nom : {"Loyiha.LUMPAK", "eski.LumPak"}) {
        EXPECT_EQ(xato_yoki_null("paket_korsat", {{"yol", (d / nom).string()}}), json(nullptr)) << nom;
        ASSERT_FALSE(app.ochuvchi->korsatilgan.empty());
        EXPECT_EQ(app.ochuvchi->korsatilgan.back(), d / nom);
    }
    // A folder with the right ending, a wrong extension, a missing file and a bare extension all
    // get the same answer.
    for (const char* nom : {"papka.lumpak", "loyiha.zip", "yoq.lumpak", ".lumpak"}) {
        EXPECT_EQ(xato_yoki_null("paket_korsat", {{"yol", (d / nom).string()}}), json("Paket topilmadi.")) << nom;
    }
    // Still the two from the accepted names, so none of the refused paths reached the file
    // manager.
    EXPECT_EQ(app.ochuvchi->korsatilgan.size(), 2u);

    app.ochuvchi->xato_matni = "fayl boshqaruvchisi ishga tushmadi";
    EXPECT_EQ(xato_yoki_null("paket_korsat", {{"yol", (d / "Loyiha.LUMPAK").string()}}),
              json("fayl boshqaruvchisi ishga tushmadi"));
}

}  // namespace
}  // namespace lumivar
