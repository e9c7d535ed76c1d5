#pragma once
// Entry names of a project package: the one rule every name must pass, where an entry lands in the
// new project folder, and how a stored name becomes text.
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::paket {

inline constexpr std::size_t kNomChegarasi = 499;

// 1 to 499 bytes, no leading "/", no "\" or ":", and every "/"-separated piece non-empty and neither
// "." nor "..".
bool package_entry_path_ok(std::string_view nom);

// The entry's place relative to the new project folder, or nothing for an entry that is not unpacked.
std::optional<std::string> map_package_entry(std::string_view nom);

// A stored name as text: the bytes themselves when they are UTF-8, else each byte read in IBM code
// page 437.
std::string entry_name_text(std::string_view xom);

}  // namespace lumivar::paket
