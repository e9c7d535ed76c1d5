#pragma once
// The project folder as the back end keeps it: the document `loyiha.json` stored whole and never
// interpreted, its one plain backup, the fixed subfolders, the folder's status, the default place
// for new projects and a file's size and time.
#include "lib/hujjat.hpp"
#include "lib/natija.hpp"
#include "lib/xizmatlar.hpp"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>

namespace lumivar::loyiha {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The stored document, or null when the folder has none.
Natija<json> loyiha_oqi(const fs::path& papka);

// "Bu papkada loyiha allaqachon bor." when anything named loyiha.json is there; otherwise makes
// rasm, video, ovoz and eksport (with the folder's parents) and writes the document.
Natija<> loyiha_yarat(const fs::path& papka, const json& malumot);

// Keeps the stored document as loyiha.zaxira.json, then writes the new one; without a stored
// document "Bu papkada loyiha topilmadi.". The folder is opened once, and `qulf` given it before
// anything there is read or written.
Natija<> loyiha_saqla(const fs::path& papka, const json& malumot, const PapkaQulfi& qulf = {});

// {bor, loyihaBor, promptlar, rasm, video, ovoz, eksport, prevyu}.
Natija<json> papka_holati(const fs::path& papka);

// The Downloads folder joined with "Lumivar"; not created here.
Natija<std::string> standart_joy(const Papkalar& papkalar);

// {hajm, ozgargan}; a failed look-up is the system's description alone.
Natija<json> fayl_izi(const fs::path& yol);

// A last-write time as Unix milliseconds, rounded down; a time before 1970 is 0.
std::uint64_t unix_ms(const std::timespec& vaqt);

}  // namespace lumivar::loyiha
