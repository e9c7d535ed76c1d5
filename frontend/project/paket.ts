// A prompt package made by an outside tool: its scene table `montaj.csv` and chapter list
// `boblar.txt`, read into the project's scenes and chapters.
import { nearest } from './tahrir/asos';
import type { Chapter } from './turlar';
import type { SceneWithStart } from './hujjat';

export interface MontageCsv {
  sahnalar: SceneWithStart[];
  xatolar: string[];
  ogohlantirishlar: string[];
}

const requiredColumns = ['id', 'bob', 'tur', 'davomiylik_s', 'fayl', 'narration'] as const;

/** Rows of comma-separated text: quoted fields with "" inside, CRLF, CR or LF row ends. */
export function readCsvRows(text: string): string[][] {
  const rows: string[][] = [];
  let row: string[] = [];
  let field = '';
  let quoted = false;
  const s = text.replace(/^\uFEFF/, '');
  const endRow = () => {
    row.push(field);
    field = '';
    if (row.some((f) => f.trim() !== '')) rows.push(row);
    row = [];
  };
  for (let i = 0; i < s.length; i++) {
    const c = s[i];
    if (quoted) {
      if (c !== '"') field += c;
      else if (s[i + 1] === '"') {
        field += '"';
        i++;
      } else quoted = false;
    } else if (c === '"') quoted = true;
    else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\r' || c === '\n') {
      if (c === '\r' && s[i + 1] === '\n') i++;
      endRow();
    } else field += c;
  }
  endRow();
  return rows;
}

/** "h:m:s" or "m:s" as milliseconds, or null. */
function readClockTime(text: string): number | null {
  const m = /^(\d+):(\d+(?:\.\d+)?)(?::(\d+(?:\.\d+)?))?$/.exec(text);
  if (m === null) return null;
  const s = m[3] === undefined ? Number(m[1]) * 60 + Number(m[2]) : Number(m[1]) * 3600 + Number(m[2]) * 60 + Number(m[3]);
  return Number.isFinite(s) ? s * 1000 : null;
}

export function parseMontageCsv(text: string): MontageCsv {
  const [header = [], ...rows] = readCsvRows(text);
  const columns = header.map((h) => h.trim().toLowerCase());
  const missing = requiredColumns.filter((c) => !columns.includes(c));
  if (missing.length > 0) return { sahnalar: [], xatolar: [`montaj.csv da ustun yo'q: ${missing.join(', ')}`], ogohlantirishlar: [] };

  const sahnalar: SceneWithStart[] = [];
  const xatolar: string[] = [];
  const ogohlantirishlar: string[] = [];
  const seen = new Set<string>();
  let sum = 0;
  let timeWarned = false;
  for (const row of rows) {
    const value = (name: string): string => {
      const i = columns.indexOf(name);
      return i < 0 ? '' : (row[i] ?? '').trim();
    };
    const rawId = value('id');
    if (!/^S\d{3,4}$/i.test(rawId)) {
      ogohlantirishlar.push(`Noto'g'ri sahna id'si, qator o'tkazildi: «${[...rawId].slice(0, 20).join('')}»`);
      continue;
    }
    const id = rawId.toUpperCase();
    if (seen.has(id)) {
      xatolar.push(`${id} ikki marta uchradi`);
      continue;
    }
    seen.add(id);
    const seconds = value('davomiylik_s');
    const n = seconds === '' ? NaN : Number(seconds);
    if (!Number.isFinite(n) || n <= 0) {
      xatolar.push(`${id}: davomiylik noto'g'ri («${seconds}»)`);
      continue;
    }
    const given = value('boshlanish');
    const givenMs = given === '' ? null : readClockTime(given);
    if (givenMs !== null && Math.abs(givenMs - sum) > 2000 && !timeWarned) {
      timeWarned = true;
      ogohlantirishlar.push(`${id}: csv dagi vaqt ${given}, davomiyliklar yig'indisi ${(sum / 1000).toFixed(1)} s`);
    }
    const davomiylik = nearest(n * 1000);
    sahnalar.push({
      id,
      bob: value('bob'),
      tur: value('tur').toLowerCase() === 'hero' ? 'hero' : 'still',
      davomiylik,
      caption: value('caption'),
      harakat: value('montaj_harakat'),
      sfx: value('sfx')
        .split(',')
        .map((s) => s.trim())
        .filter((s) => s !== ''),
      fayl: value('fayl').replace(/\\/g, '/'),
      matn: value('narration'),
      boshlanish: sum,
    });
    sum += davomiylik;
  }
  if (sahnalar.length === 0 && xatolar.length === 0) xatolar.push("montaj.csv da birorta ham sahna yo'q");
  return { sahnalar, xatolar, ogohlantirishlar };
}

/** Lines "m:ss Title" or "h:mm:ss Title"; other lines are ignored. */
export function parseChapterList(text: string): Chapter[] {
  const out: Chapter[] = [];
  for (const line of text.replace(/^\uFEFF/, '').split(/\r\n|\r|\n/)) {
    const m = /^\s*(\d+):(\d{1,2})(?::(\d{1,2}))?[ \t]+(.*\S)\s*$/.exec(line);
    if (m === null) continue;
    const s = m[3] === undefined ? Number(m[1]) * 60 + Number(m[2]) : Number(m[1]) * 3600 + Number(m[2]) * 60 + Number(m[3]);
    out.push({ boshlanish: s * 1000, nom: m[4].trim() });
  }
  return out.sort((a, b) => a.boshlanish - b.boshlanish);
}
