#pragma once
// Standard Base64 (with its padding) of the services' answers and of signed files.
#include <optional>
#include <string>
#include <string_view>

namespace lumivar::tarmoq {

// The decoded bytes; none for any character outside the alphabet, missing padding or stray bits.
// `otkaz` lists characters to skip (the line breaks of a wrapped text); null skips nothing.
std::optional<std::string> base64_och(std::string_view matn, const char* otkaz = nullptr);

}  // namespace lumivar::tarmoq
