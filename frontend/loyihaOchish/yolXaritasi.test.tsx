// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { newProject, type ProjectDoc, type ProjectStatus, type Scene, type StepState } from '../project';
import type { FolderStatus } from '../kopruk/buyruqlar';
import { $, click, mount, settle, text, unmountAll } from '../ui/sinovYordami';
import type { StatusBackend } from './holat';
import { WizardProgress } from './RoadMap';
import {
  assignOwnFiles,
  emptyStatus,
  imageMethods,
  parseImageScreenDoc,
  roadStepCaption,
  scenesWithoutPrompts,
  serializeImageScreenDoc,
  shortIdList,
  statusPollMs,
  useProjectStatus,
} from './yolXaritasi';

afterEach(() => {
  unmountAll();
  vi.useRealTimers();
});

const scene = (id: string): Scene => ({ id, bob: '', tur: 'still', davomiylik: 5000, caption: '', harakat: '', sfx: [], fayl: '', matn: '' });
const project = (ids: string[]): ProjectDoc => newProject('Sinov', { sahnalar: ids.map(scene) }, new Date('2026-12-14T00:00:00Z'));

describe('step captions', () => {
  it.each<[string, StepState, string]>([
    ['images with scenes count pictures', { qadam: 'rasmlar', holat: 'jarayonda', bor: 3, jami: 7 }, '3 / 7 rasm'],
    ['a written script counts scenes', { qadam: 'ssenariy', holat: 'tayyor', jami: 12 }, '12 ta sahna'],
    ['decoration lists its three parts', { qadam: 'bezash', holat: 'jarayonda', qismlar: { musiqa: true, subtitr: false, aqlli: true } }, 'Musiqa ✓ · Subtitr — · Aqlli belgilar ✓'],
    ['export names its file', { qadam: 'eksport', holat: 'tayyor', fayl: 'video-2.mp4' }, 'video-2.mp4'],
    ['a skipped step says so', { qadam: 'ovoz', holat: 'kutmoqda', otkazildi: true }, "O'tkazib yuborildi"],
    ['otherwise the state', { qadam: 'youtube', holat: 'kutmoqda' }, 'Kutmoqda'],
  ])('%s', (_n, s, kutilgan) => {
    expect(roadStepCaption(s)).toBe(kutilgan);
  });
});

describe('image methods', () => {
  it.each([
    ['no prompts: own pictures recommended, the others need prompts', { promptlarBor: false, geminiRasm: true, tanlangan: null }, { flow: 'promptKerak', gemini: 'promptKerak', oz: 'tayyor' }, 'oz', 'oz'],
    ['prompts without a Gemini key: a stored gemini falls back to flow', { promptlarBor: true, geminiRasm: false, tanlangan: 'gemini' as const }, { flow: 'tayyor', gemini: 'kalitKerak', oz: 'tayyor' }, 'flow', 'flow'],
    ['prompts and a key: the stored choice holds', { promptlarBor: true, geminiRasm: true, tanlangan: 'gemini' as const }, { flow: 'tayyor', gemini: 'tayyor', oz: 'tayyor' }, 'flow', 'gemini'],
  ])('%s', (_n, kirish, holatlar, tavsiya, samarali) => {
    expect(imageMethods(kirish)).toEqual({ holatlar, tavsiya, samarali });
  });

  it('reads back what it stores and ignores anything else', () => {
    expect(parseImageScreenDoc(serializeImageScreenDoc('oz'))).toBe('oz');
    expect(JSON.parse(serializeImageScreenDoc('flow'))).toEqual({ versiya: 1, yol: 'flow' });
    for (const yomon of [null, '', '{', '[]', '{"yol":"boshqa"}']) expect(parseImageScreenDoc(yomon)).toBeNull();
  });

  it('shows ten missing scene ids then the rest as a count', () => {
    const ids = Array.from({ length: 14 }, (_, i) => `S${String(i + 1).padStart(3, '0')}`);
    expect(shortIdList(ids)).toBe('S001, S002, S003, S004, S005, S006, S007, S008, S009, S010 +4');
    expect(shortIdList(['S001'])).toBe('S001');
  });

  it('lists the scenes the prompt queue has no prompt for', () => {
    const navbat = '[S001]\nA cat\n\n[S003]\nA dog\n';
    expect(scenesWithoutPrompts(['S001', 'S002', 'S003'], navbat)).toEqual(['S002']);
    expect(scenesWithoutPrompts(['S001'], null)).toEqual(['S001']);
  });
});

describe('assignOwnFiles', () => {
  it('sends coded files to their scene and the rest in order to scenes without a picture, skipping non-media', () => {
    const r = assignOwnFiles(
      ['/d/foo S003 final.PNG', '/d/a.jpg', '/d/notes.txt', '/d/b.mp4', '/d/c.webp', '/d/d.jpg'],
      ['S001', 'S002', 'S003', 'S004'],
      { rasm: ['S002.png'], video: [] },
    );
    expect(r.otkazildi).toBe(1);
    expect(r.joylar).toEqual([
      { manba: '/d/foo S003 final.PNG', ichki: 'rasm', nom: 'S003.png' },
      { manba: '/d/a.jpg', ichki: 'rasm', nom: 'S001.jpg' },
      { manba: '/d/b.mp4', ichki: 'video', nom: 'S004.mp4' },
      { manba: '/d/c.webp', ichki: 'rasm', nom: 'S001.webp' },
      { manba: '/d/d.jpg', ichki: 'rasm', nom: 'S002.jpg' },
    ]);
  });

  it('never reuses a taken name and places nothing without scenes', () => {
    expect(assignOwnFiles(['/x/S001.png'], ['S001'], { rasm: ['S001.png', 'S001-2.png'], video: [] }).joylar[0]!.nom).toBe('S001-3.png');
    expect(assignOwnFiles(['/x/a.png'], [], { rasm: [], video: [] }).joylar).toEqual([]);
  });
});

function fakeStatus() {
  const oqishlar = { soni: 0 };
  const holat: FolderStatus = { bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] };
  const b: StatusBackend = {
    papkaHolati: async () => {
      oqishlar.soni++;
      return holat;
    },
    ssenariyOqi: async () => null,
    aqlliOqi: async () => null,
    seoOqi: async () => null,
  };
  return { b, oqishlar };
}

describe('useProjectStatus', () => {
  it('polls every 8 s only while the page is visible, and at once on focus', async () => {
    vi.useFakeTimers();
    const { b, oqishlar } = fakeStatus();
    const loyiha = project(['S001']);
    function Probe() {
      const h = useProjectStatus('/p', loyiha, 0, b);
      return <span data-h="">{h === null ? '-' : String(h.media.rasmKerak)}</span>;
    }
    let korinish: DocumentVisibilityState = 'visible';
    vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => korinish);
    mount(<Probe />);
    await act(async () => {
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(oqishlar.soni).toBe(1);
    expect(text('[data-h]')).toBe('1');
    await act(async () => {
      await vi.advanceTimersByTimeAsync(statusPollMs);
    });
    expect(oqishlar.soni).toBe(2);
    korinish = 'hidden';
    await act(async () => {
      await vi.advanceTimersByTimeAsync(statusPollMs * 3);
    });
    expect(oqishlar.soni).toBe(2);
    await act(async () => {
      window.dispatchEvent(new Event('focus'));
      await vi.advanceTimersByTimeAsync(0);
    });
    expect(oqishlar.soni).toBe(3);
  });
});

describe('WizardProgress', () => {
  const status = (o: Partial<ProjectStatus>): ProjectStatus => ({
    ...emptyStatus(project(['S001', 'S002'])),
    media: { rasmBor: 1, rasmKerak: 2, klipBor: 0, klipKerak: 0, variantli: 0 },
    ...o,
  });

  it('numbers the current step and continues it through its action', async () => {
    const och = vi.fn();
    mount(<WizardProgress holat={status({})} band={false} och={(amal) => (amal.tur === 'rasmlar' ? och : null)} />);
    await settle();
    expect(text('[data-yc-joriy]')).toBe('2-qadam, jami 6 · Rasmlar');
    expect($('[data-yc="skript"]')!.className).toContain('tayyor');
    click('[data-yc-davom]');
    expect(och).toHaveBeenCalledOnce();
  });

  it('says the user is there when the line sits on the current step, and is busy while work runs', () => {
    mount(<WizardProgress holat={status({})} band={false} och={() => () => {}} shuYerda="rasmlar" />);
    expect($('[data-yc-davom]')).toBeNull();
    expect(text('.yc-pastki .izoh')).toBe('Siz shu qadamdasiz');
    unmountAll();
    mount(<WizardProgress holat={status({})} band och={() => () => {}} />);
    expect(($('[data-yc-davom]') as HTMLButtonElement).disabled).toBe(true);
    expect(text('[data-yc-davom]')).toBe('Ish ketyapti…');
  });
});
