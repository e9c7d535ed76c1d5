#include "host/dialoglar_oynasiz.hpp"
#include "lib/fd_io.hpp"
#include "lib/json_oqish.hpp"

#include <string>
#include <string_view>

namespace lumivar::host {

using nlohmann::json;

namespace {

constexpr std::size_t kJavoblarEngKatta = std::size_t{16} << 20;

}  // namespace

OynasizDialoglar::OynasizDialoglar(std::optional<fs::path> javoblar) : javoblar_(std::move(javoblar)) {}

Natija<std::optional<json>> OynasizDialoglar::next_answer() {
    std::lock_guard lock(mu_);
    if (!javoblar_) return std::nullopt;
    // Read afresh each time, so a test may append answers while the program runs.
    auto matn = fd_io::read_file(*javoblar_, kJavoblarEngKatta);
    if (!matn) return std::nullopt;
    std::string_view qolgan = *matn;
    for (std::size_t n = 0; n < olingan_ && !qolgan.empty(); ++n) {
        const auto i = qolgan.find('\n');
        qolgan = i == std::string_view::npos ? std::string_view() : qolgan.substr(i + 1);
    }
    if (qolgan.empty()) return std::nullopt;
    const std::string qator(qolgan.substr(0, qolgan.find('\n')));
    std::size_t raqam = ++olingan_;
    json javob = json_yoki_bekor(qator);
    if (javob.is_discarded()) return xato(shablon("dialog answer {} is not JSON", std::to_string(raqam)));
    if (javob.is_null()) return std::nullopt;
    return javob;
}

Natija<std::optional<std::string>> OynasizDialoglar::next_path() {
    auto javob = next_answer();
    if (!javob) return xato(javob.error());
    if (!*javob) return std::nullopt;
    if (!(*javob)->is_string()) return xato("dialog answer is not a path");
    return (*javob)->get<std::string>();
}

Natija<std::optional<std::vector<std::string>>> OynasizDialoglar::fayllar(const std::string&,
                                                                          const std::vector<FaylFiltri>&, bool) {
    auto javob = next_answer();
    if (!javob) return xato(javob.error());
    if (!*javob) return std::nullopt;
    const json& j = **javob;
    if (j.is_string()) return std::vector<std::string>{j.get<std::string>()};
    if (!j.is_array()) return xato("dialog answer is not a list of paths");
    std::vector<std::string> yollar;
    for (const json& y : j) {
        if (!y.is_string()) return xato("dialog answer is not a list of paths");
        yollar.push_back(y.get<std::string>());
    }
    return yollar;
}

Natija<std::optional<std::string>> OynasizDialoglar::papka(const std::string&) { return next_path(); }

Natija<std::optional<std::string>> OynasizDialoglar::saqlash(const std::string&, const std::string&,
                                                             const std::string&, const std::vector<FaylFiltri>&) {
    return next_path();
}

}  // namespace lumivar::host
