// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { click, mount, must, text, unmountAll } from '../../ui/sinovYordami';
import { newQuizDoc, parseQuizDoc, serializeQuizDoc } from './hujjat';
import { addQuestions } from './tahrir';
import { quizLimits, type QuizDoc } from './turlar';
import { QuizStudio } from './QuizStudio';
import { defaultAiSettings } from '../../kopruk/buyruqlar/ai';
import type { Channel } from '../../kopruk/kanal';
import { doc as project } from '../../project/namuna';
import { FakeStoredDocument } from '../../kopruk/sinovHujjat';
import { staleBaseRejection } from '../../kopruk/hujjatlar';

vi.mock('../../ui/mediaPrevyu', async (asl) => ({
  ...(await asl<typeof import('../../ui/mediaPrevyu')>()),
  probeMediaDurationBounded: vi.fn(async () => 2500),
}));
vi.mock('./pauzalar', async (asl) => ({
  ...(await asl<typeof import('./pauzalar')>()),
  measurePauses: vi.fn(async (yollar: string[]) => yollar.map(() => [])),
}));
vi.mock('../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

let quiz: string | null;
/** The stored quiz text's version as the host names it: "" for none. */
const quizVersion = () => (quiz === null ? '' : `v${quiz.length}:${[...quiz].reduce((h, c) => (h * 31 + c.charCodeAt(0)) | 0, 7)}`);

beforeEach(() => {
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'aqlli_oqi') return a.nom === 'quiz.json' ? quiz : null;
    throw new Error(`${buyruq} kutilmagan`);
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

/**
 * The program with the quiz document: `quiz.json` reads as `quiz` and each write of it is kept in
 * `written`; `more` answers the other commands a test expects, and any other one fails.
 */
function hostKeepingWrites(written: QuizDoc[], more: Record<string, (a: Record<string, unknown>) => unknown> = {}): void {
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'aqlli_oqi' && a.nom === 'quiz.json') return a.versiya ? { qiymat: quiz, versiya: quizVersion(), yol: '/p/aqlli/quiz.json' } : quiz;
    if (buyruq === 'aqlli_oqi') return null;
    if (buyruq === 'aqlli_yoz' && a.nom === 'quiz.json') {
      if (a.asos !== quizVersion()) throw staleBaseRejection;
      quiz = a.matn as string;
      written.push(parseQuizDoc(quiz).ish!);
      return { qiymat: null, versiya: quizVersion(), yol: '/p/aqlli/quiz.json' };
    }
    const javob = more[buyruq];
    if (javob) return javob(a);
    throw new Error(`${buyruq} kutilmagan`);
  }) as typeof kopruk.invokeCommand);
}

const settle = () => act(async () => {
  for (let i = 0; i < 30; i += 1) await Promise.resolve();
});

describe('the quiz studio that cannot open its document', () => {
  it.each([
    ['missing', () => null, "quiz hujjati (aqlli/quiz.json) yo'q"],
    ['unreadable', () => '{"versiya": 1, "savollar": [', "quiz hujjati (aqlli/quiz.json) yo'q"],
    ['newer', () => serializeQuizDoc(newQuizDoc({ tur: 'bilim' })).replace('"versiya": 1', '"versiya": 2'), 'yangiroq versiyasida'],
  ])('%s: says why and leads back to the projects', async (_n, text0, says) => {
    quiz = text0();
    const orqaga = vi.fn();
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={orqaga} />);
    await settle();
    expect(text('[data-studio-ochilmadi]')).toContain(says);
    click(must('[data-studio-orqaga]'));
    expect(orqaga).toHaveBeenCalledTimes(1);
  });
});

/** Chooses an option the way a user's choice arrives at a React-controlled select. */
function choose(selector: string, value: string): void {
  const el = must(selector) as HTMLSelectElement;
  const setter = Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value')!.set!;
  act(() => {
    setter.call(el, value);
    el.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

function commitText(selector: string, value: string): void {
  const el = must(selector) as HTMLInputElement | HTMLTextAreaElement;
  const setter = Object.getOwnPropertyDescriptor(Object.getPrototypeOf(el) as object, 'value')!.set!;
  act(() => {
    setter.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new FocusEvent('focusout', { bubbles: true }));
  });
}

describe('the quiz studio of an approved quiz', () => {
  let written: QuizDoc[];
  const lastWritten = () => written[written.length - 1]!;

  beforeEach(() => {
    written = [];
    const start = addQuestions(newQuizDoc({ tur: 'bayroq', shablon: 'flat' }), [
      { savol: 'Bu qaysi davlat bayrog\'i?', variantlar: ['Turkiya', 'Yaponiya', 'Misr', 'Peru'], togri: 0, izoh: '', rasm: '', bayroq: 'tr' },
      { savol: 'Bu-chi?', variantlar: ['Peru', 'Chili', 'Kuba', 'Laos'], togri: 0, izoh: '', rasm: '' },
    ]).ish;
    quiz = serializeQuizDoc({ ...start, tasdiqlandi: true });
    hostKeepingWrites(written);
  });

  const open = async () => {
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
  };

  it('stores the video settings: thinking time, timer, subtitle size and music', async () => {
    await open();
    click('[data-diktor="tts"]');
    choose('[data-taymer]', 'qum');
    await settle();
    expect(lastWritten().sozlama.taymer).toBe('qum');
    choose('[data-subtitr-olcham]', 'katta');
    await settle();
    expect(lastWritten().sozlama.subtitrOlcham).toBe(1.3);
    click('[data-musiqa]');
    await settle();
    expect(lastWritten().sozlama.musiqa).toBe(false);
    const pauza = must('[data-pauza]') as HTMLInputElement;
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
    act(() => {
      setter.call(pauza, '9');
      pauza.dispatchEvent(new Event('input', { bubbles: true }));
    });
    await settle();
    expect(lastWritten().sozlama.soniya).toBe(9);
    expect(text('[data-video-sozlama]')).toContain("Har savoldan keyin o'ylash uchun 9 soniya");
  });

  it('without a narrator the subtitles are off and say why', async () => {
    await open();
    click('[data-diktor="diktorsiz"]');
    expect((must('[data-subtitr]') as HTMLInputElement).disabled).toBe(true);
    expect((must('[data-subtitr]') as HTMLInputElement).checked).toBe(false);
    expect(text('[data-subtitr-diktorsiz]')).toContain('diktorsiz videoda subtitr bo\'lmaydi');
    // The narration pieces are then the texts on the screen, named by their part.
    expect(text('[data-bosqich="rasmlar"]')).toContain('Ekrandagi matn');
    expect(text('[data-bolak="Q01-savol"]')).toContain('Q01 — savol');
  });

  it('another look template takes over the picture style and says which template it comes from', async () => {
    await open();
    expect(text('[data-shablon-izoh]')).toContain('«Flat yorqin» shablonidan');
    choose('[data-quiz-shablon]', 'komiks');
    await settle();
    expect(lastWritten().sozlama.shablon).toBe('komiks');
    expect(lastWritten().sozlama.uslub).toBe('');
    expect(text('[data-shablon-izoh]')).toContain('«Komiks» shablonidan');
  });

  it('a flag code is typed in lower case; a code that is not two letters is not stored', async () => {
    await open();
    commitText('[data-savol="Q02"] [data-bayroq-kod]', ' PE ');
    await settle();
    expect(lastWritten().savollar[1]!.bayroq).toBe('pe');
    const n = written.length;
    commitText('[data-savol="Q02"] [data-bayroq-kod]', 'per');
    expect(written.length).toBe(n);
    commitText('[data-savol="Q01"] [data-bayroq-kod]', '');
    await settle();
    expect(lastWritten().savollar[0]!.bayroq).toBeUndefined();
  });

  it('stores the hook and the quiz type, and sums up the narration the speech service will read', async () => {
    await open();
    click('[data-diktor="tts"]');
    expect(text('[data-tts-hisob]')).toMatch(/^\d+ belgi, 6 ta bo'lak, taxminan \d+,\d daqiqa · Gemini · Kore$/);
    commitText('[data-hook]', '  Siz *nechta* bayroqni bilasiz?  ');
    await settle();
    expect(lastWritten().hook).toBe('Siz *nechta* bayroqni bilasiz?');
    choose('[data-quiz-tur]', 'detektiv');
    await settle();
    expect(lastWritten().sozlama.tur).toBe('detektiv');
    expect(lastWritten().sozlama.soniya).toBe(10);
  });
});

describe('the quiz studio’s text fields', () => {
  let written: QuizDoc[];
  const lastWritten = () => written[written.length - 1]!;
  const field = (selector: string) => must(selector) as HTMLInputElement | HTMLTextAreaElement;

  beforeEach(() => {
    written = [];
    const start = addQuestions(newQuizDoc({ tur: 'bilim' }), [
      { savol: 'Eng katta sayyora?', variantlar: ['Yupiter', 'Mars', 'Venera', 'Yer'], togri: 0, izoh: '', rasm: '' },
    ]).ish;
    quiz = serializeQuizDoc(start);
    hostKeepingWrites(written);
  });

  const open = async () => {
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
  };

  it('keeps the hook as typed when it is left: «Qaysi », left and typed on, is stored as one sentence', async () => {
    await open();
    commitText('[data-hook]', 'Qaysi ');
    await settle();
    expect(lastWritten().hook).toBe('Qaysi');
    expect(field('[data-hook]').value).toBe('Qaysi ');
    commitText('[data-hook]', 'Qaysi sayyora qizil?');
    await settle();
    expect(lastWritten().hook).toBe('Qaysi sayyora qizil?');
    expect(field('[data-hook]').value).toBe('Qaysi sayyora qizil?');
  });

  /** A text of `n` characters that ends in an emoji: two UTF-16 units, one character as the reader counts. */
  const atLimit = (n: number) => `${'a'.repeat(n - 1)}🪐`;
  it.each([
    ['hook', '[data-hook]', quizLimits.hook, (d: QuizDoc) => d.hook],
    ['question', '[data-savol-matn]', quizLimits.savol, (d: QuizDoc) => d.savollar[0]!.savol],
    ['option', '[data-variant="2"]', quizLimits.variant, (d: QuizDoc) => d.savollar[0]!.variantlar[2]],
    ['explanation', '[data-izoh]', quizLimits.izoh, (d: QuizDoc) => d.savollar[0]!.izoh],
    ['picture description', '[data-rasm-tavsif]', quizLimits.rasm, (d: QuizDoc) => d.savollar[0]!.rasm],
  ])('the %s field takes no more than its stored limit, and an emoji at the limit stays whole', async (_n, selector, limit, want) => {
    await open();
    commitText(selector, `${atLimit(limit)}bc`);
    await settle();
    expect(want(lastWritten())).toBe(atLimit(limit));
    expect(field(selector).value).toBe(atLimit(limit));
    // Opened again, the field shows what it showed.
    unmountAll();
    await open();
    expect(field(selector).value).toBe(atLimit(limit));
  });
});

describe('the quiz studio’s header and failures', () => {
  const aiKeys = { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

  /** The program's answers; `ai_yoz` answers each request with the next reply. */
  function program(replies: string[]): void {
    hostKeepingWrites([], {
      kalit_holati: () => aiKeys,
      ai_sozlama_oqi: () => defaultAiSettings,
      ai_yoz: () => ({ matn: replies.shift() ?? '' }),
    });
  }

  it('names the quiz language in Uzbek, not by its code', async () => {
    const d = newQuizDoc({ tur: 'bilim' });
    quiz = serializeQuizDoc({ ...d, sozlama: { ...d.sozlama, til: 'en' } });
    program([]);
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
    expect(text('.qz-studio .sarlavha .izoh')).toBe("Umumiy bilim · 10 ta savol · Inglizcha");
  });

  it('an AI reply it could not read twice is a failure: red, and read out as an alert', async () => {
    quiz = serializeQuizDoc(newQuizDoc({ tur: 'bilim' }));
    program(['Kechirasiz, hozir savol yoza olmayman.', 'Uzr, yana bir bor: savollar tayyor emas.']);
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
    click('[data-yoz]');
    await settle();
    const line = must('[data-quiz-xabar]');
    expect(line.textContent).toBe("AI javobini tushunib bo'lmadi (savollar). Qayta urinib ko'ring yoki boshqa model tanlang.");
    expect(line.getAttribute('role')).toBe('alert');
    expect(line.classList.contains('xato')).toBe(true);
  });
});

describe('the quiz studio’s narration by speech synthesis', () => {
  const keys = { gemini: true, elevenlabs: true, chatgpt: false, claude: false, boshqa: false };
  const channel = { id: 'k-1', nom: 'Bilimdon', til: 'uz', ovozManba: 'elevenlabs', ovozNomi: 'pNInz6obpgDQGcFmaJgB', zaxiraOvoz: 'Puck', zaxiraAvto: false };
  let asked: { xizmat: string; ovoz: string }[];
  let stored: FakeStoredDocument;
  /** Set by a test: the first piece's answer waits for it, after the service said it is busy. */
  let firstAnswer: Promise<void> | null;

  beforeEach(() => {
    asked = [];
    firstAnswer = null;
    stored = new FakeStoredDocument('/p/loyiha.json', project({ kanalId: 'k-1' }));
    const start = addQuestions(newQuizDoc({ tur: 'bilim' }), [
      { savol: 'Eng katta sayyora qaysi?', variantlar: ['Yupiter', 'Mars', 'Venera', 'Yer'], togri: 0, izoh: '', rasm: '' },
    ]).ish;
    quiz = serializeQuizDoc({ ...start, tasdiqlandi: true, sozlama: { ...start.sozlama, diktor: true, ovozManba: 'tts', musiqa: false } });
    vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
      const a = (args ?? {}) as Record<string, unknown>;
      if (buyruq === 'aqlli_oqi') return a.nom === 'quiz.json' ? quiz : null;
      if (buyruq === 'aqlli_yoz' || buyruq === 'tts_bekor') return '';
      if (buyruq === 'kalit_holati') return keys;
      if (buyruq === 'kanallar_oqi') return { versiya: 4, kanallar: [channel] };
      if (buyruq === 'loyiha_oqi') return stored.read(a);
      if (buyruq === 'loyiha_saqla') return stored.write(a);
      if (buyruq === 'papka_holati') return { rasm: [], video: [], promptlar: null };
      if (buyruq === 'media_ruxsat') return [];
      if (buyruq === 'montaj_tut') return { tutdi: true, kalit: '1-2' };
      if (buyruq === 'montaj_qoy') return null;
      if (buyruq === 'tts_yarat') {
        const sorov = a.sorov as { xizmat: string; ovoz: string };
        asked.push({ xizmat: sorov.xizmat, ovoz: sorov.ovoz });
        if (sorov.xizmat === 'elevenlabs') {
          // The first piece waits once for a busy service; the second meets the spent credit.
          if (asked.length === 1) {
            (a.kanal as Channel).deliver(7);
            await firstAnswer;
          }
          if (asked.length === 2) throw '[limit] ElevenLabs krediti yetmadi: quota_exceeded';
        }
        return { yol: `/loyihalar/Quiz/ovoz/tts/${asked.length}.wav`, keshda: false };
      }
      throw new Error(`${buyruq} kutilmagan`);
    }) as typeof kopruk.invokeCommand);
  });

  it('a spent quota shows the service’s words without the marker and offers the backup voice, which then reads every piece', async () => {
    let answer = () => {};
    firstAnswer = new Promise<void>((r) => (answer = r));
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
    click('[data-yig]');
    await settle();
    expect(text('[data-quiz-ish]')).toBe('Xizmat band: 7 soniyadan keyin qayta uriniladi…');
    answer();
    await settle();
    const line = must('[data-quiz-xabar]');
    expect(line.textContent).toMatch(/^1 \/ \d+ bo'lak saqlandi: qayta bossangiz, qolganidan davom etadi\. ElevenLabs krediti yetmadi: quota_exceeded$/);
    expect(line.getAttribute('role')).toBe('alert');
    expect(text('[data-tts-taklif]')).toContain('ElevenLabs limiti yoki krediti tugadi (1/');
    expect(text('[data-tts-zaxiraga]')).toBe("Gemini bilan qayta o'qish");

    const primary = asked.length;
    click('[data-tts-zaxiraga]');
    await settle();
    const backup = asked.slice(primary);
    expect(backup.length).toBeGreaterThan(2);
    expect(new Set(backup.map((x) => `${x.xizmat}:${x.ovoz}`))).toEqual(new Set(['gemini:Puck']));
    expect(text('[data-quiz-xabar]')).toContain('Zaxira xizmat ishlatildi: butun matn Gemini bilan o\'qildi.');
    expect(document.querySelector('[data-tts-taklif]')).toBeNull();
  });

  it('with the channel’s automatic backup the whole text is re-read at once, without showing the error', async () => {
    channel.zaxiraAvto = true;
    try {
      mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
      await settle();
      click('[data-yig]');
      await settle();
      expect(asked.slice(2).every((x) => x.xizmat === 'gemini' && x.ovoz === 'Puck')).toBe(true);
      expect(text('[data-quiz-xabar]')).toContain('Zaxira xizmat ishlatildi');
      expect(must('[data-quiz-xabar]').getAttribute('role')).toBe('status');
    } finally {
      channel.zaxiraAvto = false;
    }
  });
});

describe('the quiz studio while its AI review runs', () => {
  it('keeps what the user edits meanwhile: the review lands on the document as it is when it ends', async () => {
    const written: QuizDoc[] = [];
    const start = addQuestions(newQuizDoc({ tur: 'bilim' }), [
      { savol: 'Quyosh tizimidagi eng katta sayyora qaysi?', variantlar: ['Yupiter', 'Mars', 'Venera', 'Yer'], togri: 0, izoh: '', rasm: '' },
      { savol: 'Qaysi sayyora qizil?', variantlar: ['Mars', 'Neptun', 'Saturn', 'Uran'], togri: 0, izoh: '', rasm: '' },
    ]).ish;
    quiz = serializeQuizDoc({ ...start, hook: 'Eski ilgak' });
    let reply: (matn: string) => void = () => {};
    hostKeepingWrites(written, {
      kalit_holati: () => ({ gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false }),
      ai_sozlama_oqi: () => ({ gemini: '', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '', boshqaKoordinata: '', boshqaParam: '', asosiyXizmat: 'gemini' }),
      ai_yoz: () => new Promise<{ matn: string }>((tayyor) => (reply = (matn) => tayyor({ matn }))),
    });
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
    await settle();

    click('[data-tekshir]');
    await settle();
    expect(text('[data-quiz-ish]')).toContain('AI tekshiruvi');
    commitText('[data-hook]', 'Yangi *ilgak*');
    commitText('[data-savol="Q02"] [data-savol-matn]', 'Qaysi sayyora qizil rangda?');
    // The AI's review, with the prose and fence a model puts around its JSON.
    reply('Mana natija:\n```json\n{"summary":"Bitta kamchilik","issues":[{"id":"q1","type":"fact","severity":"minor","problem":"Aniqroq yozing.","fix":""}]}\n```');
    await settle();

    const last = written[written.length - 1]!;
    expect(last.hook).toBe('Yangi *ilgak*');
    expect(last.savollar.map((q) => q.savol)).toEqual(['Quyosh tizimidagi eng katta sayyora qaysi?', 'Qaysi sayyora qizil rangda?']);
    expect(last.tekshiruv?.xulosa).toBe('Bitta kamchilik');
    expect(last.tekshiruv?.kamchiliklar.map((k) => k.id)).toEqual(['Q01']);
    expect((must('[data-hook]') as HTMLInputElement).value).toBe('Yangi *ilgak*');
  });
});

describe('the quiz studio’s paid requests', () => {
  it('a fast second «Tekshirish» while the first still reads the settings sends one review', async () => {
    const written: QuizDoc[] = [];
    quiz = serializeQuizDoc(
      addQuestions(newQuizDoc({ tur: 'bilim' }), [{ savol: 'Qaysi sayyora qizil?', variantlar: ['Mars', 'Neptun', 'Saturn', 'Uran'], togri: 0, izoh: '', rasm: '' }]).ish,
    );
    let asked = 0;
    hostKeepingWrites(written, {
      kalit_holati: () => ({ gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false }),
      ai_sozlama_oqi: () => ({ gemini: '', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '', boshqaKoordinata: '', boshqaParam: '', asosiyXizmat: 'gemini' }),
      ai_yoz: () => {
        asked += 1;
        return { matn: '{"summary":"Kamchilik yo\'q","issues":[]}' };
      },
    });
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
    const tekshir = must('[data-tekshir]');
    click(tekshir);
    click(tekshir);
    await settle();
    expect(asked).toBe(1);
  });
});

describe('the quiz studio after an edit that could not be saved', () => {
  const back = () => [...document.querySelectorAll('button')].find((b) => b.textContent === 'Loyihalarga qaytish')!;

  it.each([
    ['«Tekshirish» sends no review', () => must('[data-tekshir]'), 0],
    ['the way back stays the first time, saying why, and leaves the next', back, 1],
  ])('%s', async (_n, button, leavesOnSecond) => {
    quiz = serializeQuizDoc(
      addQuestions(newQuizDoc({ tur: 'bilim' }), [{ savol: 'Qaysi sayyora qizil?', variantlar: ['Mars', 'Neptun', 'Saturn', 'Uran'], togri: 0, izoh: '', rasm: '' }]).ish,
    );
    let asked = 0;
    hostKeepingWrites([], {
      kalit_holati: () => ({ gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false }),
      ai_sozlama_oqi: () => defaultAiSettings,
      ai_yoz: () => {
        asked += 1;
        return { matn: '{"summary":"Kamchilik yo\'q","issues":[]}' };
      },
    });
    const orqaga = vi.fn();
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={orqaga} />);
    await settle();
    // The disk refuses every write from now on.
    const host = vi.mocked(kopruk.invokeCommand).getMockImplementation()!;
    vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
      if (buyruq === 'aqlli_yoz') throw new Error("Diskda joy qolmadi.");
      return host(buyruq, args as never);
    }) as typeof kopruk.invokeCommand);
    click('[data-savol-qosh]');
    await settle();
    click(button());
    await settle();
    expect(asked).toBe(0);
    expect(orqaga).not.toHaveBeenCalled();
    expect(text('[data-quiz-xabar]')).toContain('Diskda joy qolmadi.');
    click(button());
    await settle();
    expect(orqaga).toHaveBeenCalledTimes(leavesOnSecond);
    expect(asked).toBe(0);
  });
});

describe('the quiz question’s «Qayta» pressed right after a key', () => {
  it('rewrites the question as typed, its last key included', async () => {
    quiz = serializeQuizDoc(
      addQuestions(newQuizDoc({ tur: 'bilim' }), [{ savol: 'Qaysi sayyora qizil?', variantlar: ['Mars', 'Neptun', 'Saturn', 'Uran'], togri: 0, izoh: '', rasm: '' }]).ish,
    );
    const prompts: string[] = [];
    hostKeepingWrites([], {
      kalit_holati: () => ({ gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false }),
      ai_sozlama_oqi: () => defaultAiSettings,
      ai_yoz: (a) => {
        prompts.push((a.sorov as { matn: string }).matn);
        return { matn: '{"questions":[]}' };
      },
    });
    mount(<QuizStudio papka="/loyihalar/Quiz" kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />);
    await settle();
    const field = must('[data-savol-matn]') as HTMLTextAreaElement;
    const type = (value: string) =>
      act(() => {
        field.dispatchEvent(new KeyboardEvent('keydown', { key: 'x', bubbles: true }));
        Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(field, value);
        field.dispatchEvent(new Event('input', { bubbles: true }));
      });
    act(() => field.focus());
    type('Qaysi sayyora eng issiq');
    act(() => {
      const b = must('[data-qayta]');
      b.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true, detail: 1 }));
      b.dispatchEvent(new MouseEvent('click', { bubbles: true, detail: 1 }));
    });
    // The last key comes after the click, as the desktop engine hands it over.
    type('Qaysi sayyora eng issiq?');
    await act(() => new Promise((r) => setTimeout(r, 600)));
    await settle();
    expect(prompts[0]).toContain('Qaysi sayyora eng issiq?');
    expect(parseQuizDoc(quiz!).ish!.savollar[0]!.savol).toBe('Qaysi sayyora eng issiq?');
  });
});
