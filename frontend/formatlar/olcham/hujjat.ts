// The size-comparison document `aqlli/olcham.json`: a new document, the normalising reader and the writer.
import { isNarrationLanguage } from '../../katalog';
import { supportsWebSearch } from '../../ai/sozlamaModeli';
import { isRecord } from '../../project/qiymat';
import { cut, flag, pick, readDocRecord, readNumberedList, readProblemTexts, readStoredCheck, whole } from '../oqish';
import {
  cleanSize,
  defaultMeasureOf,
  isSizeType,
  sizeCameraAngles,
  sizeDirections,
  sizeLimits,
  sizeMeasures,
  sizeMoodOf,
  sizeObjectNumber,
  sizePictureBackgrounds,
  sizePictureLooks,
  sizeSceneBackgrounds,
  sizeServices,
  sizeSources,
  type SizeCheck,
  type SizeCutout,
  type SizeDoc,
  type SizeObject,
  type SizeProblem,
  type SizeService,
  type SizeSettings,
  type SizeStageStyle,
  type SizeTypeId,
} from './turlar';

export const sizeDocName = 'olcham.json';

function defaultSettings(tur: SizeTypeId): SizeSettings {
  return {
    tur,
    til: 'uz',
    soni: sizeLimits.soni,
    xizmat: 'qolda',
    model: '',
    qidiruv: false,
    tekshirAvto: true,
    uslub: 'real3d',
    fon: 'pushti',
    korinish: 'chorak',
    turish: 2500,
    sahnaFon: 'osmon',
    diktor: false,
    musiqa: true,
    sfx: true,
    kayfiyat: sizeMoodOf(tur),
    rasmUsul: 'tizmor',
    sahnaUslub: 'real',
    kozlar: true,
    chizgich: false,
    yonalish: 'ongga',
    ramka: false,
    bosqichlar: false,
    sir: true,
  };
}

export interface NewSizeOptions {
  mavzu?: string;
  tur?: string;
  til?: string;
  soni?: number;
  xizmat?: string;
  qidiruv?: boolean;
}

export function newSizeDoc(o: NewSizeOptions): SizeDoc {
  const tur: SizeTypeId = isSizeType(o.tur) ? o.tur : 'hayvon';
  const sozlama = defaultSettings(tur);
  if (isNarrationLanguage(o.til)) sozlama.til = o.til;
  sozlama.soni = whole(o.soni, sizeLimits.soniMin, sizeLimits.soniMax, sozlama.soni);
  sozlama.xizmat = pick(o.xizmat, sizeServices, 'qolda');
  sozlama.qidiruv = o.qidiruv === true;
  return {
    versiya: 1,
    mavzu: cut(o.mavzu, sizeLimits.mavzu),
    sarlavha: '',
    outro: '',
    sozlama,
    obyektlar: [],
    keyingi: 1,
    tekshiruv: null,
    buzuq: null,
  };
}

function readSettings(v: Record<string, unknown>): SizeSettings {
  const tur: SizeTypeId = isSizeType(v.tur) ? v.tur : 'hayvon';
  const d = defaultSettings(tur);
  return {
    tur,
    til: isNarrationLanguage(v.til) ? v.til : d.til,
    soni: whole(v.soni, sizeLimits.soniMin, sizeLimits.soniMax, d.soni),
    xizmat: pick(v.xizmat, sizeServices, d.xizmat),
    model: cut(v.model, sizeLimits.model),
    qidiruv: flag(v.qidiruv, d.qidiruv),
    tekshirAvto: flag(v.tekshirAvto, d.tekshirAvto),
    uslub: pick(v.uslub, sizePictureLooks, d.uslub),
    fon: pick(v.fon, sizePictureBackgrounds, d.fon),
    korinish: pick(v.korinish, sizeCameraAngles, d.korinish),
    turish: whole(v.turish, sizeLimits.turishMin, sizeLimits.turishMax, d.turish),
    sahnaFon: pick(v.sahnaFon, sizeSceneBackgrounds, d.sahnaFon),
    diktor: flag(v.diktor, d.diktor),
    musiqa: flag(v.musiqa, d.musiqa),
    sfx: flag(v.sfx, d.sfx),
    kayfiyat: cut(v.kayfiyat, 40) || d.kayfiyat,
    rasmUsul: pick(v.rasmUsul, ['tizmor', 'dastur'] as const, d.rasmUsul),
    sahnaUslub: pick(v.sahnaUslub, ['real', 'soya'] as const, d.sahnaUslub),
    kozlar: flag(v.kozlar, d.kozlar),
    chizgich: flag(v.chizgich, d.chizgich),
    yonalish: pick(v.yonalish, sizeDirections, d.yonalish),
    ramka: flag(v.ramka, d.ramka),
    bosqichlar: flag(v.bosqichlar, d.bosqichlar),
    sir: flag(v.sir, d.sir),
  };
}

function readCutout(v: unknown): SizeCutout | undefined {
  if (!isRecord(v)) return undefined;
  const manba = cut(v.manba, sizeLimits.kesikManba);
  const en = whole(v.en, 0, sizeLimits.kesikMax, 0);
  const boy = whole(v.boy, 0, sizeLimits.kesikMax, 0);
  if (manba === '' || en < 1 || boy < 1) return undefined;
  return {
    manba,
    sezgirlik: whole(v.sezgirlik, 0, 100, sizeLimits.sezgirlik),
    ichki: flag(v.ichki, true),
    en,
    boy,
    soya: v.soya === true,
  };
}

/** An object read from a document, or null when its id is unusable. */
export function readSizeObject(v: unknown, tur: SizeTypeId): SizeObject | null {
  if (!isRecord(v) || typeof v.id !== 'string' || sizeObjectNumber(v.id) === null) return null;
  const o: SizeObject = {
    id: v.id,
    nom: cut(v.nom, sizeLimits.nom),
    olcham: cleanSize(v.olcham),
    olchov: pick(v.olchov, sizeMeasures, defaultMeasureOf(tur)),
    izoh: cut(v.izoh, sizeLimits.izoh),
    rasm: cut(v.rasm, sizeLimits.rasm),
    manba: pick(v.manba, sizeSources, 'aniq'),
    tasdiq: v.tasdiq === true,
  };
  if (typeof v.fon === 'string' && (sizePictureBackgrounds as readonly string[]).includes(v.fon)) {
    o.fon = v.fon as SizeObject['fon'];
  }
  const kesik = readCutout(v.kesik);
  if (kesik) o.kesik = kesik;
  return o;
}

function readProblem(v: unknown): SizeProblem | null {
  if (!isRecord(v) || typeof v.kod !== 'string') return null;
  const kod = v.kod.trim();
  if (kod === '' || kod.length > 20) return null;
  const p: SizeProblem = { id: typeof v.id === 'string' ? cut(v.id, 10) : '', kod, ...readProblemTexts(v, sizeLimits) };
  if (typeof v.olcham === 'number' && Number.isFinite(v.olcham) && v.olcham > 0) p.olcham = v.olcham;
  return p;
}

function readCheck(v: unknown): SizeCheck | null {
  return readStoredCheck(v, readProblem, sizeLimits.kamchiliklar, sizeLimits.xulosa);
}

export interface ParsedSizeDoc {
  ish: SizeDoc | null;
  /** Written by a newer program: never opened nor written over. */
  yangiroq: boolean;
}

/** Stable by size ascending; objects without a size last. */
export function sortBySize(obyektlar: readonly SizeObject[]): SizeObject[] {
  const key = (o: SizeObject) => (o.olcham > 0 ? o.olcham : Infinity);
  return obyektlar
    .map((o, i) => ({ o, i }))
    .sort((a, b) => key(a.o) - key(b.o) || a.i - b.i)
    .map((x) => x.o);
}

export function parseSizeDoc(text: string | null | undefined): ParsedSizeDoc {
  const v = readDocRecord(text);
  if (!v) return { ish: null, yangiroq: false };
  if (v.versiya > 1) return { ish: null, yangiroq: true };
  const sozlama = readSettings(isRecord(v.sozlama) ? v.sozlama : {});
  const { items: obyektlar, keyingi } = readNumberedList(
    v.obyektlar,
    (raw) => readSizeObject(raw, sozlama.tur),
    sizeObjectNumber,
    sizeLimits.saqlanadi,
    v.keyingi,
    sizeLimits.raqamMax,
  );
  return {
    ish: {
      versiya: 1,
      mavzu: cut(v.mavzu, sizeLimits.mavzu),
      sarlavha: cut(v.sarlavha, sizeLimits.sarlavha),
      outro: cut(v.outro, sizeLimits.outro),
      sozlama,
      obyektlar,
      keyingi,
      tekshiruv: readCheck(v.tekshiruv),
      buzuq: null,
    },
    yangiroq: false,
  };
}

/** Two-space JSON with `versiya` first; `buzuq` is never stored. */
export function serializeSizeDoc(doc: SizeDoc): string {
  const { versiya, mavzu, sarlavha, outro, sozlama, obyektlar, keyingi, tekshiruv } = doc;
  return JSON.stringify({ versiya, mavzu, sarlavha, outro, sozlama, obyektlar, keyingi, tekshiruv, buzuq: null }, null, 2);
}

/** Sets the service, clears the model and takes web search by the service's ability. */
export function withService(doc: SizeDoc, xizmat: SizeService): SizeDoc {
  const qidiruv = xizmat !== 'qolda' && supportsWebSearch(xizmat);
  const s = doc.sozlama;
  if (s.xizmat === xizmat && s.model === '' && s.qidiruv === qidiruv) return doc;
  return { ...doc, sozlama: { ...s, xizmat, model: '', qidiruv } };
}

/** The service brought in line with the keys: one that is not ready gives way to the best ready one (none: by hand). */
export function alignSizeService(doc: SizeDoc, ready: (x: Exclude<SizeService, 'qolda'>) => boolean, best: Exclude<SizeService, 'qolda'> | null): SizeDoc {
  const own = doc.sozlama.xizmat;
  if (own !== 'qolda' && ready(own)) return doc;
  const xizmat = best ?? 'qolda';
  return xizmat === own ? doc : withService(doc, xizmat);
}

export function setStageStyle(s: SizeSettings, uslub: SizeStageStyle): SizeSettings {
  if (s.sahnaUslub === uslub) return s;
  if (uslub === 'soya') {
    return { ...s, sahnaUslub: 'soya', sahnaFon: 'bulut', chizgich: true, yonalish: 'chapga', ramka: true, bosqichlar: true };
  }
  return { ...s, sahnaUslub: 'real', sahnaFon: s.sahnaFon === 'bulut' ? 'osmon' : s.sahnaFon };
}
