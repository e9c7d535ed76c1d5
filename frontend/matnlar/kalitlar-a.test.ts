import { describe, it, expect } from 'vitest';
import qobiq from './qobiq.ts';
import loyiha from './loyiha.ts';
import render from './render.ts';
import montaj from './montaj.ts';
import ai from './ai.ts';
import kutubxona from './kutubxona.ts';

const tables: Record<string, Record<string, string>> = { qobiq, loyiha, render, montaj, ai, kutubxona };

// Every key of the six subsystems' groups, written out in full, with the count each group must have.
const groups: ReadonlyArray<{ file: string; group: string; count: number; keys: readonly string[] }> = [
  { file: 'qobiq', group: 'nav', count: 14, keys: [
    "nav.menyu", "nav.koproq", "nav.pastki", "nav.loyihalar", "nav.kanallar", "nav.shablonlar",
    "nav.mavzular", "nav.qahramonlar", "nav.sozlamalar", "nav.uslublar", "nav.guruhMontaj",
    "nav.guruhBoshqaruv", "nav.ovozlar", "nav.kengaytirilgan",
  ] },
  { file: 'qobiq', group: 'umumiy', count: 7, keys: [
    "umumiy.ochish", "umumiy.yaratish", "umumiy.saqlash", "umumiy.bekor", "umumiy.ochirish",
    "umumiy.tahrirlash", "umumiy.tasdiq",
  ] },
  { file: 'qobiq', group: 'versiya', count: 2, keys: [
    "versiya", "versiya.brauzer",
  ] },
  { file: 'qobiq', group: 'yangilanish', count: 11, keys: [
    "yangilanish.bor", "yangilanish.tekshir", "yangilanish.tekshirilmoqda", "yangilanish.songgi",
    "yangilanish.yangi", "yangilanish.ogoh", "yangilanish.ornat", "yangilanish.boshlanmoqda",
    "yangilanish.yuklanmoqda", "yangilanish.tekshirXato", "yangilanish.ornatXato",
  ] },
  { file: 'qobiq', group: 'yuklamalar', count: 12, keys: [
    "yuklamalar.sarlavha", "yuklamalar.izoh", "yuklamalar.holat.tayyor", "yuklamalar.holat.ruxsatKerak",
    "yuklamalar.holat.tanlanmagan", "yuklamalar.holat.yoq", "yuklamalar.ichkiPapka", "yuklamalar.sorovIzoh",
    "yuklamalar.tanla", "yuklamalar.ozgartir", "yuklamalar.ruxsat", "yuklamalar.ruxsatYoq",
  ] },
  { file: 'qobiq', group: 'haqida', count: 14, keys: [
    "haqida.sarlavha", "haqida.jamoaOldi", "haqida.jamoaKeyin", "haqida.izoh", "haqida.litsenziyalar",
    "haqida.yashir", "haqida.soni", "haqida.qidiruv", "haqida.nomalum", "haqida.matnYoq", "haqida.tur.npm",
    "haqida.tur.boshqa", "haqida.tur.shrift", "haqida.tur.deb",
  ] },
  { file: 'qobiq', group: 'sozlamalar', count: 7, keys: [
    "sozlamalar.sarlavha", "sozlamalar.kalitlar", "sozlamalar.kalitlarIzoh", "sozlamalar.kalitlarIzohSayt",
    "sozlamalar.faqatDastur", "sozlamalar.korinish", "sozlamalar.korinishIzoh",
  ] },
  { file: 'qobiq', group: 'karta', count: 3, keys: [
    "karta.sarlavha", "karta.kuchli", "karta.izoh",
  ] },
  { file: 'qobiq', group: 'tepa', count: 8, keys: [
    "tepa.tezkor", "tepa.saytOch", "tepa.goya", "tepa.goyaYarat", "tepa.boshqasi", "tepa.xabarlar",
    "tepa.xabarYoq", "tepa.kalitYoq",
  ] },
  { file: 'qobiq', group: 'admin', count: 1, keys: [
    "admin.yozish",
  ] },
  { file: 'qobiq', group: 'video', count: 8, keys: [
    "video.youtubedaOch", "video.youtubeIzoh", "video.qollanma", "video.yangilik", "video.tomosha",
    "video.ichkiSarlavha", "video.yuklanmoqda", "video.xato",
  ] },
  { file: 'qobiq', group: 'hero', count: 26, keys: [
    "hero.belgi", "hero.sarlavha1", "hero.sarlavha2", "hero.izoh", "hero.maydon", "hero.namuna",
    "hero.format", "hero.long", "hero.longIzoh", "hero.shorts", "hero.shortsIzoh", "hero.davom",
    "hero.belgiLong",
    "hero.yaratish", "hero.oxirgi", "hero.boshlash", "hero.avtomatik", "hero.jarayon", "hero.j.matn",
    "hero.j.matnIzoh", "hero.j.ovoz", "hero.j.ovozIzoh", "hero.j.rasm", "hero.j.rasmIzoh", "hero.j.montaj",
    "hero.j.montajIzoh",
  ] },
  { file: 'qobiq', group: 'rejim', count: 6, keys: [
    "rejim.sarlavha", "rejim.oddiy", "rejim.toliq", "rejim.izoh.oddiy", "rejim.izoh.toliq", "rejim.tanishuv",
  ] },
  { file: 'qobiq', group: 'tn', count: 17, keys: [
    "tn.sarlavha", "tn.qadam", "tn.otkaz", "tn.orqaga", "tn.keyingi", "tn.boshla", "tn.tugatish",
    "tn.salom.nom", "tn.salom.matn", "tn.usta.nom", "tn.usta.matn", "tn.xarita.nom", "tn.xarita.matn",
    "tn.rasmlar.nom", "tn.rasmlar.matn", "tn.montaj.nom", "tn.montaj.matn",
  ] },
  { file: 'qobiq', group: 'tiklandi', count: 3, keys: [
    "tiklandi.qulash", "tiklandi.xotira", "tiklandi.yopish",
  ] },
  { file: 'qobiq', group: 'qoralama', count: 4, keys: [
    "qoralama.qoyilmadi", "qoralama.qoyilmadiNomli", "qoralama.qismanNomli", "qoralama.saqlanmagan",
  ] },
  { file: 'loyiha', group: 'loyihalar', count: 29, keys: [
    "loyihalar.sarlavha", "loyihalar.yangi", "loyihalar.ochish", "loyihalar.stickman", "loyihalar.bosh",
    "loyihalar.boshIzoh", "loyihalar.yangiIzoh", "loyihalar.ochishIzoh", "loyihalar.stickmanIzoh",
    "loyihalar.kanallarIzoh", "loyihalar.shablonlarIzoh", "loyihalar.songgi", "loyihalar.qidiruv",
    "loyihalar.topilmadi", "loyihalar.papkaYoq", "loyihalar.sahnaSon", "loyihalar.ochildi",
    "loyihalar.faqatDastur", "loyihalar.olibTashlash", "loyihalar.olibTashlashIzoh",
    "loyihalar.olishSarlavha", "loyihalar.olishMatn", "loyihalar.olishHa", "loyihalar.shablon",
    "loyihalar.shablonKanal", "loyihalar.shablonQoyildi", "loyihalar.shablonYozilmadi", "loyihalar.hammasi",
    "loyihalar.kamroq",
  ] },
  { file: 'loyiha', group: 'arxiv', count: 5, keys: [
    "arxiv.tugma", "arxiv.tugmaIzoh", "arxiv.bosh", "arxiv.ochildi", "arxiv.xato",
  ] },
  { file: 'loyiha', group: 'loyiha', count: 37, keys: [
    "loyiha.nom", "loyiha.nomKerak", "loyiha.nomLotin", "loyiha.kanal", "loyiha.kanalYoq", "loyiha.joy",
    "loyiha.joyOzgartirish", "loyiha.joyIzoh", "loyiha.bor", "loyiha.jsonYoq", "loyiha.buzilgan",
    "loyiha.yangiroq", "loyiha.boshPapka", "loyiha.papkadanYaratildi", "loyiha.paketOldin",
    "loyiha.promptlarYozildi", "loyiha.orqaga", "loyiha.sahnalar", "loyiha.davomiylik", "loyiha.rasmlar",
    "loyiha.kliplar", "loyiha.manba", "loyiha.variantli", "loyiha.promptlarYoq", "loyiha.tizmor",
    "loyiha.boblar", "loyiha.montaj", "loyiha.uslub", "loyiha.uslubIzoh", "loyiha.uslubYangi",
    "loyiha.uslubHammasi", "loyiha.uslubQolla", "loyiha.uslubSoni", "loyiha.ssenariy", "loyiha.ssenariyIzoh",
    "loyiha.kanalIzoh", "loyiha.kanalTopilmadi",
  ] },
  { file: 'loyiha', group: 'sana', count: 3, keys: [
    "sana.bugun", "sana.kecha", "sana.kunOldin",
  ] },
  { file: 'loyiha', group: 'format', count: 2, keys: [
    "format.16:9", "format.9:16",
  ] },
  { file: 'render', group: 'eksport', count: 52, keys: [
    "eksport.tugma", "eksport.sarlavha", "eksport.olcham", "eksport.kadr", "eksport.kodlash",
    "eksport.kodlash.avto", "eksport.kodlash.karta", "eksport.kodlash.cpu", "eksport.fayl",
    "eksport.tanlash", "eksport.tanlashSarlavha", "eksport.boshlash", "eksport.toxtat", "eksport.yop",
    "eksport.papka", "eksport.yuklab", "eksport.hajm", "eksport.joyYoq", "eksport.boshLoyiha", "eksport.yoqFayl",
    "eksport.kichikRasm", "eksport.ogirCpu", "eksport.sinov", "eksport.olchanmoqda", "eksport.kutish",
    "eksport.olchovYoq", "eksport.sekin", "eksport.xotiraYoq", "eksport.qayta720", "eksport.sekin720",
    "eksport.jarayon", "eksport.qoldi", "eksport.tayyorlanmoqda", "eksport.almashdi", "eksport.sinovNatija",
    "eksport.sinovFps", "eksport.sinovXato", "eksport.tayyor", "eksport.tayyorIzoh", "eksport.oqilmadi",
    "eksport.bekor", "eksport.xato", "eksport.ovozOqilmadi", "eksport.kanallarKop", "eksport.yolYoq", "eksport.suv", "eksport.suvLogo",
    "eksport.logoTopilmadi", "eksport.logoBerilmadi", "eksport.logoBuzilgan", "eksport.suvYoqIzoh", "eksport.suvShorts",
  ] },
  { file: 'render', group: 'pleyer', count: 17, keys: [
    "pleyer.ijro", "pleyer.toxtat", "pleyer.zona", "pleyer.zonaIzoh", "pleyer.sifat", "pleyer.sifat.yuqori",
    "pleyer.sifat.orta", "pleyer.sifat.past", "pleyer.sifatIzoh", "pleyer.butunEkran", "pleyer.kichik",
    "pleyer.sekin", "pleyer.oqilmadi", "pleyer.ovozOqilmadi", "pleyer.kanallarKop", "pleyer.klipKanallarKop", "pleyer.sarlavha",
  ] },
  { file: 'render', group: 'emoji', count: 1, keys: [
    "emoji.izoh",
  ] },
  { file: 'render', group: 'plashka', count: 4, keys: [
    "plashka.tur", "plashka.ism", "plashka.joy", "plashka.sana",
  ] },
  { file: 'render', group: 'qzg', count: 70, keys: [
    "qzg.panelIzoh", "qzg.mavzu", "qzg.mavzu.klassik", "qzg.mavzu.neon", "qzg.mavzu.qogoz", "qzg.mavzu.noir",
    "qzg.mavzu.bolalar", "qzg.mavzu.minimal", "qzg.mavzu.konfet", "qzg.mavzu.komiks", "qzg.savol",
    "qzg.intro", "qzg.introIzoh", "qzg.subtitrUslub", "qzg.subtitrUslub.qora", "qzg.subtitrUslub.oq",
    "qzg.subtitrUslub.kontur", "qzg.subtitrUslub.shablon", "qzg.subtitrUslub.karaoke",
    "qzg.subtitrUslub.shorts", "qzg.subtitrUslub.karaokeQuti", "qzg.subtitrUslub.karaokeKatta",
    "qzg.subtitrUslub.sozmaSoz", "qzg.subtitrUslub.neon", "qzg.subtitrUslub.lenta", "qzg.subtitrKattalik",
    "qzg.subtitr", "qzg.subtitrIzoh", "qzg.savolIzoh", "qzg.ochilish", "qzg.togri", "qzg.joylashuv",
    "qzg.joy.ong", "qzg.joy.past", "qzg.taymer", "qzg.taymer.halqa", "qzg.taymer.chiziq", "qzg.taymer.raqam",
    "qzg.taymer.qum", "qzg.korinish", "qzg.olcham", "qzg.sarlavha", "qzg.sarlavha.belgi",
    "qzg.sarlavha.katta", "qzg.sarlavhaIzoh", "qzg.sarlavhaTuri", "qzg.fon", "qzg.naqsh", "qzg.naqsh.nur",
    "qzg.naqsh.pufak", "qzg.naqsh.chiziq", "qzg.naqsh.nuqta", "qzg.naqsh.tolqin", "qzg.naqsh.katak",
    "qzg.k.savol", "qzg.k.variantsiz", "qzg.k.halqa", "qzg.k.chiziq", "qzg.k.raqam", "qzg.k.qum",
    "qzg.k.belgi", "qzg.k.intro", "qzg.k.fon", "qzg.namuna.savol", "qzg.namuna.variantlar",
    "qzg.namuna.topishmoq", "qzg.namuna.javob", "qzg.namuna.belgi", "qzg.namuna.intro",
    "qzg.namuna.taymerIzoh",
  ] },
  { file: 'render', group: 'olg', count: 16, keys: [
    "olg.fon", "olg.fon.osmon", "olg.fon.tuman", "olg.fon.studiya", "olg.fon.tun", "olg.fon.bulut",
    "olg.ramkaNom", "olg.bosqichNom", "olg.chizgichNom", "olg.fonNom", "olg.yorliqNom", "olg.yorliqJoy",
    "olg.yorliqJoy.past", "olg.yorliqJoy.tepa", "olg.yozuv", "olg.sarlavhaNom",
  ] },
  { file: 'montaj', group: 'montaj', count: 53, keys: [
    "montaj.variant", "montaj.rasmYoq", "montaj.chiqish", "montaj.orqaga", "montaj.oldinga", "montaj.bolish",
    "montaj.yopishish", "montaj.yopishishIzoh", "montaj.magnit", "montaj.magnitIzoh", "montaj.yolakQosh",
    "montaj.kichraytir", "montaj.kattalashtir", "montaj.masshtab", "montaj.sigdir", "montaj.tugmalar",
    "montaj.yopish", "montaj.saqlangan", "montaj.saqlanmoqda", "montaj.saqlanmadi", "montaj.saqlashXato", "montaj.tashqiZiddiyat",
    "montaj.kadr", "montaj.boshKadr", "montaj.shaklQosh", "montaj.shaklQoshIzoh", "montaj.yolakQoshQisqa",
    "montaj.yozuvQosh", "montaj.yozuvQoshIzoh", "montaj.aiAsboblar", "montaj.aiYordamchi", "montaj.asboblar",
    "montaj.yangiYozuv", "montaj.koproq", "montaj.xususiyatlar", "montaj.ajratgich", "montaj.tanlanmagan",
    "montaj.tanlanganSon", "montaj.davomiylik", "montaj.yozuv", "montaj.diktor", "montaj.harakat",
    "montaj.sfx", "montaj.tabXususiyat", "montaj.tabChat",
    "montaj.tutishOyna", "montaj.tutishIsh", "montaj.tutishNusxa", "montaj.tutishOl", "montaj.tutishBand",
    "montaj.tutishQoyilmadi",
    "montaj.joylashKutadi", "montaj.joylashBoshqada",
  ] },
  { file: 'montaj', group: 'media', count: 34, keys: [
    "media.sarlavha", "media.qosh", "media.qoshSarlavha", "media.hammasi", "media.rasm", "media.video",
    "media.ovoz", "media.bolim.media", "media.bolim.otish", "media.bolim.kutubxona", "media.bolim.ovoz",
    "media.bolim.yozuv", "media.bolim.shakl", "media.bolim.subtitr", "media.bolim.quiz", "media.yozuvKarta",
    "media.yozuvKartaIzoh", "media.shaklIzoh", "media.diktorKarta", "media.diktorKartaIzoh",
    "media.srtKarta", "media.subtitrDiktorIzoh", "media.kutubxonaSarlavha", "media.bosh", "media.topilmadi",
    "media.ishlatilgan", "media.yetishmaydi", "media.qoshTaymlayn", "media.taymlaynga", "media.olish",
    "media.olishIzoh", "media.rad", "media.qulf", "media.zip",
  ] },
  { file: 'montaj', group: 'kutubxona', count: 8, keys: [
    "kutubxona.qidiruv", "kutubxona.toifa", "kutubxona.tingla", "kutubxona.bosh", "kutubxona.yordam",
    "kutubxona.bandIzoh", "kutubxona.tur.sfx", "kutubxona.tur.musiqa",
  ] },
  { file: 'montaj', group: 'uskuna', count: 6, keys: [
    "uskuna.umumiy", "uskuna.kadr", "uskuna.harakat", "uskuna.ovoz", "uskuna.yozuv", "uskuna.shakl",
  ] },
  { file: 'montaj', group: 'kadr', count: 22, keys: [
    "kadr.x", "kadr.y", "kadr.olcham", "kadr.burilish", "kadr.kesish", "kadr.chap", "kadr.ong", "kadr.tepa",
    "kadr.past", "kadr.tikla", "kadr.ramka", "kadr.burish", "kadr.nuqtalar", "kadr.nuqtaIzoh",
    "kadr.nuqtaQoy", "kadr.nuqtaOl", "kadr.oldingi", "kadr.keyingi", "kadr.oqchaTashqarida", "kadr.xiraFon",
    "kadr.xiraFonIzoh", "kadr.xiraHammasigaIzoh",
  ] },
  { file: 'montaj', group: 'harakat', count: 15, keys: [
    "harakat.tur", "harakat.yoq", "harakat.notanish", "harakat.yangilash", "harakat.kuch", "harakat.hammaga",
    "harakat.hammagaIzoh", "harakat.toifa.sokin", "harakat.toifa.urgu", "harakat.yumshoq",
    "harakat.yumshoqUrgu", "harakat.egri.tekis", "harakat.egri.yumshoq", "harakat.egri.sekinlashib",
    "harakat.olish",
  ] },
  { file: 'montaj', group: 'ovoz', count: 22, keys: [
    "ovoz.klipOvozi", "ovoz.balandlik", "ovoz.fadeKirish", "ovoz.fadeChiqish", "ovoz.tezlik",
    "ovoz.tezlikIzoh", "ovoz.pasayish", "ovoz.pasayishIzoh", "ovoz.pasayishKuch", "ovoz.pasayishDiktorYoq",
    "ovoz.tolqinKutilmoqda", "ovoz.boshlanish", "ovoz.boshlanishIzoh", "ovoz.moslash", "ovoz.moslashIzoh",
    "ovoz.otkaz", "ovoz.otkazIzoh", "ovoz.ajrat", "ovoz.ajratIzoh", "ovoz.fayl", "ovoz.gemini",
    "ovoz.elevenlabs",
  ] },
  { file: 'montaj', group: 'yozuv', count: 42, keys: [
    "yozuv.matn", "yozuv.shablon", "yozuv.notanish", "yozuv.rang", "yozuv.shablonRangi",
    "yozuv.hammasiga.subtitr", "yozuv.hammasiga.caption", "yozuv.hammasiga.aqlli", "yozuv.hammasiga.yozuv",
    "yozuv.hammasigaIzoh", "yozuv.uslub.olcham", "yozuv.uslub.balandlik", "yozuv.uslub.kenglik",
    "yozuv.uslub.chegara", "yozuv.uslubIzoh.olcham", "yozuv.uslubIzoh.balandlik", "yozuv.uslubIzoh.kenglik",
    "yozuv.uslubIzoh.chegara", "yozuv.uslubStandart", "yozuv.korinish", "yozuv.matnRang",
    "yozuv.chegaraRang", "yozuv.fon", "yozuv.fonRang", "yozuv.fonShaffof", "yozuv.fonShaffofIzoh",
    "yozuv.kattaHarf", "yozuv.soya", "yozuv.soyaIzoh", "yozuv.paydo", "yozuv.paydo.yoq", "yozuv.paydo.sekin",
    "yozuv.paydo.sakrash", "yozuv.paydo.pastdan", "yozuv.paydo.yozuv", "yozuv.paydo.kattalashib",
    "yozuv.shrift", "yozuv.shrift.uslubdan", "yozuv.shriftIzoh", "yozuv.korinishTozala",
    "yozuv.montajUslubiIzoh", "yozuv.shriftYetishmaydi",
  ] },
  { file: 'montaj', group: 'tayyor', count: 46, keys: [
    "tayyor.sarlavha", "tayyor.namuna", "tayyor.inglizcha", "tayyor.tavsiyaIzoh", "tayyor.qollash",
    "tayyor.qollash.hamma", "tayyor.qollash.shu", "tayyor.guruh.klassik", "tayyor.guruh.shorts",
    "tayyor.guruh.karaoke", "tayyor.guruh.plashkali", "tayyor.guruh.kayfiyat", "tayyor.guruh.shablon",
    "tayyor.youtube", "tayyor.toza-oq", "tayyor.sariq", "tayyor.ingichka", "tayyor.kino",
    "tayyor.shorts-sariq", "tayyor.shorts-qizil", "tayyor.shorts-markaz", "tayyor.shorts-oswald",
    "tayyor.shorts-yashil", "tayyor.karaoke-sariq", "tayyor.karaoke-yashil", "tayyor.karaoke-pushti",
    "tayyor.karaoke-plashka", "tayyor.karaoke-oswald", "tayyor.qora-plashka", "tayyor.oq-plashka",
    "tayyor.yarim-shaffof", "tayyor.hujjatli", "tayyor.kok-plashka", "tayyor.neon", "tayyor.dramatik",
    "tayyor.retro", "tayyor.marker", "tayyor.bor", "tayyor.stickman", "tayyor.psixologiya", "tayyor.tarixiy",
    "tayyor.sivilizatsiya", "tayyor.ilmiy", "tayyor.biznes", "tayyor.sirli", "tayyor.tilgaMosEmas",
  ] },
  { file: 'montaj', group: 'shakl', count: 5, keys: [
    "shakl.notanish", "shakl.aslRang", "shakl.uslub", "shakl.uslubsiz", "shakl.uslubIzoh",
  ] },
  { file: 'montaj', group: 'filtr', count: 16, keys: [
    "filtr.hammasiga", "filtr.nom", "filtr.yoq", "filtr.sepiya", "filtr.oqqora", "filtr.iliq", "filtr.sovuq",
    "filtr.kontrast", "filtr.toyingan", "filtr.pastel", "filtr.kino", "filtr.vinyetka", "filtr.dona",
    "filtr.izoh", "filtr.hammasigaIzoh", "filtr.tavsiya",
  ] },
  { file: 'montaj', group: 'otish', count: 16, keys: [
    "otish.tasodifiy", "otish.toifa.yumshoq", "otish.toifa.dinamik", "otish.toifa.effektli",
    "otish.kartaIzoh", "otish.yordam", "otish.joyYoq", "otish.sarlavha", "otish.tur", "otish.notanish",
    "otish.uzunlik", "otish.qisqardi", "otish.jonli", "otish.hammaga", "otish.hammagaTasodifiy",
    "otish.ochir",
  ] },
  { file: 'montaj', group: 'klipTur', count: 5, keys: [
    "klipTur.rasm", "klipTur.video", "klipTur.ovoz", "klipTur.matn", "klipTur.shakl",
  ] },
  { file: 'montaj', group: 'yolakTur', count: 5, keys: [
    "yolakTur.video", "yolakTur.matn", "yolakTur.ovoz", "yolakTur.sfx", "yolakTur.musiqa",
  ] },
  { file: 'montaj', group: 'yolak', count: 6, keys: [
    "yolak.qulfla", "yolak.qulfOch", "yolak.yashir", "yolak.korsat", "yolak.ochir", "yolak.boshIzoh",
  ] },
  { file: 'montaj', group: 'tugma', count: 21, keys: [
    "tugma.yozuv", "tugma.butunEkran", "tugma.ijro", "tugma.jkl", "tugma.kadr", "tugma.soniya",
    "tugma.chegara", "tugma.boshOxir", "tugma.bolish", "tugma.ochirish", "tugma.yopib", "tugma.orqaga",
    "tugma.nusxa", "tugma.ikkilash", "tugma.hammasi", "tugma.kattalash", "tugma.sigdir", "tugma.yopishish",
    "tugma.magnit", "tugma.alt", "tugma.esc",
  ] },
  { file: 'montaj', group: 'tugmaAmal', count: 21, keys: [
    "tugmaAmal.ijro", "tugmaAmal.jkl", "tugmaAmal.kadr", "tugmaAmal.soniya", "tugmaAmal.chegara",
    "tugmaAmal.boshOxir", "tugmaAmal.bolish", "tugmaAmal.yozuv", "tugmaAmal.ochirish", "tugmaAmal.yopib",
    "tugmaAmal.orqaga", "tugmaAmal.nusxa", "tugmaAmal.ikkilash", "tugmaAmal.hammasi", "tugmaAmal.kattalash",
    "tugmaAmal.sigdir", "tugmaAmal.butunEkran", "tugmaAmal.yopishish", "tugmaAmal.magnit", "tugmaAmal.alt",
    "tugmaAmal.esc",
  ] },
  { file: 'montaj', group: 'taymlayn', count: 2, keys: [
    "taymlayn.siljitish", "taymlayn.magnitTutdi",
  ] },
  { file: 'montaj', group: 'yigish', count: 45, keys: [
    "yigish.tugma", "yigish.tugmaIzoh", "yigish.sarlavha", "yigish.izoh", "yigish.sahnalar",
    "yigish.sahnaBor", "yigish.sahnaYoq", "yigish.yolakYoq", "yigish.faylsiz", "yigish.ovozlar",
    "yigish.ovozYoq", "yigish.boshqa", "yigish.sozVaqti", "yigish.diktorYoq", "yigish.whisperYoq",
    "yigish.skriptSahnadan", "yigish.skriptYoq", "yigish.til", "yigish.subtitr", "yigish.aqlli",
    "yigish.aqlliYoq", "yigish.boshla", "yigish.qadam.sahnalar", "yigish.qadam.olchash",
    "yigish.qadam.ovozlar", "yigish.qadam.sozVaqti", "yigish.qadam.moslash", "yigish.qadam.subtitr",
    "yigish.qadam.aqlli", "yigish.qadam.sfx", "yigish.n.sahna", "yigish.n.ovoz", "yigish.n.moslandi",
    "yigish.n.subtitr", "yigish.n.aqlli", "yigish.n.hechNarsa", "yigish.n.sfx", "yigish.n.sfxQulf",
    "yigish.n.sfxTopilmadi", "yigish.n.qaytarish", "yigish.n.oqilmadi", "yigish.n.sozXato", "yigish.sfx",
    "yigish.sfxIzoh", "yigish.sfxYoq",
  ] },
  { file: 'montaj', group: 'moslash', count: 26, keys: [
    "moslash.sarlavha", "moslash.izoh", "moslash.sahna", "moslash.qoshilmasin", "moslash.tartib",
    "moslash.tartibIzoh", "moslash.ai", "moslash.aiIzoh", "moslash.nusxala", "moslash.boshlandi",
    "moslash.sorov", "moslash.nusxalanmoqda", "moslash.aiNatija", "moslash.nusxalandi", "moslash.manba.nom",
    "moslash.manba.tartib", "moslash.manba.qolda", "moslash.manba.ai", "moslash.taxmin", "moslash.topilmadi",
    "moslash.oqilmadi", "moslash.faqatRasm", "moslash.faqatVideo", "moslash.rasmOqilmadi", "moslash.videoOqilmadi",
    "moslash.canvas",
  ] },
  { file: 'montaj', group: 'sahnaMoslash', count: 11, keys: [
    "sahnaMoslash.tugma", "sahnaMoslash.izoh", "sahnaMoslash.sahnaYoq", "sahnaMoslash.qulf",
    "sahnaMoslash.mos", "sahnaMoslash.bosh", "sahnaMoslash.natija", "sahnaMoslash.topilmadi", "sahnaMoslash.ochirildi",
    "sahnaMoslash.sekin", "sahnaMoslash.yetmaydi",
  ] },
  { file: 'montaj', group: 'subtitr', count: 20, keys: [
    "subtitr.kotarildi", "subtitr.tayyor", "subtitr.tugma", "subtitr.izoh", "subtitr.uzunlik",
    "subtitr.uzunlik.qisqa", "subtitr.uzunlik.orta", "subtitr.uzunlik.uzun", "subtitr.shablon",
    "subtitr.natija", "subtitr.tushmadi", "subtitr.ovozsiz", "subtitr.ustma", "subtitr.qulf", "subtitr.bosh", "subtitr.saqlang",
    "subtitr.oddiy", "subtitr.karaoke", "subtitr.katta", "subtitr.ramkali",
  ] },
  { file: 'montaj', group: 'srt', count: 10, keys: [
    "srt.tugma", "srt.izoh", "srt.sarlavha", "srt.yolak", "srt.natija", "srt.togrilandi", "srt.tashlandi",
    "srt.kodlash", "srt.uzun", "srt.bosh",
  ] },
  { file: 'montaj', group: 'jimlik', count: 24, keys: [
    "jimlik.sarlavha", "jimlik.izoh", "jimlik.minPauza", "jimlik.minPauzaIzoh", "jimlik.qoldir",
    "jimlik.qoldirIzoh", "jimlik.rejim", "jimlik.rejim.diktor", "jimlik.rejim.hamma", "jimlik.rejimIzoh",
    "jimlik.tahlil", "jimlik.topildi", "jimlik.yoq", "jimlik.diktorYoq", "jimlik.oqilmadi", "jimlik.tugma",
    "jimlik.saqlang", "jimlik.qulf", "jimlik.natija", "jimlik.subtitr", "jimlik.subtitrEski", "jimlik.sahna",
    "jimlik.sahnaEski", "jimlik.qolda",
  ] },
  { file: 'montaj', group: 'musiqa', count: 21, keys: [
    "musiqa.sarlavha", "musiqa.joriy", "musiqa.kayfiyat", "musiqa.kayfiyat.tinch", "musiqa.kayfiyat.sirli",
    "musiqa.kayfiyat.ilhomli", "musiqa.kayfiyat.quvnoq", "musiqa.kayfiyat.dramatik",
    "musiqa.kayfiyat.biznes", "musiqa.kayfiyat.ertak", "musiqa.variant", "musiqa.variantN", "musiqa.izoh",
    "musiqa.yarat", "musiqa.almashtir", "musiqa.yaratilmoqda", "musiqa.qisqa", "musiqa.eskirgan",
    "musiqa.qulf", "musiqa.qoshildi", "musiqa.yolak",
  ] },
  { file: 'montaj', group: 'avto', count: 14, keys: [
    "avto.sarlavha", "avto.yolak", "avto.rejim.aqlli", "avto.rejim.kamroq", "avto.rejim.yoq",
    "avto.izoh.aqlli", "avto.izoh.kamroq", "avto.izoh.yoq", "avto.balandlik", "avto.aralash",
    "avto.aralashIzoh", "avto.son", "avto.bosh", "avto.qulf",
  ] },
  { file: 'montaj', group: 'paketSfx', count: 1, keys: [
    "paketSfx.yolak",
  ] },
  { file: 'montaj', group: 'aqlli', count: 89, keys: [
    "aqlli.yangiroq",
    "aqlli.tekshirSoni", "aqlli.tekshir", "aqlli.rasmHolat", "aqlli.rasmNatija", "aqlli.rasmXato",
    "aqlli.bolish", "aqlli.bolishIzoh", "aqlli.kadrMax", "aqlli.soniya", "aqlli.bolindiSoni",
    "aqlli.strelkaYoq", "aqlli.strelkaYoqTavsifsiz", "aqlli.tavsifYoq", "aqlli.rejaRasm", "aqlli.kamera",
    "aqlli.kamera.yoq", "aqlli.kamera.sokin", "aqlli.kamera.ortacha", "aqlli.kamera.kuchli",
    "aqlli.kameraIzoh", "aqlli.otish", "aqlli.otishIzoh", "aqlli.sfx", "aqlli.sfxIzoh", "aqlli.jimlikIzoh",
    "aqlli.jimlikOgoh", "aqlli.jimlikHolat", "aqlli.jimlikEski", "aqlli.kameraSoni", "aqlli.otishSoni",
    "aqlli.sfxSoni", "aqlli.tugma", "aqlli.tugmaIzoh", "aqlli.sarlavha", "aqlli.izoh", "aqlli.yuklanmoqda",
    "aqlli.nimalar", "aqlli.tur.strelka", "aqlli.tur.doira", "aqlli.tur.plashka", "aqlli.tur.katta",
    "aqlli.tur.emoji", "aqlli.zichlik", "aqlli.zichlik.kam", "aqlli.zichlik.orta", "aqlli.zichlik.kop",
    "aqlli.jimlik", "aqlli.keyingiQadam", "aqlli.uslub", "aqlli.sahnaYoq", "aqlli.reja", "aqlli.sozVaqtYoq",
    "aqlli.boshlanmoqda", "aqlli.holat", "aqlli.boshla", "aqlli.yangidan", "aqlli.yangidanIzoh",
    "aqlli.toxtat", "aqlli.toxtadi", "aqlli.soralgan", "aqlli.qaytaSoraldi", "aqlli.bobXato", "aqlli.muammo.bosh",
    "aqlli.muammo.json", "aqlli.qoy", "aqlli.qoyIzoh", "aqlli.qoyildi", "aqlli.taxminiySoni",
    "aqlli.tashlandi", "aqlli.ochirildi", "aqlli.kutilmoqdaSoni", "aqlli.qulf", "aqlli.yolak", "aqlli.qism", "aqlli.olibTashla",
    "aqlli.olindi", "aqlli.qoldaIzoh", "aqlli.tayyor", "aqlli.nusxala", "aqlli.nusxalandi", "aqlli.javobJoy",
    "aqlli.javobniOl", "aqlli.qabul", "aqlli.royxat", "aqlli.royxatBosh", "aqlli.taxminiy",
    "aqlli.kutilmoqda", "aqlli.korsatmalar",
  ] },
  { file: 'montaj', group: 'obyekt', count: 25, keys: [
    "obyekt.tugma", "obyekt.tugmaIzoh", "obyekt.sarlavha", "obyekt.izoh", "obyekt.reja", "obyekt.reja.yoq",
    "obyekt.reja.json", "obyekt.reja.bosh", "obyekt.boshla", "obyekt.sorovlar", "obyekt.jarayon",
    "obyekt.toxtatildi", "obyekt.tushunilmadi", "obyekt.och", "obyekt.natija", "obyekt.xizmat",
    "obyekt.topildi", "obyekt.xato", "obyekt.vaqt", "obyekt.sahifaIzoh", "obyekt.pauza", "obyekt.pauzaYoq",
    "obyekt.pauzaIzoh", "obyekt.kutish", "obyekt.limit",
  ] },
  { file: 'montaj', group: 'sarlavha', count: 5, keys: [
    "sarlavha.rejim", "sarlavha.rejim.kartochka", "sarlavha.rejim.oddiy", "sarlavha.rejim.yashirin",
    "sarlavha.rejimIzoh",
  ] },
  { file: 'montaj', group: 'yozuvGuruh', count: 11, keys: [
    "yozuvGuruh.okina", "yozuvGuruh.kirill", "yozuvGuruh.kirillTurkiy", "yozuvGuruh.qozoq",
    "yozuvGuruh.tojik", "yozuvGuruh.turkcha", "yozuvGuruh.azeri", "yozuvGuruh.ispan", "yozuvGuruh.portugal",
    "yozuvGuruh.devanagari", "yozuvGuruh.arab",
  ] },
  { file: 'montaj', group: 'mq', count: 22, keys: [
    "mq.son", "mq.tayyor", "mq.tayyorIzoh", "mq.seo", "mq.otkaz", "mq.qaytar", "mq.yop", "mq.q.ovoz",
    "mq.q.yigish", "mq.q.aqlli", "mq.q.musiqa", "mq.q.eksport", "mq.i.ovoz", "mq.i.yigish", "mq.i.aqlli",
    "mq.i.musiqa", "mq.i.eksport", "mq.och.ovoz", "mq.och.yigish", "mq.och.aqlli", "mq.och.musiqa",
    "mq.och.eksport",
  ] },
  { file: 'ai', group: 'kalit', count: 27, keys: [
    "kalit.gemini", "kalit.geminiIzoh", "kalit.elevenlabs", "kalit.elevenlabsIzoh", "kalit.chatgpt",
    "kalit.chatgptIzoh", "kalit.claude", "kalit.claudeIzoh", "kalit.boshqa", "kalit.boshqaIzoh",
    "kalit.saqlangan", "kalit.soni", "kalit.raqam", "kalit.birinchi", "kalit.kopIzoh", "kalit.yanaJoy",
    "kalit.qosh", "kalit.otdi", "kalit.yaroqsiz", "kalit.limitSoniya", "kalit.limitDaqiqa", "kalit.tola",
    "kalit.yoq", "kalit.yangisi", "kalit.joy", "kalit.saqlandi", "kalit.ochirildi",
  ] },
  { file: 'ai', group: 'ai', count: 38, keys: [
    "ai.sarlavha", "ai.izoh", "ai.model", "ai.modelJoy", "ai.qolda", "ai.manzil", "ai.manzilJoy",
    "ai.manzilXato", "ai.qidiruvYoq", "ai.asosiy", "ai.asosiy.avto", "ai.asosiy.xizmat",
    "ai.asosiy.sozlanmagan", "ai.asosiy.izoh", "ai.asosiy.qidiruvYoq", "ai.or.ulash", "ai.or.soroq",
    "ai.or.izoh", "ai.or.kalitKerak", "ai.koordinata", "ai.koordinata.1000", "ai.koordinata.piksel",
    "ai.tanlov", "ai.tanlov.yoq", "ai.tanlov.openrouter", "ai.tanlov.deepseek", "ai.tanlov.qwen", "ai.param",
    "ai.paramJoy", "ai.paramXato", "ai.paramIzoh", "ai.tayyor", "ai.tayyorEmas", "ai.sina", "ai.sinalmoqda",
    "ai.ishladi", "ai.saqlandi", "ai.kalitOchdi",
  ] },
  { file: 'ai', group: 'api', count: 12, keys: [
    "api.sarlavha", "api.yangila", "api.shuOy", "api.orQoldiq", "api.orLimitsiz", "api.orXato", "api.belgi",
    "api.elQoldiq", "api.sorov", "api.sorovToken", "api.bugun", "api.oyda",
  ] },
  { file: 'ai', group: 'rasmAi', count: 16, keys: [
    "rasmAi.sarlavha", "rasmAi.kalitKerak", "rasmAi.model", "rasmAi.model.gemini-nano-banana-2.1",
    "rasmAi.model.gemini-3-pro-image", "rasmAi.olcham", "rasmAi.olcham.1K", "rasmAi.olcham.2K",
    "rasmAi.olcham.4K", "rasmAi.izoh", "rasmAi.chiz", "rasmAi.chizilmoqda", "rasmAi.chizIzoh",
    "rasmAi.kutish", "rasmAi.promptYoq", "rasmAi.tayyor",
  ] },
  { file: 'ai', group: 'chat', count: 184, keys: [
    "chat.qolda", "chat.muammo.bosh", "chat.muammo.json", "chat.izohsiz", "chat.qaytarildi", "chat.korsatmalar",
    "chat.korsatmalarIzoh", "chat.korsatmaYoq", "chat.korsatmaTahrir", "chat.korsatmaOchir", "chat.bosh",
    "chat.qaytar", "chat.qaytarIzoh", "chat.qaytarYoq", "chat.kutish", "chat.yozmoqda", "chat.qoldaIzoh",
    "chat.qoldaJavob", "chat.qoldaQabul", "chat.bekor", "chat.yozing", "chat.yubor", "chat.nusxala",
    "chat.joy", "chat.x.vaqt", "chat.x.ochdi", "chat.x.qoshdi", "chat.x.ozgardi", "chat.x.sozlama",
    "chat.x.uslub", "chat.x.kamera", "chat.x.bolish", "chat.x.filtr", "chat.x.otish", "chat.x.musiqa",
    "chat.x.avtoSfx", "chat.x.sfxQoshildi", "chat.x.sfxOchdi", "chat.x.caption", "chat.x.subtitr",
    "chat.x.subtitrQayta", "chat.x.eslandi", "chat.x.unutildi", "chat.x.rasmKerak", "chat.x.rad",
    "chat.x.chizildi", "chat.x.chizTekshiring", "chat.x.chizXato", "chat.x.soraldi", "chat.x.qollanmadi", "chat.zaxira",
    "chat.ogoh.belgiQulf", "chat.ogoh.sfxQulf", "chat.ogoh.subtitrSoz", "chat.ogoh.subtitrQulf",
    "chat.rad.nomalum", "chat.rad.belgiYoq", "chat.rad.sahnaYoq", "chat.rad.bobYoq", "chat.rad.oraliq",
    "chat.rad.uslubYoq", "chat.rad.qiymat", "chat.rad.korsatmaYoq", "chat.rad.takror", "chat.rad.rasmsiz",
    "chat.rad.tur", "chat.rad.turOchiq", "chat.rad.soz", "chat.rad.sozYoq", "chat.rad.yozuv",
    "chat.rad.obyekt", "chat.rad.video", "chat.rad.sfxYoq", "chat.rad.tovushYoq", "chat.rad.captionYoq",
    "chat.rad.subtitrYoq", "chat.rad.musiqaYoq", "chat.rad.vaqtYoq", "chat.rad.belgiVaqtYoq",
    "chat.rad.kopBelgi", "chat.rad.rasmKlipYoq", "chat.rad.kopChizish", "chat.avvalKorsat",
    "chat.avvalKorsatIzoh", "chat.taklif.narx", "chat.taklif.bepul", "chat.taklif.narxRasm",
    "chat.taklif.bajar", "chat.taklif.bekorQilindi", "chat.taklif.kalitKerak", "chat.taklif.avval",
    "chat.taklif.boshlandi", "chat.taklif.bob", "chat.taklif.rasm", "chat.taklif.narxChizish",
    "chat.taklif.geminiKerak", "chat.taklif.chiz", "chat.taklif.chizKutish", "chat.t.hamma", "chat.t.ochir",
    "chat.t.qosh", "chat.t.ozgartir", "chat.t.qidir", "chat.t.chiz", "chat.t.sozlama", "chat.t.uslub",
    "chat.t.qayta", "chat.t.toliq", "chat.t.esla", "chat.t.unut", "chat.t.kamera", "chat.t.harakatsiz",
    "chat.t.avto", "chat.t.bolish", "chat.t.bolma", "chat.t.filtr", "chat.t.filtrsiz", "chat.t.otish",
    "chat.t.otishsiz", "chat.t.musiqa", "chat.t.pasayadi", "chat.t.pasaymaydi", "chat.t.avtoSfx",
    "chat.t.sfxQosh", "chat.t.sfxOchir", "chat.t.caption", "chat.t.captionOchir", "chat.t.subtitr",
    "chat.t.qator", "chat.t.olcham", "chat.t.balandlik", "chat.t.kenglik", "chat.t.chegara",
    "chat.t.sozRang", "chat.t.fon", "chat.t.fonsiz", "chat.t.kattaHarf", "chat.t.oddiyHarf",
    "chat.t.shablonniki", "chat.maslahat.tugma", "chat.maslahat.tugmaIzoh", "chat.maslahat.sorov",
    "chat.maslahat.izohsiz", "chat.maslahat.qollandi", "chat.maslahat.qolla", "chat.maslahat.otkaz",
    "chat.maslahat.amalsiz", "chat.maslahat.holat.qollandi", "chat.maslahat.holat.otkazildi",
    "chat.maslahat.holat.eskirdi", "chat.tekshiruv.sarlavha", "chat.tekshiruv.toza", "chat.tekshiruv.izoh",
    "chat.tekshiruv.yop", "chat.tekshiruv.kalitsiz", "chat.k.belgisiz", "chat.k.harakatsiz",
    "chat.k.otishsiz", "chat.k.zich", "chat.k.musiqaYoq", "chat.k.pasayishOchiq", "chat.k.subtitrYoq",
    "chat.k.ustmaUst", "chat.k.topilmadi", "chat.k.sfxYoq", "chat.k.qahramon", "chat.k.qahramonIsm",
    "chat.k.qahramonJins", "chat.h.zoom-kirish", "chat.h.zoom-chiqish", "chat.h.pan-chap", "chat.h.pan-ong",
    "chat.h.pan-tepa", "chat.h.pan-past", "chat.o.crossfade", "chat.o.doira", "chat.o.surilish",
    "chat.o.yuqoriga", "chat.r.aqlli", "chat.r.kamroq", "chat.r.yoq", "chat.s.karaoke", "chat.s.oddiy",
    "chat.s.ramkali",
  ] },
  { file: 'kutubxona', group: 'kanallar', count: 6, keys: [
    "kanallar.sarlavha", "kanallar.yangi", "kanallar.bosh", "kanallar.boshIzoh", "kanallar.buzilgan",
    "kanallar.yangiroq",
  ] },
  { file: 'kutubxona', group: 'kanal', count: 48, keys: [
    "kanal.yangi", "kanal.tahrir", "kanal.nom", "kanal.nomKerak", "kanal.nomBand", "kanal.asosiy",
    "kanal.shablon", "kanal.til", "kanal.format", "kanal.ovoz", "kanal.ovozManba", "kanal.ovozUslubi",
    "kanal.zaxiraOvoz", "kanal.zaxiraElevenJoy", "kanal.zaxiraIzoh", "kanal.uslubShablon", "kanal.ovozNomi",
    "kanal.kalitYoq", "kanal.korinish", "kanal.subtitr", "kanal.montaj", "kanal.montajIzoh",
    "kanal.uslubTopilmadi", "kanal.uslubTopilmadiIzoh", "kanal.kamera", "kanal.musiqa", "kanal.musiqaIzoh",
    "kanal.suv", "kanal.suvTur", "kanal.suvMatn", "kanal.suvJoy", "kanal.suvOlcham", "kanal.suvShaffoflik",
    "kanal.saqlandi", "kanal.ochirildi", "kanal.shablonTopilmadi", "kanal.shablonTopilmadiId",
    "kanal.shablonTopilmadiIzoh", "kanal.shablonTayyor", "kanal.shablonOz", "kanal.logo", "kanal.logoTanla",
    "kanal.logoAlmashtir", "kanal.logoTanlanmagan", "kanal.logoSarlavha", "kanal.logoYoq", "kanal.suvShorts",
    "kanal.suvIzoh",
  ] },
  { file: 'kutubxona', group: 'shablonlar', count: 12, keys: [
    "shablonlar.sarlavha", "shablonlar.yangi", "shablonlar.oz", "shablonlar.ozBosh", "shablonlar.tayyor",
    "shablonlar.tayyorIzoh", "shablonlar.ishlatadi", "shablonlar.yarat", "shablonlar.yaratIzoh",
    "shablonlar.meta", "shablonlar.buzilgan", "shablonlar.yangiroq",
  ] },
  { file: 'kutubxona', group: 'shablon', count: 41, keys: [
    "shablon.yangi", "shablon.tahrir", "shablon.belgiTayyor", "shablon.korish", "shablon.nusxa",
    "shablon.nusxaQoshimcha", "shablon.orqaga", "shablon.nomKerak", "shablon.nomBand", "shablon.promptKerak",
    "shablon.saqlandi", "shablon.ochirildi", "shablon.ochirildiKanallar", "shablon.ochirTasdiq",
    "shablon.asosiy", "shablon.nom", "shablon.tavsif", "shablon.ohang", "shablon.davomiylik",
    "shablon.sahnaMin", "shablon.sahnaMax", "shablon.videoUlush", "shablon.ai", "shablon.aiIzoh",
    "shablon.systemPrompt", "shablon.umumiy", "shablon.uslub", "shablon.uslubIzoh", "shablon.prefiks",
    "shablon.suffiks", "shablon.bobFonlari", "shablon.bobFonlariIzoh", "shablon.videoSuffiks",
    "shablon.personaj", "shablon.personajIzoh", "shablon.belgilar", "shablon.namuna", "shablon.namunaSahna",
    "shablon.namunaBob", "shablon.bobHook", "shablon.bobN",
  ] },
  { file: 'kutubxona', group: 'uslublar', count: 8, keys: [
    "uslublar.sarlavha", "uslublar.yangi", "uslublar.oz", "uslublar.ozBosh", "uslublar.tayyor",
    "uslublar.tayyorIzoh", "uslublar.buzilgan", "uslublar.yangiroq",
  ] },
  { file: 'kutubxona', group: 'uslub', count: 26, keys: [
    "uslub.yangi", "uslub.tahrir", "uslub.qisqa", "uslub.namuna", "uslub.namunaPlashka", "uslub.namunaKatta",
    "uslub.qayta", "uslub.sozlamalar", "uslub.nom", "uslub.asos", "uslub.asosIzoh", "uslub.asosgaQaytar",
    "uslub.chiziq", "uslub.animatsiya", "uslub.shrift", "uslub.filtr", "uslub.rang", "uslub.urgu",
    "uslub.rangIzoh", "uslub.saqlandi", "uslub.ochirildi", "uslub.ochirTasdiq", "uslub.nomKerak",
    "uslub.nomBand", "uslub.eskirgan", "uslub.yangilandi",
  ] },
  { file: 'kutubxona', group: 'chiziq', count: 6, keys: [
    "chiziq.tekis", "chiziq.qolda", "chiziq.bor", "chiziq.marker", "chiziq.yangilik", "chiziq.ingichka",
  ] },
  { file: 'kutubxona', group: 'animatsiya', count: 4, keys: [
    "animatsiya.chizish", "animatsiya.yorishish", "animatsiya.puls", "animatsiya.yoq",
  ] },
  { file: 'kutubxona', group: 'personaj', count: 35, keys: [
    "personaj.sarlavha", "personaj.izoh", "personaj.turlar", "personaj.tur.stickman",
    "personaj.tur.kattaBosh", "personaj.tur.cartoon", "personaj.tur.uch3d", "personaj.tur.stiker",
    "personaj.tur.zombi", "personaj.tur.blok", "personaj.turShablonlari", "personaj.ozlari",
    "personaj.tayyorlar", "personaj.yangi", "personaj.tahrir", "personaj.nusxa", "personaj.nusxaQoshimcha",
    "personaj.referens", "personaj.referensNusxalandi", "personaj.asosiy", "personaj.flowNomi",
    "personaj.saqlandi", "personaj.ochirildi", "personaj.yangiroq", "personaj.buzilgan", "personaj.nom", "personaj.turi",
    "personaj.flow", "personaj.rol", "personaj.qulf", "personaj.qulfIzoh", "personaj.nomKerak",
    "personaj.nomBand", "personaj.qulfKerak", "personaj.toliq",
  ] },
  { file: 'kutubxona', group: 'til', count: 13, keys: [
    "til.uz", "til.en", "til.ru", "til.tr", "til.kk", "til.ky", "til.tg", "til.az", "til.es", "til.pt",
    "til.hi", "til.id", "til.ar",
  ] },
  { file: 'kutubxona', group: 'madaniyat', count: 4, keys: [
    "madaniyat.nom", "madaniyat.izoh", "madaniyat.avto", "madaniyat.ochiq",
  ] },
  { file: 'kutubxona', group: 'mamlakat', count: 17, keys: [
    "mamlakat.uz", "mamlakat.us", "mamlakat.gb", "mamlakat.in", "mamlakat.ru", "mamlakat.tr", "mamlakat.kz",
    "mamlakat.kg", "mamlakat.tj", "mamlakat.az", "mamlakat.mx", "mamlakat.es", "mamlakat.br", "mamlakat.pt",
    "mamlakat.id", "mamlakat.eg", "mamlakat.sa",
  ] },
  { file: 'kutubxona', group: 'kamera', count: 3, keys: [
    "kamera.sokin", "kamera.ortacha", "kamera.kuchli",
  ] },
  { file: 'kutubxona', group: 'suvTur', count: 3, keys: [
    "suvTur.yoq", "suvTur.matn", "suvTur.logo",
  ] },
  { file: 'kutubxona', group: 'suvJoy', count: 4, keys: [
    "suvJoy.chap-yuqori", "suvJoy.ong-yuqori", "suvJoy.chap-past", "suvJoy.ong-past",
  ] },
];

const subsystemTotals: Record<string, number> = {
  qobiq: 143, loyiha: 76, render: 160, montaj: 669, ai: 277, kutubxona: 230,
};

// Validation notes that report no received error, and the speed test's per-path failure.
const xatoWithoutError = new Set(['api.orXato', 'ai.manzilXato', 'ai.paramXato', 'eksport.sinovXato']);

// The texts that show or speak of the okina letter itself.
const okinaTexts = new Set(['tayyor.namuna', 'tayyor.inglizcha', 'yozuvGuruh.okina']);

// The words around the makers' link in the About panel's credit line meet the link with a space.
const creditParts = new Set(['haqida.jamoaOldi', 'haqida.jamoaKeyin']);

const placeholders = (text: string) => [...text.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((m) => m[1]);

describe('the texts of the first six subsystems', () => {
  it('hold every listed key, group by group, in the file of its subsystem', () => {
    for (const { file, group, count, keys } of groups) {
      expect(keys, group).toHaveLength(count);
      expect(new Set(keys).size, group).toBe(count);
      for (const key of keys) expect(Object.hasOwn(tables[file], key), key).toBe(true);
    }
  });

  it('hold no key outside the lists, and each subsystem has its number of keys', () => {
    for (const [file, table] of Object.entries(tables)) {
      const listed = new Set(groups.filter((g) => g.file === file).flatMap((g) => g.keys));
      expect(Object.keys(table).filter((key) => !listed.has(key)), file).toEqual([]);
      expect(Object.keys(table), file).toHaveLength(subsystemTotals[file]);
    }
  });

  it('let the credit line words meet the link with a space', () => {
    expect(qobiq['haqida.jamoaOldi']).toMatch(/\S $/);
    expect(qobiq['haqida.jamoaKeyin']).toMatch(/^ \S/);
  });

  it('give every key a text that follows the writing conventions', () => {
    for (const table of Object.values(tables)) {
      for (const [key, text] of Object.entries(table)) {
        expect(text.trim(), key).not.toBe('');
        if (!creditParts.has(key)) expect(text, key).toBe(text.trim());
        expect(text, key).not.toMatch(/[‘’`]/);
        expect(text, key).not.toMatch(/Lumivar|Tizmor/);
        if (!okinaTexts.has(key)) expect(text, key).not.toContain('ʻ');
        const names = placeholders(text);
        expect(new Set(names).size, key).toBe(names.length);
        if (key.endsWith('Xato') && !xatoWithoutError.has(key)) expect(names, key).toContain('xato');
      }
    }
  });
});
