// @vitest-environment happy-dom
// The SEO texts asked from the AI are laid onto the document as it is when the reply comes; each change is
// saved as `seo.json` and `seo.txt`, one save after the other, and the screen says it is saved only when
// both files hold the texts it shows.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as ai from '../kopruk/buyruqlar/ai';
import * as ssenariy from '../kopruk/buyruqlar/ssenariy';
import type { AiAnswer } from '../kopruk/buyruqlar/turlar';
import { doc, video } from '../project/namuna';
import { $, click, mount, must, settle, text, unmountAll } from '../ui/sinovYordami';
import type { PublishContext } from './kontekst';
import { SeoScreen } from './SeoScreen';
import { seoDoc, emptySeoDoc } from './seoHujjat';
import { saveDelayMs } from './useKechikibSaqla';

vi.mock('../kopruk/buyruqlar/ssenariy', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/ssenariy')>()),
  invokeSeoOqi: vi.fn(),
  invokeSeoYoz: vi.fn(),
}));
vi.mock('../kopruk/buyruqlar/ai', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/ai')>()),
  invokeAiYoz: vi.fn(),
}));
vi.mock('../render/eksport/arxiv', () => ({ archiveKeeper: () => ({ scheduleArchiveUpdate: () => {} }) }));

const answer = JSON.stringify({ titles: [{ title: 'Why we dream', score: 90, reason: 'r' }], hook: 'Every night.', about: 'The brain.', cta: 'Subscribe.', hashtags: ['#dreams'], tags: ['dreams'] });

const ctx: PublishContext = {
  ish: null,
  kalitlar: { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false },
  sozlama: { gemini: 'gemini-3.8-flash', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '2K', boshqaKoordinata: '1000', boshqaParam: '', asosiyXizmat: '' },
  kanallar: [],
  kanal: null,
  shablon: null,
  shablonlar: [],
};

let seoJson: string | null;
let release: () => void;

beforeEach(() => {
  seoJson = JSON.stringify(seoDoc({ ...emptySeoDoc(), til: 'en', bosh: 'Old hook.' }));
  vi.mocked(ssenariy.invokeSeoOqi).mockImplementation(async (_p, nom) => (nom === 'seo.json' ? seoJson : null));
  vi.mocked(ssenariy.invokeSeoYoz).mockImplementation(async (_p, nom, matn) => {
    if (nom === 'seo.json') seoJson = matn;
    return `/p/seo/${nom}`;
  });
  vi.mocked(ai.invokeAiYoz).mockImplementation(
    () => new Promise<AiAnswer>((hal) => (release = () => hal({ matn: answer, manbalar: [], kesildi: false, keshdan: false }))),
  );
});

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

describe('the SEO texts asked from the AI', () => {
  it('keep the chapters switch turned off while the reply was awaited', async () => {
    mount(<SeoScreen papka="/p" loyiha={doc({ kliplar: [video('k1', 0, 60_000)] })} ctx={ctx} xizmat="gemini" setXizmat={() => {}} />);
    await settle();
    click('[data-seo-yoz]');
    await settle();
    const boblar = must('input[type="checkbox"]') as HTMLInputElement;
    expect(boblar.checked).toBe(true);
    click(boblar);
    await settle();
    act(() => release());
    await settle();
    await act(() => new Promise((r) => setTimeout(r, saveDelayMs + 50)));
    const saved = JSON.parse(seoJson!) as { boblarQosh: boolean; bosh: string };
    expect(saved.bosh).toBe('Every night.');
    expect(saved.boblarQosh).toBe(false);
  });
});

/** A write the fake back end has been asked for and has not answered yet. */
interface Write {
  nom: string;
  matn: string;
  land: () => Promise<void>;
  fail: (xato: string) => Promise<void>;
}

describe("the SEO texts' two files", () => {
  let disk: Record<string, string>;
  let waiting: Write[];
  let log: string[];
  const hooks = ['First hook.', 'Second hook.', 'Third hook.', 'Fourth hook.'];
  /** The write as "<file>: <hook it holds>". */
  const entry = (nom: string, matn: string) => `${nom}: ${hooks.find((h) => matn.includes(h)) ?? '-'}`;

  beforeEach(() => {
    vi.useFakeTimers();
    disk = { 'seo.json': seoJson! };
    waiting = [];
    log = [];
    vi.mocked(ssenariy.invokeSeoOqi).mockImplementation(async (_p, nom) => disk[nom] ?? null);
    vi.mocked(ssenariy.invokeSeoYoz).mockImplementation(
      (_p, nom, matn) =>
        new Promise<string>((hal, rad) => {
          log.push(entry(nom, matn));
          const done = (f: () => void) => async () => {
            waiting.splice(waiting.indexOf(w), 1);
            f();
            await settle();
          };
          const w: Write = {
            nom,
            matn,
            land: done(() => {
              disk[nom] = matn;
              hal(`/p/seo/${nom}`);
            }),
            fail: (xato) => done(() => rad(xato))(),
          };
          waiting.push(w);
        }),
    );
  });

  const open = async () => {
    mount(<SeoScreen papka="/p" loyiha={doc({ kliplar: [video('k1', 0, 60_000)] })} ctx={ctx} xizmat="gemini" setXizmat={() => {}} />);
    await settle();
  };
  const hookField = () => must('[data-seo-maydon="bosh"]') as HTMLTextAreaElement;
  const type = (matn: string) => {
    const field = hookField();
    act(() => {
      Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(field, matn);
      field.dispatchEvent(new Event('input', { bubbles: true }));
    });
  };
  const quiet = async () => {
    act(() => vi.advanceTimersByTime(saveDelayMs));
    await settle();
  };
  const only = (): Write => {
    expect(waiting).toHaveLength(1);
    return waiting[0];
  };
  const saved = () => $('[data-seo-saqlandi]') !== null;
  /** Both files hold the texts the screen shows. */
  const inStep = () => {
    const hook = hookField().value;
    return (JSON.parse(disk['seo.json']) as { bosh: string }).bosh === hook && (disk['seo.txt'] ?? '').includes(`TAVSIF\n${hook}\n`);
  };

  it('writes one save after the other, the newest texts last, and says saved only when both files hold them', async () => {
    await open();
    type(hooks[0]);
    await quiet();
    expect(log).toEqual(['seo.json: First hook.']);

    // Changes made while the first save is being written wait for it, and only the newest is written then.
    type(hooks[1]);
    await quiet();
    type(hooks[2]);
    await quiet();
    expect(waiting).toHaveLength(1);
    await only().land();
    expect(log).toEqual(['seo.json: First hook.', 'seo.txt: First hook.']);
    expect(saved()).toBe(false);
    await only().land();
    expect(saved()).toBe(false);
    expect(log).toEqual(['seo.json: First hook.', 'seo.txt: First hook.', 'seo.json: Third hook.']);
    await only().land();
    expect(saved()).toBe(false);
    await only().land();
    expect(log).toEqual(['seo.json: First hook.', 'seo.txt: First hook.', 'seo.json: Third hook.', 'seo.txt: Third hook.']);
    expect(saved()).toBe(true);
    expect(text('[data-seo-saqlandi]')).toBe('Saqlandi: /p/seo/seo.txt');
    expect(inStep()).toBe(true);

    // A change hides the status until its own save has landed in both files.
    type(hooks[3]);
    expect(saved()).toBe(false);
    await quiet();
    await only().land();
    expect(saved()).toBe(false);
    await only().land();
    expect(saved()).toBe(true);
    expect(inStep()).toBe(true);
  });

  it('says when either file could not be written, and writes both again when the screen closes', async () => {
    await open();
    type(hooks[0]);
    await quiet();
    await only().land();
    await only().fail("seo.txt faylini yozib bo'lmadi: No space left on device");
    expect(text('[data-seo-saqlash-xato]')).toBe("SEO matnlarini saqlab bo'lmadi: seo.txt faylini yozib bo'lmadi: No space left on device");
    expect(saved()).toBe(false);
    expect(hookField().value).toBe(hooks[0]);

    // Nothing else changes; closing the screen writes the texts that did not land.
    unmountAll();
    await settle();
    await only().land();
    await only().land();
    expect(log).toEqual(['seo.json: First hook.', 'seo.txt: First hook.', 'seo.json: First hook.', 'seo.txt: First hook.']);
    expect(disk['seo.txt']).toContain(`TAVSIF\n${hooks[0]}\n`);
  });

  it('clears the failure once a later save lands', async () => {
    await open();
    type(hooks[0]);
    await quiet();
    await only().fail("seo.json faylini yozib bo'lmadi: Permission denied");
    expect(text('[data-seo-saqlash-xato]')).toBe("SEO matnlarini saqlab bo'lmadi: seo.json faylini yozib bo'lmadi: Permission denied");
    // The plain text was not written over a JSON that failed.
    expect(log).toEqual(['seo.json: First hook.']);
    type(hooks[1]);
    await quiet();
    await only().land();
    await only().land();
    expect($('[data-seo-saqlash-xato]')).toBeNull();
    expect(saved()).toBe(true);
    expect(inStep()).toBe(true);
  });
});
