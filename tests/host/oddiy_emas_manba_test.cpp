// Every command that copies a file the user names takes a regular file only, and no more of it than
// it held when opened: a pipe, a device or a kernel file is refused at once with its own sentence.
#include "support/buyruq_sinovi.hpp"
#include "support/yuk_ostida.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace lumivar {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

std::uintmax_t hajmi(const fs::path& papka) {
    std::uintmax_t jami = 0;
    for (const auto& e : fs::recursive_directory_iterator(papka))
        if (e.is_regular_file()) jami += e.file_size();
    return jami;
}

class OddiyEmasManba : public test::BuyruqSinovi {};

TEST_F(OddiyEmasManba, APipeADeviceOrAKernelFileIsRefusedAtOnceAndNothingIsCopied) {
    const fs::path papka = d / "loyiha";
    fs::create_directories(papka / "rasm");
    test::write_bytes(papka / "loyiha.json", R"({"versiya": 13})");
    test::write_bytes(papka / "rasm" / "S001.png", "png");
    const fs::path quvur = d / "quvur.wav";
    ASSERT_EQ(::mkfifo(quvur.c_str(), 0644), 0);
    const fs::path quvur_png = d / "quvur.png";
    ASSERT_EQ(::mkfifo(quvur_png.c_str(), 0644), 0);
    app.papkalar->ildiz = d / "data";
    const std::vector<std::string> manbalar{"/proc/self/pagemap", quvur.string(), "/dev/zero"};

    // Each command's arguments for a source, and the sources it is given.
    struct Buyruq {
        std::string nom;
        std::function<json(const std::string&)> args;
        std::vector<std::string> manbalar;
    };
    const std::vector<Buyruq> buyruqlar{
        {"sahna_nusxa",
         [&](const std::string& manba) {
             return json{{"papka", papka.string()}, {"manba", manba}, {"ichki", "ovoz"}, {"nom", "a.wav"}};
         },
         manbalar},
        {"quiz_ovoz_qoy",
         [&](const std::string& manba) { return json{{"papka", papka.string()}, {"manba", manba}, {"nom", "Q01.wav"}}; },
         manbalar},
        // A logo's name must be a picture's, so a pipe is the special file it can be given.
        {"logo_saqla", [&](const std::string& manba) { return json{{"id", "k-a"}, {"manba", manba}}; },
         {quvur_png.string()}},
        {"paket_yoz",
         [&](const std::string& manba) {
             return json{{"chiqish", (d / "p.lumpak").string()},
                         {"papka", papka.string()},
                         {"eksport", false},
                         {"qoshimcha", json::array({{{"yol", manba}, {"ichida", "tashqi/a.wav"}}})},
                         {"matnlar", json::array()},
                         {"kanal", {{"__kanal", 1}}}};
         },
         manbalar},
    };
    for (const Buyruq& b : buyruqlar) {
        for (const std::string& manba : b.manbalar) {
            SCOPED_TRACE(b.nom + " " + manba);
            // The control: the same command refusing a source that does not exist.
            const std::string yoq = (d / ("yoq" + fs::path(manba).extension().string())).string();
            const auto nazorat = test::davomi([&] { EXPECT_EQ(chaqir(b.nom, b.args(yoq)).tur, test::Hodisa::rad); });
            const auto ketdi = test::davomi([&] { EXPECT_EQ(rad(b.nom, b.args(manba)), manba + " oddiy fayl emas."); });
            EXPECT_TRUE(test::nazoratdan_oshmadi(ketdi, nazorat, 10))
                << "read before it was refused: " << ketdi / 1ms << " ms against " << nazorat / 1ms << " ms";
            EXPECT_LT(hajmi(d.path()), std::uintmax_t{1} << 20);
            EXPECT_FALSE(fs::exists(d / "p.lumpak"));
        }
    }
}

}  // namespace
}  // namespace lumivar
