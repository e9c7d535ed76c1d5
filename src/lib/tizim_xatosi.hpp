#pragma once
// The system's error codes in Uzbek words. File work reports its failures after an Uzbek sentence
// ("loyiha.json faylini o'qib bo'lmadi: ..."), or alone; the system's own English never reaches the user.
#include <string>
#include <system_error>

namespace lumivar {

// The words for an errno value ("bunday fayl yoki papka yo'q" for ENOENT); a code file work does
// not meet is named by its number ("tizim xatosi (kod 123)").
std::string tizim_xatosi(int err);

// The same for an error code of the system or generic category; another category's code is named by
// that category and number.
std::string tizim_xatosi(const std::error_code& ec);

}  // namespace lumivar
