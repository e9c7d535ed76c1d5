// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeLibrary } from '../kutubxona/sinovKutubxona';
import { clipOf, doc, matn } from '../project/namuna';
import { setClipSettings } from '../project/tahrir/kliplar';
import type { ProjectDoc } from '../project/turlar';
import { readProjectStyle, styleSettingsOf } from '../project/uslub';
import { $, $$, click, mount, unmountAll } from '../ui/sinovYordami';
import { StyleChoice } from './UslubTanlov';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));

// The user's style as the project's clips carry it: red.
const eski = readProjectStyle({ id: 'o-kok', nom: "Ko'k", asos: 'marker', rang: '#ff0000' })!;
const yangi = { ...eski, rang: '#0000ff' };
let lib: FakeLibrary;

beforeEach(() => {
  lib = new FakeLibrary();
  vi.mocked(kopruk.listenEvent).mockImplementation(lib.listen);
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => lib.answer(buyruq, args)?.javob ?? null) as typeof kopruk.invokeCommand);
});

afterEach(unmountAll);

/** Lets the reads, the watches and the renders they cause settle. */
const settle = () =>
  act(async () => {
    for (let i = 0; i < 3; i += 1) {
      await new Promise((r) => setTimeout(r, 0));
      for (let j = 0; j < 20; j += 1) await Promise.resolve();
    }
  });

describe('the style choice of a text clip', () => {
  it.each([
    ['stored so when the clip is shown', true],
    ['edited in another page while the clip is shown', false],
  ])('offers the style %s and brings every clip of it up to date, saying how many changed', async (_nom, boshidan) => {
    lib = new FakeLibrary({ uslublar: [boshidan ? yangi : eski] });
    const sozlama = styleSettingsOf(eski) as Record<string, string>;
    let loyiha: ProjectDoc = doc({ kliplar: [matn('t1', 0, 1000, { sozlama }), matn('t2', 1000, 1000, { sozlama }), matn('t3', 2000, 1000)] });
    const tahrir = (f: (l: ProjectDoc) => ProjectDoc) => {
      loyiha = f(loyiha);
    };
    mount(<StyleChoice klip={clipOf(loyiha, 't1')} tahrir={tahrir} qoy={(l, yamoq) => setClipSettings(l, ['t1'], yamoq)} />);
    await settle();
    if (!boshidan) {
      expect($('[data-uslub-yangila]')).toBeNull();
      lib.writeElsewhere('uslublar', [yangi]);
      await settle();
    }
    click('[data-uslub-yangila]');
    expect([clipOf(loyiha, 't1').sozlama.uslubRang, clipOf(loyiha, 't2').sozlama.uslubRang]).toEqual(['#0000ff', '#0000ff']);
    expect($$('[data-uslub-yangilandi]').map((e) => e.textContent)).toEqual(["2 ta klip yangi uslubga o'tdi."]);
  });
});
