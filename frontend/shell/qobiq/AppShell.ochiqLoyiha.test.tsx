// @vitest-environment happy-dom
// The shell's side of an open project: the continue button in the side panel and the status polling
// that stops while the projects view is hidden. The projects view is a stand-in that reports a project.
import { useContext, useEffect, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../../kopruk/buyruqlar';
import { StatusPollingContext } from '../../loyihaOchish/yolXaritasi';
import { newProject } from '../../project';
import { $, $$, click, mount, settle, unmountAll } from '../../ui/sinovYordami';
import { AppShell } from './AppShell';
import type { ProjectsViewProps } from './loyihalarKorinishi';

vi.mock('../../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar')>()),
  isDesktopShell: vi.fn(() => false),
  invokeSonggilarOqi: vi.fn(() => Promise.resolve({ versiya: 1, loyihalar: [{ yol: '/a' }] })),
  invokeYangilanishTekshir: vi.fn(() => Promise.resolve(null)),
  invokeKalitHolati: vi.fn(() => Promise.reject('yopiq')),
  onKeySwitched: vi.fn(() => Promise.resolve(() => {})),
  invokePapkaHolati: vi.fn(),
  invokeSsenariyOqi: vi.fn(() => Promise.resolve(null)),
  invokeAqlliOqi: vi.fn(() => Promise.resolve(null)),
  invokeSeoOqi: vi.fn(() => Promise.resolve(null)),
}));

const loyiha = newProject('Tush', {
  sahnalar: [{ id: 'S001', bob: '', tur: 'still', davomiylik: 3000, caption: '', harakat: '', sfx: [], fayl: 'rasm/S001.png', matn: 'Gap.' }],
});

/** Records the polling switch the shell gives the projects view, render by render. */
const pollingSeen: boolean[] = [];

vi.mock('./bosh/BoshSahifa', () => ({
  BoshSahifa: (p: ProjectsViewProps): ReactElement => {
    const yoqilgan = useContext(StatusPollingContext);
    pollingSeen.push(yoqilgan);
    useEffect(() => p.ochiqOzgar({ papka: '/home/u/Tush', loyiha, band: false }), []);
    return <div data-soxta-loyiha="" />;
  },
}));

const mocked = vi.mocked(buyruqlar);

beforeEach(() => {
  pollingSeen.length = 0;
  mocked.invokePapkaHolati.mockResolvedValue({ bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] });
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

describe('an open project while another section shows', () => {
  it('puts the continue button first in the navigation, polls only outside the hidden view, and leads back', async () => {
    mount(<AppShell />);
    await settle();
    expect($('[data-yon-davom]')).toBeNull();
    expect(pollingSeen.at(-1)).toBe(true);

    click('[data-nav="mavzular"]');
    await settle();
    expect(pollingSeen.at(-1)).toBe(false);
    const nav = $('aside nav')!;
    const birinchi = nav.firstElementChild as HTMLElement;
    expect(birinchi.dataset.yonDavom).toBe('/home/u/Tush');
    expect(birinchi.textContent).toBe('«Tush»: Rasmlar qadamini davom ettirish');

    click('[data-yon-davom]');
    await settle();
    expect($$('.nav.faol').map((b) => b.dataset.nav)).toEqual(['loyihalar']);
    expect($('[data-yon-davom]')).toBeNull();
    expect(pollingSeen.at(-1)).toBe(true);
    expect($('[data-soxta-loyiha]')).not.toBeNull();
  });

  it('a kept project comes back scrolled where it was left, while other sections open at their top', async () => {
    mount(<AppShell />);
    await settle();
    const main = $('main.asosiy')!;
    main.scrollTop = 640;
    main.dispatchEvent(new Event('scroll'));

    click('[data-nav="mavzular"]');
    await settle();
    expect(main.scrollTop).toBe(0);
    main.scrollTop = 90;
    main.dispatchEvent(new Event('scroll'));
    click('[data-nav="loyihalar"]');
    await settle();
    expect(main.scrollTop).toBe(640);
  });
});
