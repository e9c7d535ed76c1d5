// Scene sounds: the sound names written in the scene plan matched to the built-in library and laid
// out inside each scene's span on a track of their own.
import { sfxCatalogue, type SoundEffect } from '../../katalog/sfx';
import { getProjectLength, IdCounter } from '../../project/hujjat';
import { byStart, clipEnd, isTrackLocked, nearest } from '../../project/tahrir/asos';
import { makeLibraryAudioClip } from '../../project/tahrir/qoshish';
import { dropEmptiedTracks, insertTrack } from '../../project/tahrir/yolaklar';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { isAutoSound } from '../avto/avtoSfx';

type Rule = readonly [words: readonly string[], sound: string, variants?: readonly (readonly [readonly string[], string])[]];

/** The first matching rule wins; inside it the first matching variant, else the rule's sound. */
const soundRules: readonly Rule[] = [
  [['deflat'], 'deflate'],
  [['rain', 'drizzle'], 'yomgir'],
  [['fire', 'crackl', 'flame'], 'olov'],
  [['drip', 'droplet', 'water drop'], 'tomchi'],
  [['stream', 'river', 'water', 'flowing', 'pour'], 'suv-oqim'],
  [['clap'], 'qarsak'],
  [['coin'], 'tanga'],
  [['level up', 'power up', 'powerup', 'levelup'], 'daraja'],
  [['unlock', 'reveal'], 'ochildi'],
  [['lock'], 'qulf'],
  [['notification', 'alert', 'message'], 'xabar'],
  [['drum'], 'baraban'],
  [['mouse'], 'mishka'],
  [['switch', 'toggle', 'flick'], 'ochirgich'],
  [['bonk', 'bop'], 'bonk'],
  [['cartoon fall', 'falling whistle'], 'yiqilish'],
  [['slide whistle'], 'slayd-yuqori', [[['down', 'low', 'falling'], 'slayd-past']]],
  [['trombone', 'wah', 'sad fail'], 'wah-wah'],
  [['scan'], 'skaner'],
  [['countdown'], 'ortga-sanash'],
  [['loading'], 'yuklash'],
  [['dun dun', 'double hit', 'suspense hit'], 'zarb-ikki'],
  [['clang'], 'impakt-metall'],
  [['suck', 'reverse cymbal'], 'sorilish'],
  [['downlifter'], 'downlifter', [[['tonal', 'synth', 'pitch'], 'downlifter-ton']]],
  [['creak'], 'gichirlash', [[['door', 'long', 'slow', 'ominous', 'rope', 'wheel'], 'gichirlash-uzun']]],
  [['footstep', 'steps', 'walking'], 'qadam'],
  [['hum', 'hmm', 'drone'], 'guvullash', [[['electric'], 'elektr']]],
  [['wind', 'breeze', 'gust'], 'shamol'],
  [['squeak'], 'chiyillash', [[['rubber', 'toy', 'duck'], 'rezina']]],
  [['jingle', 'jangle'], 'jiringlash'],
  [['rolling', 'roll', 'rumble'], 'yumalash'],
  [['exhale', 'sigh', 'breath', 'squish', 'settle'], 'nafas'],
  [['pencil', 'scratch', 'scribbl'], 'qalam'],
  [['boing'], 'boing'],
  [['heartbeat', 'heart'], 'yurak'],
  [['typing', 'keyboard', 'keys'], 'yozish', [[['fast', 'rapid', 'long'], 'yozish-tez']]],
  [['paper', 'page'], 'qogoz', [[['flip', 'turn'], 'sahifa']]],
  [['shutter', 'camera'], 'kamera'],
  [['zip'], 'zip'],
  [['buzz', 'vibrat'], 'telefon', [[['buzzer'], 'buzzer'], [['harsh', 'error', 'wrong'], 'xato']]],
  [['tick', 'clock'], 'soat', [[['fast', 'rapid', 'tense', 'suspense'], 'tiktak-tez']]],
  [['glitch', 'static'], 'glitch'],
  [['sparkle', 'shimmer', 'twinkle', 'glitter'], 'sparkle'],
  [['whistle'], 'hushtak-yuqori', [[['low', 'down', 'falling'], 'hushtak-past']]],
  [
    ['whoosh', 'swish', 'swoosh'],
    'whoosh-orta',
    [
      [['reverse'], 'whoosh-teskari'],
      [['metal'], 'whoosh-metall'],
      [['swish'], 'swish'],
      [['fast', 'quick', 'sharp'], 'whoosh-tez'],
      [['slow', 'long', 'fog'], 'whoosh-sekin'],
      [['low', 'deep'], 'whoosh-past'],
      [['high', 'toss'], 'whoosh-baland'],
    ],
  ],
  [['slide', 'sliding'], 'surilish'],
  [['bubble'], 'pufak'],
  [['pop', 'poof', 'puff'], 'pop', [[['low', 'soft', 'small'], 'pop-past'], [['high'], 'pop-yuqori']]],
  [['correct', 'success'], 'togri', [[['big', 'fanfare', 'win', 'achievement'], 'muvaffaqiyat']]],
  [['wrong', 'error', 'buzzer', 'sting'], 'xato', [[['digital', 'data', 'system', 'computer'], 'raqamli-xato'], [['buzzer', 'game'], 'buzzer']]],
  [['chime', 'ding', 'ping', 'bell'], 'ding', [[['soft', 'low', 'warm'], 'ding-past']]],
  [
    ['boom', 'slam', 'crash', 'impact', 'hit'],
    'boom',
    [
      [['short', 'small', 'soft'], 'boom-qisqa'],
      [['cinematic', 'trailer', 'epic'], 'impakt-kino'],
      [['metal'], 'impakt-metall'],
      [['distant', 'far'], 'boom-uzoq'],
    ],
  ],
  [['thud', 'thump', 'clunk', 'knock', 'drop'], 'thud', [[['heavy', 'big', 'loud'], 'boom-qisqa'], [['soft', 'gentle', 'light'], 'thud-yumshoq']]],
  [['button'], 'tugma'],
  [['click', 'tap', 'snap'], 'klik'],
  [['swell', 'riser', 'rise', 'rising'], 'riser-qisqa', [[['tonal', 'synth', 'pitch'], 'riser-ton'], [['puls'], 'riser-pulsli'], [['long', 'choir', 'slow'], 'riser-uzun']]],
  [['descend', 'falling', 'sinking'], 'tushish'],
];

const escape = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
/** A word standing at the start of a word of the name; any ending may follow. */
const startsWord = (nom: string, soz: string) => new RegExp(`(?<![\\p{L}\\p{N}])${escape(soz)}`, 'u').test(nom);
const anyWord = (nom: string, sozlar: readonly string[]) => sozlar.some((s) => startsWord(nom, s));

const repeatWords: readonly (readonly [RegExp, number])[] = [
  [/(?<![\p{L}])(two|double|twice)(?![\p{L}])/u, 2],
  [/(?<![\p{L}])(three|triple)(?![\p{L}])/u, 3],
  [/(?<![\p{L}])four(?![\p{L}])/u, 4],
];

export interface MatchedSound {
  tovush: SoundEffect;
  takror: number;
}

/** The library sound a scene-plan sound name stands for and how many times it sounds; null when none. */
export function matchSoundName(nom: string, kutubxona: readonly SoundEffect[] = sfxCatalogue.bandlar): MatchedSound | null {
  const matn = nom.toLowerCase().trim();
  const qoida = soundRules.find(([sozlar]) => anyWord(matn, sozlar));
  if (!qoida) return null;
  const [, asosiy, variantlar = []] = qoida;
  const id = variantlar.find(([sozlar]) => anyWord(matn, sozlar))?.[1] ?? asosiy;
  const tovush = kutubxona.find((t) => t.id === id && t.tur === 'sfx');
  if (!tovush) return null;
  const raqam = /(?<![\p{L}\p{N}])(?:x\s?(\d)|(\d)\s?x)(?![\p{L}\p{N}])/u.exec(matn);
  let takror = raqam ? Number(raqam[1] ?? raqam[2]) : (repeatWords.find(([r]) => r.test(matn))?.[1] ?? 1);
  takror = Math.min(4, Math.max(1, takror));
  return { tovush, takror };
}

export const isSceneSound = (k: Clip) => k.turi === 'ovoz' && k.sozlama.paketSfx === 1;

const volumeFactor: Readonly<Record<string, number>> = { guvullash: 0.45, shamol: 0.7, yumalash: 0.7 };
const autoSoundReach = 400;
const shortestPlacement = 100;
const fadeOutMs = 80;

export interface SceneSoundsResult {
  loyiha: ProjectDoc;
  qoyildi: number;
  topilmadi: { sahna: string; nom: string }[];
  sigmadi: number;
  qulf: boolean;
}

/** Lays the scene plan's sounds inside each scene's span; a second run replaces the first. */
export function placeSceneSounds(loyiha: ProjectDoc, o: { yolakNomi: string; kutubxona?: readonly SoundEffect[] }): SceneSoundsResult {
  const kutubxona = o.kutubxona ?? sfxCatalogue.bandlar;
  const hech: SceneSoundsResult = { loyiha, qoyildi: 0, topilmadi: [], sigmadi: 0, qulf: true };
  const eskilar = loyiha.kliplar.filter(isSceneSound);
  const paketYolak = loyiha.yolaklar.find((y) => y.tur === 'sfx' && y.nom === o.yolakNomi);
  if (eskilar.some((k) => isTrackLocked(loyiha, k.yolakId)) || paketYolak?.qulf) return hech;

  // Each scene's span: the union of the clips that show it.
  const oraliq = new Map<string, [number, number]>();
  for (const k of loyiha.kliplar) {
    if (k.manba?.tur !== 'sahna') continue;
    const eski = oraliq.get(k.manba.sahnaId);
    oraliq.set(k.manba.sahnaId, eski ? [Math.min(eski[0], k.boshlanish), Math.max(eski[1], clipEnd(k))] : [k.boshlanish, clipEnd(k)]);
  }

  const topilmadi: { sahna: string; nom: string }[] = [];
  const joylar: { ms: number; tovush: SoundEffect }[] = [];
  for (const sahna of loyiha.sahnalar) {
    const span = oraliq.get(sahna.id);
    if (!span) continue;
    const moslar: MatchedSound[] = [];
    for (const nom of sahna.sfx) {
      const m = matchSoundName(nom, kutubxona);
      if (m) moslar.push(m);
      else topilmadi.push({ sahna: sahna.id, nom });
    }
    const [bosh, oxir] = span;
    moslar.forEach((m, r) => {
      let ms = nearest(bosh + ((oxir - bosh) * r) / moslar.length);
      for (let i = 0; i < m.takror && ms < oxir; i++) {
        joylar.push({ ms, tovush: m.tovush });
        ms += Math.max(300, m.tovush.uzunlik);
      }
    });
  }

  let l: ProjectDoc = { ...loyiha, kliplar: loyiha.kliplar.filter((k) => !isSceneSound(k)) };
  const hisob = new IdCounter(l.keyingiId);
  let yolak = paketYolak;
  if (!yolak && joylar.length > 0) {
    const qoshildi = insertTrack(l, hisob, 'sfx', o.yolakNomi);
    l = { ...l, yolaklar: qoshildi.yolaklar };
    yolak = qoshildi.yolak;
  }
  if (!yolak) return { loyiha: l, qoyildi: 0, topilmadi, sigmadi: 0, qulf: false };

  const yolakId = yolak.id;
  const loyihaOxiri = getProjectLength(l);
  const boshqalar = l.kliplar.filter((k) => k.yolakId === yolakId).sort(byStart);
  const qoyilgan: Clip[] = [];
  let sigmadi = 0;
  joylar.sort((a, b) => a.ms - b.ms);
  for (const j of joylar) {
    if (j.ms >= loyihaOxiri || boshqalar.some((k) => k.boshlanish <= j.ms && j.ms < clipEnd(k))) {
      sigmadi++;
      continue;
    }
    const keyingi = boshqalar.find((k) => k.boshlanish > j.ms);
    const tabiiy = j.ms + j.tovush.uzunlik;
    const chegara = keyingi ? keyingi.boshlanish : loyihaOxiri;
    const oldingi = qoyilgan[qoyilgan.length - 1];
    const oxir = Math.min(tabiiy, chegara);
    const kesildi = oxir < tabiiy;
    const davomiylik = oxir - j.ms;
    if ((kesildi && davomiylik < shortestPlacement) || (oldingi && clipEnd(oldingi) > j.ms && j.ms - oldingi.boshlanish < shortestPlacement)) {
      sigmadi++;
      continue;
    }
    // The previous sound is cut here only now that this one is placed.
    if (oldingi && clipEnd(oldingi) > j.ms) {
      const qisqa = j.ms - oldingi.boshlanish;
      qoyilgan[qoyilgan.length - 1] = { ...oldingi, davomiylik: qisqa, fadeChiqish: Math.min(fadeOutMs, qisqa) };
    }
    const klip = makeLibraryAudioClip(hisob.take('k'), yolakId, j.ms, { id: j.tovush.id, tur: 'sfx', uzunlik: j.tovush.uzunlik });
    const omil = volumeFactor[j.tovush.id] ?? 1;
    qoyilgan.push({
      ...klip,
      davomiylik,
      fadeChiqish: kesildi ? Math.min(fadeOutMs, davomiylik) : 0,
      balandlik: Math.round(l.avtoSfx.balandlik * omil * 1000) / 1000,
      sozlama: { paketSfx: 1 },
    });
  }

  // Automatic sounds too close to a scene sound give way to it.
  const yaqin = (k: Clip) =>
    !isTrackLocked(l, k.yolakId) &&
    qoyilgan.some((q) => [k.boshlanish, clipEnd(k)].some((t) => t >= q.boshlanish - autoSoundReach && t <= clipEnd(q) + autoSoundReach));
  const kliplar = [...l.kliplar.filter((k) => !(isAutoSound(k) && yaqin(k))), ...qoyilgan];
  const yolaklar = paketYolak ? dropEmptiedTracks(l.yolaklar, kliplar, [paketYolak.id]) : l.yolaklar;
  return { loyiha: { ...l, yolaklar, kliplar, keyingiId: hisob.keyingi }, qoyildi: qoyilgan.length, topilmadi, sigmadi, qulf: false };
}
