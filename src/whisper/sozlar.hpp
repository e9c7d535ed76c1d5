#pragma once
// A project's word timings, ovoz/sozlar.json: read and written whole for the page.
#include "lib/hujjat.hpp"
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace lumivar::whisper {

// sozlar_oqi {papka}: the document's JSON, or null when it is missing.
Natija<nlohmann::json> sozlar_oqi(const std::filesystem::path& papka);

// sozlar_yoz {papka, malumot}: the value unchanged into <papka>/ovoz/sozlar.json.
// The folder is opened once, and `qulf` given it before the write.
Natija<> sozlar_yoz(const std::filesystem::path& papka, const nlohmann::json& malumot, const PapkaQulfi& qulf = {});

}  // namespace lumivar::whisper
