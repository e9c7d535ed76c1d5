// The prompt-queue file `promptlar.txt`: the hand-over of scene, thumbnail and character prompts to
// the browser extension. One text format, its writer and its reader.
import { cutChars } from './qiymat';

export const promptQueueRatios = ['16:9', '9:16', '1:1', '3:4', '4:3'] as const;

export const queueEntryPattern =
  /^\[[ \t]*([ST])[ \t]*0*(\d{1,4})(?:[ \t]+(video))?(?:[ \t]+ref[ \t]*=([^[\]]*?))?[ \t]*\][ \t]*$/i;
export const queueCharacterPattern = /^\[[ \t]*P[ \t]*0*(\d{1,2})[ \t]+nom[ \t]*=([^[\]]*)\][ \t]*$/i;
export const queueVideoLinePattern = /^>>[ \t]*video[ \t]*:[ \t]?(.*)$/i;
export const queueHeaderPattern = /^#[ \t]*([^:\s]+)[ \t]*:?[ \t]*(.*)$/;
export const queueNameForbidden = /[[\],\r\n]/;

const nameMax = 80;
const promptMax = 20000;
const maxReferences = 2;
const maxCharacters = 99;

export interface QueueEntry {
  id: string;
  tur: 'sahna' | 'prevyu';
  sorov: string;
  video: boolean;
  videoSorov: string;
  ref?: string[];
  tartib: number;
}

export interface QueueCharacter {
  id: string;
  tartib: number;
  nom: string;
  sorov: string;
}

export interface PromptQueue {
  usul: 'fayl';
  loyiha: string;
  nisbat: string;
  sorovlar: QueueEntry[];
  qahramonlar: QueueCharacter[];
  xatolar: string[];
  ogohlantirishlar: string[];
}

export interface QueueInputEntry {
  id: string;
  sorov: string;
  videoSorov?: string;
  ref?: string[];
}

export interface QueueInputCharacter {
  nom: string;
  sorov: string;
}

export interface PromptQueueInput {
  loyiha?: string;
  nisbat?: string;
  sorovlar: QueueInputEntry[];
  qahramonlar?: QueueInputCharacter[];
}

/** A failure of the writer: its message is the one sentence the screens show. */
export class PromptQueueError extends Error {}

function fill(template: string, ...values: (string | number)[]): string {
  let i = 0;
  return template.replace(/\{\}/g, () => String(values[i++]));
}

function length(text: string): number {
  return [...text].length;
}


function collapseBlanks(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

function toLf(text: string): string {
  return text.replace(/\r\n?/g, '\n');
}

export function formatQueueId(letter: string, n: number): string {
  return letter.toUpperCase() === 'S' ? `S${String(n).padStart(3, '0')}` : `T${n}`;
}

function isRatio(value: string): boolean {
  return (promptQueueRatios as readonly string[]).includes(value);
}

function isSpecialLine(line: string): boolean {
  return queueEntryPattern.test(line) || queueCharacterPattern.test(line) || queueVideoLinePattern.test(line);
}

function nameUsable(nom: string): boolean {
  return nom !== '' && !queueNameForbidden.test(nom) && length(nom) <= nameMax;
}

function checkPromptLines(id: string, prompt: string): void {
  for (const line of prompt.split('\n')) {
    if (isSpecialLine(line)) throw new PromptQueueError(fill("{}: prompt ichida maxsus qator bor: «{}»", id, line));
  }
}

/** The lines of the character blocks numbered on from `after`; throws the writer's message. */
function characterBlockLines(characters: readonly QueueInputCharacter[], after: number, taken: Set<string>): string[] {
  const lines: string[] = [];
  characters.forEach((character, i) => {
    const n = after + i + 1;
    if (n > maxCharacters) throw new PromptQueueError("Qahramon bloklari juda ko'p");
    const id = `P${n}`;
    const nom = collapseBlanks(character.nom);
    if (!nameUsable(nom)) throw new PromptQueueError(fill("{}: nom yaramaydi: «{}»", id, nom));
    const key = nom.toLowerCase();
    if (taken.has(key)) throw new PromptQueueError(fill("{}: «{}» nomi takrorlandi", id, nom));
    taken.add(key);
    const sorov = toLf(character.sorov).trim();
    if (sorov === '') throw new PromptQueueError(fill("{}: prompt bo'sh", id));
    checkPromptLines(id, sorov);
    lines.push('', `[${id} nom=${nom}]`, sorov);
  });
  return lines;
}

/** The file text of a queue; throws `PromptQueueError` with the first problem met. */
export function writePromptQueue(input: PromptQueueInput): string {
  const loyiha = input.loyiha ?? '';
  const nisbat = input.nisbat ?? '';
  const qahramonlar = input.qahramonlar ?? [];
  if (nisbat !== '' && !isRatio(nisbat)) throw new PromptQueueError(fill("Noma'lum nisbat: {}", nisbat));
  if (/[\r\n]/.test(loyiha)) throw new PromptQueueError("Loyiha nomida qator ko'chishi bo'lmasin");

  const hasRefs = input.sorovlar.some((s) => (s.ref ?? []).length > 0);
  const versiya = qahramonlar.length > 0 ? 3 : hasRefs ? 2 : 1;
  const lines = [`#TIZMOR ${versiya}`];
  if (loyiha !== '') lines.push(`#loyiha: ${loyiha}`);
  if (nisbat !== '') lines.push(`#nisbat: ${nisbat}`);
  lines.push(...characterBlockLines(qahramonlar, 0, new Set()));

  for (const entry of input.sorovlar) {
    const m = /^([ST])0*(\d{1,4})$/i.exec(entry.id);
    if (m === null) throw new PromptQueueError(fill("Noto'g'ri id: {}", entry.id));
    const id = formatQueueId(m[1], Number(m[2]));
    const sorov = toLf(entry.sorov).trim();
    const videoSorov = toLf(entry.videoSorov ?? '').trim();
    checkPromptLines(id, sorov);
    checkPromptLines(id, videoSorov);
    if (videoSorov !== '' && id.startsWith('T')) throw new PromptQueueError(fill('{}: prevyu videoga aylanmaydi', id));
    const refs = (entry.ref ?? []).map((r) => r.trim());
    for (const r of refs) {
      if (!nameUsable(r)) throw new PromptQueueError(fill("{}: reference nomi yaramaydi: «{}»", id, r));
    }
    if (refs.length > maxReferences) throw new PromptQueueError(fill("{}: ko'pi bilan 2 ta reference", id));
    const header = `[${id}${videoSorov !== '' ? ' video' : ''}${refs.length > 0 ? ` ref=${refs.join(',')}` : ''}]`;
    lines.push('', header, sorov);
    if (videoSorov !== '') lines.push(`>> video: ${videoSorov}`);
  }
  return lines.join('\n') + '\n';
}

interface OpenBlock {
  kind: 'entry' | 'character';
  id: string;
  letter: string;
  number: number;
  nom: string;
  videoMark: boolean;
  refs: string[];
  image: string[];
  video: string[] | null;
}

function blockPrompt(lines: readonly string[]): string {
  let start = 0;
  while (start < lines.length && lines[start].trim() === '') start++;
  return lines.slice(start).join('\n').trimEnd();
}

function readReferences(list: string | undefined): string[] {
  if (list === undefined) return [];
  const out: string[] = [];
  const seen = new Set<string>();
  for (const part of list.split(',')) {
    const nom = cutChars(collapseBlanks(part), nameMax);
    if (nom === '' || seen.has(nom.toLowerCase())) continue;
    seen.add(nom.toLowerCase());
    out.push(nom);
  }
  return out;
}

function splitLines(text: string): string[] {
  return text.replace(/^\uFEFF/, '').split(/\r\n|\r|\n/);
}

/** Reads a queue file; never fails: problems become errors (unusable) or warnings (used). */
export function parsePromptQueue(text: string): PromptQueue {
  const xatolar: string[] = [];
  const ogohlantirishlar: string[] = [];
  let loyiha = '';
  let nisbat = '';
  const blocks: OpenBlock[] = [];
  let open: OpenBlock | null = null;

  for (const line of splitLines(text)) {
    const entry = queueEntryPattern.exec(line);
    const character = entry === null ? queueCharacterPattern.exec(line) : null;
    if (character !== null) {
      const number = Number(character[1]);
      open = { kind: 'character', id: `P${number}`, letter: 'P', number, nom: collapseBlanks(character[2]), videoMark: false, refs: [], image: [], video: null };
      blocks.push(open);
      continue;
    }
    if (entry !== null) {
      const number = Number(entry[2]);
      const id = formatQueueId(entry[1], number);
      let refs = readReferences(entry[4]);
      if (refs.length > maxReferences) {
        ogohlantirishlar.push(fill("{}: {} ta reference yozilgan, Flow ko'pi bilan 2 tasini oladi - birinchi 2 tasi qoldirildi", id, refs.length));
        refs = refs.slice(0, maxReferences);
      }
      open = { kind: 'entry', id, letter: entry[1].toUpperCase(), number, nom: '', videoMark: entry[3] !== undefined, refs, image: [], video: null };
      blocks.push(open);
      continue;
    }
    if (open !== null) {
      const video = open.video === null ? queueVideoLinePattern.exec(line) : null;
      if (video !== null) open.video = [video[1]];
      else if (open.video !== null) open.video.push(line);
      else open.image.push(line);
      continue;
    }
    if (line.trim() === '') continue;
    const header = queueHeaderPattern.exec(line);
    if (header === null) {
      ogohlantirishlar.push(fill("Birinchi blokdan oldingi qator e'tiborsiz qoldirildi: «{}»", cutChars(line.trim(), 40)));
      continue;
    }
    const key = header[1].toLowerCase();
    const value = header[2].trim();
    if (key === 'tizmor') {
      if (!/^\d+$/.test(value)) ogohlantirishlar.push(fill("Noma'lum format versiyasi: «{}»", value));
      else if (Number(value) > 3) xatolar.push(fill('Fayl yangiroq formatda ({}), dasturni yangilang', value));
    } else if (key === 'loyiha') {
      loyiha = value;
    } else if (key === 'nisbat') {
      if (isRatio(value)) nisbat = value;
      else ogohlantirishlar.push(fill("Noma'lum nisbat «{}» (mumkin: {})", value, promptQueueRatios.join(', ')));
    } else {
      ogohlantirishlar.push(fill("Noma'lum sarlavha «#{}» e'tiborsiz qoldirildi", header[1]));
    }
  }

  const characters: QueueCharacter[] = [];
  const entries: QueueEntry[] = [];
  for (const block of blocks) {
    const sorov = blockPrompt(block.image);
    const videoSorov = block.video === null ? '' : blockPrompt(block.video);
    if (block.kind === 'character') {
      if (block.video !== null) ogohlantirishlar.push(fill("{}: qahramon blokida video bo'lmaydi, video qismi e'tiborsiz qoldirildi", block.id));
      characters.push({ id: block.id, tartib: block.number, nom: block.nom, sorov });
      continue;
    }
    const item: QueueEntry = { id: block.id, tur: block.letter === 'S' ? 'sahna' : 'prevyu', sorov, video: videoSorov !== '', videoSorov, tartib: block.number };
    if (item.tur === 'prevyu' && (block.videoMark || videoSorov !== '')) {
      ogohlantirishlar.push(fill("{}: prevyu videoga aylanmaydi, video qismi e'tiborsiz qoldirildi", block.id));
      item.video = false;
      item.videoSorov = '';
    } else if (item.tur === 'sahna' && block.videoMark && videoSorov === '') {
      ogohlantirishlar.push(fill("{}: «video» belgisi bor, lekin «>> video:» qatori yo'q - faqat rasm bo'ladi", block.id));
    }
    if (block.refs.length > 0) item.ref = block.refs;
    entries.push(item);
  }

  const result = (sorovlar: QueueEntry[], qahramonlar: QueueCharacter[]): PromptQueue => ({
    usul: 'fayl', loyiha, nisbat, sorovlar, qahramonlar, xatolar, ogohlantirishlar,
  });

  const validCharacters: QueueCharacter[] = [];
  const characterIds = new Set<string>();
  const characterNames = new Set<string>();
  for (const c of characters) {
    const problem = characterIds.has(c.id)
      ? fill('{} ikki marta uchradi', c.id)
      : c.nom === ''
        ? fill("{}: nom= bo'sh", c.id)
        : !nameUsable(c.nom)
          ? fill('{}: nom yaramaydi: «{}»', c.id, c.nom)
          : characterNames.has(c.nom.toLowerCase())
            ? fill('{}: «{}» nomi takrorlandi', c.id, c.nom)
            : c.sorov === ''
              ? fill("{}: prompt bo'sh", c.id)
              : length(c.sorov) > promptMax
                ? fill('{}: prompt juda uzun ({} belgi)', c.id, length(c.sorov))
                : null;
    characterIds.add(c.id);
    if (problem !== null) {
      xatolar.push(problem);
      continue;
    }
    characterNames.add(c.nom.toLowerCase());
    validCharacters.push(c);
  }
  validCharacters.sort((a, b) => a.tartib - b.tartib);
  if (xatolar.length > 0) return result([], []);

  const valid: QueueEntry[] = [];
  const entryIds = new Set<string>();
  for (const e of entries) {
    const problem = entryIds.has(e.id)
      ? fill('{} ikki marta uchradi', e.id)
      : e.sorov === ''
        ? fill("{}: prompt bo'sh", e.id)
        : length(e.sorov) > promptMax
          ? fill('{}: prompt juda uzun ({} belgi)', e.id, length(e.sorov))
          : length(e.videoSorov) > promptMax
            ? fill('{}: video prompti juda uzun', e.id)
            : null;
    entryIds.add(e.id);
    if (problem === null) valid.push(e);
    else xatolar.push(problem);
  }
  if (valid.length === 0 && xatolar.length === 0) xatolar.push('Birorta ham prompt topilmadi');

  const scenes = valid.filter((e) => e.tur === 'sahna').sort((a, b) => a.tartib - b.tartib);
  const lastScene = scenes.length > 0 ? scenes[scenes.length - 1].tartib : 0;
  const thumbnails = valid
    .filter((e) => e.tur === 'prevyu')
    .sort((a, b) => a.tartib - b.tartib)
    .map((e) => ({ ...e, tartib: lastScene + e.tartib }));
  const ordered = [...scenes, ...thumbnails];
  if (xatolar.length > 0) return result(ordered, []);

  if (validCharacters.length > 0) {
    const defined = new Set(validCharacters.map((c) => c.nom.toLowerCase()));
    const warned = new Set<string>();
    for (const e of ordered) {
      for (const r of e.ref ?? []) {
        const key = r.toLowerCase();
        if (defined.has(key) || warned.has(key)) continue;
        warned.add(key);
        ogohlantirishlar.push(fill("«{}» uchun qahramon bloki yo'q: rasm Flow loyihasida oldindan bo'lishi kerak", r));
      }
    }
  }
  return result(ordered, validCharacters);
}

export interface AddedCharacterBlocks {
  matn: string;
  qoshildi: string[];
  xatolar: string[];
}

/** Adds the blocks of the given characters that entries reference but the file does not define. */
export function addCharacterBlocks(text: string, characters: readonly QueueInputCharacter[]): AddedCharacterBlocks {
  const queue = parsePromptQueue(text);
  if (queue.xatolar.length > 0) return { matn: text, qoshildi: [], xatolar: queue.xatolar };
  const defined = new Set(queue.qahramonlar.map((c) => c.nom.toLowerCase()));
  const referenced = new Set(queue.sorovlar.flatMap((e) => e.ref ?? []).map((r) => r.toLowerCase()));
  const wanted: QueueInputCharacter[] = [];
  for (const c of characters) {
    const nom = collapseBlanks(c.nom);
    const key = nom.toLowerCase();
    if (!referenced.has(key) || defined.has(key)) continue;
    defined.add(key);
    wanted.push({ nom, sorov: c.sorov });
  }
  if (wanted.length === 0) return { matn: text, qoshildi: [], xatolar: [] };

  const after = queue.qahramonlar.reduce((m, c) => Math.max(m, c.tartib), 0);
  let blockLines: string[];
  try {
    blockLines = characterBlockLines(wanted, after, new Set(queue.qahramonlar.map((c) => c.nom.toLowerCase())));
  } catch (e) {
    return { matn: text, qoshildi: [], xatolar: [(e as Error).message] };
  }

  const bom = text.startsWith('\uFEFF') ? '\uFEFF' : '';
  const lines = splitLines(text);
  const first = lines.findIndex((l) => queueEntryPattern.test(l) || queueCharacterPattern.test(l));
  lines.splice(first < 0 ? lines.length : first, 0, ...blockLines, '');
  const version = lines.findIndex((l) => {
    const h = queueHeaderPattern.exec(l);
    return h !== null && h[1].toLowerCase() === 'tizmor';
  });
  if (version >= 0 && (first < 0 || version < first)) lines[version] = '#TIZMOR 3';
  else lines.unshift('#TIZMOR 3');
  const eol = text.includes('\r\n') ? '\r\n' : '\n';
  return { matn: bom + lines.join(eol), qoshildi: wanted.map((c) => c.nom), xatolar: [] };
}
