// Every writer of a project's shared work documents lays its own change onto the document as stored
// when it writes: a change another page or program makes at any of the writer's waits (each command
// it sends to the host) stays beside the writer's own, and a document made elsewhere before a
// creator writes is kept.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { staleBaseRejection } from '../kopruk/hujjatlar';
import { createWorkText } from '../kopruk/ishHujjati';
import { AvtoRunner } from '../avto/yurgizuvchi';
import { changeAvtoDoc } from '../avto/avtoIo';
import { emptyAvtoDoc, readAvtoDoc, serializeAvtoDoc, setAvtoStep, type AvtoDoc } from '../avto/hujjat';
import { changeMontageSteps, markSmartApplied as markAppliedFromRoad } from '../loyihaOchish/holat';
import { markSmartApplied as markAppliedFromEditor } from '../montaj/aqlli/tashqi';
import { parseMontageSteps, serializeMontageSteps, skipMontageStep } from '../project/yol';
import { createQuizDoc, writeQuizDoc } from '../formatlar/quiz/studioIsh';
import { newQuizDoc, parseQuizDoc, serializeQuizDoc } from '../formatlar/quiz/hujjat';
import { addQuestions } from '../formatlar/quiz/tahrir';
import { createSizeDoc, writeSizeDoc } from '../formatlar/olcham/studioIsh';
import { newSizeDoc, parseSizeDoc, serializeSizeDoc } from '../formatlar/olcham/hujjat';
import { createScriptWork } from '../ssenariy/saqlash';
import { emptyScriptWork, readScriptWork, scriptWorkDoc, textFingerprint } from '../ssenariy/ish';
import { chooseImageMethod, imageScreenDocName } from '../loyihaOchish/yolXaritasi';
import { changeAssistantState, freshAssistantState, readAssistantState, withFiled, assistantStateFile, assistantStateText } from '../rasmlar/yordamchi';
import { changeVoiceRecord, parseVoiceRecord, serializeVoiceRecord, withRecordedPiece } from '../formatlar/ovozPapka';
import { programWordTimingIo, runWordTiming } from '../ovoz/sozVaqti';
import { readWordTimingDoc, type WordTimingDoc } from '../ovoz/sozlarHujjati';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

const papka = '/loyihalar/Tarix';

/** The host's documents by path, each with the version the host names it by ("" for none). */
class Host {
  private readonly files = new Map<string, { matn: string; n: number }>();
  private n = 0;
  /** The commands the writer sent, in order. */
  calls = 0;
  /** Runs once, just before the writer's command of this number is answered. */
  at: { call: number; elsewhere: (h: Host) => void } | null = null;

  get(yol: string): string | null {
    return this.files.get(yol)?.matn ?? null;
  }

  set(yol: string, matn: string): void {
    this.files.set(yol, { matn, n: ++this.n });
  }

  version(yol: string): string {
    const f = this.files.get(yol);
    return f === undefined ? '' : `v${f.n}`;
  }

  private read(yol: string, a: Record<string, unknown>, value: (matn: string | null) => unknown): unknown {
    const qiymat = value(this.get(yol));
    return a.versiya ? { qiymat, versiya: this.version(yol), yol } : qiymat;
  }

  private write(yol: string, a: Record<string, unknown>, matn: string): unknown {
    // As the host does: a write that names no base replaces whatever is stored.
    if (typeof a.asos === 'string' && a.asos !== this.version(yol)) throw staleBaseRejection;
    this.set(yol, matn);
    return typeof a.asos === 'string' ? { qiymat: null, versiya: this.version(yol), yol } : yol;
  }

  async answer(buyruq: string, a: Record<string, unknown>): Promise<unknown> {
    const call = this.calls++;
    if (this.at !== null && this.at.call === call) this.at.elsewhere(this);
    const aqlli = `${String(a.papka)}/aqlli/${String(a.nom)}`;
    const ish = `${String(a.papka)}/ssenariy/ish.json`;
    const sozlar = `${String(a.papka)}/ovoz/sozlar.json`;
    const json = (m: string | null) => (m === null ? null : JSON.parse(m));
    switch (buyruq) {
      case 'aqlli_oqi':
        return this.read(aqlli, a, (m) => m);
      case 'aqlli_yoz':
        return this.write(aqlli, a, String(a.matn));
      case 'ssenariy_oqi':
        return this.read(ish, a, json);
      case 'ssenariy_yoz':
        return this.write(ish, a, JSON.stringify(a.malumot));
      case 'sozlar_oqi':
        return this.read(sozlar, a, json);
      case 'sozlar_yoz':
        return this.write(sozlar, a, JSON.stringify(a.malumot));
      case 'kutish':
        // A wait of the writer's own (a step's service call): the host answers later.
        await new Promise((hal) => setTimeout(hal, 0));
        return null;
      default:
        throw new Error(`${buyruq} kutilmagan`);
    }
  }
}

let host: Host;

beforeEach(() => {
  host = new Host();
  vi.mocked(kopruk.invokeCommand).mockImplementation(((buyruq: string, args?: unknown) => host.answer(buyruq, (args ?? {}) as Record<string, unknown>)) as typeof kopruk.invokeCommand);
});

afterEach(() => vi.clearAllMocks());

const aqlli = (nom: string) => `${papka}/aqlli/${nom}`;
const avtoPath = aqlli('avto.json');
const stepsPath = aqlli('montaj-qadam.json');
const quizPath = aqlli('quiz.json');
const sizePath = aqlli('olcham.json');
const workPath = `${papka}/ssenariy/ish.json`;
const imagesPath = aqlli(imageScreenDocName);
const assistantPath = aqlli(assistantStateFile);
const voicePath = aqlli('quiz-ovoz.json');
const timingsPath = `${papka}/ovoz/sozlar.json`;
const timings = (h: Host): WordTimingDoc => readWordTimingDoc(JSON.parse(h.get(timingsPath) ?? 'null')).hujjat;
const wait = () => kopruk.invokeCommand('kutish');

/** The word timing of two recordings, each read and heard after a wait of its own. */
const timeWords = (yollar: string[]) =>
  runWordTiming(
    { papka, yollar, skript: 'Bir ikki', til: 'uz', whisper: false, bekor: new AbortController().signal, holat: () => {} },
    {
      ...programWordTimingIo,
      ruxsat: async () => [],
      izi: async (yol) => (await wait(), { hajm: yol.length, ozgargan: 1 }),
      manzil: (yol) => `http://media${yol}`,
      ochir: async () => (await wait(), { pcm: new Int16Array(16_000), oraliq: [[0, 1000]] }),
      vaqtlar: async () => null,
      kut: async () => undefined,
    },
  );

const avto = (h: Host): AvtoDoc => readAvtoDoc(h.get(avtoPath)).hujjat;
const layAvto = (f: (d: AvtoDoc) => AvtoDoc) => (h: Host) => h.set(avtoPath, serializeAvtoDoc(f(avto(h))));
const now = new Date('2026-12-16T06:00:00.000Z');

/** A runner over the stored `avto.json` whose script step waits for the host once. */
function runner(hujjat: AvtoDoc): AvtoRunner {
  return new AvtoRunner({
    hujjat,
    yangiroq: false,
    korish: true,
    jadval: {
      skript: async () => {
        await kopruk.invokeCommand('kutish');
        return { holat: 'tayyor', izoh: 'skript ok' };
      },
    },
    ozgartir: (f) => changeAvtoDoc(papka, f),
    now: () => now,
  });
}

const quiz0 = addQuestions(newQuizDoc({ tur: 'bilim', urug: 'u1' }), [{ savol: 'Eng katta sayyora qaysi?', variantlar: ['Yupiter', 'Mars', 'Venera', 'Yer'], togri: 0, izoh: '', rasm: '' }]).ish;
const quizJob = addQuestions(quiz0, [{ savol: 'Eng kichik sayyora qaysi?', variantlar: ['Merkuriy', 'Mars', 'Venera', 'Yer'], togri: 0, izoh: '', rasm: '' }]).ish;
const size0 = newSizeDoc({ mavzu: 'Hayvonlar', tur: 'hayvon', til: 'uz', soni: 5 });

interface WriterCase {
  nom: string;
  /** The documents before the writer starts. */
  boshi: (h: Host) => void;
  yoz: () => Promise<unknown>;
  /** The change made elsewhere. */
  elsewhere: (h: Host) => void;
  /** Both changes are in the stored documents (or, for a creator, the one made elsewhere is). */
  tekshir: (h: Host) => void;
}

const cases: WriterCase[] = [
  {
    nom: "the automatic mode's step outcome, while another page picks the image method",
    boshi: (h) => h.set(avtoPath, serializeAvtoDoc(emptyAvtoDoc())),
    yoz: async () => {
      const r = runner(emptyAvtoDoc());
      await r.start();
      await r.settled();
    },
    elsewhere: layAvto((d) => ({ ...d, rasmUsul: 'dastur' })),
    tekshir: (h) => {
      expect(avto(h).qadamlar.skript).toEqual({ holat: 'tayyor', izoh: 'skript ok', vaqt: now.toISOString() });
      expect(avto(h).rasmUsul).toBe('dastur');
    },
  },
  {
    nom: "the automatic mode's image method, while another page's run marks the voice step done",
    boshi: (h) => h.set(avtoPath, serializeAvtoDoc(emptyAvtoDoc())),
    yoz: () => runner(emptyAvtoDoc()).change({ rasmUsul: 'dastur' }),
    elsewhere: layAvto((d) => setAvtoStep(d, 'ovoz', 'tayyor', 'ovoz ok', now)),
    tekshir: (h) => {
      expect(avto(h).rasmUsul).toBe('dastur');
      expect(avto(h).qadamlar.ovoz.holat).toBe('tayyor');
    },
  },
  ...(
    [
      ['the road', markAppliedFromRoad],
      ['the editor', markAppliedFromEditor],
    ] as const
  ).map(
    ([joy, mark]): WriterCase => ({
      nom: `the smart montage applied, recorded from ${joy}, while another page skips the music`,
      boshi: (h) => h.set(stepsPath, serializeMontageSteps({ otkazilgan: ['ovoz'], aqlliQollandi: false })),
      yoz: () => mark(papka),
      elsewhere: (h) => h.set(stepsPath, serializeMontageSteps(skipMontageStep(parseMontageSteps(h.get(stepsPath)), 'musiqa'))),
      tekshir: (h) => expect(parseMontageSteps(h.get(stepsPath))).toEqual({ otkazilgan: ['ovoz', 'musiqa'], aqlliQollandi: true }),
    }),
  ),
  {
    nom: 'a skipped montage step, while the smart montage is applied elsewhere',
    boshi: (h) => h.set(stepsPath, serializeMontageSteps({ otkazilgan: [], aqlliQollandi: false })),
    yoz: () => changeMontageSteps(papka, (d) => skipMontageStep(d, 'musiqa')),
    elsewhere: (h) => h.set(stepsPath, serializeMontageSteps({ ...parseMontageSteps(h.get(stepsPath)), aqlliQollandi: true })),
    tekshir: (h) => expect(parseMontageSteps(h.get(stepsPath))).toEqual({ otkazilgan: ['musiqa'], aqlliQollandi: true }),
  },
  {
    nom: "the quiz studio's job adding a question, while another page edits the hook",
    boshi: (h) => h.set(quizPath, serializeQuizDoc(quiz0)),
    yoz: () => writeQuizDoc(papka, quiz0, quizJob),
    elsewhere: (h) => h.set(quizPath, serializeQuizDoc({ ...parseQuizDoc(h.get(quizPath)).ish!, hook: 'Boshqa ilgak' })),
    tekshir: (h) => {
      const d = parseQuizDoc(h.get(quizPath)).ish!;
      expect(d.hook).toBe('Boshqa ilgak');
      expect(d.savollar.map((q) => q.savol)).toEqual(['Eng katta sayyora qaysi?', 'Eng kichik sayyora qaysi?']);
    },
  },
  {
    nom: "the size studio's title and count, while another page edits the topic",
    boshi: (h) => h.set(sizePath, serializeSizeDoc(size0)),
    yoz: () => writeSizeDoc(papka, size0, { ...size0, sarlavha: 'Eng katta hayvonlar', sozlama: { ...size0.sozlama, soni: 7 } }),
    elsewhere: (h) => h.set(sizePath, serializeSizeDoc({ ...parseSizeDoc(h.get(sizePath)).ish!, mavzu: 'Dengiz hayvonlari' })),
    tekshir: (h) => {
      const d = parseSizeDoc(h.get(sizePath)).ish!;
      expect([d.sarlavha, d.sozlama.soni, d.mavzu]).toEqual(['Eng katta hayvonlar', 7, 'Dengiz hayvonlari']);
    },
  },
  {
    nom: "a recording's word timing, while another run stores the timing of a third recording",
    boshi: () => {},
    yoz: () => timeWords(['/l/ovoz/01.mp3', '/l/ovoz/02.mp3']),
    elsewhere: (h) => {
      const d = timings(h);
      const t = { yol: '/l/ovoz/03.mp3', hajm: 1, ozgargan: 1, til: 'uz', model: null, dtw: false, uzunlik: 1000, oraliq: [], sozlar: [] };
      h.set(timingsPath, JSON.stringify({ ...d, tahlil: [...d.tahlil, t] }));
    },
    tekshir: (h) => {
      expect(timings(h).tahlil.map((t) => t.yol).sort()).toEqual(['/l/ovoz/01.mp3', '/l/ovoz/02.mp3', '/l/ovoz/03.mp3']);
      expect(timings(h).natija).not.toBeNull();
    },
  },
  {
    nom: "the images step's method, while another program adds a field to its document",
    boshi: (h) => h.set(imagesPath, JSON.stringify({ versiya: 1, yol: 'flow' })),
    yoz: () => chooseImageMethod(papka, 'oz'),
    elsewhere: (h) => h.set(imagesPath, JSON.stringify({ ...JSON.parse(h.get(imagesPath)!), izoh: 'boshqa dastur' })),
    tekshir: (h) => expect(JSON.parse(h.get(imagesPath)!)).toEqual({ versiya: 1, yol: 'oz', izoh: 'boshqa dastur' }),
  },
  {
    nom: "the image assistant's filed download, while another page skips a scene",
    boshi: (h) => h.set(assistantPath, assistantStateText(freshAssistantState(1))),
    yoz: () => changeAssistantState(papka, (s) => withFiled(s, { id: 'S001', faza: 'rasm', yol: '/d/a.png' }, 'rasm/S001.png'), null),
    elsewhere: (h) => {
      const s = readAssistantState(h.get(assistantPath), 1);
      h.set(assistantPath, assistantStateText({ ...s, otkazildi: [...s.otkazildi, 'S002'] }));
    },
    tekshir: (h) => {
      const s = readAssistantState(h.get(assistantPath), 1);
      expect([s.bajarildi, s.otkazildi, s.korilgan]).toEqual([{ S001: 'rasm/S001.png' }, ['S002'], ['/d/a.png']]);
    },
  },
  {
    nom: "a recorded voice piece's fingerprint, while another page records another piece",
    boshi: (h) => h.set(voicePath, serializeVoiceRecord({ versiya: 1, izlar: {} })),
    yoz: () => changeVoiceRecord(papka, 'quiz-ovoz.json', (r) => withRecordedPiece(r, { id: 'Q01', matn: 'Birinchi savol' })),
    elsewhere: (h) => h.set(voicePath, serializeVoiceRecord(withRecordedPiece(parseVoiceRecord(h.get(voicePath)), { id: 'Q02', matn: 'Ikkinchi savol' }))),
    tekshir: (h) => expect(parseVoiceRecord(h.get(voicePath)).izlar).toEqual({ Q01: textFingerprint('Birinchi savol'), Q02: textFingerprint('Ikkinchi savol') }),
  },
  ...(
    [
      ['a translated copy’s automatic-mode document', avtoPath, () => createWorkText(papka, 'avto.json', serializeAvtoDoc(emptyAvtoDoc())), serializeAvtoDoc({ ...emptyAvtoDoc(), rasmUsul: 'dastur' })],
      ["a new quiz project's document", quizPath, () => createQuizDoc(papka, quiz0), serializeQuizDoc(quizJob)],
      ["a new size project's document", sizePath, () => createSizeDoc(papka, size0), serializeSizeDoc({ ...size0, mavzu: 'Boshqa' })],
      ["a new project's script work", workPath, () => createScriptWork(papka, emptyScriptWork({ til: 'uz' })), JSON.stringify(scriptWorkDoc({ ...emptyScriptWork({ til: 'uz' }), mavzu: 'Boshqa mavzu' }))],
    ] as const
  ).map(
    ([nom, yol, yoz, theirs]): WriterCase => ({
      nom: `${nom}, made elsewhere first`,
      boshi: () => {},
      yoz,
      elsewhere: (h) => h.set(yol, theirs),
      tekshir: (h) => {
        expect(h.get(yol)).toBe(theirs);
        if (yol === workPath) expect(readScriptWork(JSON.parse(h.get(yol)!)).ish?.mavzu).toBe('Boshqa mavzu');
      },
    }),
  ),
];

describe('a change made elsewhere at each wait of a writer of a shared document', () => {
  it.each(cases.map((c) => [c.nom, c] as const))('%s: both stay', async (_nom, c) => {
    // A run with nothing made elsewhere counts the writer's waits.
    c.boshi(host);
    await c.yoz();
    const waits = host.calls;
    expect(waits).toBeGreaterThan(1);
    for (let call = 0; call < waits; call++) {
      host = new Host();
      c.boshi(host);
      host.at = { call, elsewhere: c.elsewhere };
      await c.yoz();
      expect(host.calls, `the change made elsewhere before command ${call}`).toBeGreaterThan(call);
      c.tekshir(host);
    }
  });
});
