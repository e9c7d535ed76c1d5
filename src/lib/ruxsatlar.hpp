#pragma once
// Which window may call what: "main" every program command, "yordamchi" its fifteen, plus the
// host's own commands ("olay:tingla", "olay:bekor", "oyna:toliq_ekran", "oyna:ustida",
// "oyna:yopishga_tayyor").
#include <span>
#include <string>
#include <string_view>

namespace lumivar {

// One command's grants: which of the two windows may call it.
struct Ruxsat {
    std::string_view buyruq;
    bool main;
    bool yordamchi;
};

// The whole grant table: the program's 114 commands in alphabetical order, then the host's four.
std::span<const Ruxsat> ruxsat_jadvali();

bool ruxsat_bormi(std::string_view oyna, std::string_view buyruq);

// "Command {} not allowed by ACL"
std::string ruxsat_rad_matni(std::string_view buyruq);

}  // namespace lumivar
