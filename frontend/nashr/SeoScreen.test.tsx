// @vitest-environment happy-dom
// The SEO texts asked from the AI are laid onto the document as it is when the reply comes.
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as ai from '../kopruk/buyruqlar/ai';
import * as ssenariy from '../kopruk/buyruqlar/ssenariy';
import type { AiAnswer } from '../kopruk/buyruqlar/turlar';
import { doc, video } from '../project/namuna';
import { click, mount, must, settle, unmountAll } from '../ui/sinovYordami';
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
