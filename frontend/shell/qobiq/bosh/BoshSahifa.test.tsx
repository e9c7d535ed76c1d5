// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../../kopruk/kopruk';
import { FakeStoredDocument } from '../../../kopruk/sinovHujjat';
import { newQuizDoc, serializeQuizDoc } from '../../../formatlar/quiz/hujjat';
import { doc } from '../../../project/namuna';
import { $, click, mount, must, settle, unmountAll } from '../../../ui/sinovYordami';
import { BoshSahifa } from './BoshSahifa';

vi.mock('../../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));
// The editor, the studios and the automatic mode stand in as their way back.
vi.mock('../../../ui/kechikkanEkran', () => ({
  lazyScreen: () => (p: { orqaga?: () => void }) => <button type="button" data-ekran-orqaga="" onClick={p.orqaga} />,
  loadAfterFirstPaint: () => {},
}));

const papka = '/loyihalar/Okean';

let quiz: string | null;
const songgilar = new FakeStoredDocument('/d/songgi-loyihalar.json', { versiya: 1, loyihalar: [{ yol: papka, nom: 'Okean', ochilgan: '2026-12-01T10:00:00.000Z' }] });
const arxiv = new FakeStoredDocument('/d/video-arxiv.json', { versiya: 1, keyingiId: 1, yozuvlar: [] });

/** The program's answers on the home page: one recent project (a quiz while `quiz` holds its document); anything else fails. */
const answers: Record<string, (a: Record<string, unknown>) => unknown> = {
  songgilar_oqi: (a) => songgilar.read(a),
  songgilar_yoz: (a) => songgilar.write(a),
  loyiha_oqi: () => doc(),
  papka_holati: () => ({ bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] }),
  media_ruxsat: (a) => a.yollar,
  aqlli_oqi: (a) => (a.nom === 'quiz.json' ? quiz : null),
  arxiv_oqi: (a) => arxiv.read(a),
  arxiv_yoz: (a) => arxiv.write(a),
  kalit_holati: () => ({ gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false }),
};

beforeEach(() => {
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const javob = answers[buyruq];
    if (!javob) throw `${buyruq}: sinovda yo'q`;
    return javob((args ?? {}) as Record<string, unknown>);
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const field = () => must('.hero-kiritish input') as HTMLInputElement;

const home = () => (
  <BoshSahifa
    tolaEkran={() => {}}
    bolimgaOt={() => {}}
    yangiVersiya={null}
    shablonBilan={null}
    mavzuBilan={null}
    shablonTozala={() => {}}
    ustaOch={false}
    ustaTozala={() => {}}
    oddiy={false}
    ochiqOzgar={() => {}}
  />
);

/** Opens the recent project by its card and waits until the home page has made way for it. */
async function openRecent(): Promise<void> {
  click(`[data-songgi="${papka}"]`);
  // The project's format documents are read by code loaded on demand: its first import in a full
  // parallel run on a loaded machine can take more than 20 s, so it is given 45 s.
  for (let i = 0; i < 900 && $('.hero') !== null; i += 1) await act(() => new Promise((r) => setTimeout(r, 50)));
  expect($('.hero')).toBeNull();
}

describe('the idea of the day pushed into the hero', () => {
  it.each([
    ['its card', null, '[data-orqaga]'],
    ['its quiz studio', serializeQuizDoc(newQuizDoc({ tur: 'bilim' })), '[data-ekran-orqaga]'],
  ])('fills the field once: the hero built again after a project opened in %s starts empty', async (_nom, quizMatn, orqaga) => {
    quiz = quizMatn;
    mount(home());
    await settle();
    const goya = must('.kun-goya strong').textContent;
    click('[data-goya-yarat]');
    expect(field().value).toBe(goya);

    await openRecent();
    click(orqaga);
    await settle();
    expect(field().value).toBe('');
  }, 60_000);

  it('chosen while a project card is open, leaves the card as «Loyihalarga qaytish» does and fills the field', async () => {
    quiz = null;
    mount(home());
    await settle();
    await openRecent();
    expect($('[data-orqaga]')).not.toBeNull();
    const goya = must('.kun-goya strong').textContent;
    click('[data-goya-yarat]');
    await settle();
    expect($('[data-orqaga]')).toBeNull();
    expect(field().value).toBe(goya);
  }, 60_000);
});
