// Own checks of the size-comparison list, text fingerprints, and the AI problems that still apply.
import { languageInfo } from '../../katalog';
import { isSameTopic } from '../../mavzular/mavzular';
import { formatRatio, ratioMarkFor } from '../../render/olcham/birlik';
import { textFingerprint } from '../../ssenariy/ish';
import { claimRatio, findWrongSizeClaims, sizeClaimThresholds } from './davo';
import { sizeLimits, type SizeDoc, type SizeObject, type SizeProblem } from './turlar';

export type SizeLocalCode = 'bosh' | 'takror' | 'chegara' | 'birXil' | 'xayoliy' | 'kirill' | 'nisbat' | 'tartib' | 'farq';

/** English descriptions of the own codes, for the AI's rewrite prompt. */
export const sizeLocalEnglish: Readonly<Partial<Record<SizeLocalCode, string>>> = {
  bosh: 'the name or the size is missing',
  takror: 'it repeats another object of this video',
  chegara: 'the size looks unrealistic',
  birXil: "its size is almost the same as another object's, so the viewer sees no difference",
  kirill: 'it contains Cyrillic letters',
  nisbat: 'a comparison in its note does not match the sizes (for example it says eight times wider, but the sizes give 3.7 times)',
};

function normalName(s: string): string {
  return s
    .toLowerCase()
    .replace(/[ʻʼ'‘’`´]/g, '')
    .replace(/[^\p{L}]+/gu, ' ')
    .trim();
}

const cyrillicRun = /[\u0400-\u04FF]+/;

function problem(id: string, kod: SizeLocalCode, jiddiy: boolean, iqtibos = ''): SizeProblem {
  return { id, kod, jiddiy, ai: false, muammo: '', taklif: '', iqtibos };
}

export function sizeLocalChecks(objects: readonly SizeObject[], til: string): SizeProblem[] {
  const out: SizeProblem[] = [];
  const latin = languageInfo(til).yozuv !== 'kirill';
  const claims = findWrongSizeClaims(objects);
  const mark = ratioMarkFor(til);
  objects.forEach((o, i) => {
    if (o.nom.trim() === '' || !(o.olcham > 0)) out.push(problem(o.id, 'bosh', true));
    const earlier = objects.slice(0, i);
    const nom = normalName(o.nom);
    const twin = nom === '' ? undefined : earlier.find((e) => {
      const en = normalName(e.nom);
      return en !== '' && (en === nom || isSameTopic(e.nom, o.nom));
    });
    if (twin) out.push(problem(o.id, 'takror', true, twin.nom));
    if (o.olcham > 0 && (o.olcham < 0.001 || o.olcham > 1e7)) out.push(problem(o.id, 'chegara', false));
    if (!twin && o.olcham > 0) {
      const near = earlier.find(
        (e) => e.olcham > 0 && Math.abs(e.olcham - o.olcham) < sizeLimits.birXil * Math.max(e.olcham, o.olcham),
      );
      if (near) out.push(problem(o.id, 'birXil', false, near.nom));
    }
    if (o.manba === 'xayoliy') out.push(problem(o.id, 'xayoliy', false));
    if (latin) {
      const m = cyrillicRun.exec(o.nom) ?? cyrillicRun.exec(o.izoh);
      if (m) out.push(problem(o.id, 'kirill', true, m[0]));
    }
    for (const c of claims.filter((c) => c.id === o.id)) {
      const quote = `«${c.iqtibos}» — ${formatRatio(c.aytilgan, mark)} : ${formatRatio(c.haqiqiy, mark)}`;
      out.push(problem(o.id, 'nisbat', claimRatio(c) > sizeClaimThresholds.jiddiy, quote));
    }
  });
  const sized = objects.filter((o) => o.olcham > 0).map((o) => o.olcham);
  const sorted = objects.every((o, i) => {
    const p = objects[i - 1];
    if (!p) return true;
    if (!(o.olcham > 0)) return true;
    return p.olcham > 0 && p.olcham <= o.olcham;
  });
  if (!sorted) out.push(problem('', 'tartib', false));
  if (sized.length > 1) {
    const f = Math.max(...sized) / Math.min(...sized);
    if (f > sizeLimits.farq) out.push(problem('', 'farq', false, String(Math.round(f))));
  }
  return out;
}

/** Fingerprint of an object's checked texts. */
export function sizeObjectKey(o: SizeObject): string {
  return textFingerprint([o.nom, String(o.olcham), o.olchov, o.manba, o.izoh, o.rasm].join('\n'));
}

export function sizeTitleKey(doc: Pick<SizeDoc, 'sarlavha' | 'outro'>): string {
  return textFingerprint(`${doc.sarlavha}\n${doc.outro}`);
}

/** AI problems whose object (or title) still has the fingerprint it was checked with. */
export function currentAiProblems(doc: SizeDoc): SizeProblem[] {
  const t = doc.tekshiruv;
  if (!t) return [];
  const keys = new Map(doc.obyektlar.map((o) => [o.id, sizeObjectKey(o)]));
  const titleKey = sizeTitleKey(doc);
  return t.kamchiliklar.filter((p) =>
    p.id === '' ? t.izlar.sarlavha === titleKey : keys.has(p.id) && t.izlar[p.id] === keys.get(p.id),
  );
}

export function sizeProblems(doc: SizeDoc): SizeProblem[] {
  return [...sizeLocalChecks(doc.obyektlar, doc.sozlama.til), ...currentAiProblems(doc)];
}

export function uncheckedSizeObjects(doc: SizeDoc): SizeObject[] {
  const t = doc.tekshiruv;
  if (!t) return doc.obyektlar.slice();
  return doc.obyektlar.filter((o) => t.izlar[o.id] !== sizeObjectKey(o));
}

export function seriousUnconfirmed(doc: SizeDoc): SizeObject[] {
  const serious = new Set(sizeProblems(doc).filter((p) => p.jiddiy && p.id !== '').map((p) => p.id));
  return doc.obyektlar.filter((o) => !o.tasdiq && serious.has(o.id));
}
