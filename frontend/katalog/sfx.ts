// The sound-effect catalogue of the montage library; the WAV files live in the program's
// resource folder `kutubxona` under "sfx/".

export interface SoundEffect {
  id: string;
  nom: string;
  tur: 'sfx';
  toifa: string;
  /** Path inside the resource folder: "sfx/" + id + ".wav". */
  fayl: string;
  /** Length in ms. */
  uzunlik: number;
  /** Ms from the start to the hit. */
  zarba: number;
  manba: string;
  litsenziya: string;
}

export interface SfxCatalogue {
  versiya: 1;
  bandlar: readonly SoundEffect[];
}

const manba = "O'zimiz sintez qilganmiz: skriptlar/sfx-yasash";

// Category → [id, label, length ms, hit ms], in catalogue order.
const groups: ReadonlyArray<readonly [string, ReadonlyArray<readonly [string, string, number, number]>]> = [
  ['whoosh', [
    ['whoosh-tez', 'Whoosh tez', 300, 141],
    ['whoosh-orta', "Whoosh o'rtacha", 600, 315],
    ['whoosh-sekin', 'Whoosh sekin', 1100, 555],
    ['whoosh-past', 'Whoosh past (chuqur)', 800, 420],
    ['whoosh-baland', 'Whoosh baland', 500, 250],
    ['whoosh-ikki', 'Whoosh ikki marta', 900, 260],
    ['surilish', 'Surilish', 700, 350],
    ['whoosh-shamol', 'Whoosh shamol', 1200, 600],
    ['whoosh-metall', 'Whoosh metall', 700, 360],
    ['whoosh-teskari', 'Whoosh teskari', 900, 860],
    ['swish', 'Swish', 250, 110],
  ]],
  ["ko'tarilish", [
    ['riser-qisqa', 'Riser qisqa', 1500, 1480],
    ['riser-uzun', 'Riser uzun', 4000, 3960],
    ['tushish', 'Tushish', 1500, 20],
    ['hushtak-yuqori', 'Hushtak yuqoriga', 1200, 1150],
    ['hushtak-past', 'Hushtak pastga', 1200, 30],
    ['riser-ton', 'Riser tonli', 2500, 2460],
    ['riser-pulsli', 'Riser pulsli', 3000, 2960],
    ['downlifter', 'Downlifter', 2000, 15],
    ['downlifter-ton', 'Downlifter tonli', 2000, 15],
    ['sorilish', "So'rilish (teskari zarb)", 1800, 1780],
  ]],
  ["urg'u", [
    ['boom', 'Boom', 1800, 12],
    ['boom-qisqa', 'Boom qisqa', 700, 10],
    ['thud', 'Thud', 400, 8],
    ['thud-yumshoq', 'Thud yumshoq', 350, 10],
    ['yurak', 'Yurak urishi', 1600, 40],
    ['impakt-kino', 'Kino zarbi', 3000, 15],
    ['impakt-metall', 'Metall zarb', 1500, 8],
    ['boom-uzoq', 'Uzoqdagi boom', 2500, 60],
    ['baraban', 'Baraban', 1000, 10],
    ['qarsak', 'Qarsaklar', 2500, 30],
    ['zarb-ikki', 'Ikki zarb (dun-dun)', 1400, 10],
  ]],
  ['pop', [
    ['pop', 'Pop', 200, 6],
    ['pop-past', 'Pop past', 250, 8],
    ['pufak', 'Pufak', 300, 10],
    ['boing', 'Boing', 700, 10],
    ['deflate', 'Havo chiqishi', 1200, 20],
    ['pop-yuqori', 'Pop yuqori', 180, 5],
    ['pop-uchlik', 'Uchta pop', 600, 6],
    ['tomchi', 'Tomchi', 300, 8],
  ]],
  ['klik', [
    ['klik', 'Klik', 80, 3],
    ['tugma', 'Tugma', 150, 5],
    ['soat', 'Soat chiqillashi', 2000, 5],
    ['yozish', 'Klaviatura', 1500, 10],
    ['zip', 'Zamok (zip)', 600, 300],
    ['kamera', 'Kamera surati', 400, 10],
    ['qogoz', "Qog'oz", 700, 100],
    ['telefon', 'Telefon titrashi', 1200, 10],
    ['mishka', 'Sichqoncha klik', 120, 4],
    ['yozish-tez', 'Tez yozish', 2000, 10],
    ['qulf', 'Qulf', 400, 12],
    ['ochirgich', "O'chirgich", 150, 5],
    ['sahifa', 'Sahifa varaqlash', 600, 250],
  ]],
  ['signal', [
    ['sparkle', 'Yaltirash', 1200, 40],
    ['ding', 'Ding', 900, 5],
    ['ding-past', 'Ding past', 1100, 5],
    ['togri', "To'g'ri javob", 700, 10],
    ['xato', 'Xato', 600, 10],
    ['glitch', 'Glitch', 500, 10],
    ['muvaffaqiyat', 'Muvaffaqiyat', 1800, 10],
    ['daraja', 'Yangi daraja', 1200, 900],
    ['buzzer', 'Buzzer', 900, 10],
    ['xabar', 'Xabarnoma', 500, 10],
    ['tanga', 'Tanga', 600, 10],
    ['ochildi', 'Ochildi', 1000, 300],
  ]],
  ['muhit', [
    ['gichirlash', "G'ichirlash", 800, 100],
    ['gichirlash-uzun', "G'ichirlash uzun", 2500, 200],
    ['qadam', 'Qadam tovushi', 2000, 50],
    ['guvullash', 'Guvullash', 3000, 20],
    ['shamol', 'Shamol', 4000, 40],
    ['chiyillash', 'Chiyillash', 300, 10],
    ['jiringlash', 'Jiringlash', 1200, 10],
    ['yumalash', 'Yumalash', 2000, 100],
    ['nafas', 'Nafas', 1200, 200],
    ['qalam', 'Qalam', 1200, 50],
    ['yomgir', "Yomg'ir", 5000, 20],
    ['olov', 'Olov', 5000, 20],
    ['suv-oqim', 'Suv oqimi', 5000, 20],
    ['tiktak-tez', 'Tez tiq-tiq', 3000, 5],
    ['elektr', "Elektr g'uvillashi", 3000, 20],
  ]],
  ['kulgili', [
    ['slayd-yuqori', 'Slayd-hushtak yuqoriga', 1000, 950],
    ['slayd-past', 'Slayd-hushtak pastga', 1000, 950],
    ['yiqilish', 'Yiqilish', 1800, 1700],
    ['bonk', 'Bonk', 300, 11],
    ['rezina', "Rezina o'yinchoq", 400, 10],
    ['wah-wah', "Wah-wah (qayg'uli)", 2100, 1812],
  ]],
  ['raqamli', [
    ['skaner', 'Skaner', 1500, 20],
    ['ortga-sanash', 'Ortga sanash (3-2-1)', 3600, 3445],
    ['raqamli-xato', 'Raqamli xato', 700, 10],
    ['yuklash', 'Yuklanish', 2000, 1950],
  ]],
];

export const sfxCatalogue: SfxCatalogue = {
  versiya: 1,
  bandlar: groups.flatMap(([toifa, bandlar]) =>
    bandlar.map(([id, nom, uzunlik, zarba]): SoundEffect => ({
      id,
      nom,
      tur: 'sfx',
      toifa,
      fayl: 'sfx/' + id + '.wav',
      uzunlik,
      zarba,
      manba,
      litsenziya: 'CC0 1.0',
    })),
  ),
};

const byId = new Map(sfxCatalogue.bandlar.map((s) => [s.id, s]));

export function findSoundEffect(id: string): SoundEffect | null {
  return byId.get(id) ?? null;
}
