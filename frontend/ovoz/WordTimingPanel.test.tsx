// @vitest-environment happy-dom
// The word-timing panel after a run that left a recording out (its sound has more channels than the
// window's engine hands over): the result is current, names the file and why, and offers the
// subtitle actions, after this run and after the next.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { doc, ovoz } from '../project/namuna';
import { TooManyChannels } from '../render/dekod/kanallar';
import { $, $$, click, mount, must, unmountAll } from '../ui/sinovYordami';
import { WordTimingPanel } from './WordTimingPanel';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  toAssetUrl: (yol: string) => `http://127.0.0.1/fayl${yol}`,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));
// As the voice worker answers in WebKitGTK: the 5.1 AAC file cannot be handed over.
vi.mock('./ovozTahlil', () => ({
  decodeVoiceForRecognition: vi.fn(async (url: string) => {
    if (url.includes('olti')) throw new Error("ovoz o'qilmadi", { cause: new TooManyChannels(6, 'aac') });
    return { pcm: new Int16Array(16_000), oraliq: [[0, 1000]] };
  }),
}));

const papka = '/loyihalar/Tong';
const diktor = `${papka}/ovoz/01 diktor.mp3`;
const olti = `${papka}/ovoz/02 olti-kanal.m4a`;
const loyiha = doc({
  skript: 'Bir ikki',
  kliplar: [ovoz('a', 0, 1000, { manba: { tur: 'fayl', yol: diktor } }), ovoz('b', 1000, 2000, { manba: { tur: 'fayl', yol: olti } })],
});
// ElevenLabs character timings beside every file, so the run needs no recogniser.
const timings = {
  characters: ['B', 'i', 'r', ' ', 'i', 'k', 'k', 'i'],
  character_start_times_seconds: [0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8],
  character_end_times_seconds: [0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9],
};

let sozlar: FakeStoredDocument;

beforeEach(() => {
  sozlar = new FakeStoredDocument(`${papka}/ovoz/sozlar.json`, null);
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    if (buyruq === 'sozlar_oqi') return sozlar.read(a);
    if (buyruq === 'sozlar_yoz') return sozlar.write(a);
    if (buyruq === 'model_holati') return { bor: false, hajm: 190085487 };
    if (buyruq === 'kanallar_oqi') return { versiya: 4, kanallar: [] };
    if (buyruq === 'tts_vaqt') return timings;
    if (buyruq === 'fayl_izi') return { hajm: 1000, ozgargan: 1 };
    if (buyruq === 'media_ruxsat') return [];
    return null;
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const settle = () =>
  act(async () => {
    for (let i = 0; i < 4; i += 1) {
      await new Promise((r) => setTimeout(r, 60));
      for (let j = 0; j < 20; j += 1) await Promise.resolve();
    }
  });

const lines = () => $$('[data-soz-natija] p').map((p) => p.textContent);

describe('the word-timing panel after a run that left a 5.1 file out', () => {
  it('shows the current result, names the file left out and offers the subtitles, run after run', async () => {
    mount(<WordTimingPanel loyiha={loyiha} papka={papka} setBand={() => undefined} kutish={false} oldin={() => loyiha} ozgardi={false} subtitr={() => null} />);
    await settle();
    for (let run = 0; run < 2; run += 1) {
      click('[data-soz-aniqla]');
      await settle();
      expect(lines()).toEqual([
        "Tayyor: 2 / 2 so'z skriptga moslandi, 1 ta fayl. Qolgani qo'shni so'zlar orasiga taqsimlandi.",
        "So'z vaqtiga olinmadi: 02 olti-kanal.m4a faylining ovozi ikkitadan ko'p kanalli (masalan, 5.1). Bunday ovozni bu oynada o'qib bo'lmaydi.",
      ]);
      expect(must('[data-subtitr-yarat]').textContent).toBe('Subtitr yaratish');
      expect($('[data-soz-xato]')).toBeNull();
    }
  });

  it('names a broken sozlar.json in Uzbek, on opening and when a run meets it', async () => {
    const buzuq = "sozlar.json fayli buzilgan: parse error at line 1, column 2: syntax error while parsing object key - invalid literal; last read: '{b'; expected string literal";
    vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string) => {
      if (buyruq === 'sozlar_oqi') throw buzuq;
      if (buyruq === 'model_holati') return { bor: false, hajm: 190085487 };
      if (buyruq === 'kanallar_oqi') return { versiya: 4, kanallar: [] };
      if (buyruq === 'tts_vaqt') return timings;
      if (buyruq === 'fayl_izi') return { hajm: 1000, ozgargan: 1 };
      if (buyruq === 'media_ruxsat') return [];
      return null;
    }) as typeof kopruk.invokeCommand);
    const matn = "So'z vaqti fayli (ovoz/sozlar.json) buzilgan: 1-qator, 2-ustunda JSON yozuvi xato. Faylni o'chiring yoki tuzating, keyin so'z vaqtini qayta aniqlang.";
    mount(<WordTimingPanel loyiha={loyiha} papka={papka} setBand={() => undefined} kutish={false} oldin={() => loyiha} ozgardi={false} subtitr={() => null} />);
    await settle();
    expect(must('[data-soz-xato]').textContent).toBe(matn);
    click('[data-soz-aniqla]');
    await settle();
    expect(must('[data-soz-xato]').textContent).toBe(matn);
  });
});
