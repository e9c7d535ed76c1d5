#pragma once
// The user's library: the channel, template, style and character documents in the app-data folder,
// kept whole (the page normalises them), and the channels' logo copies.
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>
#include <string_view>

namespace lumivar::kutubxona {

using json = nlohmann::json;

// 3 to 60 bytes, "k-" first, then only a-z, 0-9 and "-".
bool logo_id_togrimi(std::string_view id);

// Copies `manba` (png, jpg/jpeg or webp, a plain file of at most 10 MiB) to
// <app-data>/logolar/<id>-<ms>.<ext> and removes the channel's older copies; answers the new path.
Natija<std::string> logo_saqla(const Papkalar& papkalar, const std::string& id, const std::string& manba,
                               std::chrono::system_clock::time_point hozir = std::chrono::system_clock::now());

}  // namespace lumivar::kutubxona
