// The assembled description, the copy text written as `seo.txt`, and the checks against the video
// service's limits.
import { languageInfo } from '../katalog';
import { uiText } from '../matnlar';
import { chapterTime, type ChapterMark } from './boblar';
import { chosenTitleText, codePointLength, seoPlatformLimits, tagsLength, utf8Length, type SeoDoc } from './seoHujjat';

export function buildDescription(doc: SeoDoc, chapters: readonly ChapterMark[], til: string): string {
  const parts = [doc.bosh.trim(), doc.mazmun.trim()];
  if (doc.boblarQosh && chapters.length > 0) {
    const lines = chapters.map((c) => `${chapterTime(c.vaqt)} ${c.nom}`);
    parts.push([`${languageInfo(til).boblar}:`, ...lines].join('\n'));
  }
  parts.push(doc.cta.trim(), doc.xeshteglar.join(' '));
  return parts.filter((p) => p !== '').join('\n\n');
}

export function seoCopyText(doc: SeoDoc, description: string): string {
  const blocks = [
    `${uiText('seo.fayl.sarlavha')}\n${chosenTitleText(doc)}`,
    `${uiText('seo.fayl.tavsif')}\n${description}`,
    `${uiText('seo.fayl.teglar')}\n${doc.teglar.join(', ')}`,
  ];
  const options = doc.sarlavhalar.map((s, i) => ({ ...s, n: i + 1 })).filter((s) => s.matn !== '');
  if (options.length > 0) {
    const lines = options.map((s) => `${s.n}. ${s.matn}${s.ball === null ? '' : ` (${s.ball})`}`);
    blocks.push(`${uiText('seo.fayl.variantlar')}\n${lines.join('\n')}`);
  }
  return `${blocks.join('\n\n')}\n`;
}

export type SeoField = 'sarlavha' | 'tavsif' | 'teglar' | 'boblar';

export interface SeoCheck {
  maydon: SeoField;
  kod: string;
  xato: boolean;
  son: number;
}

/** Hashtags as the service counts them: "#" at the start or after white space, then letters, digits or "_". */
export function countHashtags(text: string): number {
  return (text.match(/(?:^|\s)#[\p{L}\p{N}_]+/gu) ?? []).length;
}

export function checkSeoTexts(
  doc: SeoDoc,
  description: string,
  chapters: { boblar: readonly ChapterMark[]; qoshildi: number },
): SeoCheck[] {
  const out: SeoCheck[] = [];
  const add = (maydon: SeoField, kod: string, xato: boolean, son = 0) => out.push({ maydon, kod, xato, son });
  const L = seoPlatformLimits;

  const title = chosenTitleText(doc).trim();
  const titleLength = codePointLength(title);
  if (title === '') add('sarlavha', 'bosh', false);
  else if (titleLength > L.sarlavha) add('sarlavha', 'uzun', true, titleLength);
  else if (titleLength > L.sarlavhaTelefon) add('sarlavha', 'telefon', false, titleLength);
  if (/[<>]/u.test(title)) add('sarlavha', 'belgi', true);
  // Only letters that have case count: the Uzbek ʻ (U+02BB) is a letter without one.
  const letters = (title.match(/\p{L}/gu) ?? []).filter((c) => c.toLocaleUpperCase() !== c.toLocaleLowerCase());
  if (letters.length >= 4 && letters.every((c) => c === c.toLocaleUpperCase())) {
    add('sarlavha', 'kattaHarf', false);
  }

  const bytes = utf8Length(description);
  if (description.trim() === '') add('tavsif', 'bosh', false);
  else if (bytes > L.tavsifBayt) add('tavsif', 'uzun', true, bytes);
  if (/[<>]/u.test(description)) add('tavsif', 'belgi', true);
  const hashtags = countHashtags(description);
  if (hashtags > L.xeshteglar) add('tavsif', 'xeshtegKop', true, hashtags);

  const tagBox = tagsLength(doc.teglar);
  if (tagBox > L.teglarBelgi) add('teglar', 'uzun', true, tagBox);

  if (doc.boblarQosh) {
    if (chapters.boblar.length < L.boblarKam) add('boblar', 'kam', false, chapters.boblar.length);
    if (chapters.qoshildi > 0) add('boblar', 'qoshildi', false, chapters.qoshildi);
  }
  return out;
}

export function seoCheckText(c: SeoCheck): string {
  return uiText(`seo.ogoh.${c.maydon}.${c.kod}`, { son: c.son });
}
