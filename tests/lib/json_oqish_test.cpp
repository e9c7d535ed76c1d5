#include "lib/json_oqish.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace lumivar {
namespace {

std::string ichma_ich(std::size_t n, std::string_view ochuvchi, std::string_view yopuvchi, std::string_view ichi = "") {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += ochuvchi;
    s += ichi;
    for (std::size_t i = 0; i < n; ++i) s += yopuvchi;
    return s;
}

TEST(JsonOqi, ReadsWhatTheLibraryReadsAndKeepsTheLaterOfTwoKeys) {
    const std::string matn = R"({"b": [1, -2, 3.5, "x", null, true], "a": {"c": {}}, "a": 7, "-0": -0})";
    auto v = json_oqi(matn);
    ASSERT_TRUE(v) << v.error();
    EXPECT_EQ(*v, json::parse(matn));
    EXPECT_EQ((*v)["a"], 7);
    EXPECT_TRUE((*v)["b"][0].is_number_unsigned());
    EXPECT_TRUE((*v)["-0"].is_number_integer());
}

TEST(JsonOqi, SyntaxErrorsKeepTheLibrarysDescription) {
    for (std::string_view matn : {"", "{", "[1,]", "{\"a\" 1}", "1 2", "\"\\uD800\"", "nul"}) {
        std::string kutilgan;
        try {
            const json v = json::parse(matn);
            ADD_FAILURE() << "the library read " << v.dump();
        } catch (const json::parse_error& e) {
            kutilgan = e.what();
            kutilgan.erase(0, kutilgan.find("] ") + 2);
        }
        EXPECT_EQ(json_oqi(matn), xato(kutilgan)) << matn;
    }
}

TEST(JsonOqi, NestingIsBoundedBeforeAnyTreeThatDeepExists) {
    struct Holat {
        std::string matn;
        bool oqiladi;
    };
    const Holat holatlar[] = {
        {ichma_ich(512, "[", "]"), true},
        {ichma_ich(511, "{\"a\":", "}", "[]"), true},
        {ichma_ich(513, "[", "]"), false},
        {ichma_ich(100000, "{\"malumot\":", "}", "1"), false},
        {ichma_ich(10000, "[", "]"), false},
        {"[\"" + std::string(5000, '[') + "\"]", true},  // brackets inside a string are text
    };
    for (const auto& h : holatlar) {
        auto v = json_oqi(h.matn);
        EXPECT_EQ(v.has_value(), h.oqiladi) << h.matn.substr(0, 40);
        if (v) {
            EXPECT_LE(json_chuqurligi(*v), kJsonChuqurligi);
        }
    }
}

TEST(JsonOqi, TooDeepATextIsRefusedWithThePlaceOfTheFirstLevelTooMany) {
    EXPECT_EQ(json_oqi(ichma_ich(600, "[", "]")), xato("parse error at line 1, column 513: nesting deeper than 512 levels"));
    EXPECT_EQ(json_oqi("{\n  \"a\":\n" + ichma_ich(600, "[", "]")),
              xato("parse error at line 3, column 512: nesting deeper than 512 levels"));
}

TEST(JsonOqi, NotesEachRepeatedKeyByItsPointer) {
    std::vector<json::json_pointer> takrorlar;
    auto v = json_oqi(R"({"args": {"sorov": {"matn": "a", "matn": "b", "rasmlar": [{}, {"tur": 1, "tur": 2}]}},
                          "id": 1, "id": 2, "a/b": {"~": 0, "~": 1}})",
                      takrorlar);
    ASSERT_TRUE(v) << v.error();
    EXPECT_EQ((*v)["args"]["sorov"]["matn"], "b");
    const std::vector<json::json_pointer> kutilgan{json::json_pointer("/args/sorov/matn"),
                                                   json::json_pointer("/args/sorov/rasmlar/1/tur"),
                                                   json::json_pointer("/id"), json::json_pointer("/a~1b/~0")};
    EXPECT_EQ(takrorlar, kutilgan);

    takrorlar.clear();
    ASSERT_TRUE(json_oqi(R"({"a": {"x": 1}, "b": {"x": 1}, "c": [{"x": 1}, {"x": 2}]})", takrorlar));
    EXPECT_TRUE(takrorlar.empty());
}

TEST(JsonChuqurligi, CountsNestingWithoutRecursion) {
    EXPECT_EQ(json_chuqurligi(json(1)), 0u);
    EXPECT_EQ(json_chuqurligi(json::array()), 1u);
    EXPECT_EQ(json_chuqurligi(json::parse(R"({"a": [1, {"b": []}], "c": 2})")), 4u);
    json chuqur = json::array();
    json* ichi = &chuqur;
    for (int i = 0; i < 100000; ++i) ichi = &ichi->emplace_back(json::array());
    EXPECT_EQ(json_chuqurligi(chuqur), 100001u);
}

}  // namespace
}  // namespace lumivar
