#pragma once
// The news feed's back end: the maker's news document, fetched with a short time-out and kept on disk as
// the last good copy, and the media it names, downloaded once into the news folder for the page to play.
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"
#include "tarmoq/http_agent.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::yangilik {

namespace fs = std::filesystem;

inline constexpr std::uint64_t kHujjatSoniya = 10;
inline constexpr std::size_t kHujjatChegarasi = 262'144;  // a longer news body is cut here
inline constexpr std::uint64_t kMediaSoniya = 1800;
inline constexpr std::uint64_t kMediaChegarasi = 524'288'000;
inline constexpr std::string_view kBoglanibBolmadi = "Server bilan bog'lanib bo'lmadi: {}";

// <app data>/yangilik: the cached document `yangilik.json` and the downloaded media.
Natija<fs::path> yangilik_papkasi(const Papkalar& papkalar);
inline constexpr std::string_view kKeshNomi = "yangilik.json";

// Whether a link published in the news may be opened: https, 8 to 300 bytes of the link characters,
// a host with a dot, no "@" and no leading dot. `havola` is already trimmed.
bool foydali_havola(std::string_view havola);

// The link that the cached news publishes for `id` (trimmed), when there is a usable one.
std::optional<std::string> published_link(const Papkalar& papkalar, const std::string& id);

// Both commands fetch only https addresses, and plain http only on this machine: "http://127.0.0.1:" or
// "http://localhost:" with the host that address really names.
bool news_address_allowed(std::string_view manzil);

// The part before the first "/" after "://", or the whole address when none follows; nothing without "://".
std::optional<std::string_view> url_origin(std::string_view manzil);

// The extension of the address's last path segment (query and fragment cut off), in lower case, when it
// is mp4, webm, jpg, jpeg, png or webp.
std::optional<std::string> news_media_extension(std::string_view manzil);

// The first 10 bytes of the SHA-256 of the address as 20 lower-case hexadecimal digits, ".", the extension.
std::string media_file_name(std::string_view manzil, std::string_view kengaytma);

// A GET of `manzil` (at the scheme, host and port of LUMIVAR_URL_YANGILIK when that is set) that hands the
// body of a 2xx answer to `qabul` piece by piece; `qabul` may end the transfer by answering false, which is
// no failure here. Fails with kBoglanibBolmadi when no answer came, "Server javobi: {}" for a status outside
// 200 to 299, and `uzilish` filled with the client's text when the body broke off.
Natija<> news_http_get(std::string_view manzil, std::uint64_t soniya, const tarmoq::TanaQabul& qabul,
                       std::string_view uzilish);

// yangilik_ol {manba}: the news document, saved as the last good copy; when the fetch fails, the last copy
// fetched from that same address.
Natija<nlohmann::json> yangilik_ol(const Papkalar& papkalar, const std::string& manba);

// Downloads `manzil` to `yol` (whose folder exists) through a working file "<yol>.<random>.qism" of its own,
// so that concurrent downloads never share one, and a rename: `yol` never holds part of a file. Fails with
// "Yuklash uzildi: {}", "Fayl juda katta" past `chegara` bytes, or the system's text; no working file stays.
Natija<> media_yuklash(const fs::path& yol, std::string_view manzil, std::uint64_t soniya = kMediaSoniya,
                       std::uint64_t chegara = kMediaChegarasi);

// yangilik_fayl {manba, url}: the local path of the media file at `url`, downloaded on the first ask and
// allowed in the asset scope.
Natija<std::string> yangilik_fayl(const Papkalar& papkalar, MediaDoirasi& media, const std::string& manba,
                                  const std::string& url);

}  // namespace lumivar::yangilik
