// The video archive `video-arxiv.json`: one entry per exported video, read leniently, upserted by
// project folder, and written out as the readable table `video-arxiv.md`.
import { getProjectLength } from './hujjat';
import { apostrophes, folderKey } from './nomlar';
import { cutChars, isRecord, positiveLength } from './qiymat';
import type { ProjectDoc } from './turlar';

export const archiveVersion = 1;
export const archiveLimit = 20000;

export type ArchiveKind = 'oddiy' | 'quiz' | 'olcham';

export interface ArchiveEntry {
  id: number;
  loyiha: string;
  sana: string;
  kanalId: string | null;
  kanal: string;
  til: string;
  format: string;
  /** Length in whole seconds; 0 when unknown. */
  uzunlik: number;
  tur: ArchiveKind;
  sarlavha: string;
  mavzu: string;
  kalitlar: string[];
  mazmun: string;
  muqova: string;
  seo: boolean;
}

/** An entry before it has its number; `sana` may be empty (then the day of writing is used). */
export type ArchiveDraft = Omit<ArchiveEntry, 'id'>;

export interface VideoArchive {
  versiya: number;
  keyingiId: number;
  yozuvlar: ArchiveEntry[];
}

function emptyArchive(): VideoArchive {
  return { versiya: archiveVersion, keyingiId: 1, yozuvlar: [] };
}

function charCount(matn: string): number {
  return Array.from(matn).length;
}

/** One line of text: line breaks, tabs and "|" become blanks, blank runs collapse, trimmed and cut. */
export function cleanArchiveText(qiymat: unknown, chegara = Infinity): string {
  if (typeof qiymat !== 'string') return '';
  const toza = qiymat.replace(/[\r\n\t|]+/g, ' ').replace(/\s+/g, ' ').trim();
  return cutChars(toza, chegara).trim();
}

const isoDate = /^\d{4}-\d{2}-\d{2}$/;

export function utcDate(vaqt: Date): string {
  return vaqt.toISOString().slice(0, 10);
}

function cleanKeywords(qiymat: unknown): string[] {
  if (!Array.isArray(qiymat)) return [];
  const korilgan = new Set<string>();
  const natija: string[] = [];
  for (const q of qiymat) {
    if (typeof q !== 'string') continue;
    const soz = cleanArchiveText(cleanArchiveText(q.replace(/,/g, ' ')).replace(/^#/, ''), 40);
    if (soz === '' || korilgan.has(soz.toLowerCase())) continue;
    korilgan.add(soz.toLowerCase());
    natija.push(soz);
    if (natija.length === 8) break;
  }
  return natija;
}

/** An entry's fields by the archive's rules, or null when it has no folder or neither topic nor title. */
export function normalizeArchiveDraft(qiymat: unknown): ArchiveDraft | null {
  if (!isRecord(qiymat)) return null;
  const q = qiymat;
  const loyiha = cleanArchiveText(q.loyiha, 1000);
  const sarlavha = cleanArchiveText(q.sarlavha, 150);
  const mavzu = cleanArchiveText(q.mavzu, 150);
  if (loyiha === '' || (sarlavha === '' && mavzu === '')) return null;
  const sana = typeof q.sana === 'string' && isoDate.test(q.sana) ? q.sana : '';
  const kanalId = cleanArchiveText(q.kanalId);
  const uzunlik = positiveLength(q.uzunlik) ?? 0;
  return {
    loyiha,
    sana,
    kanalId: kanalId === '' ? null : kanalId,
    kanal: cleanArchiveText(q.kanal, 60),
    til: cleanArchiveText(q.til, 10),
    format: cleanArchiveText(q.format, 10),
    uzunlik,
    tur: q.tur === 'quiz' || q.tur === 'olcham' ? q.tur : 'oddiy',
    sarlavha,
    mavzu,
    kalitlar: cleanKeywords(q.kalitlar),
    mazmun: cleanArchiveText(q.mazmun, 220),
    muqova: cleanArchiveText(q.muqova, 200),
    seo: q.seo === true,
  };
}

function isEntryId(qiymat: unknown): qiymat is number {
  return typeof qiymat === 'number' && Number.isSafeInteger(qiymat) && qiymat >= 1;
}

/** The stored archive; a newer one reads as empty and `yangiroq`, shown but never written. */
export function parseArchive(qiymat: unknown): { arxiv: VideoArchive; yangiroq: boolean } {
  if (!isRecord(qiymat)) return { arxiv: emptyArchive(), yangiroq: false };
  const q = qiymat;
  if (typeof q.versiya === 'number' && q.versiya > archiveVersion) return { arxiv: emptyArchive(), yangiroq: true };
  const idlar = new Set<number>();
  const papkalar = new Set<string>();
  const yozuvlar: ArchiveEntry[] = [];
  for (const band of Array.isArray(q.yozuvlar) ? q.yozuvlar : []) {
    const id = (band as { id?: unknown } | null)?.id;
    const yozuv = normalizeArchiveDraft(band);
    if (!isEntryId(id) || yozuv === null) continue;
    const papka = folderKey(yozuv.loyiha);
    if (idlar.has(id) || papkalar.has(papka)) continue;
    idlar.add(id);
    papkalar.add(papka);
    yozuvlar.push({ id, ...yozuv });
  }
  yozuvlar.sort((a, b) => a.id - b.id);
  const qolgan = yozuvlar.slice(-archiveLimit);
  const saqlangan = isEntryId(q.keyingiId) ? q.keyingiId : 1;
  const engKatta = yozuvlar.reduce((eng, y) => Math.max(eng, y.id), 0);
  return { arxiv: { versiya: archiveVersion, keyingiId: Math.max(saqlangan, engKatta + 1), yozuvlar: qolgan }, yangiroq: false };
}

/**
 * The archive with the entry written in: an entry of the same folder keeps its number and place,
 * a new one takes the next number. An entry the reader would drop leaves the archive as it is.
 */
export function upsertArchiveEntry(arxiv: VideoArchive, qoralama: ArchiveDraft, bugun: Date): VideoArchive {
  const toza = normalizeArchiveDraft(qoralama);
  if (toza === null) return arxiv;
  const yozuv = { ...toza, sana: toza.sana || utcDate(bugun) };
  const papka = folderKey(yozuv.loyiha);
  const joy = arxiv.yozuvlar.findIndex((y) => folderKey(y.loyiha) === papka);
  if (joy >= 0) {
    const yozuvlar = [...arxiv.yozuvlar];
    yozuvlar[joy] = { id: arxiv.yozuvlar[joy].id, ...yozuv };
    return { ...arxiv, yozuvlar };
  }
  return {
    versiya: archiveVersion,
    keyingiId: arxiv.keyingiId + 1,
    yozuvlar: [...arxiv.yozuvlar, { id: arxiv.keyingiId, ...yozuv }].slice(-archiveLimit),
  };
}

/** The comparison form of a topic: no apostrophes, no leading chapter number, only letters and digits. */
export function topicCompareKey(matn: string): string {
  return matn
    .toLowerCase()
    .replace(apostrophes, '')
    .replace(/^\s*(?:(?:chapter|bob|глава|bölüm)\s*)?\d+\s*[.:)\-\u2013\u2014]?/u, '')
    .replace(/[^\p{L}\p{N}]+/gu, ' ')
    .trim();
}

function minutesSeconds(soniya: number): string {
  return `${Math.floor(soniya / 60)}:${String(soniya % 60).padStart(2, '0')}`;
}

/** The readable companion `video-arxiv.md`, rewritten whole with each save. */
export function archiveMarkdown(arxiv: VideoArchive, bugun: Date): string {
  const katak = (matn: string) => (matn === '' ? '-' : matn);
  const qatorlar = arxiv.yozuvlar.map((y) => {
    const qoshimcha = [y.seo ? 'seo' : '', y.muqova !== '' ? 'muqova' : ''].filter(Boolean).join('+');
    const mavzu = y.mavzu !== '' && y.sarlavha !== '' && topicCompareKey(y.mavzu) === topicCompareKey(y.sarlavha) ? '=' : y.mavzu;
    const kataklar = [
      String(y.id),
      y.sana,
      y.kanal,
      y.til,
      y.format,
      y.uzunlik > 0 ? minutesSeconds(y.uzunlik) : '',
      y.tur,
      qoshimcha,
      y.sarlavha,
      mavzu,
      y.kalitlar.join(', '),
      y.mazmun,
    ];
    return `| ${kataklar.map(katak).join(' | ')} |`;
  });
  return [
    '# Video arxivi',
    '',
    "Lumivar tomonidan avtomatik yoziladi (video-arxiv.json dan) — qo'lda o'zgartirilsa keyingi yozishda yo'qoladi.",
    "Har qator — eksport qilingan bitta video. Tur: oddiy | quiz | olcham. Uzunlik: daqiqa:soniya. Qo'shimcha: dasturda tayyorlangan SEO va muqova (- — yo'q).",
    `Jami: ${arxiv.yozuvlar.length} ta video. Yangilangan: ${utcDate(bugun)}.`,
    '',
    "| № | sana | kanal | til | format | uzunlik | tur | qo'shimcha | sarlavha | mavzu | kalit so'zlar | mazmun |",
    `|${' --- |'.repeat(12)}`,
    ...qatorlar,
    '',
  ].join('\n');
}

/**
 * The summary kept in the archive: the text whole up to 220 characters, else as many whole
 * sentences as fit, else its first 219 characters cut back to a word end, with "…".
 */
export function archiveSummary(matn: string): string {
  const toza = matn.replace(/\s+/g, ' ').trim();
  if (charCount(toza) <= 220) return toza;
  let natija = '';
  for (const gap of toza.match(/[^.!?]+[.!?]+/g) ?? []) {
    const keyingi = natija === '' ? gap.trim() : `${natija} ${gap.trim()}`;
    if (charCount(keyingi) > 220) break;
    natija = keyingi;
  }
  if (natija !== '') return natija;
  const bosh = cutChars(toza, 219);
  const soz = toza.slice(bosh.length).startsWith(' ') ? bosh : bosh.slice(0, Math.max(0, bosh.lastIndexOf(' ')));
  return `${(soz === '' ? bosh : soz).trimEnd()}…`;
}

/** What the archive entry of a project reads of its SEO document. */
export interface ArchiveSeo {
  /** The chosen title option's text. */
  sarlavha: string;
  teglar: string[];
  xeshteglar: string[];
  bosh: string;
  mazmun: string;
  til: string | null;
}

/** The documents an archive entry is built from; each one that could not be read is null. */
export interface ArchiveFacts {
  loyiha: ProjectDoc | null;
  /** The file names of the project's `eksport` and `prevyu` folders. */
  holat: { eksport: readonly string[]; prevyu: readonly string[] } | null;
  seo: ArchiveSeo | null;
  skriptMavzu: string | null;
  /** Present when the project is a quiz project. */
  quiz: { mavzu: string } | null;
  /** Present when the project's size-comparison document has objects. */
  olcham: { mavzu: string } | null;
  /** The project's channel from the channel list. */
  kanal: { nom: string; til: string } | null;
}

const videoFile = /\.(mp4|mov|webm|mkv)$/i;
const thumbnailFile = /^prevyu-(\d+)\.(png|jpg|jpeg)$/i;

/** The archive entry of a project, or null when it has no document or no exported video. */
export function buildArchiveEntry(papka: string, eksportQilingan: boolean, f: ArchiveFacts): ArchiveDraft | null {
  if (f.loyiha === null) return null;
  if (!eksportQilingan && !(f.holat?.eksport ?? []).some((n) => videoFile.test(n))) return null;
  const tur: ArchiveKind = f.quiz ? 'quiz' : f.olcham ? 'olcham' : 'oddiy';
  const mavzu =
    [f.quiz?.mavzu, f.olcham?.mavzu.split('\n')[0], f.skriptMavzu, f.loyiha.nom]
      .map((m) => (m ?? '').trim())
      .find((m) => m !== '') ?? '';
  const sarlavha = f.seo?.sarlavha.trim() ?? '';
  const teglar = f.seo && f.seo.teglar.length > 0 ? f.seo.teglar : (f.seo?.xeshteglar ?? []).map((h) => h.replace(/^#/, ''));
  let muqova = '';
  let engKatta = -1;
  for (const nom of f.holat?.prevyu ?? []) {
    const m = thumbnailFile.exec(nom);
    if (m && Number(m[1]) > engKatta) {
      engKatta = Number(m[1]);
      muqova = nom;
    }
  }
  return {
    loyiha: papka,
    sana: '',
    kanalId: f.loyiha.kanalId,
    kanal: f.kanal?.nom ?? '',
    til: f.seo?.til || f.kanal?.til || '',
    format: f.loyiha.nisbat,
    uzunlik: Math.round(getProjectLength(f.loyiha) / 1000),
    tur,
    sarlavha,
    mavzu,
    kalitlar: teglar,
    mazmun: archiveSummary(f.seo ? f.seo.bosh.trim() || f.seo.mazmun : ''),
    muqova,
    seo: sarlavha !== '',
  };
}
