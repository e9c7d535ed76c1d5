// The links the cached news document publishes for the named sites.
#include "lib/ascii.hpp"
#include "lib/hujjat.hpp"
#include "yangilik/yangilik.hpp"

namespace lumivar::yangilik {

namespace {

using json = nlohmann::json;

constexpr std::string_view kBoshliqlar = " \t\n\v\f\r";

// Returns a view into s, so the caller's text must outlive it. For "  ab " the first and last kept
// positions are 2 and 3, giving length 2; text of blanks alone gives an empty view.
std::string_view qirq(std::string_view s) {
    auto bosh = s.find_first_not_of(kBoshliqlar);
    if (bosh == std::string_view::npos) return {};
    auto oxir = s.find_last_not_of(kBoshliqlar);
    return s.substr(bosh, oxir - bosh + 1);
}

// A list of allowed characters: spaces, control characters, quotes, backslashes and angle brackets
// fail by not being in it.
bool havola_belgisi(unsigned char c) {
    if (ascii_alnum(char(c))) return true;
    return std::string_view("-._~:/?#[]@!$&()*+,;=%").find(char(c)) != std::string_view::npos;
}

}  // namespace

bool foydali_havola(std::string_view havola) {
    constexpr std::string_view sxema = "https://";
    if (havola.size() < 8 || havola.size() > 300 || !havola.starts_with(sxema)) return false;
    for (unsigned char c : havola)
        if (!havola_belgisi(c)) return false;
    std::string_view qolgan = havola.substr(sxema.size());
    std::string_view xost = qolgan.substr(0, qolgan.find_first_of("/?#"));
    return !xost.empty() && xost.find('@') == std::string_view::npos && xost.front() != '.' &&
           xost.find('.') != std::string_view::npos;
}

std::optional<std::string> published_link(const Papkalar& papkalar, const std::string& id) {
    auto papka = yangilik_papkasi(papkalar);
    if (!papka) return std::nullopt;
    // Reads only the copy on disk, without a fetch and without comparing which address it came
    // from. A failed read, an absent document or an unexpected shape all end in nullopt.
    auto hujjat = read_json_doc(*papka, std::string(kKeshNomi), kFoydalanuvchiHujjatiChegarasi);
    if (!hujjat || !*hujjat) return std::nullopt;
    const json& kesh = **hujjat;
    if (!kesh.is_object() || !kesh.contains("json")) return std::nullopt;
    const json& yangilik = kesh["json"];
    if (!yangilik.is_object() || !yangilik.contains("havolalar")) return std::nullopt;
    const json& havolalar = yangilik["havolalar"];
    // The contains check must come first: operator[] on a const json object with a missing key is
    // undefined behaviour.
    if (!havolalar.is_object() || !havolalar.contains(id)) return std::nullopt;
    const json& havola = havolalar[id];
    if (!havola.is_string()) return std::nullopt;
    // The view points into the string inside hujjat, so the result is copied before that document
    // goes out of scope.
    std::string_view qirqilgan = qirq(havola.get_ref<const std::string&>());
    if (!foydali_havola(qirqilgan)) return std::nullopt;
    return std::string(qirqilgan);
}

}  // namespace lumivar::yangilik
