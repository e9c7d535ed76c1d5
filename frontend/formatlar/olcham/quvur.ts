// The size-comparison list written, extended, rewritten and fact-checked by an AI text service: the
// system text, the step prompts, the reply readers, and the runner that chains the steps of one user
// action, asks once more after an unusable reply and stores the document after every step.
import { aiLanguageNames } from '../../katalog';
import { formatRatio } from '../../render/olcham/birlik';
import { cleanReply } from '../../ssenariy/javoblar';
import { replyJson } from '../../project/replyJson';
import { findSizeClaims } from './davo';
import { addSizeObjects, replaceSizeObject, type NewSizeItem } from './tahrir';
import { seriousUnconfirmed, sizeLocalEnglish, sizeObjectKey, sizeProblems, sizeTitleKey, type SizeLocalCode } from './tekshiruv';
import {
  cleanSize,
  defaultMeasureOf,
  sizeLimits,
  type SizeBrokenReply,
  type SizeDoc,
  type SizeMeasure,
  type SizeObject,
  type SizeProblem,
  type SizeService,
  type SizeSource,
  type SizeTypeId,
} from './turlar';
import { cutChars, isRecord } from '../../project/qiymat';

export type SizeStepKind = SizeBrokenReply['qadam'];
export type SizeReplyProblem = SizeBrokenReply['muammo']['kod'];

export interface SizeStep {
  qadam: SizeStepKind;
  /** The object of a rewrite, else "". */
  id: string;
  /** Objects to check; all when absent. */
  idlar?: readonly string[];
}

export type SizeAction = { tur: 'yoz' } | { tur: 'yana' } | { tur: 'qayta'; id: string } | { tur: 'tekshir' } | { tur: 'tuzat' };

export type SizePipelineResult =
  | { ok: true; ish: SizeDoc }
  | { ok: false; ish: SizeDoc; sabab: 'toxtadi' | 'sorovsiz' | 'buzuq'; joy: SizeStep }
  | { ok: false; ish: SizeDoc; sabab: 'xato'; xato: string; joy: SizeStep };

export interface SizeAiRequest {
  xizmat: Exclude<SizeService, 'qolda'>;
  model: string;
  tizim: string;
  matn: string;
  qidiruv: boolean;
  yangidan: boolean;
}

export interface SizePipelineIo {
  /** Sends the request and answers the reply text; `kutish` gets the seconds before a retry. */
  aiYoz(sorov: SizeAiRequest, kutish: (soniya: number) => void): Promise<string>;
  ishYoz(doc: SizeDoc): Promise<void>;
}

export interface SizePipelineRun {
  io: SizePipelineIo;
  ish: SizeDoc;
  amal: SizeAction;
  xizmat: Exclude<SizeService, 'qolda'>;
  /** The step in progress and the service's waiting seconds (0 while not waiting). */
  holat(qadam: SizeStep, kutish: number): void;
  toxtadimi(): boolean;
  /** The check's date text. */
  sana: () => string;
  /** Whether the service may search the web. */
  qidiruvBor?: boolean;
}

const typeInstructions: Record<SizeTypeId, string> = {
  maxluq:
    'Giant monsters and creatures. Prefer creatures from myths, legends and folklore (dragons, kraken, giants, yeti) and generic original monsters; famous film or comic characters are owned by studios — include them only if the topic asks for them, and mark them as fictional.',
  dinozavr: 'Dinosaurs and other prehistoric animals. Use scientific size estimates for adult animals; most of them are estimates, mark them so.',
  hayvon: 'Living animals of the real world, from tiny to huge. Use typical adult size, not record individuals.',
  dengiz: 'Sea creatures and giant water animals, from small fish to the largest whales; may include extinct giants (megalodon) marked as estimates.',
  bino: 'Famous buildings, towers, statues and other structures. Use the official total height including spires.',
  boshqa: 'Any objects that fit the topic: vehicles, ships, planes, plants, planets — whatever the topic says.',
};

const measureWords: Record<SizeMeasure, string> = { boy: 'height', uzunlik: 'length', diametr: 'diameter' };
const sourceWords: Record<SizeSource, string> = { aniq: 'real', taxminiy: 'estimate', xayoliy: 'fictional' };

const listShape = '{"title":"...","outro":"...","items":[{"name":"...","size_m":0,"measure":"height","source":"real","note":"...","picture":"..."}]}';
const checkShape =
  '{"summary":"...","issues":[{"id":"O01","type":"fact|measure|source|duplicate|language|picture|claim|other","severity":"major|minor","problem":"...","fix":"...","quote":"...","size_m":0}]}';

const languageName = (til: string) => aiLanguageNames[til] ?? aiLanguageNames.en ?? 'English';

export function sizeSystemText(doc: SizeDoc): string {
  return [
    'You prepare data for YouTube size comparison videos: objects stand side by side at true scale, from the smallest to the largest, and the camera slowly zooms out.',
    [
      'Rules:',
      'Sizes must be real, typical values from reliable sources. If you are not sure about a size, choose another object.',
      'Never invent records or numbers. Give every size in metres as a plain number (0.05 for 5 cm, 828 for 828 m).',
    ].join('\n'),
    `Output language: ${languageName(doc.sozlama.til)}. Every text for the viewer (names, notes, title) is in this language. The "picture" field is always in English, because it goes to an image generator. JSON keys stay exactly as given.`,
  ].join('\n\n');
}

/** The follow-up count after the first list request. */
export function followUpCount(doc: SizeDoc): number {
  const wanted = doc.sozlama.soni;
  if (wanted <= 20) return 0;
  const n = doc.obyektlar.length;
  return Math.max(0, Math.min(20, wanted - n, sizeLimits.saqlanadi - n));
}

function commonBlock(doc: SizeDoc): string {
  const s = doc.sozlama;
  const topic = doc.mavzu.trim();
  return [
    'Type of objects:',
    typeInstructions[s.tur],
    '',
    topic !== '' ? `Topic (it may be in any language): ${topic}` : 'Topic: choose a good set yourself that fits the type below.',
    '',
    'Field rules:',
    '- The objects cover a wide range of sizes; each one is clearly bigger than the previous one, and no two have nearly the same size.',
    '- "size_m": the size in metres as a plain number.',
    `- "measure": "height" (standing height, up to the tallest point), "length" (nose to tail, bow to stern) or "diameter" (width across a circular object: planets, moons, stars, balls); usually "${measureWords[defaultMeasureOf(s.tur)]}" for this type.`,
    '- "source": "real" (a measured fact), "estimate" (a scientists\' estimate) or "fictional" (films, games, myths).',
    '- "note": the narrator\'s line of at most 20 words that names the object and says its size the way a narrator reads it aloud, in the natural unit (centimeters for small things, meters for people, animals and buildings, kilometers for mountains, planets and stars), units spelled out, ideally with a comparison people understand; every comparison must be true for the given sizes. "size_m" stays in metres.',
    '- "picture": one English sentence on how the object looks (shape, colours, key features), so that an image generator can draw it whole on a plain background; no text or numbers.',
  ].join('\n');
}

const num = (v: number) => String(Number(v.toPrecision(12)));

function objectLine(o: SizeObject): string {
  const lines = [`${o.id}. ${o.nom} — ${num(o.olcham)} m (${measureWords[o.olchov]}, ${sourceWords[o.manba]})`];
  if (o.izoh.trim() !== '') lines.push(`   note: ${o.izoh}`);
  if (o.rasm.trim() !== '') lines.push(`   picture: ${o.rasm}`);
  return lines.join('\n');
}

function avoidList(objects: readonly SizeObject[]): string[] {
  if (objects.length === 0) return [];
  return ['', 'These objects are already in the video — do not repeat them:', ...objects.map((o) => `- ${o.nom} (${num(o.olcham)} m)`)];
}

function listPrompt(doc: SizeDoc, n: number, withTitle: boolean, avoid: readonly SizeObject[]): string {
  const lines = [`List ${n} objects for one YouTube size comparison video, from the smallest to the largest.`, '', commonBlock(doc)];
  if (withTitle) {
    lines.push(
      '',
      '"title": the first line of the video, shown big on the intro screen and read in 1–3 seconds; at most 8 words, one or two key words in *asterisks*, for example "From *tiny* to *gigantic*: sea monsters". It must be true for this list: say "the largest" or "the smallest" only for the real largest or smallest of its kind in the world.',
      '"outro": a short question to the viewers, at most 15 words.',
    );
  }
  lines.push(...avoidList(avoid), '', 'Reply with JSON only, no other text:', listShape);
  return lines.join('\n');
}

function problemLine(p: SizeProblem): string {
  const text = p.ai && p.muammo !== '' ? p.muammo : (sizeLocalEnglish[p.kod as SizeLocalCode] ?? p.kod);
  return `- ${text}${p.taklif !== '' ? ` (suggestion: ${p.taklif})` : ''}`;
}

function rewritePrompt(doc: SizeDoc, o: SizeObject): string {
  const problems = sizeProblems(doc).filter((p) => p.id === o.id);
  const lines = ['Rewrite one object of a YouTube size comparison video.', '', commonBlock(doc), '', 'The current object:', objectLine(o), ''];
  if (problems.length > 0) {
    lines.push('Problems found in it:', ...problems.map(problemLine), 'Fix them. If it cannot be fixed, choose a different object of a similar size.');
  } else {
    lines.push('Choose a different object of a similar size.');
  }
  lines.push(...avoidList(doc.obyektlar.filter((x) => x.id !== o.id)), '', 'Reply with JSON only, no other text, with exactly one item:', listShape);
  return lines.join('\n');
}

function checkPrompt(doc: SizeDoc, ids: ReadonlySet<string>): string {
  const s = doc.sozlama;
  const review = doc.obyektlar.filter((o) => ids.has(o.id));
  const others = doc.obyektlar.filter((o) => !ids.has(o.id));
  const lines = [
    'You are a strict fact-checker for a YouTube size comparison video. Check every object below before it is drawn at scale.',
    '',
    'Type of objects:',
    typeInstructions[s.tur],
    '',
    'Objects (size in metres):',
    review.map(objectLine).join('\n\n'),
  ];
  if (others.length > 0) {
    lines.push('', 'Other objects of the video (do not report issues for them; use them only to find duplicates):', ...others.map((o) => `${o.id}. ${o.nom} (${num(o.olcham)} m)`));
  }
  const names = new Map(doc.obyektlar.map((o) => [o.id, o.nom]));
  const claims = review.flatMap((o) => findSizeClaims(o, doc.obyektlar));
  if (claims.length > 0) {
    lines.push(
      '',
      'Comparisons found in the notes, computed by the program from size_m (trust these numbers, do not recalculate):',
      ...claims.map(
        (c) => `- ${c.id}: "${c.iqtibos}" — the note says ${formatRatio(c.aytilgan, '.')}×, the sizes give ${formatRatio(c.haqiqiy, '.')}× (${c.id} / ${names.get(c.boshqa) ?? c.boshqa})`,
      ),
    );
  }
  const texts = [doc.sarlavha.trim() !== '' ? `Title: ${doc.sarlavha}` : '', doc.outro.trim() !== '' ? `Outro: ${doc.outro}` : ''].filter(Boolean);
  if (texts.length > 0) lines.push('', ...texts);
  lines.push(
    '',
    'Check for these problems:',
    '- fact: the size is wrong, out of date or not typical, or the unit is wrong; give the correct size in "size_m". Report a fact issue only when the correct value differs from size_m by more than 5 %.',
    '- measure: the measure (height, length or diameter) does not fit the object.',
    '- source: real, estimate or fictional is wrong.',
    '- duplicate: the object repeats another object of the video.',
    `- language: the name or the note has grammar or spelling problems, or is not in ${languageName(s.til)}.`,
    '- picture: the picture description is wrong for the object or asks for text, numbers or logos.',
    '- claim: a false statement in the note: a comparison that does not match the sizes (a difference under 30 % is fine for "about", "roughly", "nearly"), a wrong superlative or another wrong fact. Check the title and the outro too, and report them with "id" "TITLE" or "OUTRO".',
    'Report only real problems, at most 2 per object.',
    '"quote" holds the wrong words. "problem" and "fix" are written in Uzbek.',
    '',
    'Reply with JSON only, no other text:',
    checkShape,
    '"major" means the object must not be used unchanged. Give "size_m" only with "fact", otherwise 0.',
  );
  return lines.join('\n');
}

function reviewIds(doc: SizeDoc, step: SizeStep): Set<string> {
  const all = doc.obyektlar.map((o) => o.id);
  return new Set(step.idlar ? step.idlar.filter((id) => all.includes(id)) : all);
}

/** The prompt of a step, or "" when the step asks for nothing. */
export function sizeStepPrompt(doc: SizeDoc, step: SizeStep): string {
  switch (step.qadam) {
    case 'royxat':
      return listPrompt(doc, Math.min(20, doc.sozlama.soni), true, []);
    case 'davom': {
      const n = followUpCount(doc);
      return n > 0 ? listPrompt(doc, n, false, doc.obyektlar) : '';
    }
    case 'qoshimcha':
      return doc.obyektlar.length >= sizeLimits.saqlanadi ? '' : listPrompt(doc, sizeLimits.qoshimcha, false, doc.obyektlar);
    case 'qayta': {
      const o = doc.obyektlar.find((x) => x.id === step.id);
      return o ? rewritePrompt(doc, o) : '';
    }
    case 'tekshir': {
      const ids = reviewIds(doc, step);
      return ids.size > 0 ? checkPrompt(doc, ids) : '';
    }
  }
}

const reasons: Record<SizeReplyProblem, string> = {
  bosh: 'it was empty',
  json: 'it was not valid JSON in the required shape',
  obyektYoq: 'it contained no usable items (each needs a name and a size in metres)',
};

export function sizeRetryPrompt(prompt: string, reply: string, kod: SizeReplyProblem): string {
  return `${prompt}\n\nYour previous reply could not be used: ${reasons[kod]}. Your previous reply was:\n\n${cutChars(reply, sizeLimits.javob)}\n\nReply again, strictly in the required format.`;
}

const text = (v: unknown, limit: number) => (typeof v === 'string' ? cutChars(v.replace(/\s+/g, ' ').trim(), limit) : '');
const unquote = (s: string) => s.replace(/^["«“]+/, '').replace(/["»”]+$/, '').trim();

function readSize(v: unknown): number {
  if (typeof v === 'number') return cleanSize(v);
  if (typeof v !== 'string') return 0;
  const t = v.trim().replace(',', '.');
  return /^[+]?(\d+\.?\d*|\.\d+)(e[+-]?\d+)?$/i.test(t) ? cleanSize(Number(t)) : 0;
}

const measureOf = (v: unknown, tur: SizeTypeId): SizeMeasure => {
  const t = typeof v === 'string' ? v.trim().toLowerCase() : '';
  if (t === 'height' || t === 'boy') return 'boy';
  if (t === 'length' || t === 'uzunlik') return 'uzunlik';
  if (t === 'diameter' || t === 'diametr') return 'diametr';
  return defaultMeasureOf(tur);
};

const sourceOf = (v: unknown): SizeSource => {
  const t = typeof v === 'string' ? v.trim().toLowerCase() : '';
  if (t === 'estimate' || t === 'taxminiy') return 'taxminiy';
  if (t === 'fictional' || t === 'xayoliy') return 'xayoliy';
  return 'aniq';
};

export type ParsedSizeList =
  | { ok: true; items: NewSizeItem[]; title: string; outro: string }
  | { ok: false; kod: SizeReplyProblem };

/** Objects, title and outro of a list reply. */
export function parseSizeListReply(reply: string, tur: SizeTypeId): ParsedSizeList {
  if (cleanReply(reply) === '') return { ok: false, kod: 'bosh' };
  const json = replyJson(reply, { keys: ['items', 'title', 'outro'], items: ['name', 'size_m'], examples: [listShape] });
  const list = Array.isArray(json) ? json : isRecord(json) && Array.isArray(json.items) ? (json.items as unknown[]) : null;
  if (list === null) return { ok: false, kod: 'json' };
  const items: NewSizeItem[] = [];
  for (const v of list) {
    if (!isRecord(v)) continue;
    const nom = text(v.name, sizeLimits.nom);
    const olcham = readSize(v.size_m);
    if (nom === '' || olcham === 0) continue;
    items.push({
      nom,
      olcham,
      olchov: measureOf(v.measure, tur),
      manba: sourceOf(v.source),
      izoh: text(v.note, sizeLimits.izoh),
      rasm: text(v.picture, sizeLimits.rasm),
    });
  }
  if (items.length === 0) return { ok: false, kod: 'obyektYoq' };
  const rec = isRecord(json) ? json : {};
  return { ok: true, items, title: unquote(text(rec.title, sizeLimits.sarlavha)), outro: unquote(text(rec.outro, sizeLimits.outro)) };
}

const issueCodes: Record<string, string> = {
  fact: 'fakt',
  measure: 'olchov',
  source: 'manba',
  duplicate: 'takror',
  language: 'til',
  picture: 'rasm',
  claim: 'dava',
};

/** "o3", "O003", "3" -> "O03"; null for anything else. */
function normaliseId(raw: string): string | null {
  const m = /^O?0*(\d{1,3})$/.exec(raw);
  if (!m) return null;
  return 'O' + m[1]!.padStart(2, '0');
}

function readIssue(v: unknown, ids: ReadonlySet<string>): SizeProblem | null {
  if (!isRecord(v)) return null;
  const muammo = text(v.problem, sizeLimits.muammo);
  if (muammo === '') return null;
  const raw = text(v.id, 10).toUpperCase();
  const type = typeof v.type === 'string' ? v.type.trim().toLowerCase() : '';
  let id: string;
  let kod: string;
  if (raw === 'TITLE' || raw === 'OUTRO') {
    id = '';
    kod = 'dava';
  } else {
    const n = normaliseId(raw);
    if (n === null || !ids.has(n)) return null;
    id = n;
    kod = issueCodes[type] ?? 'boshqa';
  }
  const p: SizeProblem = {
    id,
    kod,
    jiddiy: v.severity === 'major',
    ai: true,
    muammo,
    taklif: text(v.fix, sizeLimits.taklif),
    iqtibos: text(v.quote, sizeLimits.iqtibos),
  };
  const size = readSize(v.size_m);
  if (kod === 'fakt' && size > 0) p.olcham = size;
  return p;
}

function applyCheck(doc: SizeDoc, step: SizeStep, reply: string, sana: string): { ish: SizeDoc; ok: boolean; kod?: SizeReplyProblem } {
  if (cleanReply(reply) === '') return { ish: doc, ok: false, kod: 'bosh' };
  const json = replyJson(reply, { keys: ['issues', 'summary'], examples: [checkShape] });
  if (!isRecord(json) || !Array.isArray(json.issues)) return { ish: doc, ok: false, kod: 'json' };
  const ids = reviewIds(doc, step);
  const fresh = (json.issues as unknown[]).map((v) => readIssue(v, ids)).filter((p): p is SizeProblem => p !== null);
  const old = doc.tekshiruv;
  const izlar: Record<string, string> = { ...(old?.izlar ?? {}) };
  for (const o of doc.obyektlar) if (ids.has(o.id)) izlar[o.id] = sizeObjectKey(o);
  izlar.sarlavha = sizeTitleKey(doc);
  const kept = (old?.kamchiliklar ?? []).filter((p) => p.id !== '' && !ids.has(p.id));
  return {
    ish: {
      ...doc,
      tekshiruv: {
        izlar,
        xulosa: text(json.summary, sizeLimits.xulosa),
        kamchiliklar: [...kept, ...fresh].slice(-sizeLimits.kamchiliklar),
        sana,
      },
    },
    ok: true,
  };
}

/** The document with a step's reply applied; an unusable reply leaves it unchanged. */
export function applySizeReply(doc: SizeDoc, step: SizeStep, reply: string, sana: string): { ish: SizeDoc; ok: boolean; kod?: SizeReplyProblem } {
  if (step.qadam === 'tekshir') return applyCheck(doc, step, reply, sana);
  const parsed = parseSizeListReply(reply, doc.sozlama.tur);
  if (!parsed.ok) return { ish: doc, ok: false, kod: parsed.kod };
  switch (step.qadam) {
    case 'royxat': {
      const ish = addSizeObjects(doc, parsed.items.slice(0, 100), true).ish;
      return {
        ish: { ...ish, sarlavha: parsed.title !== '' ? parsed.title : ish.sarlavha, outro: parsed.outro !== '' ? parsed.outro : ish.outro },
        ok: true,
      };
    }
    case 'davom':
      return { ish: addSizeObjects(doc, parsed.items.slice(0, followUpCount(doc))).ish, ok: true };
    case 'qoshimcha':
      return { ish: addSizeObjects(doc, parsed.items.slice(0, sizeLimits.qoshimcha)).ish, ok: true };
    case 'qayta':
      return { ish: replaceSizeObject(doc, step.id, parsed.items[0]!), ok: true };
  }
}

class Stop {
  constructor(readonly result: SizePipelineResult) {}
}

/** Runs one user action; the document is stored after every step that changed it. */
export async function runSizePipeline(run: SizePipelineRun): Promise<SizePipelineResult> {
  let doc: SizeDoc = { ...run.ish, buzuq: null };

  const step = async (st: SizeStep): Promise<void> => {
    let broken: SizeBrokenReply | null = null;
    for (let attempt = 0; attempt < 2; attempt++) {
      if (run.toxtadimi()) throw new Stop({ ok: false, ish: doc, sabab: 'toxtadi', joy: st });
      const prompt = sizeStepPrompt(doc, st);
      if (prompt === '') throw new Stop({ ok: false, ish: doc, sabab: 'sorovsiz', joy: st });
      run.holat(st, 0);
      const matn = broken ? sizeRetryPrompt(prompt, broken.javob, broken.muammo.kod) : prompt;
      let reply: string;
      try {
        reply = await run.io.aiYoz(
          {
            xizmat: run.xizmat,
            model: doc.sozlama.model,
            tizim: sizeSystemText(doc),
            matn,
            qidiruv: st.qadam === 'tekshir' && doc.sozlama.qidiruv && run.qidiruvBor !== false,
            yangidan: !(st.qadam === 'tekshir' && attempt === 0),
          },
          (s) => run.holat(st, s),
        );
      } catch (e) {
        if (run.toxtadimi()) throw new Stop({ ok: false, ish: doc, sabab: 'toxtadi', joy: st });
        const xato = e instanceof Error ? e.message : String(e);
        throw new Stop({ ok: false, ish: doc, sabab: 'xato', xato, joy: st });
      }
      const r = applySizeReply(doc, st, reply, run.sana());
      if (r.ok) {
        doc = { ...r.ish, buzuq: null };
        await run.io.ishYoz(doc);
        return;
      }
      broken = { qadam: st.qadam, id: st.id === '' ? null : st.id, javob: cutChars(reply, sizeLimits.javob), muammo: { kod: r.kod ?? 'json' } };
      doc = { ...doc, buzuq: broken };
    }
    throw new Stop({ ok: false, ish: doc, sabab: 'buzuq', joy: st });
  };

  const check = async (ids?: readonly string[]) => {
    const list = ids ?? doc.obyektlar.map((o) => o.id);
    for (let i = 0; i < list.length; i += 20) {
      const idlar = list.slice(i, i + 20).filter((id) => doc.obyektlar.some((o) => o.id === id));
      if (idlar.length > 0) await step({ qadam: 'tekshir', id: '', idlar });
    }
  };

  const fixLoop = async (ids: readonly string[] | undefined, firstCheck: boolean) => {
    if (firstCheck) await check(ids);
    for (let round = 0; round < 2; round++) {
      const scope = ids ? new Set(ids) : null;
      const serious = seriousUnconfirmed(doc).filter((o) => scope === null || scope.has(o.id));
      if (serious.length === 0) return;
      for (const o of serious) await step({ qadam: 'qayta', id: o.id });
      await check(serious.map((o) => o.id));
    }
  };

  try {
    const a = run.amal;
    if (a.tur === 'yoz') {
      await step({ qadam: 'royxat', id: '' });
      for (let round = 0; round < 10 && followUpCount(doc) > 0; round++) {
        const before = doc.obyektlar.length;
        await step({ qadam: 'davom', id: '' });
        if (doc.obyektlar.length <= before) break;
      }
      if (doc.sozlama.tekshirAvto) await fixLoop(undefined, true);
    } else if (a.tur === 'yana') {
      const before = new Set(doc.obyektlar.map((o) => o.id));
      await step({ qadam: 'qoshimcha', id: '' });
      const added = doc.obyektlar.filter((o) => !before.has(o.id)).map((o) => o.id);
      if (doc.sozlama.tekshirAvto && added.length > 0) await fixLoop(added, true);
    } else if (a.tur === 'qayta') {
      await step({ qadam: 'qayta', id: a.id });
      if (doc.sozlama.tekshirAvto) await check([a.id]);
    } else if (a.tur === 'tekshir') {
      if (doc.obyektlar.length === 0) return { ok: false, ish: doc, sabab: 'sorovsiz', joy: { qadam: 'tekshir', id: '' } };
      await check();
    } else {
      await fixLoop(undefined, false);
    }
  } catch (e) {
    if (e instanceof Stop) return e.result;
    throw e;
  }
  return { ok: true, ish: doc };
}

/** The Uzbek line of the step in progress. */
export function sizeStepKey(st: SizeStep): { kalit: string; qiymatlar: Record<string, string | number> } {
  switch (st.qadam) {
    case 'royxat':
    case 'davom':
      return { kalit: 'ol.ish.royxat', qiymatlar: {} };
    case 'qoshimcha':
      return { kalit: 'ol.ish.qoshimcha', qiymatlar: {} };
    case 'qayta':
      return { kalit: 'ol.ish.qayta', qiymatlar: { id: st.id } };
    case 'tekshir':
      return { kalit: 'ol.ish.tekshir', qiymatlar: { soni: st.idlar?.length ?? 0 } };
  }
}
