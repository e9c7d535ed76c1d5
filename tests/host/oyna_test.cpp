/*
 * Checks how windows are described, opened and placed, without a display: a recorder stands in for
 * the window layer and keeps the settings and address each open call passes. The server is real,
 * so the recorded address carries its actual port, while the data root is a temporary folder or
 * missing. A test first arranges files, monitor or error text, then makes the call and reads the
 * recorder. Each test that makes a server stops it as its last step. The closing tests call plain
 * functions on dropped URIs and filter patterns.
 */
#include "host/dialoglar_gtk.hpp"
#include "host/oyna.hpp"
#include "host/oyna_gtk.hpp"
#include "host/oynalar.hpp"
#include "host/server.hpp"
#include "lib/kontekst.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"

#include <gtest/gtest.h>

using lumivar::host::Monitor;
using lumivar::host::OynaQatlami;
using lumivar::host::OynaSozlamasi;
using lumivar::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Records the windows it is asked to open.
class OynalarYozuvi final : public OynaQatlami {
public:
    std::vector<std::pair<OynaSozlamasi, std::string>> ochilgan;
    // While set, och fails with this text before recording anything, so bormi still reports that
    // window as absent.
    std::optional<std::string> xato_matni;

    lumivar::Natija<> och(const OynaSozlamasi& s, const std::string& manzil) override {
        if (xato_matni) return lumivar::xato(*xato_matni);
        ochilgan.emplace_back(s, manzil);
        return {};
    }
    // Entries are not removed, so a label once opened counts as present until the test ends.
    bool bormi(const std::string& label) override {
        for (auto& [s, m] : ochilgan)
            if (s.label == label) return true;
        return false;
    }
    void korsat(const std::string& label) override { korsatilgan.push_back(label); }
    std::optional<Monitor> monitor(const std::string&) override { return monitor_; }
    // Runs the work at once on the calling thread, since no event loop exists here to hand it to.
    void ipida(const std::function<void()>& ish) override { ish(); }
    void buyruq(const std::string&, const std::string&, bool, std::shared_ptr<lumivar::Javobchi> j) override {
        j->hal(nullptr);
    }

    std::vector<std::string> korsatilgan;
    // Empty unless a test fills it, which stands for a monitor that cannot be determined.
    std::optional<Monitor> monitor_;
};

// The handlers recognise no command, grant no permission and drop a dispatched call unanswered;
// the tests need only the server's port and window addresses.
std::unique_ptr<lumivar::host::Server> test_server() {
    lumivar::host::ServerSozlamalari s;
    s.dispatch = [](lumivar::Chaqiruv) {};
    s.buyruq_bormi = [](std::string_view) { return false; };
    s.ruxsat_bormi = [](std::string_view, std::string_view) { return false; };
    s.media = std::make_shared<lumivar::test::MediaDoirasiDublyori>();
    return std::make_unique<lumivar::host::Server>(std::move(s));
}

// Returns a fresh value on each call, so a test may empty its window list without touching
// another's.
lumivar::IlovaKonteksti context() { return lumivar::build_generated_context({}); }

// An application handle whose data root is a temporary folder.
struct IlovaSinovi {
    // Declared before ilova and so destroyed after it: the folder object outlives the handle that
    // points into it.
    TempDir ildiz;
    lumivar::Ilova ilova;
    // Only the path is formed here; a test that puts files under it must create the directories
    // first.
    fs::path data() const { return ildiz / "uz.lumivar.app"; }
    IlovaSinovi() {
        auto p = std::make_shared<lumivar::test::PapkalarDublyori>();
        p->ildiz = ildiz.path();
        ilova.papkalar = p;
    }
};

}  // namespace

TEST(CreateMainWindow, OpensMainFromTheContextEntryWithTheDefaultBrowserArguments) {
    IlovaSinovi t;
    auto server = test_server();
    OynalarYozuvi oynalar;
    ASSERT_TRUE(lumivar::host::create_main_window(t.ilova, context(), *server, oynalar));

    ASSERT_EQ(oynalar.ochilgan.size(), 1u);
    const auto& [s, manzil] = oynalar.ochilgan[0];
    EXPECT_EQ(s.label, "main");
    EXPECT_EQ(s.sarlavha, "Lumivar");
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((std::array{s.en, s.boy, s.min_en, s.min_boy}), (std::array{1180, 760, 820, 560}));
    EXPECT_TRUE(s.kattalashgan);
    EXPECT_FALSE(s.joy) << "centred";
    EXPECT_EQ((std::array{s.fon.qizil, s.fon.yashil, s.fon.kok, s.fon.shaffof}),
              (std::array<std::uint8_t, 4>{6, 12, 24, 255}));
    EXPECT_EQ(s.sahifa, "index.html");
    // No value means no arguments of the window's own; the function called next then supplies the
    // default string.
    EXPECT_EQ(s.brauzer_argumentlari, std::nullopt);
    EXPECT_EQ(lumivar::host::brauzer_argumentlari_qatori(s),
              "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection");
    EXPECT_TRUE(manzil.starts_with("http://127.0.0.1:" + std::to_string(server->port()) + "/")) << manzil;
    EXPECT_TRUE(manzil.ends_with("/"));
    server->toxtat();
}

TEST(CreateMainWindow, StrongGpuFlagAppendsTheSwitchToTheDefaultArguments) {
    IlovaSinovi t;
    fs::create_directories(t.data());
    // Must be written before create_main_window runs, as the flag is looked up during that call.
    lumivar::test::write_bytes(t.data() / "oyna.json", R"({"kuchliKarta": true})");
    auto server = test_server();
    OynalarYozuvi oynalar;
    ASSERT_TRUE(lumivar::host::create_main_window(t.ilova, context(), *server, oynalar));
    // The field holds the complete string, so the defaults must be repeated ahead of the added
    // switch.
    EXPECT_EQ(oynalar.ochilgan.at(0).first.brauzer_argumentlari,
              "--disable-features=msWebOOUI,msPdfOOUI,msSmartScreenProtection --force_high_performance_gpu");
    server->toxtat();
}

TEST(CreateMainWindow, ClearsTheRecognisersWorkFolderAfterTheWindowExists) {
    IlovaSinovi t;
    // The nested folder with a file in it makes the clearing recursive; removing an empty
    // directory would not be enough.
    fs::create_directories(t.data() / "whisper" / "ish" / "ichki");
    lumivar::test::write_bytes(t.data() / "whisper" / "ish" / "ichki" / "a.wav", "x");
    lumivar::test::write_bytes(t.data() / "whisper" / "model.bin", "m");
    auto server = test_server();
    OynalarYozuvi oynalar;
    ASSERT_TRUE(lumivar::host::create_main_window(t.ilova, context(), *server, oynalar));
    EXPECT_FALSE(fs::exists(t.data() / "whisper" / "ish"));
    EXPECT_TRUE(fs::exists(t.data() / "whisper" / "model.bin")) << "only the work folder goes";
    server->toxtat();
}

TEST(CreateMainWindow, StartsEvenWhenTheWorkFolderCannotBeFound) {
    lumivar::Ilova ilova;
    ilova.papkalar = std::make_shared<lumivar::test::PapkalarDublyori>();  // no data root
    auto server = test_server();
    OynalarYozuvi oynalar;
    EXPECT_TRUE(lumivar::host::create_main_window(ilova, context(), *server, oynalar));
    EXPECT_EQ(oynalar.ochilgan.size(), 1u);
    server->toxtat();
}

TEST(CreateMainWindow, FailsWithoutAWindowEntryOrWhenTheWindowCannotBeBuilt) {
    IlovaSinovi t;
    auto server = test_server();
    OynalarYozuvi oynalar;
    auto bosh = context();
    bosh.oynalar.clear();
    EXPECT_EQ(lumivar::host::create_main_window(t.ilova, bosh, *server, oynalar).error(), "oyna sozlamasi yo'q");

    // Created after the first failure, so its survival tells only about the call whose window
    // could not open.
    fs::create_directories(t.data() / "whisper" / "ish");
    oynalar.xato_matni = "cannot open window";
    EXPECT_EQ(lumivar::host::create_main_window(t.ilova, context(), *server, oynalar).error(), "cannot open window");
    EXPECT_TRUE(fs::exists(t.data() / "whisper" / "ish")) << "nothing is cleared for a window that did not open";
    server->toxtat();
}

TEST(YordamchiOyna, OpensOnceAgainstTheMonitorsRightEdgeThenOnlyComesForward) {
    auto server = test_server();
    OynalarYozuvi oynalar;
    oynalar.monitor_ = Monitor{1920, 0, 2560, 1440};
    lumivar::host::ServerOynalar xizmat(*server, oynalar);

    ASSERT_TRUE(xizmat.yordamchi_och("/loyihalar/a"));
    ASSERT_EQ(oynalar.ochilgan.size(), 1u);
    const OynaSozlamasi& s = oynalar.ochilgan[0].first;
    EXPECT_EQ(s.label, "yordamchi");
    EXPECT_EQ(s.sarlavha, "Flow yordamchisi");
    EXPECT_EQ((std::array{s.en, s.boy, s.min_en, s.min_boy}), (std::array{380, 700, 320, 420}));
    ASSERT_TRUE(s.joy);
    // The monitor spans x from 1920 to 4480; taking off the width 380 and a gap of 12 gives 4088.
    EXPECT_EQ(s.joy->x, 1920 + 2560 - 380 - 12);
    EXPECT_EQ(s.joy->y, (1440 - 700) / 2);
    EXPECT_FALSE(s.kattalashgan);

    // A different folder still reaches the same window, because the label recorded by the first
    // call makes bormi true.
    ASSERT_TRUE(xizmat.yordamchi_och("/loyihalar/b"));
    EXPECT_EQ(oynalar.ochilgan.size(), 1u) << "no second assistant window";
    EXPECT_EQ(oynalar.korsatilgan, std::vector<std::string>{"yordamchi"});
    server->toxtat();
}

TEST(YordamchiOyna, WithoutAMonitorItOpensAtFortyForty) {
    auto s = lumivar::host::yordamchi_sozlamasi(std::nullopt);
    ASSERT_TRUE(s.joy);
    EXPECT_EQ(s.joy->x, 40);
    EXPECT_EQ(s.joy->y, 40);
}

TEST(FaylTashlash, OnlyLocalFilesOfADropBecomePaths) {
    // Escapes are decoded as UTF-8 bytes (%20 is a space, %D1%80 is one Cyrillic letter), and the
    // kept paths stay in drop order. A file URI naming another host is left out like a web
    // address.
    EXPECT_EQ(lumivar::host::tashlangan_yollar({
                  "file:///home/ali/Videolar/yangi%20video.mp4",
                  "https://example.com/rasm.png",
                  "file:///tmp/%D1%80%D0%B0%D1%81%D0%BC.png",
                  "file://remote-host/x.png",
                  "not a uri",
              }),
              (std::vector<std::string>{"/home/ali/Videolar/yangi video.mp4", "/tmp/расм.png"}));
}

TEST(DialogFiltri, ExtensionsMatchInAnyLetterCase) {
    EXPECT_EQ(lumivar::host::case_blind_pattern("mp3"), "*.[mM][pP]3");
    EXPECT_EQ(lumivar::host::case_blind_pattern("jpeg"), "*.[jJ][pP][eE][gG]");
    // Inside brackets the star matches only itself; bare, it would match any run of characters.
    EXPECT_EQ(lumivar::host::case_blind_pattern("a*b"), "*.[aA][*][bB]");
}
