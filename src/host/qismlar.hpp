#pragma once
// The program put together from its subsystems: the command table built from each subsystem's rows
// and the state objects they declare.
#include "lib/buyruqlar.hpp"
#include "lib/ilova.hpp"

#include <string_view>

namespace lumivar::host {

// The program's table, built once.
const BuyruqJadvali& buyruq_jadvali();

// Whether the program's table has this exact name.
bool buyruq_bormi(std::string_view nom);

// Points the handle at the program's table and creates the state objects it declares; before the
// first command.
void ilovani_ula(Ilova& ilova);

}  // namespace lumivar::host
