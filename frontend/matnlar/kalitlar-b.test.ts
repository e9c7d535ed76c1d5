// Completeness of the texts of the script, speech, scene-image, format and package screens:
// every key that those screens name is present, no other key is, and the groups keep their sizes.
import { describe, expect, it } from 'vitest';
import ssenariy from './ssenariy.ts';
import ovoz from './ovoz.ts';
import rasmlar from './rasmlar.ts';
import formatlar from './formatlar.ts';
import paket from './paket.ts';

const tables = { ssenariy, ovoz, rasmlar, formatlar, paket };
type TableName = keyof typeof tables;

/** Group, its number of keys, and its keys without the group word, per file. */
const groupsByFile: Record<TableName, ReadonlyArray<readonly [string, number, string]>> = {
  ssenariy: [
    ['mavzu', 42, [
      'sarlavha sahifaIzoh galereya mavzu qidiruv faqatMos tasodifiy toifalar hammasi hammaShablon',
      'topilmadi tanlash loyihaYarat ishlatilgan aiToifa aiToifaIzoh oz ozToifa ozIzoh ozQoshildi',
      'sizniki yashir ozOchir variantlar variantlarIzoh qoyildi olibTashlash toifa.psixologiya',
      'toifa.saboq toifa.motivatsiya toifa.munosabat toifa.omon toifa.sirli toifa.tarix',
      'toifa.sivilizatsiya toifa.ilm toifa.fakt toifa.pul toifa.agar qorongi yorug tizim',
    ].join(' ')],
    ['takror', 22, [
      'sarlavha aynan oxshash foiz shuKanal shuKanalNomsiz tur.oddiy tur.quiz tur.olcham mavzu och izoh',
      'ozgartir davom belgi ai.tugma ai.izoh ai.tekshirilmoqda ai.boshArxiv ai.tushunilmadi',
      'ai.topilmadi belgiIzoh',
    ].join(' ')],
    ['qahramon', 11, 'sarlavha izoh bosh ism ismMain personaj topilmadi qosh toldir kadrda kadrdaMax'],
    ['ssenariy', 105, [
      'oyna orqaga yuklanmoqda yangiroq shablon til davomiylik xizmat qolda modelSozlama qidiruv',
      'sozlanmagan qoldaIzoh mavzu mavzuJoy goyalarTugma goyalar reja skript mavzuKerak rejaSarlavha',
      'rejaTugma rejaQayta birYola birYolaIzoh birYolaIzohMuharrir muharrirAvto sarlavhalar hook vada',
      'boblar bobNom bobGoya bobJoy hikoya hikoyaIzoh personajlar personajIsm personajTasvir',
      'personajQosh joylar joy joyQosh burilish bobQosh bobSoni xulosa cta skriptSarlavha skriptTugma',
      'skriptQayta ozSkript rejaKerak rejaToliqEmas skriptJoy eskiReja bolim sozlar belgilar vaqt jami',
      'maqsad sarlavhasiz yozilmagan tolaEmas bobQayta bobYoz uzun qisqa hajmIzoh hajmIzohEn taxmin',
      'keshda qidiruvsiz keshdan yangidan kutilmoqda band toxtat promptNusxa nusxalandi javobJoy',
      'tekshirish tushunilmadi buzuqJavob tuzatib tuzatishNusxa tashlash manbalar qosh almashadi',
      'qoshildi qaytar qaytarildi muammo.bosh muammo.json muammo.goyaYoq muammo.bobYoq muammo.hookYoq',
      'muammo.sarlavhaYoq muammo.son muammo.tartib muammo.sahnaYoq muammo.matn muammo.prevyuYoq',
    ].join(' ')],
    ['ss', 22, [
      'oddiy.korinish oddiy.oddiy oddiy.kengaytirilgan oddiy.xulosa oddiy.yoz oddiy.davom',
      'oddiy.yangilash oddiy.keyingi oddiy.qayta oddiy.qaytaTasdiq oddiy.izoh oddiy.qaytaIzoh',
      'oddiy.jarayon oddiy.tayyor oddiy.promptlar oddiy.hisob oddiy.eskiQoldi oddiy.aiYoq oddiy.buzuq',
      'oddiy.buzuqBor oddiy.sorovsiz oddiy.qoldi',
    ].join(' ')],
    ['muharrir', 55, [
      'sarlavha izoh tugma qayta faktTugma faktQayta faktXulosa faktToza modelTavsiya model modelBir',
      'baho eskirgan toza dastur dasturToza ai jiddiy kichik butun taklif korsat topilmadi etiborsiz',
      'yashirin qaytar tuzat hammasi hammasiIzoh oldingi qaytarildi tur.mantiq tur.joy tur.personaj',
      'tur.fakt tur.vada tur.hook tur.otish tur.mavzu tur.eshitish tur.til tur.hajm tur.takror',
      'tur.boshqa kod.bosh kod.kirill kod.ogBelgi kod.izoh kod.uzun kod.qisqa kod.takror kod.raqam',
      'kod.manba kod.iqtibos kod.afsona',
    ].join(' ')],
    ['sahna', 34, [
      'sarlavha skriptKerak hammasi hammasiIzoh hammasiTayyor bol qayta soni xulosa eski eskiSkript',
      'boshHero ketmaKet tuzatildi tuzatildiIzoh tur.hero tur.still turIzoh matnsiz uzun qisqa tahrir',
      'bolishIzoh shuSozdan qosh main m.scene m.framing m.avoid m.harakat m.tovush m.montaj m.caption',
      'm.sfx',
    ].join(' ')],
    ['promptlar', 34, [
      'sarlavha izoh sahnaKerak sahnasiz eski bosh videoBosh prevyular prevyuTugma prevyuQayta',
      'prevyuMatn rasmPrompti videoPrompti belgi nusxa nusxaXato faylVaLoyiha yoz referenslar yozIzoh',
      'bor almashtir yozildi almashtirildi qosh qoshSoroq qoshIzoh qoshildi kliplar taymlaynBand',
      'captionsiz avvalSahna sahnalarniBol taymlaynTutilgan',
    ].join(' ')],
    ['studio', 8, 'sarlavha kalitsiz qosh skriptKerak izoh ovoz korsatma korsatmaNusxa'],
    ['re', 28, [
      'qahramon.matn qahramon.tugma sarlavha usul tavsiya sahnaYoq hammasi kuzatiladi keyin keyinIzoh',
      'keyingi sabab.promptKerak sabab.kalitKerak flow.nom flow.tavsif flow.q1 flow.q2 flow.q3 flow.och',
      'flow.kengaytma gemini.nom gemini.tavsif oz.nom oz.tavsif oz.izoh oz.tanlash oz.tanlashSarlavha',
      'oz.otkazildi',
    ].join(' ')],
    ['yx', 38, [
      'korinish korinishXarita korinishKlassik boshqa oddiyIzoh hisoblanmoqda aiYoq tayyor tayyorIzoh',
      'avto qolda ochish chiz chizIzoh rasmSoni sahnaSoni b.musiqa b.subtitr b.aqlli h.tayyor',
      'h.jarayonda h.kutmoqda h.otkazildi q.ssenariy q.rasmlar q.ovoz q.yigish q.bezash q.eksport',
      'q.youtube i.ssenariy i.rasmlar i.ovoz i.yigish i.bezash i.eksport i.youtube izohTugma',
    ].join(' ')],
    ['usta', 111, [
      'bosh boshIzoh boshqaUsullar sarlavha sarlavhaIzoh qadamlar q1 q2 q3 orqaga yuklanmoqda',
      'tayyorlikIzoh aiSarlavha aiBor aiIzoh aiKalit aiQayerdan aiShart kanalSarlavha kanalBor',
      'kanalIzoh kanalNom kanalNomJoy kanalTil kanalYarat kanalStandart kanalsizMumkin ovozSarlavha ovozGemini',
      'ovozEleven davom mavzuSavol mavzuFormatSavol til tilManba.mavzu tilManba.kanal tilManba.tanlov',
      'mavzuJoy mavzuKerak goyaKerak goyaBoshqa oila.2d oila.uch3d oila.blok oila.quiz oila.stiker',
      'oila.zombi oila.oz boshqaTurlar boshqaTurlarIzoh ai.tugma ai.toifa ai.hammasi ai.til ai.top',
      'ai.yana ai.izlanmoqda ai.izoh ai.tushunilmadi shablonSavol qzNamuna.detektiv.savol',
      'qzNamuna.detektiv.variantlar qzNamuna.kulgili.savol qzNamuna.kulgili.variantlar',
      'qzNamuna.bayroq.savol qzNamuna.bayroq.variantlar boshqaQuizIzoh boshqaOlchamIzoh tavsiya',
      'uzunlikSavol formatSavol standart zombiTaklif zombiQil uzunlik qahramon qahramonStandart',
      'qahramonShablon qahramonShablonIzoh qahramonIzoh qahramonOzim yangiQahramonIzoh daqiqa',
      'uzunlikQolda daqiqaBirlik taBirlik format format.16:9 format.9:16 qoshimcha qoshimchaIzoh',
      'turlarVaSozlamalar sozlamalar nomStandart keyin boshla yaratilmoqda aria q.skript q.rasmlar',
      'q.ovoz q.montaj q.eksport q.youtube son band shuYerda qaytish yonDavom yonDavomTayyor bandOgoh',
    ].join(' ')],
    ['av', 150, [
      'sarlavha shablonYoq mavzu mavzuIzoh davomiylik shablonXizmat qolda aiKerak mavzuKerak yangiroq',
      'qadamlar q.skript q.rasmlar q.ovoz q.yigish q.aqlli q.musiqa q.montaj batafsil montajQism',
      'korishBelgi h.kutmoqda h.tayyor h.xato h.ishlamoqda h.keyin boshla davom boshlandi ish.reja',
      'ish.skript ish.tekshir ish.fakt ish.tuzat ish.sahna ish.goyalar ish.bob ish.prevyu ish.ozMavzu',
      'kutish toxtatildi ssenariyBand saqlanmadi mavzuBand buzuq sorovsiz xato skriptIzoh promptlarYozildi promptlarBor sahnalarBor',
      'korishSarlavha korishIzoh ssenariydaKor keyingiBosqich tugma tugmaIzoh bosh qidiruvsiz boshIzoh',
      'yangiMavzu yangiMavzuIzoh r.sarlavha r.sahnaYoq r.hisob r.yoq r.videosiz r.promptsiz',
      'r.usul.tizmor r.usul.dastur r.flowYoriq r.kuzatiladi r.nusxala r.nusxalandi r.narx',
      'r.chizishgaTayyorla r.chizishniBoshla r.chizilmoqda r.koXato r.borBilan r.borBilanIzoh',
      'r.izohToliq r.izohQisman o.sarlavha o.tasdiq o.keshda o.zaxiraAvto o.zaxiraBor o.zaxiraYoq',
      'o.kalitYoq o.ovozYoq o.skriptYoq o.boshla o.yaratilmoqda o.toxtadi o.zaxiraBilan o.izoh',
      'o.diktorBor o.rejim o.rejim.studio o.rejim.fayl o.rejim.api o.studioMaslahat o.studioUslub',
      'o.studioFaylSarlavha o.studioQoldaIzoh o.studioTashlaIzoh o.studioQosh o.studioIzoh',
      'o.faylMaslahat o.faylTanla o.faylSarlavha o.faylIzoh y.kamXotira y.kamXotiraBulut y.bulutBilan',
      'y.sarlavha y.boshlandi y.q.sahnalar y.q.olchash y.q.ovozlar y.q.sozVaqti y.q.moslash y.q.subtitr',
      'y.q.aqlli y.q.sfx y.whisperKerak y.yukla y.whispersiz y.izoh y.whisper y.harf y.qulf y.oqilmadi',
      'y.sozXato a.sarlavha a.boshlandi a.bob a.aiYoq a.otkaz a.otkazildi m.sarlavha m.yaratilmoqda',
      'm.izoh m.bor m.otkazildi t.sarlavha t.xulosa t.izoh t.montaj',
    ].join(' ')],
    ['nx', 22, [
      'tugma tugmaIzoh sarlavha izoh kochmaydi sahnasiz tillar kanal kanalsiz boshqaTil moslash boshla',
      'tarjima yaratilmoqda skriptIzoh tayyor hajmFarq rasmYoq och x.json x.yoq x.bosh',
    ].join(' ')],
    ['seo', 69, [
      'tugma tugmaIzoh sarlavha izoh yuklanmoqda yangiroq buzuqFayl til tilIzoh manba shablonYoq',
      'skriptSsenariy skriptLoyiha skriptSahna yoz yangidan yangidanIzoh qaytar qaytarIzoh qaytarildi',
      'qoyildi qoyildiKesh qoldaIzoh javobJoy muammo.bosh muammo.json muammo.sarlavhaYoq sarlavhalar',
      'sarlavhaYoq tanlash ball ballYoq ballYoqIzoh sarlavhaQosh sarlavhaNusxa tavsif bosh mazmun',
      'boblarQosh boblarYoq cta xeshteglar tayyorTavsif bayt teglar tegBelgi nusxalash nusxalandi',
      'saqlandi saqlashXato fayl.sarlavha fayl.tavsif fayl.teglar fayl.variantlar ogoh.sarlavha.bosh',
      'ogoh.sarlavha.uzun ogoh.sarlavha.telefon ogoh.sarlavha.belgi ogoh.sarlavha.kattaHarf',
      'ogoh.tavsif.bosh ogoh.tavsif.uzun ogoh.tavsif.belgi ogoh.tavsif.xeshtegKop ogoh.teglar.uzun',
      'ogoh.boblar.kam ogoh.boblar.qoshildi bolim.matnlar bolim.prevyu bolim.youtube',
    ].join(' ')],
    ['prevyu', 92, [
      'sarlavha variant variantQosh variantQoshIzoh variantOchir korinish surishIzoh asos kadr kadrIzoh',
      'kadrYoq fayl faylSarlavha asosNomi zoom yozuv shablon shablon.sariq shablon.plashka shablon.ikki',
      'shablon.marker matn matnIzoh olcham rang fon kattaHarf xira chiqish chiqish.720 chiqish.1080',
      'chiqish.2160 chiqishTor.720 chiqishTor.1080 chiqishTor.2160 butun butunIzoh zona.korsat',
      'zona.izoh zona.past ogoh.shortsPast ogoh.shortsMarkaz ogoh.kopSoz ogoh.kichik ogoh.matnYoq',
      'ogoh.asosYoq ogoh.harf eksport eksportQilinmoqda eksportlandi jpg korsat promptlar promptIzoh',
      'promptYoq nusxala yozuvniQoy yozuvniQoyIzoh qosh qoshIzoh qoshSarlavha qoshildi yuklanmadi',
      'dastur saqlashXato buzuqFayl yangiroq qoshRasmEmas qoshXato korsatXato ai.taklif ai.taklifIzoh',
      'ai.taklifQoyildi ai.konsept ai.konseptIzoh ai.konseptQoyildi ai.shablonYoq ai.baho ai.bahoIzoh',
      'ai.bahoQolda ai.bahoQoyildi ai.kesh ai.ball ai.tuzatish ai.eskirgan ai.qoldaIzoh ai.yopish',
      'ai.xizmatYoq ai.muammo.bosh ai.muammo.json ai.muammo.yoq ai.muammo.konsept',
    ].join(' ')],
    ['youtube', 32, [
      'izoh tur.bosh tur.telefon tur.yon tur.qidiruv tur.shortsQator tur.shortsTelefon tur.shortsPleyer',
      'joy.shortsTelefon joy.shortsQator metaShorts obuna pleyerIzoh ogoh.pleyer ogoh.belgi',
      'ogoh.sarlavha mavzu.yorug mavzu.qorongi juftlar juft prevyu sarlavha sarlavhaYoq juftQosh',
      'juftQoshIzoh qoshni qoshniIzoh qoshniSarlavha qoshniTozala kanal meta qoshniYoq',
    ].join(' ')],
  ],
  ovoz: [
    ['diktor', 43, [
      'tugma izoh sarlavha fayllar tanla tanlaSarlavha boshRoyxat joy.diktor joy.musiqa joy.yoq joyIzoh',
      'yuqoriga pastga olchanmoqda oqilmadi bor jami skript skriptIzoh skriptSozlar fayldan fayldanIzoh',
      'fayldanSarlavha paketdan paketdanIzoh paketYoq kodlash rad oqilmadiOgoh kanallarKop kanallarKopOgoh qulf qosh saqlash bekor',
      'skriptQoldi skriptQaytdi',
      'yopish natijaFayl natijaSkript blok blokMosEmas blokKutilgan',
    ].join(' ')],
    ['tts', 39, [
      'sarlavha ovoz model xizmat zaxira zaxiraYoq zaxiraAvto zaxiraTaklif zaxiraga zaxiraIshladi uslub',
      'uslubsiz uslubsizIzoh uslubIzoh til ovozTanla ovozYuklanmoqda ovozId ovozlarXato izoh.gemini',
      'izoh.elevenlabs kalitYoq.gemini kalitYoq.elevenlabs matnYoq hisob hisobTolov klipBor namuna',
      'namunaIzoh namunaYaratilmoqda yarat yaratilmoqda kutilmoqda toxtatilmoqda toxtadi qismanSaqlandi',
      'oqilmadi natija qisqa',
    ].join(' ')],
    ['ov', 27, [
      'izoh qidiruv namunaMatn namunaTil namunaIzoh matnKerak xizmat kalitYoq kalitYoqIzoh sozlamalarga',
      'yuklanmoqda topilmadi tingla yaratilmoqda kanalga kanalgaSarlavha kanalgaIzoh kanalYoq',
      'kanalYarat hozirgi hozirShu fayldan nomsizKanal diktorIzoh qoyildi kalitXato qaytaUrin',
    ].join(' ')],
    ['sozVaqti', 30, [
      'sarlavha izoh modelKerak yukla yuklanmoqda aniqla taxminiy taxminiyIzoh toxtat boshlanmoqda',
      'oqilmoqda eshitilmoqda moslanmoqda tayyor kam zaxiraNatija skriptsiz skriptsizUz begona dtwsiz',
      'eskirgan faylYoq skriptKerak dasturda oqilmadi kanallarKop yangiroq buzilgan buzilganJoy buzilganJoysiz',
    ].join(' ')],
  ],
  rasmlar: [
    ['fy', 106, [
      'tugma tugmaIzoh sarlavha hisob ustidaIzoh flowOch pauza davom pauzada maslahat promptlarYoq',
      'kutilmoqda ref nusxala otkaz nusxalandi nusxaKutadi saqlandi ortiqcha tugadi bosh otkazilganlar',
      'prevyular qaytaIzoh tanlaIzoh yangila tashlashIzoh tashlashIzohSayt ruxsatKerak kuzatilmoqda',
      'asosiyOynada tashlashXato tzUlangan tzKeldi tzYubor tzIzoh tzYuborildi tzXato tzOtkazildi tzYoq',
      'tzYuklab tzQanday tzQ1 tzQ2 tzQ3 tzQ4 tzEski toplam toplamIshlayapti toplamSarlavha toplamIzoh',
      'toplamMaslahat qahramonsiz q1 q2 q3 ovozQadam boshqaUsullar bittalabga toplamga bittalabIzoh',
      'toplamQ1Ref toplamQ1 toplamQ2 toplamQ3 agentNusxala agentNusxalandi mIshlayapti mRasmIsh mNamuna',
      'mTopilmadi mShubhali mShubhaliBor mManba.kod mManba.ai mManba.rasm mManba.soz mManba.qolda',
      'mManba.namuna mQabul mBekor mKalitsiz mAiOqilmadi mAiXato mUmumiyNom toplamTayyor papkasiz',
      'kelmayapti yuklamalar namunaOlinmadi namunalar namunaIzoh nomNusxala namunaPromptNusxa',
      'namunaNomNusxa fazaRasm fazaVideo kutilmoqdaVideo nusxalandiVideo videoIzoh videoTanlov',
      'videoTanlovIzoh videoHisob videoKutilgan rasmKutilgan nomQolmadi',
    ].join(' ')],
    ['rasmNavbat', 26, [
      'sarlavha tugma izoh faqatRasmsiz tekshir yuklanmoqda narx narxIzoh hammasiBor promptsiz boshla',
      'toxtat qayta koxato ochirildi qulf holat.bor holat.kutmoqda holat.chizilmoqda holat.tekshirilmoqda holat.tayyor',
      'holat.tekshiring holat.xato holat.promptsiz davomIzoh toxtatildi',
    ].join(' ')],
  ],
  formatlar: [
    ['qz', 269, [
      'toliq sarlavha bosh hujjatYoq hujjatOqilmadi u.sarlavha u.sarlavhaIzoh u.aiYoq u.turSavol u.mavzuSavol u.mavzuIzoh u.til',
      'u.tilKanaldan u.goyaTop u.goyaYana u.goyaIzoh u.goyaAiYoq u.soniSavol u.standart u.qoshimchaIzoh',
      'u.keyin u.boshla u.shablonSavol u.shablonIzoh sozlamaQisqa sozlamaOch sozlamaYop batafsil',
      'boshIzoh tugma tugmaIzoh yangiroq sozlama tur tur.bilim tur.bilim.izoh tur.detektiv',
      'tur.detektiv.izoh tur.topishmoq tur.topishmoq.izoh tur.kulgili tur.kulgili.izoh tur.bayroq',
      'tur.bayroq.izoh mavzu mavzuMisol soni soniya auditoriya aud.umumiy aud.bolalar aud.kattalar',
      'qiyinlik qiy.aralash qiy.oson qiy.orta qiy.qiyin variantsiz tekshirAvto xizmat tarixBor aiKerak',
      'yoz qaytaYoz almashtirSorov almashtirHa savollar taqsimot jiddiySoni jiddiyYoq tekshirilmagan',
      'tekshirildi yana tekshir tuzat tasdiqla tasdiqlangan tasdiqOgoh tasdiqlandi savolN raqamTugadi jiddiy',
      'yuqoriga pastga qayta ochir savolMatni javob togriJavob togriQil variant izoh rasm bayroq',
      'aiTopdi dasturTopdi k.bosh k.variantTakror k.hammasi k.uzunlik k.javobSavolda k.takror',
      'k.javobTakror k.tarix k.kirill k.bayroqKod k.bayroqYoq k.rasmAniq k.fakt k.koplik k.noaniq',
      'k.ochiq k.auditoriya k.til k.rasm k.boshqa ki.bosh ki.variantTakror ki.hammasi ki.uzunlik',
      'ki.javobSavolda ki.takror ki.javobTakror ki.tarix ki.kirill ki.bayroqKod ki.bayroqYoq',
      'ki.rasmAniq ki.fakt ki.koplik ki.noaniq ki.ochiq ki.auditoriya ki.til ki.rasm ki.boshqa',
      'ish.savollar ish.qoshimcha ish.qayta ish.tekshir toxtatildi buzuq sorovsiz tayyor',
      'tayyorKamchilik y.subtitrOlcham.kichik y.subtitrOlcham.orta y.subtitrOlcham.katta y.subtitrQayta',
      'y.yolak.subtitr y.yolak.introRasm y.yolak.sarlavha y.yolak.karta y.yolak.taymer y.yolak.fon',
      'y.subtitrBelgi y.subtitrDiktorsiz y.pauza y.qoldaTaklif y.sarlavha y.taymer y.musiqaBelgi',
      'y.tasdiq y.diktorsiz y.yig y.ovozBilan y.qayta y.ovoz y.ovozYoq y.olchash',
      'y.yigilmoqda y.musiqa y.musiqaQoyildi y.musiqaXato y.tayyor y.rasmsiz y.rad.band y.rad.qulf',
      'y.rad.savolYoq r.sarlavha r.tasdiqKerak r.uslub r.tavsiya r.quizUslublari r.kanalUslubi r.diktor',
      'r.diktorBor r.diktorQolda r.diktorsiz r.hisob r.ovozHisob r.diktorsizIzoh r.yoz r.bor',
      'r.almashtir r.yozildi r.yozildiSahnasiz r.bayroqChizildi r.bayroqXato r.bayroqDastur',
      'r.bayroqIzoh r.promptlar r.diktorMatni r.ekranMatni r.bolak.intro r.bolak.savol r.bolak.javob',
      'r.bolak.outro sh.sarlavha sh.dan sh.rasm sh.rasmQoladi q.izoh q.faylSarlavha q.holat q.hammasi',
      'q.eskirgan q.takror q.ortiqcha q.och q.tekshir q.yangila q.yangilaIzoh q.royxat q.eski q.yoq',
      'q.nusxa q.nusxalandi q.y.qadam q.y.nom q.y.nusxa q.y.studio q.y.otkaz q.y.faylTanla',
      'q.y.tanlaSarlavha q.y.kuzatPapka q.y.kelmadi q.y.tanla q.y.kuzat q.y.kuzatIzoh q.y.kuzatYoqiq',
      'q.y.qadamlar q.y.tugadi q.y.saqlandi q.y.ortiqcha q.y.tashlaIzoh q.y.tashlashYoq',
      'q.y.rejaSarlavha q.y.nomdan q.y.tartibdan q.y.rejaOrtiqcha q.y.rejaSaqla q.y.tashlandi q.y.qisqa',
      'q.y.uzun q.y.uzunlikIzoh q.yig q.oqilmoqda q.yetishmaydi q.oqilmadi hook hookIzoh e.qolda',
      'e.bosqich.savollar e.bosqich.rasmlar e.bosqich.yigish e.rasmlar e.rasmlarTayyor e.tayyor',
    ].join(' ')],
    ['ol', 235, [
      'toliq u.kop u.sarlavhaIzoh u.sarlavha u.turSavol u.maxluqIzoh u.mavzuSavol u.mavzuIzoh u.soniSavol',
      'u.keyin u.boshla u.boshlaTayyor u.tayyorSavol u.tayyorSoni u.tayyorBosh u.tayyorIzoh',
      'u.tayyorRoyxat u.keyinTayyor bosh kartaBelgi boshIzoh sarlavhaIzoh tur tur.maxluq',
      'tur.maxluq.izoh tur.dinozavr tur.dinozavr.izoh tur.hayvon tur.hayvon.izoh tur.dengiz',
      'tur.dengiz.izoh tur.bino tur.bino.izoh tur.boshqa tur.boshqa.izoh mavzuMisol.maxluq',
      'mavzuMisol.dinozavr mavzuMisol.hayvon mavzuMisol.dengiz mavzuMisol.bino mavzuMisol.boshqa soni',
      'mavzu sozlama sozlamaQisqa tekshirAvto aiKerak yangiroq yoz qaytaYoz qolda almashtirSorov',
      'ish.royxat ish.qoshimcha ish.qayta ish.tekshir toxtatildi sorovsiz tayyor tayyorKamchilik royxat',
      'tasdiqSoni tasdiqIzoh tekshirilmagan sarlavha sarlavhaMisol yana tekshir hammasiniTasdiqla',
      'tasdiqBekor tartibla keyingi tasdiqla tasdiqlandi ochir nom olcham birlik olchov olchov.boy',
      'olchov.uzunlik olchov.diametr manba manba.aniq manba.taxminiy manba.xayoliy izoh rasm qolla',
      'k.bosh k.takror k.chegara k.birXil k.tartib k.farq k.xayoliy k.kirill k.nisbat k.dava k.fakt',
      'k.olchov k.manba k.til k.rasm k.boshqa ki.bosh ki.takror ki.chegara ki.birXil ki.tartib ki.farq',
      'ki.xayoliy ki.kirill ki.nisbat ki.dava ki.fakt ki.olchov ki.manba ki.til ki.rasm ki.boshqa tugma',
      'tugmaIzoh r.sarlavha r.uslub r.sahnaUslub r.soyaIzoh r.kozlar r.siluetYasalmoqda',
      'r.siluetlarTayyor r.oqOgoh r.fon r.fonIzoh r.yoz r.qaytaYoz r.yozilmoqda r.yozildi',
      'r.yozildiSahnasiz r.ozgardi r.bor r.promptlar r.chizish r.dastur r.kesilmoqda r.kesildi r.muammo',
      'r.topilmadi r.chetda r.fonTekisEmas r.korinish uslub.real3d uslub.multfilm3d uslub.flat2d',
      'sahnaUslub.real sahnaUslub.soya k2.siluetlar k2.sarlavha k2.holat k2.izoh k2.hammasi k2.h.yoq',
      'k2.h.kesilmagan k2.h.eski k2.h.tayyor k2.rasmYoq k2.sezgirlik k2.ichki k2.kes k2.qaytaKes k2.fon',
      'k2.fonIzoh k2.fonUmumiy k2.keyingi fon.pushti fon.yashil fon.oq korinish.chorak korinish.yon',
      'korinish.old s.sarlavha s.izoh s.turish s.fon s.hisob s.kesikKam s.yig s.qaytaYig s.yigildi',
      's.sabab.kesikYoq s.sabab.qulf s.yolakObyekt s.yolakYorliq s.yolakFon s.keyingi s.ovozYoq s.ovoz',
      's.toxtadi s.olchash s.uzunlikYoq s.yigilmoqda s.musiqa s.musiqaQoyildi s.musiqaXato s.zaxira',
      's.zaxiraHa s.diktor s.yetishmaydi s.ovozsizYig s.qoldaIzoh s.tashlaIzoh s.faylSarlavha',
      's.diktorBor s.diktorsiz s.musiqasiz s.ovozHisob s.keshda s.matnlar s.intro s.outro s.matnIzoh',
      's.yolakSarlavha s.musiqaYasash s.yonalish s.yonalish.ongga s.yonalish.chapga s.ramka',
      's.yolakRamka s.yolakRamkaRasm s.bosqichlar s.yolakBosqich s.suvBelgiYoq s.sir s.chizgich',
      's.yolakChizgich s.sfx',
    ].join(' ')],
    ['shorts', 59, [
      'tugma tugmaIzoh tugmaTor maxsus.olcham.sarlavha maxsus.olcham.izoh maxsus.olcham.tavsiya',
      'maxsus.quiz.sarlavha maxsus.quiz.izoh maxsus.quiz.tavsiya maxsus.yop maxsus.davom sarlavha izoh',
      'bosh oxir uzunlik uzun qisqa kattalik kattalik.toliq kattalik.qisman kattalik.toldir rejim.bolak',
      'rejim.oraliq bolak.yoq bolak.izoh bolak.izohSahna bolak.jami bolak.soni bolak.tozala bolak.hook',
      'bolak.boshiga bolak.boshigaIzoh ai.tanla ai.qayta ai.izoh ai.ishlayapti ai.kutish ai.bekor',
      'ai.sabab ai.muammo.bosh ai.muammo.json ai.muammo.yoq qoida.subtitr qoida.aqlli qoida.fayl olcham',
      'yaratilmoqda nusxalanmoqda yasa tayyor natija.kliplar natija.toldirildi natija.olchamsiz',
      'natija.subtitr natija.subtitrYoq natija.aqlli natija.xato och',
    ].join(' ')],
  ],
  paket: [
    ['pk', 25, [
      'tugma tugmaIzoh sarlavha izoh hisoblanmoqda loyiha fayllar tashqi manba global kanal logo',
      'shablon uslub personajlar jami eksport kalitlarYoq topilmadi joy boshla bitdi korsat yuklab yop',
    ].join(' ')],
    ['po', 25, [
      'karta kartaIzoh sarlavha izoh tanla loyiha hajm yaratildi manzil joy boshqaJoy boshqaPaket och',
      'ochildi qoshildi borEdi topilmadi kalitlar g.kanal g.shablon g.uslub g.personajlar x.buzuq',
      'x.begona x.yangiroq',
    ].join(' ')],
  ],
};

const allTexts: ReadonlyMap<string, string> = new Map(
  Object.values(tables).flatMap((table) => Object.entries(table)),
);

function listedKeys(group: string, keys: string): string[] {
  return keys.split(' ').map((key) => `${group}.${key}`);
}

function textsMatching(test: (text: string) => boolean): string[] {
  return [...allTexts].filter(([, text]) => test(text)).map(([key]) => key).sort();
}

/** The hints of the checks that only the AI reports: the screen shows the AI's own words there. */
const emptyHints = [
  'qz.ki.fakt', 'qz.ki.koplik', 'qz.ki.noaniq', 'qz.ki.ochiq', 'qz.ki.auditoriya', 'qz.ki.til',
  'qz.ki.rasm', 'qz.ki.boshqa', 'ol.ki.dava', 'ol.ki.fakt', 'ol.ki.olchov', 'ol.ki.manba',
  'ol.ki.til', 'ol.ki.rasm', 'ol.ki.boshqa',
];

describe('text tables of the script, speech, image, format and package screens', () => {
  it('hold exactly the listed keys, each file its own groups', () => {
    for (const [file, groups] of Object.entries(groupsByFile) as [TableName, typeof groupsByFile[TableName]][]) {
      const expected = groups.flatMap(([group, , keys]) => listedKeys(group, keys)).sort();
      expect(Object.keys(tables[file]).sort(), file).toEqual(expected);
    }
  });

  it('give every group the number of keys it is known by', () => {
    let total = 0;
    for (const groups of Object.values(groupsByFile)) {
      for (const [group, count, keys] of groups) {
        const listed = listedKeys(group, keys);
        expect(new Set(listed).size, group).toBe(count);
        expect([...allTexts.keys()].filter((key) => key.split('.')[0] === group), group).toHaveLength(count);
        total += count;
      }
    }
    expect(total).toBe(1759);
  });

  it('leave only the AI-filled check hints empty', () => {
    expect(textsMatching((text) => text === '')).toEqual([...emptyHints].sort());
    expect(textsMatching((text) => text !== text.trim())).toEqual([]);
  });

  it('name the program and the extension only through their placeholders', () => {
    expect(textsMatching((text) => text.includes('{dastur}'))).toEqual(['po.izoh', 'po.x.begona']);
    expect(textsMatching((text) => text.includes('{kengaytma}'))).toEqual([
      'av.promptlarYozildi', 'av.q.rasmlar', 'av.r.flowYoriq', 'av.r.usul.tizmor',
      'fy.tzUlangan', 'fy.tzYubor', 'fy.tzYuborildi', 'fy.tzYoq', 'fy.tzYuklab',
      'promptlar.faylVaLoyiha', 'promptlar.referenslar', 'promptlar.yozIzoh', 'promptlar.yozildi',
      'qz.r.yozildi', 're.flow.kengaytma', 're.qahramon.matn',
    ].sort());
    expect(textsMatching((text) => /lumivar|tizmor/i.test(text))).toEqual([]);
  });

  it('write the package extension out only where a package file is named', () => {
    expect(textsMatching((text) => text.includes('.lumpak'))).toEqual(
      ['pk.izoh', 'pk.tugmaIzoh', 'po.izoh', 'po.kartaIzoh'],
    );
  });

  it('keep to the ASCII apostrophe except where the okina itself is the subject', () => {
    expect(textsMatching((text) => /[\u2018\u2019\u02BC`]/.test(text))).toEqual([]);
    expect(textsMatching((text) => text.includes('\u02BB'))).toEqual(
      ['muharrir.izoh', 'muharrir.kod.ogBelgi', 'prevyu.matnIzoh'],
    );
  });

  it('never use one placeholder twice in a text', () => {
    const repeated = textsMatching((text) => {
      const names = [...text.matchAll(/\{([A-Za-z0-9_]+)\}/g)].map((match) => match[1]);
      return new Set(names).size !== names.length;
    });
    expect(repeated).toEqual([]);
  });

  it('show the received error in every failure text, but for the two that have none to show', () => {
    // A failed copy puts its error in the tooltip; a refused drop has no error of its own.
    const withoutError = ['fy.tashlashXato', 'promptlar.nusxaXato'];
    const failures = [...allTexts.keys()].filter((key) => key.endsWith('Xato')).sort();
    expect(failures.filter((key) => !allTexts.get(key)!.includes('{xato}'))).toEqual(withoutError);
  });

  it('split each sample answer list into four options', () => {
    for (const kind of ['detektiv', 'kulgili', 'bayroq']) {
      const options = allTexts.get(`usta.qzNamuna.${kind}.variantlar`)!.split('|');
      expect(options, kind).toHaveLength(4);
      expect(options.every((option) => option.trim() !== ''), kind).toBe(true);
    }
  });

  it.each([
    ['po.izoh', "{dastur} paketini (.lumpak) tanlang: u yangi loyiha bo'lib ochiladi."],
    ['po.x.begona', 'Bu fayl {dastur} paketi emas.'],
    ['re.qahramon.matn', "promptlar.txt da bu qahramonlarning rasm prompti yo'q: {nomlar}. Qo'shilsa, {kengaytma} ularni sahnalardan oldin yaratadi. Eski fayl promptlar.bak.txt da saqlanadi."],
    ['re.flow.kengaytma', '{kengaytma} kengaytmasi bilan ishlash'],
    ['fy.tzUlangan', '🔌 {kengaytma} kengaytmasi ulangan (v{versiya}).'],
    ['fy.tzYubor', '{kengaytma} bilan (avtomatik)'],
    ['fy.tzYuborildi', "Navbat {kengaytma}'ga yuborildi. Flow'da kengaytma panelida «Qabul qilish» ni bosing."],
    ['fy.tzYoq', "Avtomatik yo'l: {kengaytma} kengaytmasi o'rnatilsa, promptlarni Flow'ga o'zi yozadi, qahramonlarni biriktiradi va rasmlarni shu yerga o'zi yuboradi (20 ta rasmga bitta ➜)."],
    ['fy.tzYuklab', '⬇ {kengaytma} ni yuklab olish (v{versiya})'],
    ['promptlar.faylVaLoyiha', '{kengaytma} va loyiha'],
    ['promptlar.referenslar', "📎 Qahramonlarning reference rasmlari Flow loyihasida shu nomlar bilan turishi kerak: {nomlar}. {kengaytma} (0.12.0 va yangiroq) ularni har promptga o'zi biriktiradi."],
    ['promptlar.yozIzoh', "{son} ta prompt loyiha papkasiga, {kengaytma} shu faylni o'qiydi"],
    ['promptlar.yozildi', "promptlar.txt yozildi. Endi {kengaytma}'da shu loyiha papkasini tanlang."],
    ['av.q.rasmlar', 'Sahna rasmlari ({kengaytma} yoki dasturda)'],
    ['av.promptlarYozildi', "promptlar.txt yozildi: {kengaytma} va dasturda chizish shundan oladi."],
    ['av.r.usul.tizmor', '{kengaytma} (bepul, Flow orqali)'],
    ['av.r.flowYoriq', "{kengaytma} panelida «{nom}» loyihasining promptlar.txt faylini oching va navbatni boshlang. Rasmlar shu papkaning rasm/ ichiga tushadi:"],
    ['qz.r.yozildi', "{soni} ta rasm prompti promptlar.txt ga yozildi va sahnalar loyihaga qo'shildi. Rasmlarni {kengaytma}'da yarating (yoki dasturda chizing) — ular S001… nomi bilan o'z savoliga tushadi."],
    ['mavzu.qorongi', "Qorong'i"],
    ['mavzu.yorug', "Yorug'"],
    ['mavzu.tizim', 'Tizim'],
    ['diktor.yopish', 'Yopish'],
    ['usta.bandOgoh', "Ochiq loyihada ish ketyapti. U tugagach yangi loyiha boshlang."],
    ['ssenariy.muammo.matn', "sahnalar matni bo'lim matniga faqat {foiz}% mos keldi (90% kerak)"],
    ['ssenariy.goyalar', "G'oyalar"],
    ['ssenariy.reja', 'Reja'],
    ['ssenariy.skript', 'Skript'],
    ['tts.zaxiraAvto', "Limit tugasa so'ramasdan zaxiraga o'tish"],
    ['sozVaqti.moslanmoqda', 'Skriptga moslanmoqda…'],
    ['rasmNavbat.narx', "{soni} ta rasm ≈ {narx}."],
    ['rasmNavbat.toxtatildi', "Chizish to'xtatildi: {soni} ta sahna navbatda qoldi, ular keyingi chizishda chiziladi."],
    ['qz.k.fakt', "Javob noto'g'ri yoki shubhali"],
    ['qz.ki.variantTakror', "Ikki variant bir xil: «{iqtibos}»."],
    ['ol.ki.farq', "Eng katta obyekt eng kichigidan {iqtibos} marta katta: kamera juda uzoq chekinadi. Oraliq obyektlar qo'shing yoki ro'yxatni ikkiga bo'ling."],
    ['shorts.ai.muammo.yoq', "AI to'g'ri gap tanlamadi. Qayta urinib ko'ring yoki qo'lda belgilang."],
    ['pk.izoh', "Loyiha bitta .lumpak faylga yig'iladi: rasmlar, kliplar, ovoz, musiqa, ssenariy, montaj, loyihadan tashqaridagi ishlatilgan fayllar, kanal va o'z shablonlari. Boshqa kompyuterda «Paketni ochish» bilan to'liq ochiladi."],
    ['po.x.yangiroq', "Paket dasturning yangiroq versiyasida yaratilgan: dasturni yangilang."],
  ])('keeps the quoted text of %s', (key, text) => {
    expect(allTexts.get(key)).toBe(text);
  });
});
