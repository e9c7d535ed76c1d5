/*
 * Decodes minisign keys and signatures and checks a downloaded file against them. Both readers
 * undo the outer Base64 of the whole file text, split it into lines and decode the inner Base64
 * lines, accepting exact lengths only. Their results go to tekshir, which compares the key ids,
 * then verifies the signature over the file and last the global signature over the trusted
 * comment. A caller must wait for its success before relying on the file or the comment.
 */
#include "yangilanish/minisign.hpp"

#include "lib/fd_io.hpp"
#include "tarmoq/base64.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace lumivar::yangilanish::minisign {

namespace {

constexpr std::string_view kKalitXato = "The update public key is not a minisign public key";
constexpr std::string_view kImzoXato = "The update signature is not a minisign signature";
constexpr std::string_view kBoshqaKalit = "The update was signed with a different key";
constexpr std::string_view kFaylXato = "The update's signature does not match the downloaded file";
constexpr std::string_view kIzohXato = "The update signature's trusted comment does not verify";

constexpr std::string_view kIshonchsiz = "untrusted comment: ";
constexpr std::string_view kIshonchli = "trusted comment: ";
constexpr std::size_t kBolak = 64 * 1024;

// The local static runs sodium_init once, even when threads arrive together. It returns 1 when the
// library was already initialised, which is success as well, hence `>= 0`.
bool sodium_tayyor() {
    static const bool tayyor = sodium_init() >= 0;
    return tayyor;
}

// Strict Base64 with padding; `bosh_joy` lists characters to skip (line breaks of a wrapped text).
std::optional<std::vector<std::uint8_t>> base64_och(std::string_view matn, const char* bosh_joy = nullptr) {
    auto baytlar = tarmoq::base64_och(matn, bosh_joy);
    if (!baytlar) return std::nullopt;
    return std::vector<std::uint8_t>(baytlar->begin(), baytlar->end());
}

// The lines of a file's text, each without its line break.
std::vector<std::string> satrlar(const std::vector<std::uint8_t>& baytlar) {
    std::vector<std::string> out;
    std::string_view qolgan(reinterpret_cast<const char*>(baytlar.data()), baytlar.size());
    while (!qolgan.empty()) {
        const auto i = qolgan.find('\n');
        // Without a further '\n', `i` is npos and substr takes all that remains. "a\r\n\nb" thus
        // gives "a", "" and "b", and a final line break adds no empty line.
        std::string_view satr = qolgan.substr(0, i);
        if (satr.ends_with('\r')) satr.remove_suffix(1);
        out.emplace_back(satr);
        qolgan = i == std::string_view::npos ? std::string_view() : qolgan.substr(i + 1);
    }
    return out;
}

// Skips line breaks and blanks in the outer Base64 only; the inner lines are decoded without that
// leniency. Callers pass a `kamida` of at least 2, which lets them index that many lines and makes
// out[0] valid here.
std::optional<std::vector<std::string>> fayl_satrlari(std::string_view base64_matn, std::size_t kamida) {
    auto fayl = base64_och(base64_matn, " \t\r\n");
    if (!fayl) return std::nullopt;
    auto out = satrlar(*fayl);
    if (out.size() < kamida || !out[0].starts_with(kIshonchsiz)) return std::nullopt;
    return out;
}

// Reads N bytes from `dan` without a length of its own, so the callers compare the decoded size
// first.
template <std::size_t N>
void nusxala(std::array<std::uint8_t, N>& ga, const std::uint8_t* dan) {
    std::copy(dan, dan + N, ga.begin());
}

// The BLAKE2b-512 digest of the file, or the file itself, as the signed message.
Natija<std::vector<std::uint8_t>> imzolangan_xabar(const std::filesystem::path& fayl, bool oldindan_xesh) {
    auto fd = fd_io::open(fayl, O_RDONLY | O_CLOEXEC);
    if (!fd) return xato(fd_io::system_text(fd.error()));
    crypto_generichash_state holat;
    // No key and the longest digest, 64 bytes, which must match the length given to
    // crypto_generichash_final.
    if (oldindan_xesh) crypto_generichash_init(&holat, nullptr, 0, crypto_generichash_BYTES_MAX);
    std::vector<std::uint8_t> xabar;
    std::vector<std::uint8_t> bufer(kBolak);
    for (;;) {
        const ssize_t n = ::read(fd->get(), bufer.data(), bufer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return xato(fd_io::system_text(errno));
        if (n == 0) break;
        if (oldindan_xesh) {
            crypto_generichash_update(&holat, bufer.data(), static_cast<std::size_t>(n));
        } else {
            // In this mode the message is the file itself, so all of it ends up in memory; the
            // prehashed mode holds one buffer and the digest.
            xabar.insert(xabar.end(), bufer.begin(), bufer.begin() + n);
        }
    }
    if (oldindan_xesh) {
        xabar.resize(crypto_generichash_BYTES_MAX);
        crypto_generichash_final(&holat, xabar.data(), xabar.size());
    }
    return xabar;
}

}  // namespace

Natija<OchiqKalit> ochiq_kalit_oqi(std::string_view base64_matn) {
    const auto satr = fayl_satrlari(base64_matn, 2);
    if (!satr) return xato(std::string(kKalitXato));
    const auto bayt = base64_och((*satr)[1]);
    // 42 bytes: the two algorithm letters, the id at offset 2 and the key at offset 10. Lines
    // after the second are ignored.
    if (!bayt || bayt->size() != 2 + 8 + 32 || (*bayt)[0] != 'E' || (*bayt)[1] != 'd')
        return xato(std::string(kKalitXato));
    OchiqKalit k;
    nusxala(k.id, bayt->data() + 2);
    nusxala(k.kalit, bayt->data() + 10);
    return k;
}

Natija<Imzo> imzo_oqi(std::string_view base64_matn) {
    const auto satr = fayl_satrlari(base64_matn, 4);
    if (!satr || !(*satr)[2].starts_with(kIshonchli)) return xato(std::string(kImzoXato));
    const auto bayt = base64_och((*satr)[1]);
    const auto umumiy = base64_och((*satr)[3]);
    // 74 bytes, laid out like the key but with a 64-byte signature from offset 10. The size tests
    // come before the indexing and copying that depend on them.
    if (!bayt || bayt->size() != 2 + 8 + 64 || (*bayt)[0] != 'E' || ((*bayt)[1] != 'd' && (*bayt)[1] != 'D') ||
        !umumiy || umumiy->size() != 64)
        return xato(std::string(kImzoXato));
    Imzo im;
    im.oldindan_xesh = (*bayt)[1] == 'D';
    nusxala(im.id, bayt->data() + 2);
    nusxala(im.imzo, bayt->data() + 10);
    im.ishonchli_izoh = (*satr)[2].substr(kIshonchli.size());
    nusxala(im.umumiy_imzo, umumiy->data());
    return im;
}

Natija<> tekshir(const OchiqKalit& kalit, const Imzo& imzo, const std::filesystem::path& fayl) {
    if (!sodium_tayyor()) return xato("libsodium could not be initialised");
    // An id is a label and proves nothing by itself; comparing it first gives a clearer error than
    // a failed verification would.
    if (kalit.id != imzo.id) return xato(std::string(kBoshqaKalit));

    auto xabar = imzolangan_xabar(fayl, imzo.oldindan_xesh);
    if (!xabar) return xato(xabar.error());
    if (crypto_sign_verify_detached(imzo.imzo.data(), xabar->data(), xabar->size(), kalit.kalit.data()) != 0)
        return xato(std::string(kFaylXato));

    // Rebuilds the message of the global signature: the 64 signature bytes, then the comment
    // without its prefix. An 11-character comment makes 75 bytes. This binds the comment to this
    // very signature, so one taken from another signature file fails.
    std::vector<std::uint8_t> umumiy(imzo.imzo.begin(), imzo.imzo.end());
    umumiy.insert(umumiy.end(), imzo.ishonchli_izoh.begin(), imzo.ishonchli_izoh.end());
    if (crypto_sign_verify_detached(imzo.umumiy_imzo.data(), umumiy.data(), umumiy.size(), kalit.kalit.data()) != 0)
        return xato(std::string(kIzohXato));
    return {};
}

}  // namespace lumivar::yangilanish::minisign
