/*
 * Streams an archive to disk through two callbacks: one judges the answer's head and opens the
 * file, the other writes each piece, counts it and reports progress. Both share the local state of
 * arxivni_yukla, and a callback that stops the transfer leaves its reason in toxtash. After the
 * transfer that state decides which error is returned and whether a file has to be removed.
 */
#include "yangilanish/yuklash.hpp"

#include "lib/fd_io.hpp"
#include "tarmoq/http_agent.hpp"
#include "tarmoq/xatolar.hpp"

#include <fcntl.h>

#include <charconv>
#include <system_error>

namespace lumivar::yangilanish {

namespace {

// Gives no length unless the whole header value is a decimal number that fits 64 bits: "1024"
// yields 1024, while "1024x" or an overflowing value yields nothing. The download then goes on
// without an announced total.
std::optional<std::uint64_t> uzunlik(const tarmoq::HttpJavob& bosh) {
    const auto qiymat = bosh.sarlavha("content-length");
    if (!qiymat || qiymat->empty()) return std::nullopt;
    std::uint64_t n = 0;
    const auto [oxiri, xatolik] = std::from_chars(qiymat->data(), qiymat->data() + qiymat->size(), n);
    if (xatolik != std::errc() || oxiri != qiymat->data() + qiymat->size()) return std::nullopt;
    return n;
}

}  // namespace

Natija<> arxivni_yukla(const std::string& url, const std::filesystem::path& fayl, std::uint64_t soniya,
                       const Hisobot& hisobot, std::uint64_t chegara) {
    const std::string juda_katta =
        shablon("Download request failed: the update archive is larger than {} bytes", std::to_string(chegara));
    std::optional<fd_io::Descriptor> chiqish;
    std::optional<std::uint64_t> jami;
    std::uint64_t yuklandi = 0, oxirgi_hisobot = 0;
    std::optional<std::string> toxtash;  // why the transfer was ended from here

    // Only a successful answer opens the file; any other is answered without its body.
    const tarmoq::BoshQabul bosh = [&](const tarmoq::HttpJavob& j) {
        if (j.status < 200 || j.status > 299) return false;
        // A missing length passes here; the piece-by-piece check below still enforces the limit.
        if (auto n = uzunlik(j); n && *n > chegara) {
            toxtash = juda_katta;
            return false;
        }
        auto f = fd_io::open(fayl, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (!f) {
            toxtash = fd_io::system_text(f.error());
            return false;
        }
        chiqish.emplace(std::move(*f));
        jami = uzunlik(j);
        return true;
    };
    const tarmoq::TanaQabul qabul = [&](std::string_view bolak) {
        // yuklandi never passes chegara, so the subtraction cannot wrap. With a limit of 100 and
        // 90 received, a piece of 10 is written and one of 11 is refused before any of it reaches
        // the file.
        if (bolak.size() > chegara - yuklandi) {
            toxtash = juda_katta;
            return false;
        }
        if (auto yozildi = fd_io::write_all(*chiqish, bolak); !yozildi) {
            toxtash = yozildi.error();
            return false;
        }
        yuklandi += bolak.size();
        // Reports fall on piece boundaries: with pieces of 100,000 bytes the first comes at
        // 300,000, not at 262,144. Without an announced length, a final stretch shorter than the
        // step goes unreported.
        if (yuklandi - oxirgi_hisobot >= kHisobotQadami || (jami && yuklandi == *jami)) {
            hisobot(yuklandi, jami);
            oxirgi_hisobot = yuklandi;
        }
        return true;
    };

    auto natija = [&]() -> Natija<> {
        const auto javob = tarmoq::new_http_agent(soniya).sorov({.url = url}, bosh, qabul);
        // The callbacks' own reason comes first, since it is more exact than whatever the client
        // makes of a stopped transfer.
        if (toxtash) return xato(*toxtash);
        if (!javob) {
            tarmoq::log_transport_failure(javob.error(), "");  // the HTTP client's own words
            return xato("Download request failed");
        }
        // With toxtash empty, an unopened file means the head callback refused the status.
        if (!chiqish) return xato(shablon("Download request failed with status: {}", std::to_string(javob->status)));
        // A failing close counts as a failed download, because an earlier write error may surface
        // only here.
        return chiqish->close();
    }();
    // Removes the file only if this call opened it. After a 404, for example, a file already at
    // that path has been neither truncated nor deleted.
    if (!natija && chiqish) {
        std::error_code ec;
        std::filesystem::remove(fayl, ec);
    }
    return natija;
}

}  // namespace lumivar::yangilanish
