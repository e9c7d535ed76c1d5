#pragma once
// UTF-8 text helpers shared by the AI settings and request checks: Unicode white space, trimming and
// counting characters.
#include <cstddef>
#include <string_view>

namespace lumivar::ai {

// The Unicode White_Space characters.
bool bosh_joymi(char32_t c);

// Control characters (U+0000 to U+0020, U+007F to U+009F) and Unicode white space.
bool maxsus_belgimi(char32_t c);

// The next character of `s` from byte `i`, moving `i` past it; an invalid sequence gives U+FFFD and
// moves one byte.
char32_t keyingi_belgi(std::string_view s, std::size_t& i);

// `s` without leading and trailing Unicode white space.
std::string_view ochir_bosh_joy(std::string_view s);

// The number of characters (Unicode scalar values) of valid UTF-8 text.
std::size_t belgilar_soni(std::string_view s);

}  // namespace lumivar::ai
