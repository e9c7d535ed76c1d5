// Copies of a project in other narration languages: the translation input cut into chunks that keep
// every scene id, the translation prompt and its reader, the sibling project's name, and the new
// project, script work and automatic-mode documents built from the merged translation.
import { aiLanguageNames, countsWords, languageInfo } from '../katalog';
import { cutChars, isRecord, newProject, replyJson, toSafeFolderName, type ProjectDoc, type Scene } from '../project';
import { cleanScriptText } from '../project/skriptMatni';
import { chosenTitle, cleanReply, emptyScriptWork, type ScriptWork } from '../ssenariy';
import { chapterTitleFor } from './boblar';

export const chunkLimit = 6000;

export interface TranslationScene {
  id: string;
  matn: string;
  caption: string;
}

export interface TranslationInput {
  sarlavha: string;
  boblar: { kalit: string; nom: string }[];
  sahnalar: TranslationScene[];
}

export interface TranslationChunk {
  /** Only the first chunk carries the title and chapters. */
  sarlavha: string | null;
  boblar: { kalit: string; nom: string }[];
  sahnalar: TranslationScene[];
}

const skippedKeys = new Set(['', 'Hook', 'Xulosa']);

export function translationInput(project: ProjectDoc, work: ScriptWork | null, sourceLang: string): TranslationInput {
  const sarlavha = (work?.reja ? chosenTitle(work.reja) : '').trim() || (work?.mavzu ?? '').trim() || project.nom;
  const seen = new Set<string>();
  const boblar: TranslationInput['boblar'] = [];
  for (const s of project.sahnalar) {
    if (skippedKeys.has(s.bob) || seen.has(s.bob)) continue;
    seen.add(s.bob);
    boblar.push({ kalit: s.bob, nom: chapterTitleFor(project, s.bob, sourceLang) });
  }
  return { sarlavha, boblar, sahnalar: project.sahnalar.map((s) => ({ id: s.id, matn: s.matn, caption: s.caption })) };
}

/** Scenes in order, each chunk's narration and captions together at most 6000 characters. */
export function chunkTranslation(input: TranslationInput, limit = chunkLimit): TranslationChunk[] {
  const chunks: TranslationChunk[] = [];
  let current: TranslationScene[] = [];
  let size = 0;
  const close = () => {
    if (current.length === 0) return;
    chunks.push({ sarlavha: null, boblar: [], sahnalar: current });
    current = [];
    size = 0;
  };
  for (const s of input.sahnalar) {
    const n = s.matn.length + s.caption.length;
    if (current.length > 0 && size + n > limit) close();
    current.push(s);
    size += n;
  }
  close();
  if (chunks.length === 0) chunks.push({ sarlavha: null, boblar: [], sahnalar: [] });
  chunks[0] = { ...chunks[0], sarlavha: input.sarlavha, boblar: input.boblar };
  return chunks;
}

export function translationPrompt(chunk: TranslationChunk, sourceLang: string, targetLang: string): string {
  const unit = countsWords(targetLang) ? 'words' : 'characters';
  const body: Record<string, unknown> = {};
  if (chunk.sarlavha !== null) body.title = chunk.sarlavha;
  if (chunk.sarlavha !== null && chunk.boblar.length > 0) body.chapters = chunk.boblar.map((b, i) => ({ id: `c${i + 1}`, name: b.nom }));
  body.scenes = chunk.sahnalar.map((s) => (s.caption ? { id: s.id, text: s.matn, caption: s.caption } : { id: s.id, text: s.matn }));
  return [
    `Translate the narration of a YouTube video from ${languageInfo(sourceLang).nom} into the output language, scene by scene.`,
    '',
    'Rules:',
    '- Translate every scene. Keep each "id" exactly; never merge, split, reorder or skip scenes. A scene with empty "text" stays empty.',
    `- Each scene's translation must take about the same time to say aloud as the original, so the pictures stay in sync: keep the length close (in ${unit}) — shorten or expand the wording slightly if needed, never drop meaning.`,
    '- Write natural spoken language for a narrator, not a word-for-word translation. Keep numbers, facts, real names of people and places, and quotes accurate.',
    '- "caption" is a short on-screen text: translate it short. "title" and chapter "name" are shown to viewers: translate them naturally.',
    '- If the cultural setting rule applies, adapt only invented everyday names, places, food and money — never facts.',
    '',
    'Input JSON:',
    JSON.stringify(body, null, 1),
    '',
    'Reply with JSON only, same shape and ids:',
    translationFormat(chunk),
  ].join('\n');
}

/** The reply format the prompt shows for a chunk. */
function translationFormat(chunk: TranslationChunk): string {
  const shape: Record<string, unknown> = {};
  if (chunk.sarlavha !== null) shape.title = '…';
  if (chunk.sarlavha !== null && chunk.boblar.length > 0) shape.chapters = [{ id: 'c1', name: '…' }];
  shape.scenes = [{ id: chunk.sahnalar[0]?.id ?? 'S001', text: '…', caption: '…' }];
  return JSON.stringify(shape);
}

export interface ChunkTranslation {
  sarlavha: string | null;
  /** Source chapter key → translated name. */
  boblar: Map<string, string>;
  /** Scene id → translated narration and caption. */
  sahnalar: Map<string, { matn: string; caption: string }>;
}

export type TranslationResult = { ok: true; value: ChunkTranslation } | { ok: false; muammo: 'json' } | { ok: false; muammo: 'yoq' | 'bosh'; idlar: string[] };

const collapse = (v: unknown, max: number) => (typeof v === 'string' ? cutChars(v.replace(/\s+/gu, ' ').trim(), max) : '');

export function parseTranslation(reply: string, chunk: TranslationChunk): TranslationResult {
  const json = cleanReply(reply) === '' ? undefined : replyJson(reply, { keys: ['scenes', 'title', 'chapters'], examples: [translationFormat(chunk)] });
  if (!isRecord(json)) return { ok: false, muammo: 'json' };
  const byId = new Map<string, Record<string, unknown>>();
  for (const s of Array.isArray(json.scenes) ? json.scenes : []) {
    if (!isRecord(s) || typeof s.id !== 'string') continue;
    const id = s.id.trim().slice(0, 20).toUpperCase();
    if (!byId.has(id)) byId.set(id, s);
  }
  const missing = chunk.sahnalar.filter((s) => !byId.has(s.id.toUpperCase())).map((s) => s.id);
  if (missing.length > 0) return { ok: false, muammo: 'yoq', idlar: missing };
  const sahnalar = new Map<string, { matn: string; caption: string }>();
  const empty: string[] = [];
  for (const s of chunk.sahnalar) {
    const t = byId.get(s.id.toUpperCase())!;
    const matn = s.matn.trim() === '' ? '' : collapse(t.text, 5000);
    if (s.matn.trim() !== '' && matn === '') empty.push(s.id);
    const caption = s.caption === '' ? '' : collapse(t.caption, 300) || s.caption;
    sahnalar.set(s.id, { matn, caption });
  }
  if (empty.length > 0) return { ok: false, muammo: 'bosh', idlar: empty };
  const boblar = new Map<string, string>();
  const chapters = Array.isArray(json.chapters) ? json.chapters.filter(isRecord) : [];
  chunk.boblar.forEach((b, i) => {
    const c = chapters.find((x) => x.id === `c${i + 1}`);
    boblar.set(b.kalit, collapse(c?.name, 120) || b.nom);
  });
  const sarlavha = chunk.sarlavha === null ? null : collapse(json.title, 200) || chunk.sarlavha;
  return { ok: true, value: { sarlavha, boblar, sahnalar } };
}

export function mergeTranslations(parts: readonly ChunkTranslation[]): ChunkTranslation {
  const out: ChunkTranslation = { sarlavha: null, boblar: new Map(), sahnalar: new Map() };
  for (const p of parts) {
    if (out.sarlavha === null && p.sarlavha !== null) out.sarlavha = p.sarlavha;
    for (const [k, v] of p.boblar) out.boblar.set(k, v);
    for (const [k, v] of p.sahnalar) out.sahnalar.set(k, v);
  }
  return out;
}

/**
 * The sibling's name: the source name without a trailing language mark such as " (RU)" or " (TR 2)",
 * then the target code; a taken folder name gets 2 to 99, then the time in ms.
 */
export function copyName(sourceName: string, til: string, taken: (folderName: string) => boolean, now = Date.now()): string {
  const base = sourceName.replace(/ \([A-Z]{2}(?: ?\d+)?\)$/u, '');
  const code = til.toUpperCase();
  const first = `${base} (${code})`;
  if (!taken(toSafeFolderName(first))) return first;
  for (let n = 2; n <= 99; n++) {
    const name = `${base} (${code} ${n})`;
    if (!taken(toSafeFolderName(name))) return name;
  }
  return `${first} ${now}`;
}

/** The script file text: narrations grouped by consecutive chapter under "## " headings. */
export function scriptFromScenes(sahnalar: readonly Pick<Scene, 'bob' | 'matn'>[], heading: (bob: string) => string): string {
  const groups: { bob: string; matnlar: string[] }[] = [];
  for (const s of sahnalar) {
    const last = groups[groups.length - 1];
    if (last && last.bob === s.bob) last.matnlar.push(s.matn.trim());
    else groups.push({ bob: s.bob, matnlar: [s.matn.trim()] });
  }
  return groups
    .map((g) => {
      const text = g.matnlar.filter((m) => m !== '').join(' ');
      return g.bob === '' ? text : `## ${heading(g.bob)}\n\n${text}`;
    })
    .filter((t) => t.trim() !== '')
    .join('\n\n')
    .trim();
}

export interface CopyOptions {
  nom: string;
  til: string;
  kanalId: string | null;
  /** The folder the pictures are read from. */
  rasmPapka: string;
  vaqt?: Date;
}

export function createTranslatedProject(source: ProjectDoc, t: ChunkTranslation, o: CopyOptions): ProjectDoc {
  const sahnalar = source.sahnalar.map((s) => {
    const tr = t.sahnalar.get(s.id);
    return { ...s, matn: tr?.matn ?? s.matn, caption: tr?.caption ?? s.caption, bob: skippedKeys.has(s.bob) ? s.bob : (t.boblar.get(s.bob) ?? s.bob) };
  });
  const draft = newProject(
    o.nom,
    {
      kanalId: o.kanalId,
      nisbat: source.nisbat,
      uslub: source.uslub,
      suv: source.suv,
      avtoSfx: source.avtoSfx,
      pasayish: source.pasayish,
      manba: { tur: 'stickman', papka: o.rasmPapka },
      sahnalar,
    },
    o.vaqt,
  );
  const boblar: ProjectDoc['boblar'] = [];
  let ms = 0;
  let previous: string | null = null;
  for (const s of sahnalar) {
    if (s.bob !== previous) boblar.push({ boshlanish: ms, nom: chapterTitleFor({ manba: null, boblar: [] }, s.bob, o.til) });
    previous = s.bob;
    ms += Math.round(s.davomiylik);
  }
  return { ...draft, boblar, skript: cleanScriptText(translatedScript(sahnalar, o.til), 'skript.md') };
}

/** The copy's script with its chapter headings, as the script work keeps it. */
export function translatedScript(sahnalar: readonly Pick<Scene, 'bob' | 'matn'>[], til: string): string {
  return scriptFromScenes(sahnalar, (bob) => chapterTitleFor({ manba: null, boblar: [] }, bob, til));
}

/**
 * The copy's script work: the source's settings with the new language, culture and template, its
 * sources, thumbnail concepts, story cast and catalogue id, and the translated topic and script. The
 * source's ideas, plan, scene splits and findings describe the other language's text and stay behind.
 */
export function translatedScriptWork(source: ScriptWork, o: { til: string; madaniyat: string; shablon: string; mavzu: string; skript: string }): ScriptWork {
  const work = emptyScriptWork({ ...source.sozlama, til: o.til, madaniyat: o.madaniyat, shablon: o.shablon || source.sozlama.shablon });
  return {
    ...work,
    mavzu: o.mavzu,
    skript: o.skript,
    manbalar: source.manbalar,
    prevyular: source.prevyular,
    qahramonlar: source.qahramonlar,
    katalogId: source.katalogId,
  };
}

const autoSteps = ['skript', 'rasmlar', 'ovoz', 'yigish', 'aqlli', 'musiqa'] as const;

/** `aqlli/avto.json` of a copy: the script step done, and the images step when every picture exists. */
export function copyAutoDoc(o: { skriptIzoh: string; rasmIzoh: string | null; vaqt: Date }): Record<string, unknown> {
  const qadamlar: Record<string, { holat: string; izoh: string; vaqt: string | null }> = {};
  for (const q of autoSteps) qadamlar[q] = { holat: 'kutmoqda', izoh: '', vaqt: null };
  qadamlar.skript = { holat: 'tayyor', izoh: cutChars(o.skriptIzoh, 500), vaqt: o.vaqt.toISOString() };
  if (o.rasmIzoh !== null) qadamlar.rasmlar = { holat: 'tayyor', izoh: cutChars(o.rasmIzoh, 500), vaqt: o.vaqt.toISOString() };
  return { versiya: 1, qadamlar, korildi: false, korishBelgi: false, rasmUsul: 'tizmor', ovozlar: [] };
}

/** Spoken seconds of a narration by the language's reading measure. */
export function spokenSeconds(text: string, til: string): number {
  const m = languageInfo(til).olchov;
  if (m.birlik === 'soz') return (text.split(/\s+/u).filter(Boolean).length / m.tezlik) * 60;
  return text.replace(/\s+/gu, ' ').trim().length / m.tezlik;
}

export function wordCount(text: string): number {
  return text.split(/\s+/u).filter(Boolean).length;
}

export { aiLanguageNames };
