// minisign verification of a downloaded update against the updater's public key.
#include "yangilanish/minisign.hpp"

#include "lib/kontekst.hpp"
#include "lib/temp_dir.hpp"
#include "yangilanish/yangilanish_sinovi.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lumivar::yangilanish {
namespace {

namespace fs = std::filesystem;
using test::base64;
using test::SinovKalit;

std::string hammasini_almashtir(std::string s, std::string_view eski, std::string_view yangi) {
    for (auto i = s.find(eski); i != std::string::npos; i = s.find(eski, i + yangi.size()))
        s.replace(i, eski.size(), yangi);
    return s;
}

std::string almashtir(std::string s, std::string_view eski, std::string_view yangi) {
    const auto i = s.find(eski);
    EXPECT_NE(i, std::string::npos) << eski;
    if (i != std::string::npos) s.replace(i, eski.size(), yangi);
    return s;
}

TEST(Minisign, TheSignatureMustComeFromTheKeyAndCoverTheFileAndTheTrustedComment) {
    test::TempDir d;
    const fs::path fayl = d / "lumivar.zip";
    const std::string baytlar = "PK\3\4 bu yangilanish arxivi";
    test::write_bytes(fayl, baytlar);
    SinovKalit kalit, begona;
    SinovKalit bir_xil_id;  // another key that claims the same key id
    bir_xil_id.id_ozgartir(kalit.id());

    struct Holat {
        const char* nom;
        std::string sig_matni;  // the .sig file's text
        std::string fayl_baytlari;
        std::optional<std::string> xato;
    };
    for (const Holat& h : std::vector<Holat>{
             {"good, prehashed", kalit.sig_matni(baytlar, true), baytlar, std::nullopt},
             {"good, pure", kalit.sig_matni(baytlar, false), baytlar, std::nullopt},
             {"another key id", begona.sig_matni(baytlar), baytlar, "The update was signed with a different key"},
             {"another key, same id", bir_xil_id.sig_matni(baytlar), baytlar,
              "The update's signature does not match the downloaded file"},
             {"tampered file, prehashed", kalit.sig_matni(baytlar, true), baytlar + "!",
              "The update's signature does not match the downloaded file"},
             {"tampered file, pure", kalit.sig_matni(baytlar, false), baytlar.substr(1),
              "The update's signature does not match the downloaded file"},
             {"tampered trusted comment", almashtir(kalit.sig_matni(baytlar), "file:lumivar", "file:boshqa"), baytlar,
              "The update signature's trusted comment does not verify"},
             {"CRLF line ends", hammasini_almashtir(kalit.sig_matni(baytlar), "\n", "\r\n"), baytlar, std::nullopt},
         }) {
        SCOPED_TRACE(h.nom);
        test::write_bytes(fayl, h.fayl_baytlari);
        const auto k = minisign::ochiq_kalit_oqi(kalit.pub_base64());
        ASSERT_TRUE(k) << k.error();
        const auto im = minisign::imzo_oqi(base64(h.sig_matni));
        ASSERT_TRUE(im) << im.error();
        const auto r = minisign::tekshir(*k, *im, fayl);
        if (h.xato) {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error(), *h.xato);
        } else {
            EXPECT_TRUE(r) << r.error();
        }
    }
}

TEST(Minisign, TextsThatAreNotMinisignFilesAreRefused) {
    SinovKalit kalit;
    const std::string sig = kalit.sig_matni("x");
    const std::string pub = kalit.pub_matni();
    const std::string kalit_xato = "The update public key is not a minisign public key";
    const std::string imzo_xato = "The update signature is not a minisign signature";

    for (const std::string& matn : {std::string("bu Base64 emas!"), base64("faqat bir satr\n"),
                                    base64(almashtir(pub, "untrusted comment:", "comment:")),
                                    base64("untrusted comment: x\n" + base64("EE" + std::string(40, 'k')) + "\n"),
                                    base64(pub.substr(0, pub.size() - 6) + "\n")}) {
        const auto k = minisign::ochiq_kalit_oqi(matn);
        ASSERT_FALSE(k) << matn;
        EXPECT_EQ(k.error(), kalit_xato);
    }
    for (const std::string& matn : {base64(pub), base64(almashtir(sig, "trusted comment: ", "comment: ")),
                                    base64(sig.substr(0, sig.find("trusted comment")))}) {
        const auto im = minisign::imzo_oqi(matn);
        ASSERT_FALSE(im) << matn;
        EXPECT_EQ(im.error(), imzo_xato);
    }
    EXPECT_TRUE(minisign::imzo_oqi(base64(sig)));
    EXPECT_TRUE(minisign::imzo_oqi(base64(sig) + "\n")) << "a line break after the Base64 text is allowed";
}

TEST(Minisign, TheProgramsOwnKeyReadsWithItsKeyId) {
    const auto kontekst = build_generated_context({});
    const auto k = minisign::ochiq_kalit_oqi(kontekst.plaginlar.at("updater").at("pubkey").get<std::string>());
    ASSERT_TRUE(k) << k.error();
    // "minisign public key BFE6CA34CEED43C0": the id is stored little-endian.
    EXPECT_EQ(k->id, (minisign::KalitId{0xC0, 0x43, 0xED, 0xCE, 0x34, 0xCA, 0xE6, 0xBF}));
}

}  // namespace
}  // namespace lumivar::yangilanish
