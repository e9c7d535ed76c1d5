// GTK windows need a display: `make test` runs these tests under Xvfb (scripts/run-tests), where they
// must not skip; without a display they skip.
#include "host/dialoglar_gtk.hpp"
#include "host/oyna_gtk.hpp"
#include "host/server.hpp"
#include "lib/kontekst.hpp"
#include "lib/temp_dir.hpp"
#include "support/dublyorlar.hpp"
#include "support/tcp_soketlar.hpp"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

using lumivar::host::GtkOynalar;
using lumivar::host::OynaSozlamasi;
using lumivar::test::JavobchiDublyori;
using namespace std::chrono_literals;

namespace {

class GtkOyna : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gtk_init_check(nullptr, nullptr)) GTEST_SKIP() << "no display";
    }

    // Turns the GTK loop until `tayyor` holds or the time is up.
    static bool turn_until(const std::function<bool()>& tayyor, std::chrono::milliseconds muddat = 5s) {
        auto oxiri = std::chrono::steady_clock::now() + muddat;
        while (!tayyor() && std::chrono::steady_clock::now() < oxiri) g_main_context_iteration(nullptr, FALSE);
        return tayyor();
    }

    // A pointer event at (x, y) of the view's window, as the system would give it, then a moment's turn.
    static void send_pointer(GdkWindow* gw, GdkEventType tur, int x, int y, guint button) {
        GdkEvent* e = gdk_event_new(tur);
        int ox = 0, oy = 0;
        gdk_window_get_origin(gw, &ox, &oy);
        if (tur == GDK_MOTION_NOTIFY) {
            e->motion.window = GDK_WINDOW(g_object_ref(gw));
            e->motion.time = GDK_CURRENT_TIME;
            e->motion.x = x;
            e->motion.y = y;
            e->motion.x_root = ox + x;
            e->motion.y_root = oy + y;
        } else {
            e->button.window = GDK_WINDOW(g_object_ref(gw));
            e->button.time = GDK_CURRENT_TIME;
            e->button.x = x;
            e->button.y = y;
            e->button.x_root = ox + x;
            e->button.y_root = oy + y;
            e->button.button = button;
        }
        gdk_event_set_device(e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(gw))));
        gtk_main_do_event(e);
        gdk_event_free(e);
        turn_until([] { return false; }, 50ms);
    }

    static OynaSozlamasi main_entry() {
        auto s = lumivar::host::tavsifdan_sozlama(lumivar::build_generated_context({}).oynalar.front());
        s.sahifa = "";  // no server here: an empty page
        return s;
    }

    // The web view inside a window.
    static WebKitWebView* view_of(GtkWidget* w) {
        if (WEBKIT_IS_WEB_VIEW(w)) return WEBKIT_WEB_VIEW(w);
        if (!GTK_IS_CONTAINER(w)) return nullptr;
        WebKitWebView* topilgan = nullptr;
        GList* bolalar = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList* l = bolalar; l != nullptr && topilgan == nullptr; l = l->next) topilgan = view_of(GTK_WIDGET(l->data));
        g_list_free(bolalar);
        return topilgan;
    }
    static WebKitWebView* view_of(GtkWindow* w) { return view_of(GTK_WIDGET(w)); }

    // A button the user can see in the window, with its label.
    static GtkButton* shown_button(GtkWidget* w, const char* yozuv) {
        if (!gtk_widget_is_visible(w)) return nullptr;
        if (GTK_IS_BUTTON(w) && g_strcmp0(gtk_button_get_label(GTK_BUTTON(w)), yozuv) == 0) return GTK_BUTTON(w);
        if (!GTK_IS_CONTAINER(w)) return nullptr;
        GtkButton* topilgan = nullptr;
        GList* bolalar = gtk_container_get_children(GTK_CONTAINER(w));
        for (GList* l = bolalar; l != nullptr && topilgan == nullptr; l = l->next)
            topilgan = shown_button(GTK_WIDGET(l->data), yozuv);
        g_list_free(bolalar);
        return topilgan;
    }

    int yopildi = 0;
    std::chrono::steady_clock::time_point yopish_soralgan{};
    std::vector<std::tuple<std::string, std::string, nlohmann::json>> olaylar;
    std::size_t tinglovchilar = 0;  // the sockets an event reaches
    GtkOynalar oynalar{[this](const std::string& l, const std::string& n, const nlohmann::json& y) {
                           olaylar.emplace_back(l, n, y);
                           return tinglovchilar;
                       },
                       [this](std::chrono::steady_clock::time_point soralgan) {
                           ++yopildi;
                           yopish_soralgan = soralgan;
                       }};
};

}  // namespace

TEST_F(GtkOyna, TheMainWindowTakesTheEntrysTitleSizeAndMinimum) {
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    GtkWindow* w = oynalar.gtk_oyna("main");
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(gtk_window_get_title(w), "Lumivar");
    EXPECT_TRUE(gtk_window_get_resizable(w));
    int en = 0, boy = 0;
    gtk_window_get_default_size(w, &en, &boy);
    EXPECT_EQ(en, 1180);
    EXPECT_EQ(boy, 760);

    gtk_window_resize(w, 300, 200);
    turn_until([&] { return false; }, 300ms);
    gtk_window_get_size(w, &en, &boy);
    EXPECT_GE(en, 820) << "narrower than the minimum";
    EXPECT_GE(boy, 560) << "lower than the minimum";

    EXPECT_EQ(oynalar.faol_oyna(), w);
    auto m = oynalar.monitor("main");
    ASSERT_TRUE(m);
    EXPECT_GT(m->en, 0);
    EXPECT_GT(m->boy, 0);
    gtk_widget_destroy(GTK_WIDGET(w));
}

TEST_F(GtkOyna, OnlyClosingTheLastWindowEndsTheRun) {
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    OynaSozlamasi ikkinchi = main_entry();
    ikkinchi.label = "yordamchi";
    ikkinchi.joy = OynaSozlamasi::Joy{40, 40};
    ASSERT_TRUE(oynalar.och(ikkinchi, "about:blank"));
    EXPECT_FALSE(oynalar.och(main_entry(), "about:blank")) << "a label names one window";

    gtk_window_close(oynalar.gtk_oyna("yordamchi"));
    ASSERT_TRUE(turn_until([&] { return !oynalar.bormi("yordamchi"); }));
    EXPECT_EQ(yopildi, 0);
    EXPECT_TRUE(oynalar.bormi("main"));

    gtk_window_close(oynalar.gtk_oyna("main"));
    ASSERT_TRUE(turn_until([&] { return !oynalar.bormi("main"); }));
    EXPECT_EQ(yopildi, 1);
}

// A close asks the page to save what its screens hold ("oyna:yopilmoqda") and closes once the page
// says it has; a close asked again meanwhile sends nothing more, and a page's word unasked keeps the
// window. A window no page listens to closes at once, and one whose page never answers, after the bound.
TEST_F(GtkOyna, AClosingWindowWaitsForItsPageToSaveButNeverPastTheBound) {
    tinglovchilar = 1;
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    auto soralmagan = std::make_shared<JavobchiDublyori>();
    oynalar.buyruq("main", "oyna:yopishga_tayyor", false, soralmagan);
    ASSERT_TRUE(turn_until([&] { return soralmagan->javob_berildimi(); }));
    EXPECT_TRUE(oynalar.bormi("main")) << "closed though no close was asked";

    const auto bosh = std::chrono::steady_clock::now();
    gtk_window_close(oynalar.gtk_oyna("main"));
    ASSERT_TRUE(turn_until([&] { return !olaylar.empty(); }));
    EXPECT_EQ(olaylar.at(0), std::make_tuple(std::string("main"), std::string("oyna:yopilmoqda"), nlohmann::json()));
    gtk_window_close(oynalar.gtk_oyna("main"));
    turn_until([&] { return false; }, 200ms);
    EXPECT_TRUE(oynalar.bormi("main")) << "closed before the page had saved";
    EXPECT_EQ(olaylar.size(), 1u);
    auto tayyor = std::make_shared<JavobchiDublyori>();
    oynalar.buyruq("main", "oyna:yopishga_tayyor", false, tayyor);
    ASSERT_TRUE(turn_until([&] { return !oynalar.bormi("main"); }));
    EXPECT_TRUE(tayyor->javob_berildimi());
    EXPECT_EQ(yopildi, 1);
    EXPECT_GE(yopish_soralgan, bosh) << "the exit's bound counts from the close request";
    EXPECT_LE(yopish_soralgan, bosh + 200ms);

    // No answer: closed once the bound has passed, and not before.
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    const auto ikkinchi = std::chrono::steady_clock::now();
    gtk_window_close(oynalar.gtk_oyna("main"));
    ASSERT_TRUE(turn_until([&] { return !oynalar.bormi("main"); }, GtkOynalar::kYopishKutishi + 30s));
    EXPECT_GE(std::chrono::steady_clock::now() - ikkinchi, GtkOynalar::kYopishKutishi);
    EXPECT_EQ(yopildi, 2);

    // Nobody listening: closed at once, well before the bound.
    tinglovchilar = 0;
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    const auto uchinchi = std::chrono::steady_clock::now();
    gtk_window_close(oynalar.gtk_oyna("main"));
    ASSERT_TRUE(turn_until([&] { return !oynalar.bormi("main"); }, 30s));
    EXPECT_LT(std::chrono::steady_clock::now() - uchinchi, GtkOynalar::kYopishKutishi);
    EXPECT_EQ(yopildi, 3);
}

TEST_F(GtkOyna, WindowCommandsAreAnsweredOnceTheWindowHasActed) {
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    auto ustida = std::make_shared<JavobchiDublyori>();
    oynalar.buyruq("main", "oyna:ustida", true, ustida);
    ASSERT_TRUE(turn_until([&] { return ustida->javob_berildimi(); }));
    EXPECT_EQ(ustida->javoblar().at(0).qiymat, nullptr);

    // Without a window manager nothing confirms the switch; the answer still comes.
    auto toliq = std::make_shared<JavobchiDublyori>();
    oynalar.buyruq("main", "oyna:toliq_ekran", true, toliq);
    ASSERT_TRUE(turn_until([&] { return toliq->javob_berildimi(); }, 20s));  // its own wait, and room for load
    EXPECT_EQ(toliq->javoblar().size(), 1u);
    EXPECT_EQ(toliq->javoblar().at(0).tur, lumivar::test::Hodisa::hal);

    auto yopilgan = std::make_shared<JavobchiDublyori>();
    oynalar.buyruq("yordamchi", "oyna:ustida", true, yopilgan);
    ASSERT_TRUE(turn_until([&] { return yopilgan->javob_berildimi(); })) << "a window that is not there";
    gtk_widget_destroy(GTK_WIDGET(oynalar.gtk_oyna("main")));
}

TEST_F(GtkOyna, AFullScreenCallWaitingWhenTheWindowClosesIsStillAnswered) {
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    auto toliq = std::make_shared<JavobchiDublyori>();
    oynalar.buyruq("main", "oyna:toliq_ekran", true, toliq);
    turn_until([&] { return false; }, 50ms);
    gtk_widget_destroy(GTK_WIDGET(oynalar.gtk_oyna("main")));
    EXPECT_TRUE(toliq->javob_berildimi());
    turn_until([&] { return false; }, 2500ms);  // the switch's time-out finds no window and does nothing
    EXPECT_EQ(toliq->javoblar().size(), 1u);
}

namespace {

GtkWindow* open_chooser() {
    GtkWindow* topilgan = nullptr;
    GList* hammasi = gtk_window_list_toplevels();
    for (GList* l = hammasi; l != nullptr; l = l->next) {
        if (GTK_IS_FILE_CHOOSER_DIALOG(l->data) && gtk_widget_get_visible(GTK_WIDGET(l->data)))
            topilgan = GTK_WINDOW(l->data);
    }
    g_list_free(hammasi);
    return topilgan;
}

}  // namespace

TEST_F(GtkOyna, ADialogFromAWorkerWaitsForTheUserOverTheWindow) {
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    lumivar::host::GtkDialoglar dialoglar([this] { return oynalar.faol_oyna(); });
    lumivar::test::TempDir t;

    // Cancelled: no answer.
    std::optional<lumivar::Natija<std::optional<std::vector<std::string>>>> fayllar;
    std::thread ish([&] { fayllar = dialoglar.fayllar("Ovoz tanlang", {{"Ovoz", {"mp3", "wav"}}}, true); });
    GtkWindow* d = nullptr;
    ASSERT_TRUE(turn_until([&] { return (d = open_chooser()) != nullptr; }));
    EXPECT_STREQ(gtk_window_get_title(d), "Ovoz tanlang");
    EXPECT_EQ(gtk_window_get_transient_for(d), oynalar.gtk_oyna("main"));
    EXPECT_TRUE(gtk_window_get_modal(d));
    EXPECT_TRUE(gtk_file_chooser_get_select_multiple(GTK_FILE_CHOOSER(d)));
    GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(d));
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(gtk_file_filter_get_name(filter), "Ovoz");
    EXPECT_FALSE(fayllar) << "the worker waits for the user";
    gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(turn_until([&] { return fayllar.has_value(); }));
    ish.join();
    ASSERT_TRUE(*fayllar);
    EXPECT_EQ(**fayllar, std::nullopt);

    // Saved: the chosen path, in the folder and with the name the caller suggested.
    std::optional<lumivar::Natija<std::optional<std::string>>> saqlash;
    std::thread ish2([&] { saqlash = dialoglar.saqlash("Saqlash", t.path().string(), "video.mp4", {}); });
    ASSERT_TRUE(turn_until([&] { return (d = open_chooser()) != nullptr; }));
    turn_until([&] { return false; }, 300ms);  // the folder loads
    gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
    ASSERT_TRUE(turn_until([&] { return saqlash.has_value(); }));
    ish2.join();
    ASSERT_TRUE(*saqlash);
    EXPECT_EQ(**saqlash, (t / "video.mp4").string());
    gtk_widget_destroy(GTK_WIDGET(oynalar.gtk_oyna("main")));
}

// A canvas drawn through GL is read back through GL for every video frame made of it, which is what
// held the export and the preview back; the window's pages draw their canvases on the processor.
TEST_F(GtkOyna, TheWebViewDrawsCanvasesOnTheProcessor) {
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    GtkWindow* w = oynalar.gtk_oyna("main");
    ASSERT_NE(w, nullptr);
    auto* view = view_of(w);
    ASSERT_NE(view, nullptr);
    WebKitSettings* s = webkit_web_view_get_settings(view);
    WebKitFeatureList* royxat = webkit_settings_get_all_features();
    bool topildi = false;
    for (gsize i = 0; i < webkit_feature_list_get_length(royxat); ++i) {
        WebKitFeature* f = webkit_feature_list_get(royxat, i);
        if (g_strcmp0(webkit_feature_get_identifier(f), "CanvasUsesAcceleratedDrawing") != 0) continue;
        topildi = true;
        EXPECT_FALSE(webkit_settings_get_feature_enabled(s, f));
    }
    webkit_feature_list_unref(royxat);
    EXPECT_TRUE(topildi);
    gtk_widget_destroy(GTK_WIDGET(w));
}

// Compositing through a GL that itself runs on the processor held the first paint back by seconds
// and cost the preview a texture upload a frame; on such a display the view draws without it, and
// keeps the engine's compositing where GL has a device. The desktop smoke test runs these tests on
// Xvfb, whose GL is Mesa's software one, and says so in LUMIVAR_TEST_XVFB.
TEST_F(GtkOyna, TheWebViewComposesThroughGlOnlyWhereGlHasADevice) {
    if (g_getenv("LUMIVAR_TEST_XVFB") != nullptr) {
        EXPECT_TRUE(lumivar::host::gl_protsessorda());
    }
    ASSERT_TRUE(oynalar.och(main_entry(), "about:blank"));
    GtkWindow* w = oynalar.gtk_oyna("main");
    ASSERT_NE(w, nullptr);
    auto* view = view_of(w);
    ASSERT_NE(view, nullptr);
    WebKitSettings* s = webkit_web_view_get_settings(view);
    EXPECT_EQ(webkit_settings_get_hardware_acceleration_policy(s),
              lumivar::host::gl_protsessorda() ? WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER
                                               : WEBKIT_HARDWARE_ACCELERATION_POLICY_ALWAYS);
    gtk_widget_destroy(GTK_WIDGET(w));
}

// Without compositing the view draws no background blur; the page is marked from its start, so its
// stylesheet can make the glass opaque there.
TEST_F(GtkOyna, ThePageIsMarkedWhereTheViewDrawsWithoutCompositing) {
    ASSERT_TRUE(oynalar.och(main_entry(), "data:text/html,<p>bor</p>"));
    GtkWindow* w = oynalar.gtk_oyna("main");
    ASSERT_NE(w, nullptr);
    auto* view = view_of(w);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(turn_until([&] { return !webkit_web_view_is_loading(view); }, 20s));
    std::optional<std::string> javob;
    webkit_web_view_evaluate_javascript(
        view, "String(document.documentElement.classList.contains('shishasiz'))", -1, nullptr, nullptr, nullptr,
        +[](GObject* manba, GAsyncResult* natija, gpointer data) {
            JSCValue* qiymat = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(manba), natija, nullptr);
            auto* j = static_cast<std::optional<std::string>*>(data);
            if (qiymat == nullptr) {
                *j = "xato";
                return;
            }
            char* matn = jsc_value_to_string(qiymat);
            *j = matn;
            g_free(matn);
            g_object_unref(qiymat);
        },
        &javob);
    ASSERT_TRUE(turn_until([&] { return javob.has_value(); }, 10s));
    EXPECT_EQ(*javob, lumivar::host::gl_protsessorda() ? "true" : "false");
    gtk_widget_destroy(GTK_WIDGET(w));
}

namespace {

// Counts the view's finished loads.
struct Yuklanishlar {
    int soni = 0;
    explicit Yuklanishlar(WebKitWebView* view) {
        g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer data) {
                             if (e == WEBKIT_LOAD_FINISHED) ++static_cast<Yuklanishlar*>(data)->soni;
                         }),
                         this);
    }
};

std::optional<std::string> page_text(WebKitWebView* view, const std::function<bool(const std::function<bool()>&)>& kut) {
    std::optional<std::string> javob;
    webkit_web_view_evaluate_javascript(
        view, "document.body ? document.body.textContent : ''", -1, nullptr, nullptr, nullptr,
        +[](GObject* manba, GAsyncResult* natija, gpointer data) {
            JSCValue* qiymat = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(manba), natija, nullptr);
            auto* j = static_cast<std::optional<std::string>*>(data);
            if (qiymat == nullptr) {
                *j = "xato";
                return;
            }
            char* matn = jsc_value_to_string(qiymat);
            *j = matn;
            g_free(matn);
            g_object_unref(qiymat);
        },
        &javob);
    kut([&] { return javob.has_value(); });
    return javob;
}

}  // namespace

// A page that ends a third time within a minute is not loaded again by itself; the window must not
// then sit on its last frame saying nothing, but say what happened and load the page on request.
TEST_F(GtkOyna, AThirdPageEndWithinAMinuteShowsANoticeWhoseButtonLoadsThePageAgain) {
    ASSERT_TRUE(oynalar.och(main_entry(), "data:text/html,<p>bor</p>"));
    GtkWindow* w = oynalar.gtk_oyna("main");
    auto* view = view_of(w);
    ASSERT_NE(view, nullptr);
    Yuklanishlar yuklandi(view);
    ASSERT_TRUE(turn_until([&] { return yuklandi.soni == 1; }, 30s));

    for (int n = 1; n <= 2; ++n) {
        webkit_web_view_terminate_web_process(view);
        ASSERT_TRUE(turn_until([&] { return yuklandi.soni == n + 1; }, 30s)) << "end " << n << " is answered with a reload";
        EXPECT_EQ(shown_button(GTK_WIDGET(w), "Qayta yuklash"), nullptr);
    }
    webkit_web_view_terminate_web_process(view);
    GtkButton* tugma = nullptr;
    ASSERT_TRUE(turn_until([&] { return (tugma = shown_button(GTK_WIDGET(w), "Qayta yuklash")) != nullptr; }));
    EXPECT_TRUE(gtk_widget_is_focus(GTK_WIDGET(tugma))) << "Enter reloads too";
    turn_until([&] { return false; }, 1s);
    EXPECT_EQ(yuklandi.soni, 3) << "not loaded again by itself";

    gtk_button_clicked(tugma);
    ASSERT_TRUE(turn_until([&] { return yuklandi.soni == 4; }, 30s));
    EXPECT_EQ(shown_button(GTK_WIDGET(w), "Qayta yuklash"), nullptr);
    auto matn = page_text(view, [&](const std::function<bool()>& t) { return turn_until(t, 10s); });
    ASSERT_TRUE(matn);
    EXPECT_TRUE(matn->starts_with("bor")) << *matn;
    gtk_widget_destroy(GTK_WIDGET(w));
}

// The web engine starts its processes with the window's descriptors open; none of them may hold a
// socket of the server, or a connection the server closes stays open to the engine and a reloaded
// page's request can sit unread on it. Checked with the main window and the assistant's window open.
TEST_F(GtkOyna, NoWebProcessHoldsASocketOfTheServer) {
    lumivar::host::ServerSozlamalari s;
    s.dispatch = [](lumivar::Chaqiruv c) { c.javobchi->rad("yo'q"); };
    s.buyruq_bormi = [](std::string_view) { return false; };
    s.ruxsat_bormi = [](std::string_view, std::string_view) { return false; };
    lumivar::host::Server server(std::move(s));
    lumivar::test::TempDir t;

    std::vector<std::unique_ptr<Yuklanishlar>> egalar;
    auto och = [&](OynaSozlamasi sozlama, const std::string& manzil) {
        ASSERT_TRUE(oynalar.och(sozlama, manzil));
        egalar.push_back(std::make_unique<Yuklanishlar>(view_of(oynalar.gtk_oyna(sozlama.label))));
        auto* y = egalar.back().get();
        ASSERT_TRUE(turn_until([&] { return y->soni >= 1; }, 60s)) << sozlama.label;
    };
    och(main_entry(), server.oyna_qosh("main"));
    OynaSozlamasi ikkinchi = main_entry();
    ikkinchi.label = "yordamchi";
    ikkinchi.joy = OynaSozlamasi::Joy{40, 40};
    och(ikkinchi, server.oyna_qosh("yordamchi", t.path().string()));
    turn_until([&] { return false; }, 2s);  // the pages' own requests

    const auto server_soketlari = lumivar::test::port_socket_inodes(server.port());
    ASSERT_GE(server_soketlari.size(), 2u) << "the listening socket and the pages' connections";
    int veb_jarayonlar = 0;
    for (pid_t p : lumivar::test::descendants(::getpid())) {
        std::ifstream f("/proc/" + std::to_string(p) + "/comm");
        std::string nom;
        std::getline(f, nom);
        if (nom.starts_with("WebKit")) ++veb_jarayonlar;
        for (const auto& d : lumivar::test::socket_descriptors(std::to_string(p)))
            EXPECT_FALSE(server_soketlari.contains(d.inode)) << nom << " (" << p << ") holds the server's socket " << d.inode;
    }
    EXPECT_GE(veb_jarayonlar, 2) << "a web process for each window and the network process";
    gtk_widget_destroy(GTK_WIDGET(oynalar.gtk_oyna("yordamchi")));
    gtk_widget_destroy(GTK_WIDGET(oynalar.gtk_oyna("main")));
    server.toxtat();
}

namespace {

// The context menus the web view has built (WebKit builds a GtkMenu for each one it pops up; under
// Xvfb with no real pointer its grab fails, so it is never mapped).
std::set<GtkMenu*> built_menus() {
    std::set<GtkMenu*> out;
    GList* oynalar = gtk_window_list_toplevels();
    for (GList* l = oynalar; l != nullptr; l = l->next) {
        GtkWidget* bola = GTK_IS_BIN(l->data) ? gtk_bin_get_child(GTK_BIN(l->data)) : nullptr;
        if (bola != nullptr && GTK_IS_MENU(bola)) out.insert(GTK_MENU(bola));
    }
    g_list_free(oynalar);
    return out;
}

// A menu's item labels, separators as "-".
std::vector<std::string> menu_labels(GtkMenu* menyu) {
    std::vector<std::string> out;
    GList* bandlar = gtk_container_get_children(GTK_CONTAINER(menyu));
    for (GList* b = bandlar; b != nullptr; b = b->next) {
        if (!gtk_widget_get_visible(GTK_WIDGET(b->data))) continue;
        const char* nom = GTK_IS_SEPARATOR_MENU_ITEM(b->data) ? "-" : gtk_menu_item_get_label(GTK_MENU_ITEM(b->data));
        out.push_back(nom ? nom : "");
    }
    g_list_free(bandlar);
    return out;
}

}  // namespace

// A right click shows no navigation of the web engine (Back, Forward, Stop, Reload) anywhere in the
// program's window; in a text field the editing items stay, in Uzbek.
TEST_F(GtkOyna, ARightClickShowsOnlyTheEditingItemsOfATextFieldInUzbek) {
    ASSERT_TRUE(oynalar.och(main_entry(), "data:text/html,<p>avval</p>"));
    GtkWindow* w = oynalar.gtk_oyna("main");
    auto* view = view_of(w);
    ASSERT_NE(view, nullptr);
    Yuklanishlar yuklandi(view);
    ASSERT_TRUE(turn_until([&] { return yuklandi.soni == 1; }, 30s));
    // A second page, so that the history has a page to go back to.
    webkit_web_view_load_html(view,
                              "<body style='margin:0;height:100vh'><input value='matn' "
                              "style='position:absolute;left:10px;top:10px;width:200px;height:30px'></body>",
                              "http://127.0.0.1/");
    ASSERT_TRUE(turn_until([&] { return yuklandi.soni == 2; }, 30s));
    turn_until([&] { return false; }, 500ms);
    GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(view));
    ASSERT_NE(gw, nullptr);

    std::set<GtkMenu*> oldin = built_menus();
    auto right_click = [&](int x, int y) {
        for (GdkEventType tur : {GDK_MOTION_NOTIFY, GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) send_pointer(gw, tur, x, y, 3);
        std::optional<std::vector<std::string>> menyu;
        turn_until([&] {
            for (GtkMenu* m : built_menus())
                if (!oldin.contains(m)) menyu = menu_labels(m);
            return menyu.has_value();
        }, 3s);
        for (GtkMenu* m : built_menus()) oldin.insert(m);
        return menyu;
    };

    auto maydonda = right_click(60, 25);
    ASSERT_TRUE(maydonda) << "a text field's menu shows";
    const std::vector<std::string> tahrir{"Kesish", "Nusxalash", "Qo'yish", "O'chirish", "-", "Hammasini belgilash"};
    EXPECT_EQ(*maydonda, tahrir);

    auto sahifada = right_click(600, 400);
    EXPECT_FALSE(sahifada) << "the page shows a menu: " << (sahifada ? testing::PrintToString(*sahifada) : "");
    gtk_widget_destroy(GTK_WIDGET(w));
}

// A click on a control with a tooltip that opens a dialog over it takes the tooltip away at once,
// though the pointer has not moved; a control reached afterwards shows its own.
TEST_F(GtkOyna, AClickTakesTheHoveredControlsTooltipAwayAndTheNextControlShowsItsOwn) {
    ASSERT_TRUE(oynalar.och(main_entry(), "data:text/html,<p>avval</p>"));
    GtkWindow* w = oynalar.gtk_oyna("main");
    auto* view = view_of(w);
    ASSERT_NE(view, nullptr);
    Yuklanishlar yuklandi(view);
    ASSERT_TRUE(turn_until([&] { return yuklandi.soni == 1; }, 30s));
    webkit_web_view_load_html(view,
                              "<body style='margin:0;height:100vh'>"
                              "<button title='Ochish' style='position:absolute;left:10px;top:10px;width:200px;height:40px' "
                              "onclick=\"document.getElementById('oyna').hidden=false\">och</button>"
                              "<div id='oyna' hidden style='position:fixed;inset:0;background:#fff'>oyna"
                              "<button title='Yopish' style='position:absolute;left:300px;top:200px;width:200px;height:40px'>"
                              "x</button></div></body>",
                              "http://127.0.0.1/");
    ASSERT_TRUE(turn_until([&] { return yuklandi.soni == 2; }, 30s));
    turn_until([&] { return false; }, 500ms);
    GdkWindow* gw = gtk_widget_get_window(GTK_WIDGET(view));
    ASSERT_NE(gw, nullptr);

    auto send = [&](GdkEventType tur, int x, int y) { send_pointer(gw, tur, x, y, 1); };
    auto tooltip = [&] { return gtk_widget_get_has_tooltip(GTK_WIDGET(view)) == TRUE; };

    send(GDK_MOTION_NOTIFY, 60, 25);
    ASSERT_TRUE(turn_until(tooltip, 10s)) << "the hovered control offers its tooltip";
    send(GDK_BUTTON_PRESS, 60, 25);
    send(GDK_BUTTON_RELEASE, 60, 25);
    EXPECT_FALSE(turn_until(tooltip, 1s)) << "the clicked control's tooltip stays over the dialog";

    send(GDK_MOTION_NOTIFY, 350, 215);
    EXPECT_TRUE(turn_until(tooltip, 10s)) << "a control reached afterwards shows its own tooltip";

    gtk_widget_destroy(GTK_WIDGET(w));
}
