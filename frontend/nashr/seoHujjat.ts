// The SEO document `seo/seo.json`: title options with AI scores, the description's parts, hashtags,
// tags and the chapter switch, with the readers that clamp a stored or answered value to its limits.
import { isNarrationLanguage } from '../katalog';
import { cutChars, isRecord, parseJsonRecord } from '../project';

export const seoVersion = 1;

/** The video service's limits. */
export const seoPlatformLimits = {
  sarlavha: 100,
  sarlavhaTelefon: 60,
  tavsifBayt: 5000,
  teglarBelgi: 500,
  xeshteglar: 60,
  bobOraligiS: 10,
  boblarKam: 3,
} as const;

export interface TitleOption {
  matn: string;
  ball: number | null;
  sabab: string;
}

export interface SeoDoc {
  sarlavhalar: TitleOption[];
  tanlangan: number;
  bosh: string;
  mazmun: string;
  cta: string;
  xeshteglar: string[];
  teglar: string[];
  boblarQosh: boolean;
  til: string | null;
}

export const maxTitleOptions = 5;

/** CRLF and CR made LF, trimmed, cut to `max` code points. */
export function cleanText(v: unknown, max: number): string {
  if (typeof v !== 'string') return '';
  return cutChars(v.replace(/\r\n?/g, '\n').trim(), max);
}

export function codePointLength(text: string): number {
  return Array.from(text).length;
}

export function utf8Length(text: string): number {
  return new TextEncoder().encode(text).length;
}

export function readScore(v: unknown): number | null {
  if (typeof v !== 'number' || !Number.isFinite(v)) return null;
  return Math.min(100, Math.max(0, Math.round(v)));
}

export function emptySeoDoc(): SeoDoc {
  return { sarlavhalar: [], tanlangan: 0, bosh: '', mazmun: '', cta: '', xeshteglar: [], teglar: [], boblarQosh: true, til: null };
}

function clampChosen(v: unknown, count: number): number {
  if (typeof v !== 'number' || !Number.isInteger(v) || count === 0) return 0;
  return Math.min(count - 1, Math.max(0, v));
}

export type SeoRead = { hujjat: SeoDoc; holat: 'yoq' | 'tayyor' | 'buzuq' | 'yangiroq' };

/** The stored text as the screen opens it: missing or broken give an empty document. */
export function parseSeoDoc(text: string | null): SeoRead {
  if (text === null) return { hujjat: emptySeoDoc(), holat: 'yoq' };
  const v = parseJsonRecord(text);
  if (!v) return { hujjat: emptySeoDoc(), holat: 'buzuq' };
  if (typeof v.versiya === 'number' && v.versiya > seoVersion) return { hujjat: emptySeoDoc(), holat: 'yangiroq' };
  return { hujjat: readSeoDoc(v), holat: 'tayyor' };
}

export function readSeoDoc(v: Record<string, unknown>): SeoDoc {
  const sarlavhalar = (Array.isArray(v.sarlavhalar) ? v.sarlavhalar : [])
    .filter(isRecord)
    .slice(0, maxTitleOptions)
    .map((s) => ({ matn: cleanText(s.matn, 150), ball: readScore(s.ball), sabab: cleanText(s.sabab, 300) }));
  return {
    sarlavhalar,
    tanlangan: clampChosen(v.tanlangan, sarlavhalar.length),
    bosh: cleanText(v.bosh, 1500),
    mazmun: cleanText(v.mazmun, 3000),
    cta: cleanText(v.cta, 600),
    xeshteglar: cleanHashtags(stringsOf(v.xeshteglar)),
    teglar: cleanTags(stringsOf(v.teglar)),
    boblarQosh: v.boblarQosh !== false,
    til: isNarrationLanguage(v.til) ? v.til : null,
  };
}

function stringsOf(v: unknown): string[] {
  if (typeof v === 'string') return [v];
  return Array.isArray(v) ? v.filter((x): x is string => typeof x === 'string') : [];
}

/** The stored form. */
export function seoDoc(doc: SeoDoc): { versiya: number } & SeoDoc {
  return { versiya: seoVersion, ...doc };
}

/**
 * Hashtags from a text or texts: split at white space and commas, each piece kept to letters, digits
 * and "_" behind one "#"; a piece left empty (a lone "#") is dropped, as are repeats ignoring case.
 */
export function cleanHashtags(input: string | readonly string[]): string[] {
  const out: string[] = [];
  const seen = new Set<string>();
  for (const text of typeof input === 'string' ? [input] : input) {
    for (const piece of text.split(/[\s,]+/u)) {
      const core = piece.replace(/^#+/u, '').replace(/[^\p{L}\p{N}_]/gu, '');
      if (core === '') continue;
      const key = core.toLocaleLowerCase();
      if (seen.has(key)) continue;
      seen.add(key);
      out.push(`#${core}`);
      if (out.length === 15) return out;
    }
  }
  return out;
}

/** Tags from a text or texts: split at commas and line breaks, cleaned, unique ignoring case, at most 30. */
export function cleanTags(input: string | readonly string[]): string[] {
  const out: string[] = [];
  const seen = new Set<string>();
  for (const text of typeof input === 'string' ? [input] : input) {
    for (const piece of text.split(/[,\r\n]+/u)) {
      const tag = cutChars(
        piece.trim().replace(/^#+/u, '').replace(/[<>"]/gu, '').replace(/\s+/gu, ' ').trim(),
        100,
      ).trim();
      if (tag === '') continue;
      const key = tag.toLocaleLowerCase();
      if (seen.has(key)) continue;
      seen.add(key);
      out.push(tag);
      if (out.length === 30) return out;
    }
  }
  return out;
}

/** The tag box's count: each tag's code points, 2 more for a tag with white space (it is quoted), and the commas. */
export function tagsLength(tags: readonly string[]): number {
  if (tags.length === 0) return 0;
  const sum = tags.reduce((n, t) => n + codePointLength(t) + (/\s/u.test(t) ? 2 : 0), 0);
  return sum + tags.length - 1;
}

/** A changed text clears the option's score and reason. */
export function setTitleOption(doc: SeoDoc, i: number, matn: string): SeoDoc {
  const old = doc.sarlavhalar[i];
  if (!old) return doc;
  const text = cutChars(matn, 150);
  if (text === old.matn) return doc;
  const sarlavhalar = doc.sarlavhalar.map((s, j) => (j === i ? { matn: text, ball: null, sabab: '' } : s));
  return { ...doc, sarlavhalar };
}

/** An empty option, added and chosen; none past five. */
export function addTitleOption(doc: SeoDoc): SeoDoc {
  if (doc.sarlavhalar.length >= maxTitleOptions) return doc;
  const sarlavhalar = [...doc.sarlavhalar, { matn: '', ball: null, sabab: '' }];
  return { ...doc, sarlavhalar, tanlangan: sarlavhalar.length - 1 };
}

export function removeTitleOption(doc: SeoDoc, i: number): SeoDoc {
  if (i < 0 || i >= doc.sarlavhalar.length) return doc;
  const sarlavhalar = doc.sarlavhalar.filter((_, j) => j !== i);
  let tanlangan = doc.tanlangan;
  if (i === doc.tanlangan) tanlangan = 0;
  else if (i < doc.tanlangan) tanlangan -= 1;
  return { ...doc, sarlavhalar, tanlangan: clampChosen(tanlangan, sarlavhalar.length) };
}

export function chosenTitleText(doc: SeoDoc): string {
  return doc.sarlavhalar[doc.tanlangan]?.matn ?? '';
}
