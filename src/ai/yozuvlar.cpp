// The AI request and answer records: their JSON forms and the request checks.
#include "ai/yozuvlar.hpp"

#include "ai/sozlama_matn.hpp"
#include "lib/argumentlar.hpp"
#include "lib/yozuv_oquvchi.hpp"

#include <array>

namespace lumivar::ai {

namespace {

// Runs before a YozuvOquvchi is built, so the field readers below work on an object. nom goes into
// the message as the expected type.
Natija<> obyektmi(const json& v, std::string_view nom) {
    if (!v.is_object()) return xato(tur_xatosi(v, shablon("struct {}", nom)));
    return {};
}

bool xizmatmi(std::string_view x) { return x == "gemini" || x == "chatgpt" || x == "claude" || x == "boshqa"; }

constexpr std::array<char, 64> kAlifbo = {
    'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T', 'U', 'V',
    'W', 'X', 'Y', 'Z', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p', 'q', 'r',
    's', 't', 'u', 'v', 'w', 'x', 'y', 'z', '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '+', '/'};

// Turns the alphabet into a table indexed by byte value, so base64_togrimi needs one lookup per
// character. The cast matters because char may be signed, and a byte such as 0xC3 would become a
// negative index.
constexpr std::array<bool, 256> alifbo_jadvali() {
    std::array<bool, 256> t{};
    for (char c : kAlifbo) t[static_cast<unsigned char>(c)] = true;
    return t;
}
constexpr auto kAlifboda = alifbo_jadvali();

}  // namespace

// The second argument of each read says whether the key is required. The outcome of the reads is
// decided in o.natija.
Natija<Rasm> rasm_oqi(const json& v) {
    if (auto o = obyektmi(v, "Rasm"); !o) return xato(o.error());
    YozuvOquvchi o(v);
    Rasm r;
    r.tur = o.matn("tur", true);
    r.data = o.matn("data", true);
    return o.natija(std::move(r));
}

Natija<Sorov> sorov_oqi(const json& v) {
    if (auto o = obyektmi(v, "Sorov"); !o) return xato(o.error());
    YozuvOquvchi o(v);
    Sorov s;
    s.xizmat = o.matn("xizmat", true);
    s.model = o.matn("model", false);
    s.tizim = o.matn("tizim", false);
    s.matn = o.matn("matn", true);
    s.qidiruv = o.bayroq("qidiruv", false);
    s.yangidan = o.bayroq("yangidan", false);
    s.rasmlar = o.royxat<Rasm>("rasmlar", false, rasm_oqi);
    return o.natija(std::move(s));
}

Natija<RasmSorov> rasm_sorov_oqi(const json& v) {
    if (auto o = obyektmi(v, "RasmSorov"); !o) return xato(o.error());
    YozuvOquvchi o(v);
    RasmSorov s;
    s.matn = o.matn("matn", true);
    s.model = o.matn("model", false);
    s.namunalar = o.royxat<Rasm>("namunalar", false, rasm_oqi);
    s.nisbat = o.matn("nisbat", true);
    s.olcham = o.matn("olcham", true);
    return o.natija(std::move(s));
}

Natija<Manba> manba_oqi(const json& v) {
    if (auto o = obyektmi(v, "Manba"); !o) return xato(o.error());
    YozuvOquvchi o(v);
    Manba m;
    m.url = o.matn("url", true);
    m.nom = o.matn("nom", true);
    return o.natija(std::move(m));
}

Natija<Javob> javob_oqi(const json& v) {
    if (auto o = obyektmi(v, "Javob"); !o) return xato(o.error());
    YozuvOquvchi o(v);
    Javob j;
    j.matn = o.matn("matn", true);
    j.manbalar = o.royxat<Manba>("manbalar", true, manba_oqi);
    j.kesildi = o.bayroq("kesildi", true);
    j.keshdan = o.bayroq("keshdan", true);
    // zaxira and qidiruvsiz are not required because javob_json leaves them out when they have no
    // value or are false. An answer it wrote must read back.
    j.zaxira = o.ixtiyoriy_matn("zaxira");
    j.qidiruvsiz = o.bayroq("qidiruvsiz", false);
    return o.natija(std::move(j));
}

json rasm_json(const Rasm& r) { return {{"tur", r.tur}, {"data", r.data}}; }

json sorov_json(const Sorov& s) {
    // Created as an array up front, so a request without images writes [] and not null.
    json rasmlar = json::array();
    for (const auto& r : s.rasmlar) rasmlar.push_back(rasm_json(r));
    return {{"xizmat", s.xizmat}, {"model", s.model},     {"tizim", s.tizim},        {"matn", s.matn},
            {"qidiruv", s.qidiruv}, {"yangidan", s.yangidan}, {"rasmlar", std::move(rasmlar)}};
}

json rasm_sorov_json(const RasmSorov& s) {
    json namunalar = json::array();
    for (const auto& r : s.namunalar) namunalar.push_back(rasm_json(r));
    return {{"matn", s.matn},
            {"model", s.model},
            {"namunalar", std::move(namunalar)},
            {"nisbat", s.nisbat},
            {"olcham", s.olcham}};
}

json manba_json(const Manba& m) { return {{"url", m.url}, {"nom", m.nom}}; }

tartibli_json javob_json(const Javob& j) {
    tartibli_json v = tartibli_json::object();
    v["matn"] = j.matn;
    v["manbalar"] = tartibli_json::array();
    for (const auto& m : j.manbalar) v["manbalar"].push_back({{"url", m.url}, {"nom", m.nom}});
    v["kesildi"] = j.kesildi;
    v["keshdan"] = j.keshdan;
    if (j.zaxira) v["zaxira"] = *j.zaxira;
    if (j.qidiruvsiz) v["qidiruvsiz"] = true;
    return v;
}

std::string javob_matni(const Javob& j, int bosh_joy) {
    // With the replace handler, invalid UTF-8 in an answer becomes U+FFFD. The default handler
    // would throw, and the answer could not be written.
    return javob_json(j).dump(bosh_joy, ' ', false, tartibli_json::error_handler_t::replace);
}

void apply_settings_to_request(Sorov& sorov, const Sozlama& sozlama) {
    // A model of white space alone counts as blank, so it is replaced here instead of failing
    // model_nomi_togrimi later.
    if (ochir_bosh_joy(sorov.model).empty()) {
        if (sorov.xizmat == "gemini") sorov.model = sozlama.gemini;
        else if (sorov.xizmat == "chatgpt") sorov.model = sozlama.chatgpt;
        else if (sorov.xizmat == "claude") sorov.model = sozlama.claude;
        else sorov.model = sozlama.boshqa;
    }
    // Cleared first, so parameters left in the request cannot reach another service or survive a
    // boshqaParam that fails its check.
    sorov.qoshimcha.reset();
    if (sorov.xizmat == "boshqa")
        if (auto p = check_extra_params(sozlama.boshqaParam)) sorov.qoshimcha = std::move(*p);
}

// Works on bytes: a name of 100 passes and one of 101 does not. Bytes of a non-ASCII letter match
// none of the ranges, so such a name is refused.
bool model_nomi_togrimi(std::string_view model) {
    if (model.empty() || model.size() > 100) return false;
    for (char c : model) {
        const bool harf = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!harf && c != '-' && c != '.' && c != '/' && c != ':' && c != '_') return false;
    }
    return true;
}

// At most two "=" at the end are taken as padding, and "=" is not in the table, so one anywhere
// else fails. "QQ==" has its first two characters checked and passes, while "A===" fails on its
// second character. An empty text passes, so callers must test for that themselves.
bool base64_togrimi(std::string_view m) {
    if (m.size() % 4 != 0) return false;
    std::size_t toldiruv = 0;
    if (m.ends_with("==")) toldiruv = 2;
    else if (m.ends_with('=')) toldiruv = 1;
    for (std::size_t i = 0; i < m.size() - toldiruv; ++i)
        if (!kAlifboda[static_cast<unsigned char>(m[i])]) return false;
    return true;
}

// The model must already be filled in, by apply_settings_to_request or the caller, because an
// empty name is refused.
Natija<> validate_text_request(const Sorov& s) {
    if (!xizmatmi(s.xizmat)) return xato("Bu xizmat ulanmagan.");
    if (!model_nomi_togrimi(s.model))
        return xato("Model nomi noto'g'ri yoki kiritilmagan: Sozlamalarda tekshiring.");
    if (ochir_bosh_joy(s.matn).empty()) return xato("So'rov matni bo'sh.");
    // The limit is on the sum: 300,000 characters of matn with 150,000 of tizim are refused,
    // though each alone would fit.
    if (belgilar_soni(s.matn) + belgilar_soni(s.tizim) > kSorovUzunligi) return xato("So'rov juda uzun.");
    if (s.xizmat == "boshqa" && s.qidiruv)
        return xato("«Boshqa» xizmatda Google qidiruvi yo'q: faktlarni tekshirishni o'chiring.");
    return check_request_images(s.rasmlar);
}

Natija<> check_request_images(const std::vector<Rasm>& rasmlar) {
    if (rasmlar.size() > kRasmlarChegarasi)
        return xato(shablon("Bitta so'rovda {} tadan ko'p rasm bo'lmaydi.", std::to_string(kRasmlarChegarasi)));
    std::size_t jami = 0;
    for (std::size_t i = 0; i < rasmlar.size(); ++i) {
        const Rasm& r = rasmlar[i];
        // Messages count images from 1, so the first image is reported as 1.
        const std::string n = std::to_string(i + 1);
        if (r.tur != "image/jpeg" && r.tur != "image/png" && r.tur != "image/webp")
            return xato(shablon("{}-rasm turi qo'llanmaydi: JPEG, PNG yoki WebP bo'lsin.", n));
        // The length is in Base64 characters, not decoded bytes: the full 5,242,880 characters
        // hold about 3,932,160 bytes. Emptiness is tested here because base64_togrimi accepts an
        // empty text.
        const std::size_t uzunlik = belgilar_soni(r.data);
        if (uzunlik == 0 || uzunlik > kRasmHajmi)
            return xato(shablon("{}-rasm bo'sh yoki juda katta (5 MB gacha).", n));
        if (!base64_togrimi(r.data)) return xato(shablon("{}-rasm buzuq.", n));
        jami += uzunlik;
    }
    // Three images of the full size add up to exactly 15,728,640 and pass. Four of 5,000,000
    // characters each make 20,000,000 and are refused, though each one is within its own limit.
    if (jami > kRasmlarJamiHajmi) return xato("Rasmlar jami juda katta (15 MB gacha).");
    return {};
}

}  // namespace lumivar::ai
