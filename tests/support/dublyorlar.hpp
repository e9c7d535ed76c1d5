#pragma once
// Recording doubles of the platform services, a responder that records what a call was answered,
// executors for tests, and an application handle wired to them.
#include "lib/chaqiruv.hpp"
#include "lib/ijrochi.hpp"
#include "host/qismlar.hpp"
#include "lib/ilova.hpp"
#include "lib/xizmatlar.hpp"
#include "support/sirlar_dublyori.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace lumivar::test {

// Opened links and shown files, in order; `xato` makes every call fail with that text.
class OchuvchiDublyori : public Ochuvchi {
public:
    std::vector<std::string> havolalar;
    std::vector<fs::path> korsatilgan;
    std::optional<std::string> xato_matni;

    Natija<> havola_och(const std::string& url) override {
        if (xato_matni) return xato(*xato_matni);
        havolalar.push_back(url);
        return {};
    }
    Natija<> faylni_korsat(const fs::path& yol) override {
        if (xato_matni) return xato(*xato_matni);
        korsatilgan.push_back(yol);
        return {};
    }
};

class BuferDublyori : public Bufer {
public:
    std::optional<std::string> matn;  // what the clipboard holds
    std::optional<std::string> xato_matni;
    int yozishlar = 0;

    Natija<> matn_yoz(const std::string& m) override {
        ++yozishlar;
        if (xato_matni) return xato(*xato_matni);
        matn = m;
        return {};
    }
};

// The data root and Downloads (unset = not found), and resources as given.
class PapkalarDublyori : public Papkalar {
public:
    std::optional<fs::path> ildiz;
    std::optional<fs::path> yuklamalar_papkasi;
    fs::path resurslar_papkasi;

    Natija<fs::path> malumot_ildizi() const override {
        if (!ildiz) return xato(kUyPapkasiTopilmadi);
        return *ildiz;
    }
    Natija<fs::path> yuklamalar() const override {
        if (!yuklamalar_papkasi) return xato(kUyPapkasiTopilmadi);
        return *yuklamalar_papkasi;
    }
    fs::path resurslar() const override { return resurslar_papkasi; }
};

// Records grants; a path listed in `rad_etiladi` is refused with "scope refused <path>".
class MediaDoirasiDublyori : public MediaDoirasi {
public:
    std::vector<fs::path> papkalar;
    std::vector<fs::path> fayllar;
    std::set<fs::path> rad_etiladi;

    Natija<> papka_qosh(const fs::path& papka) override {
        if (rad_etiladi.contains(papka)) return xato("scope refused " + papka.string());
        papkalar.push_back(papka);
        return {};
    }
    Natija<> fayl_qosh(const fs::path& fayl) override {
        if (rad_etiladi.contains(fayl)) return xato("scope refused " + fayl.string());
        fayllar.push_back(fayl);
        return {};
    }
    bool ruxsatmi(const fs::path& yol) const override {
        for (const auto& f : fayllar)
            if (f == yol) return true;
        for (const auto& p : papkalar) {
            auto [a, b] = std::mismatch(p.begin(), p.end(), yol.begin(), yol.end());
            if (a == p.end()) return true;
        }
        return false;
    }
};

class OynalarDublyori : public Oynalar {
public:
    std::mutex mu;
    std::vector<std::pair<std::string, nlohmann::json>> olaylar;
    std::vector<std::string> yordamchi_papkalar;

    void olay(const std::string& nom, const nlohmann::json& yuk) override {
        std::lock_guard lock(mu);
        olaylar.emplace_back(nom, yuk);
    }
    Natija<> yordamchi_och(const std::string& papka) override {
        std::lock_guard lock(mu);
        yordamchi_papkalar.push_back(papka);
        return {};
    }
};

// Answers from a queue of scripted results; an empty queue means the user cancelled.
class DialoglarDublyori : public Dialoglar {
public:
    std::deque<std::optional<std::vector<std::string>>> fayllar_javoblari;
    std::deque<std::optional<std::string>> papka_javoblari;
    std::deque<std::optional<std::string>> saqlash_javoblari;
    std::vector<std::string> sarlavhalar;

    Natija<std::optional<std::vector<std::string>>> fayllar(const std::string& sarlavha, const std::vector<FaylFiltri>&,
                                                            bool) override {
        sarlavhalar.push_back(sarlavha);
        return ol(fayllar_javoblari);
    }
    Natija<std::optional<std::string>> papka(const std::string& sarlavha) override {
        sarlavhalar.push_back(sarlavha);
        return ol(papka_javoblari);
    }
    Natija<std::optional<std::string>> saqlash(const std::string& sarlavha, const std::string&, const std::string&,
                                               const std::vector<FaylFiltri>&) override {
        sarlavhalar.push_back(sarlavha);
        return ol(saqlash_javoblari);
    }

private:
    template <class T>
    static std::optional<T> ol(std::deque<std::optional<T>>& q) {
        if (q.empty()) return std::nullopt;
        auto v = std::move(q.front());
        q.pop_front();
        return v;
    }
};

// One settlement or progress message, as the page would see it.
struct Hodisa {
    enum Tur { hal, baytlar, rad, kanal } tur;
    nlohmann::json qiymat;  // the value, the rejection or the progress message
    std::string xom;        // raw bytes; for a resolved value, its wire text
    std::uint64_t kanal_id = 0;
};

// Records everything a call sends, whether or not it is allowed to; tests check that.
class JavobchiDublyori : public Javobchi {
public:
    void hal(const json& v) override { yoz({Hodisa::hal, v, v.dump(-1, ' ', false, json::error_handler_t::replace), 0}); }
    void hal_tartibli(const tartibli_json& v) override { yoz({Hodisa::hal, json(v), v.dump(-1, ' ', false, tartibli_json::error_handler_t::replace), 0}); }
    void hal_baytlar(Baytlar b) override { yoz({Hodisa::baytlar, nullptr, std::move(b), 0}); }
    void rad(const json& v) override { yoz({Hodisa::rad, v, {}, 0}); }
    void kanal(std::uint64_t id, const json& x) override { yoz({Hodisa::kanal, x, {}, id}); }

    std::vector<Hodisa> hodisalar() const {
        std::lock_guard lock(mu_);
        return hodisalar_;
    }
    // The settlements only (resolve or reject), in order.
    std::vector<Hodisa> javoblar() const {
        std::vector<Hodisa> out;
        for (auto& h : hodisalar())
            if (h.tur != Hodisa::kanal) out.push_back(h);
        return out;
    }
    bool javob_berildimi() const { return !javoblar().empty(); }
    // The call's one settlement; a test failure, and a stand-in rejection, when there is not exactly one.
    Hodisa yagona_javob() const {
        auto hammasi = javoblar();
        EXPECT_EQ(hammasi.size(), 1u);
        return hammasi.empty() ? Hodisa{Hodisa::rad, "javob yo'q", {}, 0} : hammasi[0];
    }
    // Waits for the first settlement; false on time-out.
    bool kut(std::chrono::milliseconds muddat = std::chrono::seconds(5)) const {
        std::unique_lock lock(mu_);
        return cv_.wait_for(lock, muddat, [&] {
            for (auto& h : hodisalar_)
                if (h.tur != Hodisa::kanal) return true;
            return false;
        });
    }
    std::optional<std::thread::id> javob_ipi() const {
        std::lock_guard lock(mu_);
        return ip_;
    }

private:
    void yoz(Hodisa h) {
        std::lock_guard lock(mu_);
        if (h.tur != Hodisa::kanal && !ip_) ip_ = std::this_thread::get_id();
        hodisalar_.push_back(std::move(h));
        cv_.notify_all();
    }
    mutable std::mutex mu_;
    mutable std::condition_variable cv_;
    std::vector<Hodisa> hodisalar_;
    std::optional<std::thread::id> ip_;
};

// Passes a call's answer on to the host's responder, noting that the call's command has answered (a
// command that never ran answers nothing).
class JavobQaydi final : public Javobchi {
public:
    JavobQaydi(std::shared_ptr<Javobchi> ichki, std::shared_ptr<std::atomic<bool>> javob_berdi)
        : ichki_(std::move(ichki)), javob_berdi_(std::move(javob_berdi)) {}
    void hal(const json& v) override {
        *javob_berdi_ = true;
        ichki_->hal(v);
    }
    void hal_tartibli(const tartibli_json& v) override {
        *javob_berdi_ = true;
        ichki_->hal_tartibli(v);
    }
    void hal_baytlar(Baytlar b) override {
        *javob_berdi_ = true;
        ichki_->hal_baytlar(std::move(b));
    }
    void rad(const json& v) override {
        *javob_berdi_ = true;
        ichki_->rad(v);
    }
    void kanal(std::uint64_t id, const json& x) override { ichki_->kanal(id, x); }

private:
    std::shared_ptr<Javobchi> ichki_;
    std::shared_ptr<std::atomic<bool>> javob_berdi_;
};

// Runs everything at once on the calling thread.
class DarholIjrochi : public Ijrochi {
public:
    void asosiy(std::function<void()> ish) override { ish(); }
    void vazifa(std::function<void()> ish) override { ish(); }
    void hujjat(std::function<void()> ish) override { ish(); }
};

// Main work at once; tasks wait until the test runs them, so it can look at the moment in between.
class NavbatIjrochi : public Ijrochi {
public:
    void asosiy(std::function<void()> ish) override { ish(); }
    void vazifa(std::function<void()> ish) override {
        std::lock_guard lock(mu_);
        navbat_.push_back(std::move(ish));
    }
    void hujjat(std::function<void()> ish) override { vazifa(std::move(ish)); }
    std::size_t kutmoqda() const {
        std::lock_guard lock(mu_);
        return navbat_.size();
    }
    void hammasini_bajar() {
        while (birini_bajar()) {
        }
    }
    // The oldest task; false when there is none.
    bool birini_bajar() {
        std::function<void()> ish;
        {
            std::lock_guard lock(mu_);
            if (navbat_.empty()) return false;
            ish = std::move(navbat_.front());
            navbat_.pop_front();
        }
        ish();
        return true;
    }

private:
    mutable std::mutex mu_;
    std::deque<std::function<void()>> navbat_;
};

// Each task on a thread of its own, joined when the executor goes.
class IpIjrochi : public Ijrochi {
public:
    // Joins every job, those that jobs start while it joins too.
    ~IpIjrochi() override {
        for (;;) {
            std::vector<std::thread> iplar;
            {
                std::lock_guard lock(mu_);
                iplar.swap(iplar_);
            }
            if (iplar.empty()) return;
            for (auto& t : iplar) t.join();
        }
    }
    void asosiy(std::function<void()> ish) override { ish(); }
    void vazifa(std::function<void()> ish) override {
        std::lock_guard lock(mu_);
        iplar_.emplace_back(std::move(ish));
    }
    void hujjat(std::function<void()> ish) override { vazifa(std::move(ish)); }

private:
    std::mutex mu_;
    std::vector<std::thread> iplar_;
};

// An application handle wired to the doubles. The data root is set by the test (`papkalar->ildiz`).
struct SinovIlova {
    std::shared_ptr<PapkalarDublyori> papkalar = std::make_shared<PapkalarDublyori>();
    std::shared_ptr<DialoglarDublyori> dialoglar = std::make_shared<DialoglarDublyori>();
    std::shared_ptr<BuferDublyori> bufer = std::make_shared<BuferDublyori>();
    std::shared_ptr<OchuvchiDublyori> ochuvchi = std::make_shared<OchuvchiDublyori>();
    std::shared_ptr<MediaDoirasiDublyori> media = std::make_shared<MediaDoirasiDublyori>();
    std::shared_ptr<OynalarDublyori> oynalar = std::make_shared<OynalarDublyori>();
    std::shared_ptr<SirlarDublyori> sirlar = std::make_shared<SirlarDublyori>();
    Ilova ilova;

    explicit SinovIlova(std::shared_ptr<Ijrochi> ijrochi = std::make_shared<DarholIjrochi>()) {
        ilova.papkalar = papkalar;
        ilova.dialoglar = dialoglar;
        ilova.bufer = bufer;
        ilova.ochuvchi = ochuvchi;
        ilova.media = media;
        ilova.oynalar = oynalar;
        ilova.sirlar = sirlar;
        ilova.ijrochi = std::move(ijrochi);
        host::ilovani_ula(ilova);
    }
};

// A call with JSON arguments (or raw bytes and headers) and a recording responder.
inline Chaqiruv chaqiruv(std::string buyruq, nlohmann::json args, std::shared_ptr<JavobchiDublyori> j) {
    return Chaqiruv{std::move(buyruq), std::move(args), {}, std::move(j)};
}
inline Chaqiruv yuklama(std::string buyruq, Baytlar baytlar, std::map<std::string, std::string> sarlavhalar,
                        std::shared_ptr<JavobchiDublyori> j) {
    return Chaqiruv{std::move(buyruq), std::move(baytlar), std::move(sarlavhalar), std::move(j)};
}

}  // namespace lumivar::test
