// Sections of the narration for the marks request, the request text per section and the reading of
// the AI's reply into checked candidates.
import { aiLanguageNames } from '../../katalog/tillar';
import { parsePromptQueue } from '../../project/promptNavbati';
import type { ProjectDoc } from '../../project/turlar';
import { replyJson, type ReplyShape } from '../../project/replyJson';
import { sceneSpans } from './joylash';
import { detectLanguage } from '../../katalog';
import {
  densityPerMinute,
  isObjectMark,
  markAiNames,
  markTypes,
  markWords,
  normaliseMarkWords,
  plateKinds,
  type Candidate,
  type MarkType,
  type PlateKind,
  type SmartSettings,
} from './natija';
import { cutChars } from '../../project/qiymat';

export interface SectionScene {
  id: string;
  matn: string;
  caption: string;
  ms: number;
  rasm?: string;
}

export interface MarkSection {
  nom: string;
  sahnalar: SectionScene[];
  ms: number;
}

const scenesPerLooseSection = 30;
const descriptionMax = 300;

/**
 * The narrated scenes grouped into sections: a new one at each chapter change, or every 30 scenes
 * where scenes have no chapter. A scene's length is its span on the timeline, else its planned one.
 */
export function groupScenesForMarks(loyiha: ProjectDoc, qismNomi: (n: number) => string, tavsiflar: ReadonlyMap<string, string>): MarkSection[] {
  const spans = sceneSpans(loyiha);
  const bolimlar: { bob: string; sahnalar: SectionScene[] }[] = [];
  for (const s of loyiha.sahnalar) {
    const joriy = bolimlar[bolimlar.length - 1];
    const yangi = !joriy || s.bob !== joriy.bob || (s.bob === '' && joriy.sahnalar.length >= scenesPerLooseSection);
    const span = spans.get(s.id);
    const sahna: SectionScene = { id: s.id, matn: s.matn.trim(), caption: s.caption.trim(), ms: span ? span.oxir - span.bosh : s.davomiylik };
    const t = tavsiflar.get(s.id.toUpperCase());
    if (t) sahna.rasm = t;
    if (yangi) bolimlar.push({ bob: s.bob, sahnalar: [sahna] });
    else joriy.sahnalar.push(sahna);
  }
  return bolimlar
    .map((b, i) => ({ nom: b.bob !== '' ? b.bob : qismNomi(i + 1), sahnalar: b.sahnalar, ms: b.sahnalar.reduce((n, s) => n + s.ms, 0) }))
    .filter((b) => b.sahnalar.some((s) => s.matn !== ''));
}

const otherHeadings = /^(STYLE|CHARACTERS?|AVOID|FRAMING|ASPECT|NEGATIVE)\s*:/i;

/** The picture description of an image prompt: its SCENE part, else its plain paragraphs, cut to 300 characters. */
export function sceneDescription(prompt: string): string {
  const satrlar = prompt.replace(/\r\n?/g, '\n').split('\n');
  const i = satrlar.findIndex((s) => /^\s*SCENE\s*:/.test(s));
  let matn: string;
  if (i >= 0) {
    const qism = [satrlar[i].replace(/^\s*SCENE\s*:/, '')];
    for (let j = i + 1; j < satrlar.length; j++) {
      if (satrlar[j].trim() === '' || /^\s*[A-Z][A-Z /&-]*:/.test(satrlar[j])) break;
      qism.push(satrlar[j]);
    }
    matn = qism.join(' ');
  } else {
    const paragraflar = prompt.replace(/\r\n?/g, '\n').split(/\n\s*\n/);
    matn = paragraflar.filter((p, n) => !otherHeadings.test(p.trim()) && !(n === 0 && /^\s*generate/i.test(p))).join(' ');
  }
  matn = matn.replace(/\s+/g, ' ').trim();
  if (matn.length <= descriptionMax) return matn;
  let kes = cutChars(matn, descriptionMax);
  const bosh = kes.lastIndexOf(' ');
  if (bosh > descriptionMax / 2) kes = kes.slice(0, bosh);
  return kes.replace(/[\s\p{P}]+$/u, '') + '…';
}

/** Scene id (upper case) → picture description, from the prompt-queue text. */
export function sceneDescriptions(promptlar: string | null): Map<string, string> {
  const m = new Map<string, string>();
  if (!promptlar) return m;
  try {
    for (const e of parsePromptQueue(promptlar).sorovlar) {
      if (e.tur !== 'sahna' || e.sorov.trim() === '') continue;
      const t = sceneDescription(e.sorov);
      if (t !== '') m.set(e.id.toUpperCase(), t);
    }
  } catch {
    // a queue file that cannot be read gives no descriptions
  }
  return m;
}

/** How many marks a section asks for: per-minute density times its minutes. */
export function markRange(ms: number, s: Pick<SmartSettings, 'zichlik'>, redo = false): [number, number] {
  const m = ms / 60000;
  const [a, b] = densityPerMinute[s.zichlik];
  let min = Math.max(0, Math.floor(m * a));
  let max = Math.max(1, Math.round(m * b));
  if (redo) {
    min = Math.max(1, min);
    max = Math.max(1, max);
  }
  return [min, max];
}

export const marksSystemPrompt =
  'You are an experienced YouTube video editor. You decide where on-screen marks (labels, big words, emojis, arrows, circles) help the viewer, and you keep the screen calm: a mark only where it adds meaning. You reply with JSON only.';

const typeLines: Record<MarkType, string> = {
  plashka: '- name_plate: a label naming a person, place or date when it is first spoken; "plate" is person, place or date; "text" at most 4 words; optional "subtitle" at most 5 words.',
  katta: '- big_word: one key word or number shown large; "text" at most 3 words.',
  emoji: '- emoji: exactly one emoji character in "text" that fits the moment.',
  strelka: '- arrow: points at a concrete object seen in the picture; "object" is one or two plain English nouns naming it; "text" empty.',
  doira: '- circle: rings a concrete object seen in the picture; "object" is one or two plain English nouns naming it; "text" empty.',
};

export interface MarksPromptInput {
  sarlavha: string;
  bolimNomlari: readonly string[];
  indeks: number;
  bolim: MarkSection;
  sozlama: SmartSettings;
  korsatmalar: readonly string[];
  til: string | null;
  qayta?: readonly Candidate[];
}

const loosePart = /^(\d+)-qism$/;

/** Section names as the prompt shows them: a name in another language than the narration becomes "Part {n}". */
export function promptSectionNames(nomlar: readonly string[], til: string | null): string[] {
  if (til === null) return [...nomlar];
  return nomlar.map((nom, i) => {
    if (til !== 'uz') {
      if (nom === 'Xulosa') return 'Conclusion';
      const m = loosePart.exec(nom);
      if (m) return `Part ${m[1]}`;
    }
    const t = detectLanguage(nom);
    return t !== null && t !== til ? `Part ${i + 1}` : nom;
  });
}

/** The narration's language: detected from the section texts, else the one given. */
export function narrationLanguage(bolimlar: readonly MarkSection[], til: string | null): string | null {
  return detectLanguage(bolimlar.flatMap((b) => b.sahnalar.map((s) => s.matn)).join(' ')) ?? til;
}

export function buildMarksPrompt(p: MarksPromptInput): string {
  const turlar = markTypes.filter((t) => p.sozlama.turlar[t]);
  const obyektli = turlar.some(isObjectMark);
  const [min, max] = markRange(p.bolim.ms, p.sozlama, p.qayta !== undefined);
  const q: string[] = [];
  q.push('Choose on-screen marks for one section of a narrated YouTube video.');
  const sarlavhaTili = p.til === null ? null : detectLanguage(p.sarlavha);
  const sarlavha = sarlavhaTili !== null && sarlavhaTili !== p.til ? '' : p.sarlavha.trim();
  q.push(`Video title: ${sarlavha || '(untitled)'}`);
  q.push('Sections of the video, in order:');
  promptSectionNames(p.bolimNomlari, p.til).forEach((n, i) => q.push(`${i + 1}. ${n}${i === p.indeks ? '  <- this section' : ''}`));
  q.push('');
  q.push('Scenes of this section, in order (scene id, length, narration):');
  q.push('<<<');
  for (const s of p.bolim.sahnalar) {
    let satr = `${s.id} (${(s.ms / 1000).toFixed(1)} s)`;
    if (s.caption) satr += ` [on-screen caption: ${s.caption}]`;
    if (obyektli && s.rasm) satr += ` [picture: ${s.rasm}]`;
    q.push(`${satr}: ${s.matn || '(no narration, visual only)'}`);
  }
  q.push('>>>');
  q.push('');
  q.push('Allowed mark types:');
  for (const t of turlar) q.push(typeLines[t]);
  q.push('');
  q.push('Rules:');
  q.push('- Use only the allowed mark types.');
  q.push(`- Between ${min} and ${max} marks for this section in total. Fewer is better than weak marks. List the most important marks first.`);
  q.push('- "scene" is the scene id; "words" are 1-4 consecutive words copied exactly from that scene\'s narration, where the mark appears. Never use a scene without narration.');
  q.push('- At most one mark of a type per scene; never two marks on the same words.');
  const tilNomi = p.til ? aiLanguageNames[p.til] : undefined;
  q.push(
    tilNomi
      ? `- Write "text" and "subtitle" in ${tilNomi}. Never invent facts.`
      : '- Write "text" and "subtitle" in the language of the narration. Never invent facts.',
  );
  q.push('- Never put a name_plate or big_word in a scene that has an on-screen caption.');
  q.push('- A name_plate names only what is spoken in its scene.');
  if (obyektli && p.bolim.sahnalar.some((s) => s.rasm)) {
    q.push('- Prefer an arrow or circle for a concrete object that the picture shows; include at least one when a scene has such an object. Never point at something that is not shown.');
  }
  q.push('- "reason" in English, one short sentence.');
  if (p.qayta) {
    const ids = [...new Set(p.bolim.sahnalar.map((s) => s.id))];
    q.push(`- Redo only these scenes: ${ids.join(', ')}. Their current marks, to differ from:`);
    for (const c of p.qayta) q.push(`  ${c.sahna} ${markAiNames[c.tur]} "${c.soz}"${c.yozuv ? ` -> ${c.yozuv.replace(/\n/g, ' / ')}` : ''}${c.obyekt ? ` (${c.obyekt})` : ''}`);
  }
  if (p.korsatmalar.length > 0) {
    q.push('');
    q.push('Instructions from the editor (follow them):');
    for (const k of p.korsatmalar) q.push(`- ${k}`);
  }
  q.push('');
  q.push('Reply with JSON only, no other text:');
  q.push(marksFormat(p.bolim, p.sozlama));
  return q.join('\n');
}

/** The reply format the prompt shows: one mark of the first enabled type on the first spoken scene. */
function marksFormat(bolim: MarkSection, sozlama: SmartSettings): string {
  const tur = markTypes.find((t) => sozlama.turlar[t]) ?? 'katta';
  const birinchi = bolim.sahnalar.find((s) => s.matn !== '');
  const misol = { type: markAiNames[tur], scene: birinchi?.id ?? '', words: '...', text: '...', subtitle: '', plate: 'person', object: '', reason: '...' };
  return JSON.stringify({ marks: [misol] });
}

export type MarksReply = { tayyor: { nomzodlar: Candidate[]; tashlandi: number } } | { muammo: { kod: 'bosh' | 'json' } };

const fromAiName = new Map(markTypes.map((t) => [markAiNames[t], t]));
const plateFromAi = new Map<string, PlateKind>((Object.keys(plateKinds) as PlateKind[]).map((k) => [plateKinds[k], k]));
const field = (v: unknown, max: number) => (typeof v === 'string' ? cutChars(v.replace(/\s+/g, ' ').trim(), max) : '');

/** The first grapheme of a text when it is a pictograph or a flag, else empty. */
export function firstEmoji(matn: string): string {
  const seg = new Intl.Segmenter(undefined, { granularity: 'grapheme' });
  for (const { segment } of seg.segment(matn.trim())) {
    return /\p{Extended_Pictographic}|\p{Regional_Indicator}/u.test(segment) ? segment : '';
  }
  return '';
}

/** Whether `soz` occurs as a consecutive run in `matn`. */
export function containsRun(matn: readonly string[], soz: readonly string[]): boolean {
  if (soz.length === 0) return false;
  for (let i = 0; i + soz.length <= matn.length; i++) if (soz.every((w, j) => matn[i + j] === w)) return true;
  return false;
}

/** The `marks` reply (or a bare list of marks). */
const marksShape: ReplyShape = { keys: ['marks'], items: ['type', 'words', 'scene', 'text', 'object'] };

/** Reads the AI's marks reply for one section into candidates; every dropped item counts in `tashlandi`. */
export function parseMarksReply(javob: string, bolim: MarkSection, sozlama: SmartSettings, til: string | null = null): MarksReply {
  if (javob.trim() === '') return { muammo: { kod: 'bosh' } };
  const v = replyJson(javob, { ...marksShape, examples: [marksFormat(bolim, sozlama)] });
  const royxat = Array.isArray(v) ? v : v && typeof v === 'object' && Array.isArray((v as { marks?: unknown }).marks) ? (v as { marks: unknown[] }).marks : null;
  if (royxat === null) return { muammo: { kod: 'json' } };
  const [, max] = markRange(bolim.ms, sozlama);
  const sahnaSozlari = new Map(bolim.sahnalar.map((s) => [s.id, markWords(s.matn)]));
  const hammaMatn = bolim.sahnalar.flatMap((s) => markWords(s.matn));
  const nomzodlar: Candidate[] = [];
  let tashlandi = 0;
  for (const x of royxat) {
    const b = x && typeof x === 'object' && !Array.isArray(x) ? (x as Record<string, unknown>) : {};
    const tur = fromAiName.get(field(b.type, 40).toLowerCase());
    const soz = field(b.words, 80);
    if (!tur || !sozlama.turlar[tur] || soz === '') {
      tashlandi++;
      continue;
    }
    const sozN = markWords(soz);
    const nomlangan = field(b.scene, 10);
    let sahna = bolim.sahnalar.find((s) => s.id === nomlangan && containsRun(sahnaSozlari.get(s.id) ?? [], sozN));
    sahna ??= bolim.sahnalar.find((s) => containsRun(sahnaSozlari.get(s.id) ?? [], sozN));
    if (!sahna) {
      tashlandi++;
      continue;
    }
    let yozuv = field(b.text, 60);
    if (tur === 'plashka') {
      const ikkinchi = field(b.subtitle, 60);
      if (ikkinchi) yozuv = `${yozuv}\n${ikkinchi}`;
    }
    if (tur === 'emoji') yozuv = firstEmoji(yozuv);
    const obyekt = isObjectMark(tur) ? field(b.object, 40) : '';
    if (isObjectMark(tur) ? obyekt === '' : yozuv.trim() === '') {
      tashlandi++;
      continue;
    }
    const yozuvTili = til !== null && (tur === 'plashka' || tur === 'katta') ? detectLanguage(yozuv) : null;
    if ((tur === 'plashka' || tur === 'katta') && (sahna.caption !== '' || (yozuvTili !== null && yozuvTili !== til))) {
      tashlandi++;
      continue;
    }
    const plashka = plateFromAi.get(field(b.plate, 20).toLowerCase()) ?? 'ism';
    if (tur === 'plashka' && plashka === 'ism') {
      const ismlar = yozuv.split('\n')[0].split(/[\s\-/]+/).flatMap(markWords).filter((s) => [...s].length >= 3);
      const bor = new Set(hammaMatn);
      if (!ismlar.some((s) => bor.has(s) || bor.has(`${s}s`))) {
        tashlandi++;
        continue;
      }
    }
    const kalit = normaliseMarkWords(soz);
    if (nomzodlar.some((c) => (c.sahna === sahna.id && c.tur === tur) || normaliseMarkWords(c.soz) === kalit)) {
      tashlandi++;
      continue;
    }
    if (nomzodlar.length >= max) {
      tashlandi++;
      continue;
    }
    nomzodlar.push({ tur, sahna: sahna.id, soz, yozuv: isObjectMark(tur) ? '' : yozuv, obyekt, plashka, sabab: field(b.reason, 200) });
  }
  return { tayyor: { nomzodlar, tashlandi } };
}
