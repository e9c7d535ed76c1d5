// A studio screen over its stored document, with random typing (spaces, line breaks, emoji, text at a
// field's limit), pauses that write it, the echoes of those writes heard at once or later, and other
// writers' changes to other fields in between: every field ends as typed, the document holds it as its
// reader reads it, and what the other writers changed shows.
import fc from 'fast-check';
import { describe, expect, it, vi } from 'vitest';
import { layJobDoc, readBack, ScreenEdits, type JobDocCodec } from './jobRebase';
import { newSizeDoc, parseSizeDoc, serializeSizeDoc, sizeDocName } from './olcham/hujjat';
import { addEmptySizeObject, editSizeObject } from './olcham/tahrir';
import { sizeLimits, type SizeDoc } from './olcham/turlar';
import { newQuizDoc, parseQuizDoc, serializeQuizDoc, quizDocName } from './quiz/hujjat';
import { addQuestions } from './quiz/tahrir';
import { quizLimits, type QuizDoc } from './quiz/turlar';

let stored: string | null = null;
vi.mock('../kopruk/ishHujjati', () => ({
  changeWorkText: async (_papka: string, _nom: string, f: (matn: string | null) => string | null) => (stored = f(stored)),
  workDocument: () => ({}),
}));

/** A text field of the screen: where it is in the document and how many UTF-16 units its input takes. */
interface TextField<D> {
  nom: string;
  get(d: D): string;
  set(d: D, v: string): D;
  maxLength: number;
}

/** A place only other writers change, with the values they write. */
interface OtherField<D> {
  get(d: D): unknown;
  set(d: D, v: number): D;
}

interface Studio<D extends object> {
  nom: string;
  codec: JobDocCodec<D>;
  start: () => D;
  fields: TextField<D>[];
  others: OtherField<D>[];
}

const top = <D, K extends keyof D & string>(k: K, maxLength: number): TextField<D> => ({
  nom: k,
  get: (d) => d[k] as string,
  set: (d, v) => ({ ...d, [k]: v }),
  maxLength,
});

function sizeObjectField(id: string, k: 'nom' | 'izoh' | 'rasm'): TextField<SizeDoc> {
  return {
    nom: `${id}.${k}`,
    get: (d) => d.obyektlar.find((o) => o.id === id)![k],
    set: (d, v) => ({ ...d, obyektlar: d.obyektlar.map((o) => (o.id === id ? { ...o, [k]: v } : o)) }),
    maxLength: sizeLimits[k],
  };
}

const names = ['Fil', 'Kit 🐋', 'Ari', 'Jirafa'];

const sizeStudio: Studio<SizeDoc> = {
  nom: 'size',
  codec: { nom: sizeDocName, parse: parseSizeDoc, serialize: serializeSizeDoc },
  start: () => {
    let d = newSizeDoc({ mavzu: 'Hayvonlar', xizmat: 'gemini', qidiruv: true });
    for (const [nom, olcham] of [['Sichqon', 0.1], ['Mushuk', 0.3], ['Fil', 3.2]] as const) {
      const r = addEmptySizeObject(d);
      d = editSizeObject(r.ish, r.idlar[0]!, { nom, olcham });
    }
    return d;
  },
  fields: [
    top('mavzu', sizeLimits.mavzu),
    top('sarlavha', sizeLimits.sarlavha),
    top('outro', sizeLimits.outro),
    sizeObjectField('O01', 'nom'),
    sizeObjectField('O01', 'izoh'),
    sizeObjectField('O01', 'rasm'),
    sizeObjectField('O02', 'nom'),
  ],
  others: [
    {
      get: (d) => d.obyektlar.find((o) => o.id === 'O03')?.nom,
      set: (d, v) => editSizeObject(d, 'O03', { nom: names[v % names.length]! }),
    },
    { get: (d) => d.sozlama.turish, set: (d, v) => ({ ...d, sozlama: { ...d.sozlama, turish: 1500 + 250 * (v % 20) } }) },
  ],
};

function questionField(id: string, k: 'savol' | 'izoh' | 'rasm'): TextField<QuizDoc> {
  return {
    nom: `${id}.${k}`,
    get: (d) => d.savollar.find((q) => q.id === id)![k],
    set: (d, v) => ({ ...d, savollar: d.savollar.map((q) => (q.id === id ? { ...q, [k]: v } : q)) }),
    maxLength: quizLimits[k],
  };
}

const quizStudio: Studio<QuizDoc> = {
  nom: 'quiz',
  codec: { nom: quizDocName, parse: parseQuizDoc, serialize: serializeQuizDoc },
  start: () => {
    const q = (savol: string) => ({ savol, variantlar: ['A', 'B', 'C', 'D'], togri: 1, izoh: '', rasm: '' });
    return addQuestions(newQuizDoc({ tur: 'bilim', mavzu: 'Poytaxtlar', urug: 'urug' }), [q('Fransiya?'), q('Yaponiya?'), q('Misr?')]).ish;
  },
  fields: [
    top('mavzu', quizLimits.mavzu),
    top('hook', quizLimits.hook),
    questionField('Q01', 'savol'),
    questionField('Q01', 'izoh'),
    questionField('Q01', 'rasm'),
    questionField('Q02', 'savol'),
  ],
  others: [
    {
      get: (d) => d.savollar.find((q) => q.id === 'Q03')?.savol,
      set: (d, v) => ({ ...d, savollar: d.savollar.map((q) => (q.id === 'Q03' ? { ...q, savol: `${names[v % names.length]}?` } : q)) }),
    },
    { get: (d) => d.sozlama.soniya, set: (d, v) => ({ ...d, sozlama: { ...d.sozlama, soniya: quizLimits.soniyaMin + (v % 10) } }) },
  ],
};

type Step =
  | { t: 'type'; f: number; s: string }
  | { t: 'fill'; f: number; s: string }
  | { t: 'erase'; f: number; n: number }
  | { t: 'pause' }
  | { t: 'land'; echo: boolean }
  | { t: 'other'; g: number; v: number }
  | { t: 'hear' };

const piece = fc.constantFrom('Qora', ' ', '\n', 'chumoli', '🐱', 'ö', '  ', ' \n', 'a');
const step = (fields: number, others: number): fc.Arbitrary<Step> =>
  fc.oneof(
    { weight: 6, arbitrary: fc.record({ t: fc.constant('type' as const), f: fc.nat({ max: fields - 1 }), s: fc.array(piece, { minLength: 1, maxLength: 3 }).map((a) => a.join('')) }) },
    { weight: 1, arbitrary: fc.record({ t: fc.constant('fill' as const), f: fc.nat({ max: fields - 1 }), s: fc.constantFrom('a🐱 ', ' \n', 'xy') }) },
    { weight: 1, arbitrary: fc.record({ t: fc.constant('erase' as const), f: fc.nat({ max: fields - 1 }), n: fc.integer({ min: 1, max: 3 }) }) },
    { weight: 3, arbitrary: fc.constant({ t: 'pause' as const }) },
    { weight: 3, arbitrary: fc.record({ t: fc.constant('land' as const), echo: fc.boolean() }) },
    { weight: 2, arbitrary: fc.record({ t: fc.constant('other' as const), g: fc.nat({ max: others - 1 }), v: fc.nat({ max: 40 }) }) },
    { weight: 2, arbitrary: fc.constant({ t: 'hear' as const }) },
  );

/** What an input with `maxLength` takes of the text typed at its end: whole characters while they fit. */
function typed(now: string, add: string, maxLength: number): string {
  let out = now;
  for (const c of add) {
    if (out.length + c.length > maxLength) break;
    out += c;
  }
  return out;
}

const settle = () => new Promise((r) => setTimeout(r, 0));

async function run<D extends object>(st: Studio<D>, steps: Step[]): Promise<void> {
  const c = st.codec;
  const parse = (t: string | null) => c.parse(t).ish!;
  stored = c.serialize(st.start());
  let shown = parse(stored);
  // What the user typed in each field, and what another writer last wrote in each of its places.
  const want = st.fields.map((f) => f.get(shown));
  const touched = new Set<number>();
  const theirs = new Map<number, unknown>();
  let gate: (() => void) | null = null;
  let echoNow = true;
  let heardText: string | null = stored;
  const hear = () => {
    if (stored === heardText) return;
    heardText = stored;
    edits.heard(parse(stored));
  };
  const edits: ScreenEdits<D> = new ScreenEdits<D>({
    write: async (base, mine) => {
      await new Promise<void>((r) => (gate = r));
      await layJobDoc('/p', c, base, mine);
      // The page tells its watchers of its own write before the write answers; another page hears it later.
      if (echoNow) hear();
    },
    show: (d) => (shown = d),
    failed: (e) => {
      throw e;
    },
    delay: 60_000,
    asRead: (d) => readBack(c, d),
    shown: () => shown,
  });
  const land = async (echo: boolean) => {
    const g = gate;
    if (g === null) return;
    gate = null;
    echoNow = echo;
    g();
    await settle();
  };
  const edit = (f: number, v: string) => {
    const before = shown;
    shown = st.fields[f]!.set(before, v);
    want[f] = v;
    touched.add(f);
    edits.edit(before, shown);
  };
  // Each field shows what its user made of it, whatever was written or heard meanwhile.
  const asTyped = () => st.fields.forEach((field, f) => expect(field.get(shown), `${field.nom} on screen`).toBe(want[f]));

  for (const s of steps) {
    const field = 'f' in s ? st.fields[s.f]! : null;
    if (s.t === 'type') edit(s.f, typed(want[s.f]!, s.s, field!.maxLength));
    else if (s.t === 'fill') edit(s.f, typed(want[s.f]!, s.s.repeat(field!.maxLength), field!.maxLength));
    else if (s.t === 'erase') edit(s.f, [...want[s.f]!].slice(0, -s.n).join(''));
    else if (s.t === 'pause') void edits.flush();
    else if (s.t === 'land') await land(s.echo);
    else if (s.t === 'hear') hear();
    else {
      const o = st.others[s.g]!;
      const next = o.set(parse(stored), s.v);
      stored = c.serialize(next);
      theirs.set(s.g, o.get(next));
    }
    await settle();
    asTyped();
  }
  // Everything is written and heard.
  const done = edits.flush();
  while (gate !== null) await land(true);
  expect(await done).toBe(true);
  hear();

  asTyped();
  const now = parse(stored);
  for (const f of touched) expect(st.fields[f]!.get(now), `${st.fields[f]!.nom} stored`).toBe(want[f]!.trim());
  for (const [g, v] of theirs) {
    expect(st.others[g]!.get(shown)).toEqual(v);
    expect(st.others[g]!.get(now)).toEqual(v);
  }
}

describe("a studio screen's fields and the echoes of its own writes", () => {
  it.each([
    ['size', sizeStudio],
    ['quiz', quizStudio],
  ] as const)("the %s studio's fields end as typed, stored as read, beside other writers' changes", async (_n, st) => {
    const s = st as Studio<object>;
    await fc.assert(
      fc.asyncProperty(fc.array(step(s.fields.length, s.others.length), { minLength: 1, maxLength: 40 }), (steps) => run(s, steps)),
      { numRuns: 150 },
    );
  });

  it.each([
    ['a trailing space', ['Qora ', 'Qora chumoli']],
    ['a line break', ['Birinchi qator\n', 'Birinchi qator\nikkinchi']],
    ['an emoji after a space', ['Uy ', 'Uy mushugi 🐱']],
  ])('keeps %s typed before a pause that writes it', async (_n, [first, last]) => {
    const name = sizeStudio.fields.findIndex((f) => f.nom === 'O01.nom');
    const note = sizeStudio.fields.findIndex((f) => f.nom === 'O01.izoh');
    const f = first!.includes('\n') ? note : name;
    const start = sizeStudio.fields[f]!.get(sizeStudio.start());
    await run(sizeStudio as Studio<object>, [
      { t: 'erase', f, n: [...start].length },
      { t: 'type', f, s: first! },
      { t: 'pause' },
      { t: 'land', echo: true },
      { t: 'type', f, s: last!.slice(first!.length) },
    ]);
  });
});
