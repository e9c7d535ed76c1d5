// The smart-marks work document `aqlli/natija.json`: settings, per-section candidates, the user's
// deletions and candidate ids. The reader never fails: anything unusable reads as the empty default.
import { cutChars, isRecord, parseJsonRecord } from '../../project/qiymat';
import { normalizeWordForMatch, scriptWords } from '../../project/sozMoslash';
import { defaultMaxShotMs, smartShotRange, type SmartCameraLevel, smartCameraLevels } from '../../project/tahrir/aqlliKamera';

export const smartMarksFile = 'natija.json';
export const smartMarksVersion = 1;

export const markTypes = ['strelka', 'doira', 'plashka', 'katta', 'emoji'] as const;
export type MarkType = (typeof markTypes)[number];
export const markAiNames: Record<MarkType, string> = { plashka: 'name_plate', katta: 'big_word', emoji: 'emoji', strelka: 'arrow', doira: 'circle' };
export const plateKinds = { ism: 'person', joy: 'place', sana: 'date' } as const;
export type PlateKind = keyof typeof plateKinds;
export const markShowMs: Record<MarkType, number> = { strelka: 2500, doira: 2500, plashka: 3500, katta: 2000, emoji: 1500 };
export const shortestMarkMs = 800;

export type Density = 'kam' | 'orta' | 'kop';
export const densities: readonly Density[] = ['kam', 'orta', 'kop'];
export const densityPerMinute: Record<Density, [number, number]> = { kam: [1, 3], orta: [3, 6], kop: [6, 9] };

export type FreeSide = 'left' | 'right' | 'top' | 'bottom';
const freeSides: readonly FreeSide[] = ['left', 'right', 'top', 'bottom'];

export const isObjectMark = (t: MarkType) => t === 'strelka' || t === 'doira';

export interface SmartSettings {
  turlar: Record<MarkType, boolean>;
  zichlik: Density;
  jimlik: boolean;
  kamera: SmartCameraLevel;
  otish: boolean;
  avtoSfx: boolean;
  bolish: boolean;
  kadrMax: number;
}

export interface ObjectBox {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

export interface Candidate {
  tur: MarkType;
  sahna: string;
  soz: string;
  yozuv: string;
  obyekt: string;
  plashka: PlateKind;
  sabab: string;
  /** Absent: not yet looked for; null: looked for and not found. */
  quti?: ObjectBox | null;
  tomon?: FreeSide;
  id?: string;
  manba?: 'chat';
}

export interface MarkGroup {
  nom: string;
  izi: string;
  nomzodlar: Candidate[];
  ochirilgan?: string[];
}

export interface SmartMarksDoc {
  versiya: number;
  sozlama: SmartSettings;
  guruhlar: MarkGroup[];
  oxirgiId?: number;
}

const maxDeleted = 200;
const maxDeletedKey = 200;
const maxIdNumber = 999999;

export const defaultSmartSettings = (): SmartSettings => ({
  turlar: { strelka: true, doira: true, plashka: true, katta: true, emoji: true },
  zichlik: 'orta',
  jimlik: false,
  kamera: 'ortacha',
  otish: true,
  avtoSfx: true,
  bolish: true,
  kadrMax: defaultMaxShotMs,
});

export const emptySmartMarks = (): SmartMarksDoc => ({ versiya: smartMarksVersion, sozlama: defaultSmartSettings(), guruhlar: [] });

const bool = (v: unknown, d: boolean) => (typeof v === 'boolean' ? v : d);
const str = (v: unknown, max: number) => (typeof v === 'string' ? cutChars(v, max) : '');
const oneOf = <T extends string>(v: unknown, royxat: readonly T[], d: T): T => (royxat.includes(v as T) ? (v as T) : d);

/** The longest shot clamped to 3000..8000 ms and rounded. */
export function clampMaxShot(ms: number): number {
  return Math.round(Math.min(smartShotRange[1], Math.max(smartShotRange[0], ms)));
}

/** Settings with every missing or wrong-typed field at its default. */
export function readSmartSettings(v: unknown): SmartSettings {
  const d = defaultSmartSettings();
  if (!isRecord(v)) return d;
  const t = isRecord(v.turlar) ? v.turlar : {};
  const turlar = Object.fromEntries(markTypes.map((m) => [m, bool(t[m], true)])) as Record<MarkType, boolean>;
  return {
    turlar,
    zichlik: oneOf(v.zichlik, densities, d.zichlik),
    jimlik: bool(v.jimlik, d.jimlik),
    kamera: oneOf(v.kamera, smartCameraLevels, d.kamera),
    otish: bool(v.otish, d.otish),
    avtoSfx: bool(v.avtoSfx, d.avtoSfx),
    bolish: bool(v.bolish, d.bolish),
    kadrMax: typeof v.kadrMax === 'number' && Number.isFinite(v.kadrMax) ? clampMaxShot(v.kadrMax) : d.kadrMax,
  };
}

const fraction = (v: unknown) => typeof v === 'number' && Number.isFinite(v) && v >= 0 && v <= 1;

function readBox(v: unknown): ObjectBox | null | undefined {
  if (v === null) return null;
  if (!isRecord(v)) return undefined;
  const { x0, y0, x1, y1 } = v;
  if (!fraction(x0) || !fraction(y0) || !fraction(x1) || !fraction(y1)) return undefined;
  if (!((x1 as number) > (x0 as number) && (y1 as number) > (y0 as number))) return undefined;
  return { x0: x0 as number, y0: y0 as number, x1: x1 as number, y1: y1 as number };
}

const idPattern = /^b[1-9]\d{0,5}$/;

function readCandidate(v: unknown): Candidate | null {
  if (!isRecord(v)) return null;
  const tur = oneOf<MarkType | ''>(v.tur, markTypes, '');
  const sahna = str(v.sahna, 10);
  if (tur === '' || sahna === '') return null;
  const c: Candidate = {
    tur,
    sahna,
    soz: str(v.soz, 80),
    yozuv: str(v.yozuv, 200),
    obyekt: str(v.obyekt, 40),
    plashka: oneOf(v.plashka, Object.keys(plateKinds) as PlateKind[], 'ism'),
    sabab: str(v.sabab, 200),
  };
  const quti = readBox(v.quti);
  if (quti !== undefined) c.quti = quti;
  if (freeSides.includes(v.tomon as FreeSide)) c.tomon = v.tomon as FreeSide;
  if (typeof v.id === 'string' && idPattern.test(v.id)) c.id = v.id;
  if (v.manba === 'chat') c.manba = 'chat';
  return c;
}

function readGroup(v: unknown): MarkGroup | null {
  if (!isRecord(v) || typeof v.nom !== 'string') return null;
  const g: MarkGroup = {
    nom: cutChars(v.nom, 200),
    izi: str(v.izi, 40),
    nomzodlar: (Array.isArray(v.nomzodlar) ? v.nomzodlar : []).map(readCandidate).filter((c): c is Candidate => c !== null),
  };
  if (Array.isArray(v.ochirilgan)) {
    g.ochirilgan = v.ochirilgan.filter((k): k is string => typeof k === 'string' && k.length <= maxDeletedKey).slice(-maxDeleted);
  }
  return g;
}

const idNumber = (id: string | undefined) => (id === undefined ? 0 : Number(id.slice(1)));

/** Gives every candidate a unique id: missing or repeated ones take the next number after the largest. */
export function assignCandidateIds(doc: SmartMarksDoc): SmartMarksDoc {
  const hamma = doc.guruhlar.flatMap((g) => g.nomzodlar);
  let eng = Math.max(doc.oxirgiId ?? 0, 0, ...hamma.map((c) => idNumber(c.id)));
  const korilgan = new Set<string>();
  let ozgardi = false;
  const guruhlar = doc.guruhlar.map((g) => ({
    ...g,
    nomzodlar: g.nomzodlar.map((c) => {
      if (c.id !== undefined && !korilgan.has(c.id)) {
        korilgan.add(c.id);
        return c;
      }
      ozgardi = true;
      eng = Math.min(maxIdNumber, eng + 1);
      const id = `b${eng}`;
      korilgan.add(id);
      return { ...c, id };
    }),
  }));
  const oxirgiId = eng > 0 ? eng : doc.oxirgiId;
  if (!ozgardi && oxirgiId === doc.oxirgiId) return doc;
  return { ...doc, guruhlar, ...(oxirgiId === undefined ? {} : { oxirgiId }) };
}

/** Reads a stored `natija.json` text; a missing, broken or newer file reads as the empty default. */
export function parseSmartMarks(matn: string | null): SmartMarksDoc {
  const v = parseJsonRecord(matn);
  if (!v || v.versiya !== smartMarksVersion) return emptySmartMarks();
  const doc: SmartMarksDoc = {
    versiya: smartMarksVersion,
    sozlama: readSmartSettings(v.sozlama),
    guruhlar: (Array.isArray(v.guruhlar) ? v.guruhlar : []).map(readGroup).filter((g): g is MarkGroup => g !== null),
  };
  if (Number.isInteger(v.oxirgiId) && (v.oxirgiId as number) >= 1 && (v.oxirgiId as number) <= maxIdNumber) doc.oxirgiId = v.oxirgiId as number;
  return assignCandidateIds(doc);
}

/** True when the text is a marks document of a newer program: it is read as empty and never written over. */
export function isNewerSmartMarks(matn: string | null): boolean {
  const v = parseJsonRecord(matn);
  return v !== null && typeof v.versiya === 'number' && v.versiya > smartMarksVersion;
}

export const serializeSmartMarks = (doc: SmartMarksDoc) => JSON.stringify(doc, null, 1);

/** FNV-1a 32-bit of the text as 8 hex digits, then the text's length in base 36. */
export function requestFingerprint(matn: string): string {
  let h = 0x811c9dc5;
  for (let i = 0; i < matn.length; i++) {
    h ^= matn.charCodeAt(i);
    h = Math.imul(h, 0x01000193) >>> 0;
  }
  return h.toString(16).padStart(8, '0') + matn.length.toString(36);
}

/** A text's words in their compared form (as word timing matches them), blank-joined. */
export function normaliseMarkWords(matn: string): string {
  return markWords(matn).join(' ');
}

export function markWords(matn: string): string[] {
  return scriptWords(matn).map(normalizeWordForMatch).filter((s) => s !== '');
}

export const candidateKey = (c: Pick<Candidate, 'tur' | 'sahna' | 'soz'>) => `${c.tur}|${c.sahna}|${normaliseMarkWords(c.soz)}`;

export const allCandidates = (doc: SmartMarksDoc): Candidate[] => doc.guruhlar.flatMap((g) => g.nomzodlar);
