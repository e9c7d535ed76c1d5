#include "lib/hujjat.hpp"

#include "lib/fayl.hpp"
#include "lib/fd_io.hpp"
#include "lib/ilova.hpp"
#include "lib/json_oqish.hpp"
#include "lib/tizim_xatosi.hpp"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string_view>

namespace lumivar {

namespace {

constexpr std::string_view kOqibBolmadi = "{} faylini o'qib bo'lmadi: {}";
constexpr std::string_view kBuzilgan = "{} fayli buzilgan: {}";
constexpr std::string_view kYozibBolmadi = "{} faylini yozib bo'lmadi: {}";
constexpr std::string_view kZaxiraYozilmadi = "{} zaxirasini yozib bo'lmadi: {}";

// The library's messages start with an identifier such as "[json.exception.parse_error.101] ".
std::string library_text(const json::exception& e) {
    std::string_view matn = e.what();
    if (matn.starts_with("[json.exception.")) {
        if (auto end = matn.find("] "); end != std::string_view::npos) matn.remove_prefix(end + 2);
    }
    return std::string(matn);
}

// The library writes exponents as "e+20" and "e-07"; the shortest form that reads back is "e20"
// and "e-7". Outside strings an 'e' followed by a sign can only be a number's exponent.
std::string shorten_exponents(const std::string& matn) {
    std::string out;
    out.reserve(matn.size());
    bool in_string = false;
    for (std::size_t i = 0; i < matn.size(); ++i) {
        char c = matn[i];
        out += c;
        if (in_string) {
            if (c == '\\' && i + 1 < matn.size()) out += matn[++i];
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == 'e' && i + 1 < matn.size() && (matn[i + 1] == '+' || matn[i + 1] == '-')) {
            if (matn[++i] == '-') out += '-';
            while (i + 2 < matn.size() && matn[i + 1] == '0' && matn[i + 2] >= '0' && matn[i + 2] <= '9') ++i;
        }
    }
    return out;
}

Natija<std::string> serialise(const json& qiymat) {
    // The indented form grows with the square of the depth; nothing deeper than the reader takes is
    // ever written.
    if (json_chuqurligi(qiymat) > kJsonChuqurligi)
        return xato("nesting deeper than " + std::to_string(kJsonChuqurligi) + " levels");
    try {
        return shorten_exponents(qiymat.dump(2, ' ', false));
    } catch (const json::exception& e) {
        return xato(library_text(e));
    }
}

// A document's version: a plain non-negative integer `versiya` of a top-level object. Parsing gives
// such a number the unsigned type; a signed integer is a negative one, a parsed "-0", or a literal
// built in code, of which only the positive ones count.
std::optional<std::uint64_t> versiya(const json& qiymat) {
    if (!qiymat.is_object()) return std::nullopt;
    auto it = qiymat.find("versiya");
    if (it == qiymat.end()) return std::nullopt;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->type() == json::value_t::number_integer && it->get<std::int64_t>() > 0)
        return static_cast<std::uint64_t>(it->get<std::int64_t>());
    return std::nullopt;
}

Natija<std::optional<std::string>> read_bytes(const fs::path& yol, const std::string& nom, std::size_t chegara) {
    auto baytlar = fd_io::read_file(yol, chegara);
    if (!baytlar && baytlar.error().err == ENOENT) return std::nullopt;
    if (!baytlar && baytlar.error().err == EFBIG) return xato(shablon(kBuzilgan, nom, katta_fayl_matni(chegara)));
    if (!baytlar) return xato(shablon(kOqibBolmadi, nom, baytlar.error().matn));
    return std::move(*baytlar);
}

Natija<json> parse_document(std::string_view baytlar, const std::string& nom, std::size_t chegara,
                            std::vector<json::json_pointer>* takrorlar = nullptr) {
    // The library would skip a byte-order mark silently; a document must not start with one.
    if (baytlar.starts_with("\xEF\xBB\xBF"))
        return xato(shablon(kBuzilgan, nom, "parse error at line 1, column 1: byte-order mark before the value"));
    auto qiymat = json_oqi(baytlar, hujjat_qiymatlari(chegara), takrorlar);
    if (!qiymat) return xato(shablon(kBuzilgan, nom, qiymat.error()));
    return qiymat;
}

fs::path backup_name(const std::string& nom, std::uint64_t eski) {
    std::string_view asos = nom;
    if (asos.ends_with(".json")) asos.remove_suffix(5);
    return shablon("{}.v{}.bak.json", asos, std::to_string(eski));
}

// Keeps the stored bytes once per stored version before a higher version replaces them. A stored
// document that is missing, unreadable, broken or unversioned (or a link) is simply written over.
Natija<> keep_backup(int papka, const std::string& nom, std::uint64_t yangi, std::size_t chegara) {
    auto saqlangan = fd_io::read_file_at(papka, nom.c_str(), chegara);
    if (!saqlangan) return {};
    auto qiymat = parse_document(*saqlangan, nom, chegara);
    if (!qiymat) return {};
    auto eski = versiya(*qiymat);
    if (!eski || *eski >= yangi) return {};

    // The copy is complete before it takes the backup's name (a program killed while copying
    // leaves only a temporary file), and an existing file, folder or link of that name stays.
    auto yozildi = write_new_file_at(papka, backup_name(nom, *eski).string(), *saqlangan, ".yozilmoqda");
    if (!yozildi) return xato(shablon(kZaxiraYozilmadi, nom, yozildi.error()));
    return {};
}

}  // namespace

Natija<json> read_user_doc(const Papkalar& papkalar, const std::string& nom, std::size_t chegara) {
    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    auto hujjat = read_json_doc(*papka, nom, chegara);
    if (!hujjat) return xato(hujjat.error());
    if (!*hujjat) return json(nullptr);
    return std::move(**hujjat);
}

Natija<> write_user_doc(const Papkalar& papkalar, const std::string& nom, const json& qiymat, std::size_t chegara,
                        const PapkaQulfi& qulf) {
    auto papka = app_data_dir(papkalar);
    if (!papka) return xato(papka.error());
    return write_json_files(*papka, nom, qiymat, chegara, qulf);
}

std::string katta_fayl_matni(std::size_t chegara) {
    return shablon("fayl {} MB dan katta", std::to_string(chegara >> 20));
}

Natija<fs::path> app_data_dir(const Papkalar& papkalar) {
    auto ildiz = papkalar.malumot_ildizi();
    if (!ildiz) return xato(ildiz.error());
    return *ildiz / kIdentifikator;
}

Natija<fs::path> whisper_dir(const Papkalar& papkalar) {
    auto papka = app_data_dir(papkalar);
    if (!papka) return papka;
    return *papka / "whisper";
}

Natija<std::optional<json>> read_json_doc(const fs::path& papka, const std::string& nom, std::size_t chegara) {
    std::vector<json::json_pointer> takrorlar;
    return read_json_doc(papka, nom, chegara, takrorlar);
}

Natija<std::optional<json>> read_json_doc(const fs::path& papka, const std::string& nom, std::size_t chegara,
                                          std::vector<json::json_pointer>& takrorlar) {
    auto baytlar = read_bytes(papka / nom, nom, chegara);
    if (!baytlar) return xato(baytlar.error());
    if (!*baytlar) return std::nullopt;
    auto qiymat = parse_document(**baytlar, nom, chegara, &takrorlar);
    if (!qiymat) return xato(qiymat.error());
    return std::move(*qiymat);
}

Natija<TayyorHujjat> prepare_json_doc(const std::string& nom, const json& qiymat, std::size_t chegara) {
    // Counted first: the indented text of millions of tiny values is many times their own size.
    if (const auto eng_kop = hujjat_qiymatlari(chegara); json_qiymatlari(qiymat) > eng_kop)
        return xato(shablon(kYozibBolmadi, nom, shablon("{} dan ortiq qiymat", std::to_string(eng_kop))));
    auto matn = serialise(qiymat);
    if (!matn) return xato(matn.error());
    if (matn->size() > chegara) return xato(shablon(kYozibBolmadi, nom, katta_fayl_matni(chegara)));
    return TayyorHujjat{nom, std::move(*matn), versiya(qiymat), chegara};
}

Natija<> store_json_doc_at(int papka, const TayyorHujjat& hujjat) {
    if (hujjat.versiya) {
        if (auto zaxira = keep_backup(papka, hujjat.nom, *hujjat.versiya, hujjat.chegara); !zaxira) return zaxira;
    }
    auto yozildi = replace_file_at(papka, hujjat.nom, hujjat.matn, ".yozilmoqda");
    if (!yozildi) return xato(shablon(kYozibBolmadi, hujjat.nom, yozildi.error()));
    return {};
}

Natija<> write_json_files_at(int papka, const std::string& nom, const json& qiymat, std::size_t chegara,
                             const PapkaQulfi& qulf) {
    // Made ready before the lock, which then lasts only for the file work.
    auto tayyor = prepare_json_doc(nom, qiymat, chegara);
    if (!tayyor) return xato(tayyor.error());
    if (auto olindi = qulfla(qulf, papka); !olindi) return olindi;
    return store_json_doc_at(papka, *tayyor);
}

Natija<> write_json_files(const fs::path& papka, const std::string& nom, const json& qiymat, std::size_t chegara,
                          const PapkaQulfi& qulf) {
    std::error_code ec;
    fs::create_directories(papka, ec);
    if (ec) return xato(shablon(kYozibBolmadi, nom, tizim_xatosi(ec)));
    // Opened once: every later step acts on this folder, even when its path is swapped for a link meanwhile.
    auto joy = fd_io::open(papka, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (!joy) return xato(shablon(kYozibBolmadi, nom, fd_io::system_text(joy.error())));
    return write_json_files_at(joy->get(), nom, qiymat, chegara, qulf);
}

std::string json_matni(const json& qiymat) {
    return shorten_exponents(qiymat.dump(2, ' ', false, json::error_handler_t::replace));
}

}  // namespace lumivar
