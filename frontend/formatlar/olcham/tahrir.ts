// Edits of the size-comparison object list. Each returns a new document, or the same one when
// nothing changes.
import { sortBySize } from './hujjat';
import { nextFreeNumber, numberNewItems } from '../oqish';
import {
  cleanSize,
  defaultMeasureOf,
  sizeLimits,
  sizeObjectId,
  sizeObjectNumber,
  type SizeDoc,
  type SizeObject,
} from './turlar';

export type NewSizeItem = Omit<SizeObject, 'id' | 'tasdiq'>;

export interface AddedSizeObjects {
  ish: SizeDoc;
  /** Ids of the new objects that remain in the list. */
  idlar: string[];
  /** Some objects got no number: ids stop at O999. */
  raqamTugadi: boolean;
}

function nextNumber(doc: SizeDoc): number {
  return nextFreeNumber(doc.obyektlar, doc.keyingi, sizeObjectNumber);
}

/** Whether one more object can get an id (the id pattern ends at O999). */
export function canAddSizeObject(doc: SizeDoc): boolean {
  return doc.obyektlar.length < sizeLimits.saqlanadi && nextNumber(doc) <= sizeLimits.raqamMax;
}

export function addSizeObjects(doc: SizeDoc, items: readonly NewSizeItem[], replace = false): AddedSizeObjects {
  const base = replace ? [] : doc.obyektlar;
  const { yangi, keyingi: n, raqamTugadi } = numberNewItems(
    items,
    replace ? 1 : nextNumber(doc),
    sizeLimits.raqamMax,
    (item, k): SizeObject => ({ ...item, olcham: cleanSize(item.olcham), id: sizeObjectId(k), tasdiq: false }),
  );
  if (yangi.length === 0 && !replace) return { ish: doc, idlar: [], raqamTugadi };
  const obyektlar = sortBySize([...base, ...yangi]).slice(0, sizeLimits.saqlanadi);
  const qoldi = new Set(obyektlar.map((o) => o.id));
  const ish: SizeDoc = {
    ...doc,
    obyektlar,
    // `keyingi` stays within 1..999; past O999 the list's own numbers keep new ids from repeating.
    keyingi: Math.min(sizeLimits.raqamMax, n),
    ...(replace ? { tekshiruv: null } : {}),
  };
  return { ish, idlar: yangi.map((o) => o.id).filter((id) => qoldi.has(id)), raqamTugadi };
}

export function replaceSizeObject(doc: SizeDoc, id: string, item: NewSizeItem): SizeDoc {
  const i = doc.obyektlar.findIndex((o) => o.id === id);
  if (i < 0) return doc;
  const obyektlar = doc.obyektlar.slice();
  obyektlar[i] = { ...item, olcham: cleanSize(item.olcham), id, tasdiq: false };
  return { ...doc, obyektlar: sortBySize(obyektlar) };
}

export type SizeObjectFields = Partial<Omit<SizeObject, 'id'>>;

/** Edits fields of one object; the list is not re-sorted. */
export function editSizeObject(doc: SizeDoc, id: string, fields: SizeObjectFields): SizeDoc {
  const i = doc.obyektlar.findIndex((o) => o.id === id);
  if (i < 0) return doc;
  const eski = doc.obyektlar[i]!;
  const o: SizeObject = { ...eski, ...fields };
  if ('olcham' in fields) o.olcham = cleanSize(fields.olcham);
  if ('kesik' in fields && fields.kesik === undefined) delete o.kesik;
  if ('fon' in fields && fields.fon === undefined) delete o.fon;
  const olchamli = o.olcham > 0;
  const asosiy = o.olcham !== eski.olcham || o.olchov !== eski.olchov || o.manba !== eski.manba;
  o.tasdiq = olchamli && (fields.tasdiq ?? (asosiy ? true : eski.tasdiq));
  if (JSON.stringify(o) === JSON.stringify(eski)) return doc;
  const obyektlar = doc.obyektlar.slice();
  obyektlar[i] = o;
  return { ...doc, obyektlar };
}

export function addEmptySizeObject(doc: SizeDoc): AddedSizeObjects {
  if (!canAddSizeObject(doc)) {
    return { ish: doc, idlar: [], raqamTugadi: nextNumber(doc) > sizeLimits.raqamMax };
  }
  const bosh: NewSizeItem = {
    nom: '',
    olcham: 0,
    olchov: defaultMeasureOf(doc.sozlama.tur),
    izoh: '',
    rasm: '',
    manba: 'aniq',
  };
  return addSizeObjects(doc, [bosh]);
}

export function removeSizeObject(doc: SizeDoc, id: string): SizeDoc {
  if (!doc.obyektlar.some((o) => o.id === id)) return doc;
  return { ...doc, obyektlar: doc.obyektlar.filter((o) => o.id !== id) };
}

export function confirmAllSizeObjects(doc: SizeDoc, on: boolean): SizeDoc {
  if (doc.obyektlar.every((o) => o.tasdiq === (on && o.olcham > 0))) return doc;
  return { ...doc, obyektlar: doc.obyektlar.map((o) => ({ ...o, tasdiq: on && o.olcham > 0 })) };
}

/** Confirmed objects with a size and a name, sorted: the ones that go into pictures and the video. */
export function confirmedSizeObjects(doc: SizeDoc): SizeObject[] {
  return sortBySize(doc.obyektlar.filter((o) => o.tasdiq && o.olcham > 0 && o.nom.trim() !== ''));
}

/** The list sorted by size; the same document when it already is. */
export function sortSizeList(doc: SizeDoc): SizeDoc {
  const obyektlar = sortBySize(doc.obyektlar);
  return obyektlar.every((o, i) => o === doc.obyektlar[i]) ? doc : { ...doc, obyektlar };
}
