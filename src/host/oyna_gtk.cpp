#include "host/oyna_gtk.hpp"

#include "host/gtk_ipi.hpp"
#include "host/sahifa_tiklash.hpp"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gdk/gdkwayland.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wayland-client.h>
#include <webkit2/webkit2.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string_view>
#include <vector>

namespace lumivar::host {

using nlohmann::json;

namespace {

// A full-screen switch waits at most this long for the window manager to confirm it; a manager that
// ignores the request must not leave the page waiting for ever.
constexpr guint kToliqEkranKutish = 2000;  // ms

// Files dragged in from outside (a file manager), as opposed to a drag inside the page, which the
// web view handles itself.
bool outside_file_drag(GdkDragContext* ctx) {
    if (gtk_drag_get_source_widget(ctx) != nullptr) return false;
    GdkAtom uri_list = gdk_atom_intern_static_string("text/uri-list");
    for (GList* l = gdk_drag_context_list_targets(ctx); l != nullptr; l = l->next) {
        if (GDK_POINTER_TO_ATOM(l->data) == uri_list) return true;
    }
    return false;
}

void accept_copy(GdkDragContext* ctx, guint time) {
    GdkDragAction amallar = gdk_drag_context_get_actions(ctx);
    GdkDragAction amal = (amallar & GDK_ACTION_COPY) != 0 ? GDK_ACTION_COPY : gdk_drag_context_get_suggested_action(ctx);
    gdk_drag_status(ctx, amal, time);
}

void set_feature(WebKitSettings* s, const char* nom, bool yoq) {
    WebKitFeatureList* royxat = webkit_settings_get_all_features();
    for (gsize i = 0; i < webkit_feature_list_get_length(royxat); ++i) {
        WebKitFeature* f = webkit_feature_list_get(royxat, i);
        if (g_strcmp0(webkit_feature_get_identifier(f), nom) == 0) webkit_settings_set_feature_enabled(s, f, yoq);
    }
    webkit_feature_list_unref(royxat);
}

// Whether the device behind an initialised EGL display draws on the processor (Mesa's llvmpipe,
// softpipe or swrast); false when EGL cannot tell.
bool egl_device_is_software(EGLDisplay dpy) {
    auto attrib = reinterpret_cast<PFNEGLQUERYDISPLAYATTRIBEXTPROC>(eglGetProcAddress("eglQueryDisplayAttribEXT"));
    auto device_string = reinterpret_cast<PFNEGLQUERYDEVICESTRINGEXTPROC>(eglGetProcAddress("eglQueryDeviceStringEXT"));
    EGLAttrib device = 0;
    if (attrib == nullptr || device_string == nullptr || !attrib(dpy, EGL_DEVICE_EXT, &device) || device == 0)
        return false;
    const char* extensions = device_string(reinterpret_cast<EGLDeviceEXT>(device), EGL_EXTENSIONS);
    return extensions != nullptr && std::string_view(extensions).find("EGL_MESA_device_software") != std::string_view::npos;
}

// The same question for the display the windows open on, asked over a connection of its own, so
// nothing is left initialised on the display GTK and the web engine use.
bool display_gl_is_software(GdkDisplay* display) {
    EGLDisplay dpy = EGL_NO_DISPLAY;
    Display* x = nullptr;
    wl_display* wl = nullptr;
    if (GDK_IS_X11_DISPLAY(display)) {
        x = XOpenDisplay(gdk_display_get_name(display));
        if (x != nullptr) dpy = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x, nullptr);
    } else if (GDK_IS_WAYLAND_DISPLAY(display)) {
        wl = wl_display_connect(gdk_display_get_name(display));
        if (wl != nullptr) dpy = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, wl, nullptr);
    }
    bool software = false;
    if (dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr)) {
        software = egl_device_is_software(dpy);
        eglTerminate(dpy);
    }
    if (x != nullptr) XCloseDisplay(x);
    if (wl != nullptr) wl_display_disconnect(wl);
    return software;
}

WebKitSettings* web_settings() {
    WebKitSettings* s = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(s, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(s, FALSE);
    webkit_settings_set_enable_media(s, TRUE);
    webkit_settings_set_enable_webaudio(s, TRUE);
    webkit_settings_set_enable_mediasource(s, TRUE);
    webkit_settings_set_enable_encrypted_media(s, FALSE);
    webkit_settings_set_enable_back_forward_navigation_gestures(s, FALSE);
    // Canvases are drawn by the processor. Accelerated canvases are read back through GL for every
    // frame the page makes of them (the export's and the preview's video frames), which costs tens
    // of milliseconds a frame against a few on a processor canvas, and more still where GL is
    // itself software.
    set_feature(s, "CanvasUsesAcceleratedDrawing", false);
    // Where GL itself runs on the processor (a virtual display, no GPU driver), compositing the page
    // through it costs seconds before the first paint and a texture upload of the preview's canvas
    // on every frame; the view then draws without compositing, as it would without GL.
    if (gl_protsessorda()) webkit_settings_set_hardware_acceleration_policy(s, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    return s;
}

void add_start_script(WebKitUserContentManager* boshqaruv, const char* matn) {
    WebKitUserScript* skript = webkit_user_script_new(matn, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(boshqaruv, skript);
    webkit_user_script_unref(skript);
}

// The page's colour scheme, reported whenever its theme may have changed: drop-down menus are drawn
// by GTK in the window's process, and follow the page's scheme only through GTK's own preference.
constexpr const char* kSxemaSkripti = R"((() => {
  const ildiz = document.documentElement;
  const ayt = () => window.webkit.messageHandlers.rangSxemasi.postMessage(getComputedStyle(ildiz).colorScheme);
  new MutationObserver(ayt).observe(ildiz, { attributes: true, attributeFilter: ['data-mavzu'] });
  matchMedia('(prefers-color-scheme: dark)').addEventListener('change', ayt);
  addEventListener('load', ayt);
})();)";

void on_colour_scheme(WebKitUserContentManager*, WebKitJavascriptResult* natija, gpointer) {
    JSCValue* qiymat = webkit_javascript_result_get_js_value(natija);
    if (!jsc_value_is_string(qiymat)) return;
    char* sxema = jsc_value_to_string(qiymat);
    const bool qorongi = std::string_view(sxema).find("dark") != std::string_view::npos;
    g_free(sxema);
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", qorongi, nullptr);
}

void set_up_page_scripts(WebKitWebView* view) {
    WebKitUserContentManager* boshqaruv = webkit_web_view_get_user_content_manager(view);
    // Without compositing the view draws no background blur, so the page's glass would show what
    // lies behind it sharply; the page is marked from its start and its stylesheet makes glass opaque.
    if (gl_protsessorda()) add_start_script(boshqaruv, "document.documentElement.classList.add('shishasiz');");
    add_start_script(boshqaruv, kSxemaSkripti);
    g_signal_connect(boshqaruv, "script-message-received::rangSxemasi", G_CALLBACK(on_colour_scheme), nullptr);
    webkit_user_content_manager_register_script_message_handler(boshqaruv, "rangSxemasi");
}

}  // namespace

struct GtkOynalar::Oyna {
    GtkOynalar* ega = nullptr;
    std::string label;
    std::string brauzer_argumentlari;  // the recorded setting (WebKitGTK takes no such arguments)
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    std::string sahifa;  // the page's address as first loaded
    SahifaTiklash tiklash;
    GtkWidget* toxtadi = nullptr;  // the notice over the view once the page is not loaded again
    GtkLabel* toxtadi_matni = nullptr;
    GtkWidget* qayta_tugma = nullptr;
    bool xotira = false;  // the last end was the memory limit
    bool toliq = false;
    bool yopilmoqda = false;  // the page was asked to save before the window closes
    guint yopish_taymeri = 0;  // closes the window if the page does not answer

    struct Kutuvchi {
        std::uint64_t id;
        bool yoq;
        std::shared_ptr<Javobchi> javobchi;
    };
    std::vector<Kutuvchi> toliq_kutuvchilar;
    std::uint64_t keyingi_id = 0;

    // One outside drag over the view.
    struct Sudrov {
        bool faol = false;
        bool sorov_ketdi = false;  // the paths were asked for
        bool kirdi_ketdi = false;  // "kirdi" was sent
        bool tashlandi = false;
        bool chiqish_kutilmoqda = false;
        guint tashlash_vaqti = 0;
        double x = 0, y = 0;  // physical pixels
    } sudrov;

    void yubor(const char* tur, double x, double y, std::vector<std::string> yollar) const {
        ega->olay_(label, "oyna:tashlash", json{{"tur", tur}, {"x", x}, {"y", y}, {"yollar", std::move(yollar)}});
    }

    void joy_ol(gint x, gint y) {
        int masshtab = gtk_widget_get_scale_factor(GTK_WIDGET(view));
        sudrov.x = static_cast<double>(x) * masshtab;
        sudrov.y = static_cast<double>(y) * masshtab;
    }

    void ask_paths(GdkDragContext* ctx, guint time) {
        if (sudrov.sorov_ketdi) return;
        sudrov.sorov_ketdi = true;
        gtk_drag_get_data(GTK_WIDGET(view), ctx, gdk_atom_intern_static_string("text/uri-list"), time);
    }

    // Answers the waiting full-screen calls that `tanla` picks.
    void settle_full_screen(const std::function<bool(const Kutuvchi&)>& tanla) {
        std::vector<Kutuvchi> qolgan;
        for (Kutuvchi& k : toliq_kutuvchilar) {
            if (tanla(k)) {
                k.javobchi->hal(nullptr);
            } else {
                qolgan.push_back(std::move(k));
            }
        }
        toliq_kutuvchilar = std::move(qolgan);
    }
};

namespace {

using Oyna = GtkOynalar::Oyna;

gboolean on_drag_motion(GtkWidget*, GdkDragContext* ctx, gint x, gint y, guint time, gpointer data) {
    if (!outside_file_drag(ctx)) return FALSE;
    auto* o = static_cast<Oyna*>(data);
    o->joy_ol(x, y);
    o->sudrov.chiqish_kutilmoqda = false;
    if (!o->sudrov.faol) {
        o->sudrov = {};
        o->sudrov.faol = true;
        o->joy_ol(x, y);
        o->ask_paths(ctx, time);  // "kirdi" goes out with the paths once they arrive
    } else if (o->sudrov.kirdi_ketdi) {
        o->yubor("ustida", o->sudrov.x, o->sudrov.y, {});
    }
    accept_copy(ctx, time);
    return TRUE;
}

gboolean on_drag_drop(GtkWidget*, GdkDragContext* ctx, gint x, gint y, guint time, gpointer data) {
    if (!outside_file_drag(ctx)) return FALSE;
    auto* o = static_cast<Oyna*>(data);
    o->sudrov.faol = true;
    o->sudrov.chiqish_kutilmoqda = false;
    o->sudrov.tashlandi = true;
    o->sudrov.tashlash_vaqti = time;
    o->joy_ol(x, y);
    // The paths asked for while dragging may still be on their way; they finish the drop then.
    o->sudrov.sorov_ketdi = false;
    o->ask_paths(ctx, time);
    return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* ctx, gint, gint, GtkSelectionData* sel, guint,
                           guint time, gpointer data) {
    if (!outside_file_drag(ctx)) return;
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    auto* o = static_cast<Oyna*>(data);
    if (!o->sudrov.faol) return;

    std::vector<std::string> urilar;
    if (gchar** uris = gtk_selection_data_get_uris(sel); uris != nullptr) {
        for (gchar** u = uris; *u != nullptr; ++u) urilar.emplace_back(*u);
        g_strfreev(uris);
    }
    std::vector<std::string> yollar = tashlangan_yollar(urilar);

    if (o->sudrov.tashlandi) {
        o->yubor("tashlandi", o->sudrov.x, o->sudrov.y, std::move(yollar));
        gtk_drag_finish(ctx, TRUE, FALSE, time);
        o->sudrov = {};
    } else if (!o->sudrov.kirdi_ketdi) {
        o->sudrov.kirdi_ketdi = true;
        o->yubor("kirdi", o->sudrov.x, o->sudrov.y, std::move(yollar));
    }
}

struct ChiqishTekshiruvi {
    GtkOynalar* ega;
    std::string label;
};

void on_drag_leave(GtkWidget* widget, GdkDragContext* ctx, guint, gpointer data) {
    if (!outside_file_drag(ctx)) return;
    g_signal_stop_emission_by_name(widget, "drag-leave");
    auto* o = static_cast<Oyna*>(data);
    if (!o->sudrov.faol) return;
    // GTK sends "leave" just before "drop" too; only a leave that no drop follows is a real one.
    o->sudrov.chiqish_kutilmoqda = true;
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
            auto* t = static_cast<ChiqishTekshiruvi*>(p);
            if (GtkWindow* w = t->ega->gtk_oyna(t->label); w != nullptr) {
                auto* oyna = static_cast<Oyna*>(g_object_get_data(G_OBJECT(w), "lumivar-oyna"));
                if (oyna->sudrov.faol && oyna->sudrov.chiqish_kutilmoqda && !oyna->sudrov.tashlandi) {
                    oyna->sudrov = {};
                    oyna->yubor("chiqdi", 0, 0, {});
                }
            }
            return G_SOURCE_REMOVE;
        },
        new ChiqishTekshiruvi{o->ega, o->label}, [](gpointer p) { delete static_cast<ChiqishTekshiruvi*>(p); });
}

gboolean on_window_state(GtkWidget*, GdkEventWindowState* e, gpointer data) {
    auto* o = static_cast<Oyna*>(data);
    if ((e->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) != 0) {
        o->toliq = (e->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
        o->settle_full_screen([o](const Oyna::Kutuvchi& k) { return k.yoq == o->toliq; });
    }
    return FALSE;
}

void on_load_changed(WebKitWebView*, WebKitLoadEvent hodisa, gpointer data) {
    if (hodisa == WEBKIT_LOAD_FINISHED) {
        std::fprintf(stderr, "sahifa yuklandi %s\n", static_cast<Oyna*>(data)->label.c_str());
    }
}

gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* err, gpointer data) {
    std::fprintf(stderr, "sahifa yuklanmadi %s: %s: %s\n", static_cast<Oyna*>(data)->label.c_str(), uri, err->message);
    return FALSE;
}

constexpr const char* kToxtadiSarlavha = "Sahifa yana to'xtadi";
constexpr const char* kToxtadiQulash =
    "Sahifa bir daqiqada uch marta to'xtadi, shuning uchun o'zi qayta ochilmadi.\n"
    "Loyiha tahrir qilinishi bilan saqlangan.";
constexpr const char* kToxtadiXotira =
    "Sahifa xotira chegarasidan oshib, bir daqiqada uch marta to'xtadi, shuning uchun o'zi qayta ochilmadi.\n"
    "Loyiha tahrir qilinishi bilan saqlangan.";
constexpr const char* kQaytaYuklash = "Qayta yuklash";

void add_css(GtkWidget* w, const std::string& css) {
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(w), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

void reload_page(Oyna* o) {
    gtk_widget_hide(o->toxtadi);
    std::fprintf(stderr, "sahifa qayta yuklanmoqda %s: foydalanuvchi so'radi\n", o->label.c_str());
    webkit_web_view_load_uri(o->view, tiklash_manzili(o->sahifa, o->xotira).c_str());
}

// An opaque notice over the view's last frame, drawn by GTK, so it answers with no web process at
// all: what happened, and a button that loads the page again.
GtkWidget* stopped_notice(Oyna* o, const Rang& fon) {
    char rang[8];
    std::snprintf(rang, sizeof rang, "#%02X%02X%02X", fon.qizil, fon.yashil, fon.kok);
    const bool qorongi = fon.qizil * 299 + fon.yashil * 587 + fon.kok * 114 < 128000;
    const std::string matn_rangi = qorongi ? "#E6EAF2" : "#1A1F2B";

    GtkWidget* panel = gtk_event_box_new();
    add_css(panel, std::string("* { background-color: ") + rang + "; }");
    GtkWidget* quti = gtk_box_new(GTK_ORIENTATION_VERTICAL, 14);
    gtk_widget_set_halign(quti, GTK_ALIGN_CENTER);
    gtk_widget_set_valign(quti, GTK_ALIGN_CENTER);
    gtk_container_add(GTK_CONTAINER(panel), quti);

    GtkWidget* sarlavha = gtk_label_new(kToxtadiSarlavha);
    add_css(sarlavha, "* { color: " + matn_rangi + "; font-size: 20px; font-weight: bold; }");
    GtkWidget* izoh = gtk_label_new(kToxtadiQulash);
    gtk_label_set_justify(GTK_LABEL(izoh), GTK_JUSTIFY_CENTER);
    gtk_label_set_line_wrap(GTK_LABEL(izoh), TRUE);
    gtk_label_set_max_width_chars(GTK_LABEL(izoh), 60);
    add_css(izoh, "* { color: " + matn_rangi + "; font-size: 14px; }");
    GtkWidget* tugma = gtk_button_new_with_label(kQaytaYuklash);
    gtk_widget_set_halign(tugma, GTK_ALIGN_CENTER);
    add_css(tugma,
            "button { background-image: none; background-color: #2F6FEB; color: #FFFFFF; border: none;"
            " border-radius: 6px; padding: 8px 22px; font-size: 14px; box-shadow: none; text-shadow: none; }"
            " button:hover { background-color: #2A63D4; } button label { color: #FFFFFF; }");
    g_signal_connect(tugma, "clicked", G_CALLBACK(+[](GtkButton*, gpointer data) { reload_page(static_cast<Oyna*>(data)); }),
                     o);
    gtk_box_pack_start(GTK_BOX(quti), sarlavha, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(quti), izoh, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(quti), tugma, FALSE, FALSE, 6);

    o->toxtadi_matni = GTK_LABEL(izoh);
    o->qayta_tugma = tugma;
    gtk_widget_show_all(quti);
    gtk_widget_set_no_show_all(panel, TRUE);  // shown only when the page is not loaded again
    return panel;
}

// WebKit's own menu on a right click: navigation (Back, Forward, Stop, Reload) has no place in the
// program's window, so only the editing items of a text field or a selection stay, named in Uzbek.
struct TahrirBandi {
    WebKitContextMenuAction amal;
    const char* nom;
};
constexpr TahrirBandi kTahrirBandlari[] = {
    {WEBKIT_CONTEXT_MENU_ACTION_CUT, "Kesish"},
    {WEBKIT_CONTEXT_MENU_ACTION_COPY, "Nusxalash"},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE, "Qo'yish"},
    {WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT, "Oddiy matn sifatida qo'yish"},
    {WEBKIT_CONTEXT_MENU_ACTION_DELETE, "O'chirish"},
    {WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, "Hammasini belgilash"},
};

const char* editing_label(WebKitContextMenuAction amal) {
    for (const auto& b : kTahrirBandlari)
        if (b.amal == amal) return b.nom;
    return nullptr;
}

// A press (a click, a key) takes the hovered control's tooltip away. The engine sets the tooltip
// only when the pointer moves onto another element, so without this the tooltip of a control that
// opened a dialog or another page stays over it until the pointer moves; the engine gives it back
// once the pointer reaches an element with a tooltip of its own.
gboolean on_press_hide_tooltip(GtkWidget* view, GdkEvent*, gpointer) {
    gtk_widget_set_has_tooltip(view, FALSE);
    return FALSE;
}

// Keeps the editing items in their order, a separator only between two kept groups; with none
// left, no menu shows.
gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menyu, GdkEvent*, WebKitHitTestResult*, gpointer) {
    std::vector<WebKitContextMenuAction> qoladi;
    bool ajratgich = false;
    for (GList* l = webkit_context_menu_get_items(menyu); l != nullptr; l = l->next) {
        auto* band = WEBKIT_CONTEXT_MENU_ITEM(l->data);
        if (webkit_context_menu_item_is_separator(band)) {
            ajratgich = !qoladi.empty();
            continue;
        }
        const WebKitContextMenuAction amal = webkit_context_menu_item_get_stock_action(band);
        if (editing_label(amal) == nullptr) continue;
        if (ajratgich) qoladi.push_back(WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION);
        ajratgich = false;
        qoladi.push_back(amal);
    }
    webkit_context_menu_remove_all(menyu);
    for (WebKitContextMenuAction amal : qoladi)
        webkit_context_menu_append(menyu, amal == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION
                                              ? webkit_context_menu_item_new_separator()
                                              : webkit_context_menu_item_new_from_stock_action_with_label(
                                                    amal, editing_label(amal)));
    return qoladi.empty() ? TRUE : FALSE;
}

// The page keeps no state of its own that a reload would lose (the project is saved as it is
// edited), so the window loads it again and the page tells the user what happened. A page that
// keeps ending is not loaded again by itself: the window says so and offers the reload.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason sabab, gpointer data) {
    auto* o = static_cast<Oyna*>(data);
    o->xotira = sabab == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT;
    std::fprintf(stderr, "sahifa jarayoni to'xtadi %s: %s\n", o->label.c_str(), o->xotira ? "xotira chegarasi" : "qulash");
    if (!o->tiklash.tugadi(std::chrono::steady_clock::now())) {
        std::fprintf(stderr, "sahifa qayta yuklanmaydi %s: bir daqiqada yana to'xtadi\n", o->label.c_str());
        gtk_label_set_text(o->toxtadi_matni, o->xotira ? kToxtadiXotira : kToxtadiQulash);
        gtk_widget_show(o->toxtadi);
        gtk_widget_grab_focus(o->qayta_tugma);
        return;
    }
    webkit_web_view_load_uri(view, tiklash_manzili(o->sahifa, o->xotira).c_str());
}

}  // namespace

GtkOynalar::GtkOynalar(OynaOlayi olay, OxirgisiYopildi oxirgisi_yopildi,
                       std::optional<std::filesystem::path> veb_papka)
    : olay_(std::move(olay)), oxirgisi_yopildi_(std::move(oxirgisi_yopildi)) {
    if (!veb_papka) return;
    const std::string malumot = (*veb_papka / "malumot").string();
    const std::string kesh = (*veb_papka / "kesh").string();
    WebKitWebsiteDataManager* boshqaruvchi = webkit_website_data_manager_new(
        "base-data-directory", malumot.c_str(), "base-cache-directory", kesh.c_str(), nullptr);
    kontekst_ = webkit_web_context_new_with_website_data_manager(boshqaruvchi);
    g_object_unref(boshqaruvchi);
}

GtkOynalar::~GtkOynalar() {
    if (kontekst_) g_object_unref(kontekst_);
}

Natija<> GtkOynalar::och(const OynaSozlamasi& sozlama, const std::string& manzil) {
    if (oynalar_.contains(sozlama.label)) return xato(shablon("a window labelled {} already exists", sozlama.label));

    auto oyna = std::make_unique<Oyna>();
    Oyna* o = oyna.get();
    o->ega = this;
    o->label = sozlama.label;
    o->brauzer_argumentlari = brauzer_argumentlari_qatori(sozlama);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    o->window = GTK_WINDOW(window);
    gtk_window_set_title(o->window, sozlama.sarlavha.c_str());
    gtk_window_set_default_size(o->window, sozlama.en, sozlama.boy);
    gtk_window_set_resizable(o->window, sozlama.olcham_ozgaradi);
    GdkGeometry eng_kichik{};
    eng_kichik.min_width = sozlama.min_en;
    eng_kichik.min_height = sozlama.min_boy;
    gtk_window_set_geometry_hints(o->window, nullptr, &eng_kichik, GDK_HINT_MIN_SIZE);
    if (sozlama.joy) {
        gtk_window_move(o->window, sozlama.joy->x, sozlama.joy->y);
    } else {
        gtk_window_set_position(o->window, GTK_WIN_POS_CENTER);
    }
    if (sozlama.kattalashgan) gtk_window_maximize(o->window);

    WebKitSettings* settings = web_settings();
    o->view = WEBKIT_WEB_VIEW(kontekst_ ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", kontekst_, "settings",
                                                       settings, nullptr)
                                        : webkit_web_view_new_with_settings(settings));
    g_object_unref(settings);
    set_up_page_scripts(o->view);
    // The window's colour shows until the page paints its first frame.
    GdkRGBA fon{sozlama.fon.qizil / 255.0, sozlama.fon.yashil / 255.0, sozlama.fon.kok / 255.0,
                sozlama.fon.shaffof / 255.0};
    webkit_web_view_set_background_color(o->view, &fon);
    GtkWidget* ustma = gtk_overlay_new();
    gtk_container_add(GTK_CONTAINER(ustma), GTK_WIDGET(o->view));
    o->toxtadi = stopped_notice(o, sozlama.fon);
    gtk_overlay_add_overlay(GTK_OVERLAY(ustma), o->toxtadi);
    gtk_container_add(GTK_CONTAINER(window), ustma);
    // The window itself too, for the frames before the web view first draws.
    char css[64];
    std::snprintf(css, sizeof css, "window { background-color: #%02X%02X%02X; }", sozlama.fon.qizil,
                  sozlama.fon.yashil, sozlama.fon.kok);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);

    g_object_set_data(G_OBJECT(window), "lumivar-oyna", o);
    g_signal_connect(o->view, "drag-motion", G_CALLBACK(on_drag_motion), o);
    g_signal_connect(o->view, "drag-drop", G_CALLBACK(on_drag_drop), o);
    g_signal_connect(o->view, "drag-data-received", G_CALLBACK(on_drag_data_received), o);
    g_signal_connect(o->view, "drag-leave", G_CALLBACK(on_drag_leave), o);
    g_signal_connect(o->view, "load-changed", G_CALLBACK(on_load_changed), o);
    g_signal_connect(o->view, "load-failed", G_CALLBACK(on_load_failed), o);
    g_signal_connect(o->view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), o);
    g_signal_connect(o->view, "context-menu", G_CALLBACK(on_context_menu), nullptr);
    g_signal_connect(o->view, "button-press-event", G_CALLBACK(on_press_hide_tooltip), nullptr);
    g_signal_connect(o->view, "key-press-event", G_CALLBACK(on_press_hide_tooltip), nullptr);
    g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), o);
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget* w, gpointer data) {
                         auto* oyna = static_cast<Oyna*>(data);
                         GtkOynalar* ega = oyna->ega;
                         // The web view is torn down after this handler and may still signal on its
                         // way out (a load cut short, a drag leaving); none of that may reach `oyna`.
                         g_signal_handlers_disconnect_by_data(oyna->view, oyna);
                         g_signal_handlers_disconnect_by_data(w, oyna);
                         if (oyna->yopish_taymeri != 0) g_source_remove(oyna->yopish_taymeri);
                         g_object_set_data(G_OBJECT(w), "lumivar-oyna", nullptr);
                         oyna->settle_full_screen([](const Oyna::Kutuvchi&) { return true; });
                         const auto soralgan = oyna->yopilmoqda ? ega->yopish_soralgan_ : std::chrono::steady_clock::now();
                         ega->oynalar_.erase(oyna->label);  // frees `oyna`
                         if (ega->oynalar_.empty()) ega->oxirgisi_yopildi_(soralgan);
                     }),
                     o);
    g_signal_connect(window, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer data) -> gboolean {
                         auto* oyna = static_cast<Oyna*>(data);
                         return oyna->ega->yopishni_sora(*oyna);
                     }),
                     o);

    std::fprintf(stderr, "oyna %s brauzer argumentlari: %s\n", o->label.c_str(), o->brauzer_argumentlari.c_str());
    o->sahifa = manzil + sozlama.sahifa;
    webkit_web_view_load_uri(o->view, o->sahifa.c_str());
    gtk_widget_show_all(window);
    gtk_window_present(o->window);
    oynalar_.emplace(sozlama.label, std::move(oyna));
    return {};
}

void GtkOynalar::ipida(const std::function<void()>& ish) { run_on_gtk_thread(ish); }

bool GtkOynalar::bormi(const std::string& label) { return oynalar_.contains(label); }

GtkWindow* GtkOynalar::gtk_oyna(const std::string& label) {
    auto it = oynalar_.find(label);
    return it == oynalar_.end() ? nullptr : it->second->window;
}

GtkWindow* GtkOynalar::faol_oyna() {
    for (auto& [label, oyna] : oynalar_) {
        if (gtk_window_is_active(oyna->window)) return oyna->window;
    }
    return gtk_oyna("main");
}

void GtkOynalar::korsat(const std::string& label) {
    if (GtkWindow* w = gtk_oyna(label)) {
        gtk_widget_show(GTK_WIDGET(w));
        gtk_window_deiconify(w);
        gtk_window_present(w);
    }
}

std::optional<Monitor> GtkOynalar::monitor(const std::string& label) {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr) return std::nullopt;
    GdkMonitor* m = nullptr;
    if (GtkWindow* w = gtk_oyna(label); w != nullptr && gtk_widget_get_window(GTK_WIDGET(w)) != nullptr) {
        m = gdk_display_get_monitor_at_window(display, gtk_widget_get_window(GTK_WIDGET(w)));
    }
    if (m == nullptr) m = gdk_display_get_primary_monitor(display);
    if (m == nullptr && gdk_display_get_n_monitors(display) > 0) m = gdk_display_get_monitor(display, 0);
    if (m == nullptr) return std::nullopt;
    GdkRectangle r;
    gdk_monitor_get_geometry(m, &r);  // already in logical pixels
    return Monitor{r.x, r.y, r.width, r.height};
}

void GtkOynalar::buyruq(const std::string& label, const std::string& buyruq, bool yoq,
                        std::shared_ptr<Javobchi> javobchi) {
    struct Ish {
        GtkOynalar* ega;
        std::string label;
        std::string buyruq;
        bool yoq;
        std::shared_ptr<Javobchi> javobchi;
    };
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer p) -> gboolean {
            auto* ish = static_cast<Ish*>(p);
            auto it = ish->ega->oynalar_.find(ish->label);
            if (it == ish->ega->oynalar_.end()) {
                ish->javobchi->hal(nullptr);  // the window has closed meanwhile
            } else if (ish->buyruq == "oyna:toliq_ekran") {
                ish->ega->toliq_ekran(*it->second, ish->yoq, ish->javobchi);
            } else if (ish->buyruq == "oyna:yopishga_tayyor") {
                ish->javobchi->hal(nullptr);
                // Only a close under way: a page that says so unasked keeps its window.
                if (it->second->yopilmoqda) gtk_widget_destroy(GTK_WIDGET(it->second->window));
            } else {
                if (ish->buyruq == "oyna:ustida") gtk_window_set_keep_above(it->second->window, ish->yoq);
                ish->javobchi->hal(nullptr);
            }
            return G_SOURCE_REMOVE;
        },
        new Ish{this, label, buyruq, yoq, std::move(javobchi)}, [](gpointer p) { delete static_cast<Ish*>(p); });
}

// A window closes once its page has saved what its open screens hold ("oyna:yopilmoqda", answered by
// "oyna:yopishga_tayyor"), or once the wait's bound has passed; at once when no page listens. The
// user is never asked, and a close asked again meanwhile changes nothing.
bool GtkOynalar::yopishni_sora(Oyna& oyna) {
    if (oyna.yopilmoqda) return TRUE;
    oyna.yopilmoqda = true;
    yopish_soralgan_ = std::chrono::steady_clock::now();
    if (olay_(oyna.label, "oyna:yopilmoqda", nullptr) == 0) return FALSE;
    // Taken off when the window goes first: it must not close a later window.
    oyna.yopish_taymeri = g_timeout_add(static_cast<guint>(kYopishKutishi.count()), +[](gpointer p) -> gboolean {
        auto* o = static_cast<Oyna*>(p);
        o->yopish_taymeri = 0;
        gtk_widget_destroy(GTK_WIDGET(o->window));
        return G_SOURCE_REMOVE;
    }, &oyna);
    return TRUE;
}

void GtkOynalar::toliq_ekran(Oyna& oyna, bool yoq, std::shared_ptr<Javobchi> javobchi) {
    if (oyna.toliq == yoq && oyna.toliq_kutuvchilar.empty()) {
        javobchi->hal(nullptr);
        return;
    }
    std::uint64_t id = oyna.keyingi_id++;
    oyna.toliq_kutuvchilar.push_back({id, yoq, std::move(javobchi)});
    if (yoq) {
        gtk_window_fullscreen(oyna.window);
    } else {
        gtk_window_unfullscreen(oyna.window);
    }
    struct Muddat {
        GtkOynalar* ega;
        std::string label;
        std::uint64_t id;
    };
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, kToliqEkranKutish,
        [](gpointer p) -> gboolean {
            auto* m = static_cast<Muddat*>(p);
            if (auto it = m->ega->oynalar_.find(m->label); it != m->ega->oynalar_.end()) {
                it->second->settle_full_screen([m](const Oyna::Kutuvchi& k) { return k.id == m->id; });
            }
            return G_SOURCE_REMOVE;
        },
        new Muddat{this, oyna.label, id}, [](gpointer p) { delete static_cast<Muddat*>(p); });
}

bool gl_protsessorda() {
    static const bool javob = [] {
        GdkDisplay* display = gdk_display_get_default();
        return display != nullptr && display_gl_is_software(display);
    }();
    return javob;
}

std::vector<std::string> tashlangan_yollar(const std::vector<std::string>& urilar) {
    std::vector<std::string> yollar;
    for (const std::string& uri : urilar) {
        gchar* host = nullptr;
        gchar* yol = g_filename_from_uri(uri.c_str(), &host, nullptr);
        // A host other than this machine names someone else's file.
        bool mahalliy = host == nullptr || *host == '\0' || g_strcmp0(host, "localhost") == 0 ||
                        g_strcmp0(host, g_get_host_name()) == 0;
        if (yol != nullptr && mahalliy) yollar.emplace_back(yol);
        g_free(yol);
        g_free(host);
    }
    return yollar;
}

}  // namespace lumivar::host
