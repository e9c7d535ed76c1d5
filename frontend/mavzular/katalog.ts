// The built-in topic ideas: 22 per genre template, spread over the twelve categories.

export const topicCategories = [
  'psixologiya',
  'saboq',
  'motivatsiya',
  'munosabat',
  'omon',
  'sirli',
  'tarix',
  'sivilizatsiya',
  'ilm',
  'fakt',
  'pul',
  'agar',
] as const;

export type TopicCategory = (typeof topicCategories)[number];

/** The English category names used in prompts. */
export const categoryEnglish: Readonly<Record<TopicCategory, string>> = {
  psixologiya: 'psychology',
  saboq: 'life lessons',
  motivatsiya: 'motivation',
  munosabat: 'relationships',
  omon: 'survival',
  sirli: 'mysteries',
  tarix: 'history',
  sivilizatsiya: 'ancient civilizations',
  ilm: 'science',
  fakt: 'surprising facts',
  pul: 'business and money',
  agar: 'what if',
};

export interface CatalogueTopic {
  id: string;
  toifa: TopicCategory;
  sarlavha: string;
  ilgak: string;
  /** Genre template ids, the main one first. */
  shablonlar: string[];
}

type Row = readonly [number, TopicCategory, string, string, ...string[]];

function genre(prefix: string, template: string, rows: readonly Row[]): CatalogueTopic[] {
  return rows.map(([n, toifa, sarlavha, ilgak, ...boshqa]) => ({
    id: `${prefix}-${String(n).padStart(2, '0')}`,
    toifa,
    sarlavha,
    ilgak,
    shablonlar: [template, ...boshqa],
  }));
}

const tarixiy: Row[] = [
  [1, 'tarix', 'Agar sen Amir Temur davrida Samarqandda yashaganingda', 'Hunarmand, savdogar yoki quruvchi: bir kunlik hayot tongdan kechgacha'],
  [2, 'tarix', 'Ulug\'bek rasadxonasi qanday qurilgan', 'Teleskopsiz osmonni o\'lchagan olimning 40 metrli asbobi', 'ilmiy'],
  [3, 'tarix', 'Buyuk Ipak yo\'lida bir karvonning yo\'li', 'Xitoydan Buxorogacha: yuk, xavf va foyda bir safarda', 'biznes'],
  [4, 'tarix', 'Jaloliddin Manguberdi nega taslim bo\'lmadi', 'Chingizxon ham hayratga tushgan jasorat ortidagi qarorlar'],
  [5, 'tarix', 'Xiva xonligida bir qul bozori qanday ishlagan', 'Qullik bekor qilingan kun shahar qanday o\'zgardi'],
  [6, 'tarix', 'Bobur Hindistonni qanday zabt etdi', '12 ming askar bilan 100 minglik qo\'shinga qarshi strategiya'],
  [7, 'tarix', 'O\'rta asrlarda bir kasallik shaharni qanday bo\'shatdi', 'Vabo kelganda tabiblar, amaldorlar va oddiy odamlar nima qilgan', 'ilmiy'],
  [8, 'tarix', 'Ibn Sino qanday qilib tib qonunlarini yozdi', 'Qochqinlikda yozilgan kitob 600 yil darslik bo\'lib qoldi', 'ilmiy'],
  [9, 'tarix', 'Mo\'g\'ullar pochtasi: yam tizimi', 'Xabar kuniga 300 kilometr yurgan dunyoning birinchi tezkor aloqasi'],
  [10, 'tarix', 'Buxoro amirining bir kuni', 'Saroy, qabul, ov va soliq: hukmdor kunini kim tuzardi'],
  [11, 'tarix', 'Temuriylar davrida kitob qanday yaratilgan', 'Qog\'oz, siyoh, miniatyura: bitta qo\'lyozmaga ketgan yillar'],
  [12, 'tarix', 'Qadimgi Samarqand bozorida narxlar', 'Bir qo\'y, bir qilich va bir kitob qancha turgan'],
  [13, 'tarix', 'Napoleon Rossiyadan nega qaytdi', 'Qish emas, balki rejadagi kichik xatolar zanjiri'],
  [14, 'tarix', 'Titanikdagi uch xil chipta, uch xil taqdir', 'Birinchi, ikkinchi va uchinchi klass yo\'lovchilari o\'sha tunda'],
  [15, 'tarix', 'Birinchi jahon urushi bitta o\'q bilan qanday boshlandi', 'Sarayevodagi noto\'g\'ri burilish va dunyoni o\'zgartirgan daqiqalar'],
  [16, 'tarix', 'Qadimgi jangchining zirh va quroli', 'Bir askar jangga nima olib chiqqan va u qancha og\'ir bo\'lgan'],
  [17, 'tarix', 'Tarixdagi eng qisqa urush', '38 daqiqada tugagan urushning sabablari va oqibati'],
  [18, 'agar', 'Agar Ipak yo\'li hech qachon yopilmaganida', 'Markaziy Osiyo bugun dunyoning markazi bo\'larmidi', 'biznes'],
  [19, 'agar', 'Agar Amir Temur Xitoy yurishida vafot etmaganida', 'Bir qishning oqibati butun Osiyo tarixini o\'zgartirishi mumkin edi'],
  [20, 'agar', 'Agar sen o\'rta asrlarda tabib bo\'lganingda', 'Dori, asbob va xatarlar: bir kunlik davolash'],
  [21, 'omon', 'Qamalda qolgan shahar qanday omon qoldi', 'Oziq-ovqat, suv va ruhiyat: oylab davom etgan qamal'],
  [22, 'omon', 'Cho\'lda adashgan karvon: omon qolish qoidalari', 'Qadimgi karvonboshilar suvni qanday topgan'],
];

const sivilizatsiya: Row[] = [
  [1, 'sivilizatsiya', 'Misr piramidalari qanday qurilgan', 'Qullar emas, maosh olgan ishchilar: yangi topilmalar nima deydi'],
  [2, 'sivilizatsiya', 'Qadimgi Rimda bir oddiy fuqaroning kuni', 'Hammom, non tarqatish va gladiator o\'yinlari orasida'],
  [3, 'sivilizatsiya', 'Mayyalar taqvimi qanday ishlagan', 'Yulduzlarni kuzatib yillarni hisoblagan xalq', 'ilmiy'],
  [4, 'sivilizatsiya', 'Mohenjo-daro: kanalizatsiyasi bor qadimgi shahar', '4500 yil oldin har uyda hammom bo\'lgan shahar'],
  [5, 'sivilizatsiya', 'Shumerlar yozuvni nega ixtiro qilgan', 'She\'r uchun emas, qarz va don hisobi uchun', 'biznes'],
  [6, 'sivilizatsiya', 'Baqtriya: Markaziy Osiyoning unutilgan podsholigi', 'Yunonlar va mahalliy xalq birga qurgan shaharlar', 'tarixiy'],
  [7, 'sivilizatsiya', 'Qadimgi Xorazmning suv inshootlari', 'Cho\'lni bog\'ga aylantirgan kanallar tizimi', 'tarixiy'],
  [8, 'sivilizatsiya', 'Inklar yozuvsiz imperiyani qanday boshqargan', 'Tugunli iplar bilan yuritilgan hisob-kitob'],
  [9, 'sivilizatsiya', 'Qadimgi Yunonistonda Olimpiya o\'yinlari', 'Sovrin oltin emas, zaytun gulchambari bo\'lgan'],
  [10, 'sivilizatsiya', 'Karfagen nega yo\'q qilindi', 'Rim bilan raqobat va eng mashhur qamal'],
  [11, 'sivilizatsiya', 'Qadimgi Xitoyning Buyuk devori aslida nima uchun qurilgan', 'Devor dushmanni to\'xtatganmi yoki savdoni nazorat qilganmi'],
  [12, 'sivilizatsiya', 'So\'g\'diylar: Ipak yo\'lining savdogar xalqi', 'Samarqanddan Xitoygacha tarqalgan savdo tarmog\'i', 'biznes'],
  [13, 'sivilizatsiya', 'Qadimgi Misrda bir mumiyo qanday tayyorlangan', '70 kunlik marosim bosqichma-bosqich'],
  [14, 'sivilizatsiya', 'Vikinglar Amerikaga Kolumbdan oldin qanday yetib borgan', 'Kemalar, xaritasiz yo\'l va Vinland qishlog\'i'],
  [15, 'sivilizatsiya', 'Petra: qoyaga o\'yilgan shahar', 'Cho\'l o\'rtasida suvni qanday to\'plaganlar'],
  [16, 'sivilizatsiya', 'Fors imperiyasining shoh yo\'li', '2700 kilometrlik yo\'l va undagi bekatlar'],
  [17, 'sivilizatsiya', 'Qadimgi Hindistonda raqamlar qanday paydo bo\'lgan', 'Nol soni dunyoga qayerdan kelgan', 'ilmiy'],
  [18, 'sivilizatsiya', 'Aztek poytaxti ko\'l ustida qanday qurilgan', 'Suzuvchi bog\'lar va to\'g\'onlar shahri'],
  [19, 'sirli', 'Atlantida afsonasi qayerdan chiqqan', 'Platon hikoyasi va uni izlaganlar', 'sirli'],
  [20, 'sirli', 'Go\'bekli-Tepa: piramidalardan ham qadimiy ibodatxona', 'Dehqonchilikdan oldin kim va nega qurgan'],
  [21, 'sirli', 'Stounxenj toshlari qanday olib kelingan', '200 kilometr yo\'l bosgan ulkan toshlar'],
  [22, 'sirli', 'Indus yozuvi hali ham o\'qilmagan', 'Minglab belgilar va ularni ochishga urinishlar'],
];

const sirli: Row[] = [
  [1, 'sirli', 'Dyatlov dovonidagi fojia', 'To\'qqiz sayyoh chodirini ichkaridan kesib chiqib ketgan tun'],
  [2, 'sirli', 'Bermud uchburchagi: afsona va faktlar', 'G\'oyib bo\'lgan kemalarning haqiqiy sabablari'],
  [3, 'sirli', 'Meri Seleste: egasiz topilgan kema', 'Ovqat stolda, odamlar yo\'q: nima bo\'lgan'],
  [4, 'sirli', 'Voynich qo\'lyozmasi', 'Hech kim o\'qiy olmagan 600 yillik kitob'],
  [5, 'sirli', 'MH370 reysi qayerga g\'oyib bo\'ldi', '239 yo\'lovchili samolyot izini qidirish'],
  [6, 'sirli', 'Tunguska portlashi', 'Krater qoldirmagan ulkan portlash va 80 million daraxt'],
  [7, 'sirli', 'Roanok koloniyasi yo\'qolishi', 'Daraxtga o\'yilgan bitta so\'z va 115 kishi'],
  [8, 'sirli', 'Nazka chiziqlari kim uchun chizilgan', 'Faqat osmondan ko\'rinadigan ulkan rasmlar'],
  [9, 'sirli', 'Somerton odami: hech kim tanimagan murdaning siri', 'Cho\'ntagida topilgan yirtiq so\'zlar va shifr'],
  [10, 'sirli', 'Baltik dengizi tubidagi g\'alati shakl', 'Sonar ko\'rsatgan doira: tosh yoki boshqa narsa'],
  [11, 'sirli', 'Oak orolidagi xazina chuquri', '200 yildan beri qazilayotgan va tubiga yetmagan quduq'],
  [12, 'sirli', 'Amelia Erxart qayerda yo\'qoldi', 'Okean ustidagi so\'nggi radio xabarlar'],
  [13, 'sirli', 'Qizil yomg\'ir: Keraladagi g\'alati hodisa', 'Osmondan tushgan rangli tomchilar tahlili'],
  [14, 'sirli', 'Vau! signali: koinotdan kelgan sirli xabar', 'Radioteleskop yozib olgan 72 soniya va uning tushuntirishlari', 'ilmiy'],
  [15, 'sirli', 'Xaritalardagi mavjud bo\'lmagan orollar', 'Asrlar davomida chizilgan, lekin hech qachon topilmagan yerlar'],
  [16, 'sirli', 'Ko\'l tubida topilgan qadimgi shahar', 'Suv ostida qolgan ko\'chalar qanday topildi'],
  [17, 'sirli', 'Hech kim qaytmagan g\'or', 'G\'orlarni tadqiq qiluvchilar orasidagi mashhur voqealar'],
  [18, 'sirli', 'Loch-Nes yirtqichi: 90 yillik qidiruv', 'Suratlar, soxtaliklar va DNK tekshiruvi'],
  [19, 'sirli', 'Tarixdagi eng katta o\'g\'irlik sirlari', 'Hech qachon topilmagan rasmlar va pullar'],
  [20, 'sirli', 'Yo\'qolgan mayoq qo\'riqchilari', 'Orolda uch kishi izsiz g\'oyib bo\'lgan kun'],
  [21, 'sirli', 'Antikiter mexanizmi: 2000 yillik kompyuter', 'Cho\'kkan kemadan topilgan tishli g\'ildiraklar', 'ilmiy'],
  [22, 'fakt', 'Shifrlangan xatlar qanday ochilgan', 'Urushni o\'zgartirgan kod buzuvchilar hikoyasi', 'tarixiy'],
];

const psixologiya: Row[] = [
  [1, 'psixologiya', 'Nega biz narsalarni ertaga qoldiramiz', 'Dangasalik emas, miyadagi kichik qo\'rquv mexanizmi'],
  [2, 'psixologiya', 'Birinchi taassurot 7 soniyada shakllanadi', 'Odamlar sen haqingda qanday tez xulosa chiqaradi'],
  [3, 'psixologiya', 'Nega olomonda hech kim yordam bermaydi', 'Kuzatuvchi effekti va uni qanday buzish mumkin'],
  [4, 'psixologiya', 'Miya seni qanday aldaydi', 'Xotira har safar qayta yoziladi: isbotlar'],
  [5, 'psixologiya', 'Nega telefonni qo\'ya olmaymiz', 'Ilovalar dopaminni qanday boshqaradi'],
  [6, 'psixologiya', 'Impostor sindromi: o\'zini firibgar his qilish', 'Muvaffaqiyatli odamlar nega o\'ziga ishonmaydi'],
  [7, 'psixologiya', 'Tanlov paradoksi', 'Variant ko\'payganda baxt nega kamayadi'],
  [8, 'psixologiya', 'Nega yomon xabar yaxshisidan kuchliroq ta\'sir qiladi', 'Salbiy tomonga og\'ish va undan himoya'],
  [9, 'psixologiya', 'Stenford qamoqxona tajribasi', 'Oddiy talabalar olti kunda qanday o\'zgargan'],
  [10, 'psixologiya', 'Milgram tajribasi: buyruqqa bo\'ysunish', 'Odamlar qayerda to\'xtashni bilmaydi'],
  [11, 'psixologiya', 'Nega biz o\'zimizni boshqalar bilan solishtiramiz', 'Ijtimoiy taqqoslash va ichki tinchlik'],
  [12, 'psixologiya', 'Odatlar qanday shakllanadi', 'Signal, harakat va mukofot halqasi'],
  [13, 'psixologiya', 'Yolg\'onni yuzdan bilish mumkinmi', 'Mashhur usullar va ilm nima deydi'],
  [14, 'psixologiya', 'Nega eng aqlli odamlar ham xato qaror qiladi', 'Tasdiqlash tuzog\'i va uni sezish yo\'llari'],
  [15, 'psixologiya', 'Qo\'rquv tanada qanday ishlaydi', 'Yurak urishi, muzlash va qochish reaksiyasi'],
  [16, 'psixologiya', 'Marshmallou testi: sabr kelajakni belgilaydimi', 'Mashhur tajriba va keyingi tekshiruvlar'],
  [17, 'psixologiya', 'Nega biz uchrashuvga doim kechikamiz', 'Vaqtni rejalashtirishdagi optimizm xatosi'],
  [18, 'psixologiya', 'Tushlar nima uchun kerak', 'Miya tunda qanday ishlaydi', 'ilmiy'],
  [19, 'psixologiya', 'Yolg\'izlik tanaga qanday ta\'sir qiladi', 'Chekish kabi zararli odat sanalgan holat'],
  [20, 'psixologiya', 'Narx miyani qanday aldaydi', 'Qimmat narsa nega sifatliroq tuyuladi', 'biznes'],
  [21, 'psixologiya', 'Nega biz o\'tmishni chiroyliroq eslaymiz', 'Nostalgiya va xotiraning tanlab ishlashi'],
  [22, 'munosabat', 'Do\'stlik nega yillar o\'tib so\'nadi', 'Yaqinlikni saqlaydigan kichik odatlar'],
];

const stickman: Row[] = [
  [1, 'saboq', 'Har kuni 1 foizga yaxshilansang nima bo\'ladi', 'Bir yilda 37 marta o\'sish: kichik qadam hisobi', 'biznes'],
  [2, 'saboq', 'Eng katta pushaymonlar ro\'yxati', 'Umrining oxiridagi odamlar nimadan afsuslanadi'],
  [3, 'saboq', 'Nega aqlli odamlar ham qashshoq qoladi', 'Bilim va odat orasidagi farq', 'biznes'],
  [4, 'saboq', 'Bitta "yo\'q" hayotingni qanday o\'zgartiradi', 'Chegaralar qo\'yishni o\'rganish', 'psixologiya'],
  [5, 'saboq', 'Hamma narsaga ulgurmoqchi bo\'lgan odam', 'Ko\'p ish emas, to\'g\'ri ish: bir kunning ikki varianti'],
  [6, 'saboq', 'Xato qilishdan qo\'rqqan bola', 'Muvaffaqiyatsizlik qanday qilib eng yaxshi ustozga aylanadi'],
  [7, 'saboq', 'Ikki aka-uka: biri tejadi, biri sarfladi', '20 yildan keyingi natija', 'biznes'],
  [8, 'saboq', 'Vaqt aslida qayerga ketadi', 'Bir haftalik hisob-kitob va kutilmagan natija'],
  [9, 'saboq', 'Boshqalarning fikridan qutulish', 'Hech kim sen o\'ylagandek senga qaramaydi', 'psixologiya'],
  [10, 'saboq', 'O\'qishni tugatganingdan keyin hech kim aytmaydigan haqiqatlar', 'Maktab o\'rgatmagan to\'rt ko\'nikma'],
  [11, 'saboq', 'Sabrli dehqon va shoshqaloq qo\'shni', 'Bitta mavsumda ikki xil qaror'],
  [12, 'saboq', 'Nega "keyin" hech qachon kelmaydi', 'Orzuni rejaga aylantirish yo\'li'],
  [13, 'saboq', 'Telefonsiz bir hafta', 'Odam nimani yo\'qotadi va nimani topadi', 'psixologiya'],
  [14, 'saboq', 'Kichik yolg\'on qanday katta muammoga aylanadi', 'Bir kunlik hikoya bosqichma-bosqich'],
  [15, 'saboq', 'Minnatdorlik miyani qanday o\'zgartiradi', 'Har kuni uchta narsa yozishning ta\'siri', 'psixologiya'],
  [16, 'munosabat', 'Ota-onang bilan yana qancha vaqting qoldi', 'Hisoblab ko\'rsang, bu raqam seni o\'ylantiradi'],
  [17, 'munosabat', 'Yaxshi do\'stni qanday tanish mumkin', 'Qiyin kunda ko\'rinadigan besh belgi'],
  [18, 'munosabat', 'Janjalni to\'g\'ri tugatish san\'ati', 'Kim haq ekanini emas, nima muhimligini aniqlash', 'psixologiya'],
  [19, 'munosabat', 'Nega biz yaqinlarimizga qattiq gapiramiz', 'Begonaga mulohazali, uydagilarga qo\'pol bo\'lish sababi'],
  [20, 'munosabat', 'Oilada pul haqida gaplashish', 'Sir tutilgan mavzuni ochiq muhokama qilish', 'biznes'],
  [21, 'munosabat', 'Tinglay olish: eng kam uchraydigan iste\'dod', 'Suhbatdoshni o\'zgartiradigan oddiy usul'],
  [22, 'motivatsiya', 'Hammadan kech boshlagan odam', '40 yoshda boshlab muvaffaqiyatga erishganlar'],
];

const ilmiy: Row[] = [
  [1, 'ilm', 'Agar Oy yo\'qolib qolsa nima bo\'ladi', 'To\'lqinlar, kun uzunligi va hayvonlar qanday o\'zgaradi'],
  [2, 'ilm', 'Qora tuynukka tushsang nima bo\'ladi', 'Spagettilashuv va vaqtning sekinlashuvi'],
  [3, 'ilm', 'Inson tanasi bir kunda nima qiladi', 'Milliardlab hujayralar va 100 ming yurak urishi'],
  [4, 'ilm', 'Nega osmon ko\'k, quyosh botishi esa qizil', 'Yorug\'likning havoda sochilishi oddiy tilda'],
  [5, 'ilm', 'Uyqusiz qolgan miya', '24, 48 va 72 soatdan keyin nima bo\'ladi', 'psixologiya'],
  [6, 'ilm', 'Yerning ichiga qazib borsak', 'Har kilometrda nima o\'zgaradi'],
  [7, 'ilm', 'Vaksinalar qanday ishlaydi', 'Immunitetni mashq qildirish oddiy misollarda'],
  [8, 'ilm', 'Nega biz qarib boramiz', 'Hujayralar va telomerlar hikoyasi'],
  [9, 'ilm', 'Eng kichik zarrachaning ichida nima bor', 'Atomdan kvarkgacha sayohat'],
  [10, 'ilm', 'Chumolilar qanday shahar quradi', 'Rejasiz qurilgan murakkab uylar'],
  [11, 'fakt', 'Bir tomchi suvda qancha hayot bor', 'Mikroskop ostidagi butun dunyo'],
  [12, 'fakt', 'Bizning tanamizdagi bakteriyalar soni', 'Ular hujayralarimizdan ham ko\'pmi'],
  [13, 'fakt', 'Bir kunda bir metrgacha o\'sadigan bambuk', 'O\'simliklar dunyosining rekordlari'],
  [14, 'fakt', 'Eng issiq va eng sovuq joylar', 'Inson yashay oladigan chegaralar'],
  [15, 'omon', 'Suvsiz qancha yashash mumkin', 'Tana soatma-soat qanday kurashadi'],
  [16, 'omon', 'Sovuqda qolgan tana', 'Gipotermiya bosqichlari va qutqaruv qoidalari'],
  [17, 'omon', 'Zilzila paytida to\'g\'ri harakat', 'Birinchi 60 soniyada nima qilish kerak'],
  [18, 'omon', 'Okeanda yolg\'iz qolgan odam', '76 kun qayiqda omon qolgan dengizchi'],
  [19, 'omon', 'Ilonning zahari qanday ta\'sir qiladi', 'Afsonalar va to\'g\'ri birinchi yordam'],
  [20, 'agar', 'Agar Yer aylanishdan to\'xtasa', 'Bir soniyada nima bo\'ladi, bir yilda nima'],
  [21, 'agar', 'Agar odamlar g\'oyib bo\'lsa, shaharlar qancha turadi', 'Tabiat binolarni qanday qaytarib oladi'],
  [22, 'agar', 'Agar bir oy hech uxlamasang', 'Tana va miya chegaralari', 'psixologiya'],
];

const biznes: Row[] = [
  [1, 'pul', 'Pul aslida qanday paydo bo\'lgan', 'Ayirboshlashdan tangalargacha va qog\'oz pulgacha', 'tarixiy'],
  [2, 'pul', 'Inflyatsiya cho\'ntagingdan qanday pul oladi', '10 yil oldingi va bugungi narxlar'],
  [3, 'pul', 'Murakkab foiz: sakkizinchi mo\'jiza', 'Kichik summa 30 yilda qanday o\'sadi'],
  [4, 'pul', 'Nega lotereya yutganlar tez qashshoqlashadi', 'Katta pulni boshqarish odati'],
  [5, 'pul', 'Bitta kofe narxi yil davomida', 'Kichik xarajatlarning katta yig\'indisi', 'stickman'],
  [6, 'pul', 'Banklar pulni qanday "yaratadi"', 'Kredit, depozit va pul aylanishi'],
  [7, 'pul', 'Kichik do\'kon katta tarmoqqa qanday aylandi', 'Bitta g\'oyadan minglab filiallargacha'],
  [8, 'pul', 'Eng mashhur biznes xatolari', 'Raqamli kamerani ixtiro qilib, undan yutqazgan kompaniya'],
  [9, 'pul', 'Narxlar nega 99 bilan tugaydi', 'Do\'konlar qo\'llaydigan kichik hiylalar', 'psixologiya'],
  [10, 'pul', 'Bozorda savdolashish san\'ati', 'Sotuvchi va xaridor psixologiyasi', 'psixologiya'],
  [11, 'pul', 'Qarz tuzog\'idan qanday chiqish mumkin', 'Qadamma-qadam reja va misollar'],
  [12, 'pul', 'Birinchi million: afsona va haqiqat', 'Tez boylik va\'dalari ortida nima bor'],
  [13, 'pul', 'Lola inqirozi: gul uchun uy sotgan odamlar', 'Tarixdagi birinchi moliyaviy pufak', 'tarixiy'],
  [14, 'motivatsiya', 'Garajda boshlangan kompaniyalar', 'Kichik joydan katta g\'oyaga yo\'l'],
  [15, 'motivatsiya', '1000 marta rad etilgan odam', 'Rad javoblaridan keyin topilgan "ha"'],
  [16, 'motivatsiya', 'Erta turadiganlarning bir kuni', 'Soat 5 da uyg\'onish nimani beradi va nimani olmaydi', 'stickman'],
  [17, 'motivatsiya', 'Intizom ilhomdan kuchliroq', 'Ilhom kutmasdan ishlaydigan odamlar siri', 'stickman'],
  [18, 'motivatsiya', 'Bankrot bo\'lib qayta turgan tadbirkorlar', 'Ikkinchi urinishda nimani boshqacha qilishgan'],
  [19, 'motivatsiya', 'Bitta ko\'nikma daromadni qanday o\'zgartiradi', 'O\'rganishga ketgan 100 soat hisobi'],
  [20, 'motivatsiya', 'Maqsadni yozib qo\'yishning kuchi', 'Yozilgan rejalar nega ko\'proq amalga oshadi', 'psixologiya'],
  [21, 'motivatsiya', 'Qiyin boshlang\'ich: mashhurlarning birinchi ishi', 'Katta nomlarning kichik boshlanishlari'],
  [22, 'motivatsiya', 'Qulay hududdan chiqish', 'O\'sish aynan noqulaylikda boshlanadi', 'psixologiya'],
];

export const topicCatalogue: readonly CatalogueTopic[] = [
  ...genre('tar', 'tarixiy', tarixiy),
  ...genre('siv', 'sivilizatsiya', sivilizatsiya),
  ...genre('sir', 'sirli', sirli),
  ...genre('psi', 'psixologiya', psixologiya),
  ...genre('stk', 'stickman', stickman),
  ...genre('ilm', 'ilmiy', ilmiy),
  ...genre('biz', 'biznes', biznes),
];
