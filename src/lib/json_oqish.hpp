#pragma once
// The one reader for JSON that comes from outside: command arguments, documents on disk, answers of
// the outside services. It parses as the library does, but refuses nesting deeper than
// kJsonChuqurligi before any tree that deep exists, so nothing recursive (copies, comparisons, the
// indented writer) ever walks one.
#include "lib/natija.hpp"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string_view>
#include <vector>

namespace lumivar {

using json = nlohmann::json;

// Far deeper than any document or answer of ours; shallow enough for every recursive walk on any
// of our threads' stacks.
inline constexpr std::size_t kJsonChuqurligi = 512;

// The whole text as one JSON value. Of two members with the same key the later one wins. The error
// is the library's description without its "[json.exception...] " prefix ("parse error at line 1,
// column 3: syntax error ..."); too deep a text reads "parse error at line 1, column 513: nesting
// deeper than 512 levels".
Natija<json> json_oqi(std::string_view matn);

// As above, and notes in `takrorlar` (in text order) where a key was given again in its object: the
// pointer of that member ("/args/sorov/matn").
Natija<json> json_oqi(std::string_view matn, std::vector<json::json_pointer>& takrorlar);

// As above, also refusing a text of more than `qiymatlar` values (each scalar, array and object;
// keys are not counted) before more than that many exist, since a document's parse costs time and
// memory by its values rather than its bytes: "parse error at line 1, column 40: more than 500000
// values". `takrorlar` may be null.
Natija<json> json_oqi(std::string_view matn, std::size_t qiymatlar, std::vector<json::json_pointer>* takrorlar);

// What a capped read built before the cap refused the text, for a caller that still answers it (the
// members of an envelope read so far). `juda_kop` tells that refusal from any other.
struct QismanOqilgan {
    json qiymat;
    bool juda_kop = false;
};
Natija<json> json_oqi(std::string_view matn, std::size_t qiymatlar, std::vector<json::json_pointer>* takrorlar,
                      QismanOqilgan& qisman);

// The number of values in a value (each scalar, array and object), counted without recursion.
std::size_t json_qiymatlari(const json& qiymat);

// json_oqi's value, or a discarded value (is_discarded()) when the text does not read.
json json_yoki_bekor(std::string_view matn);

// A record reader's reason for a key given twice: "duplicate field `matn`".
std::string takror_maydon(std::string_view kalit);

// The nesting depth of a value (a scalar is 0, [] and {} are 1), found without recursion.
std::size_t json_chuqurligi(const json& qiymat);

}  // namespace lumivar
