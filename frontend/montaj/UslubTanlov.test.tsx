// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { clipOf, doc, matn } from '../project/namuna';
import { setClipSettings } from '../project/tahrir/kliplar';
import type { ProjectDoc } from '../project/turlar';
import { readProjectStyle, styleSettingsOf } from '../project/uslub';
import { $$, click, mount, settle, unmountAll } from '../ui/sinovYordami';
import { StyleChoice } from './UslubTanlov';

// The user's style as stored now: blue; the project's clips still carry its red version.
const eski = readProjectStyle({ id: 'o-kok', nom: "Ko'k", asos: 'marker', rang: '#ff0000' })!;
const yangi = { ...eski, rang: '#0000ff' };
vi.mock('../kopruk/buyruqlar/katalog', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar/katalog')>()),
  invokeUslublarOqi: async () => ({ versiya: 1, uslublar: [yangi] }),
}));

afterEach(unmountAll);

describe('the style choice of a text clip', () => {
  it('brings every clip of an edited style up to date and says how many changed', async () => {
    const sozlama = styleSettingsOf(eski) as Record<string, string>;
    let loyiha: ProjectDoc = doc({ kliplar: [matn('t1', 0, 1000, { sozlama }), matn('t2', 1000, 1000, { sozlama }), matn('t3', 2000, 1000)] });
    const tahrir = (f: (l: ProjectDoc) => ProjectDoc) => {
      loyiha = f(loyiha);
    };
    mount(<StyleChoice klip={clipOf(loyiha, 't1')} tahrir={tahrir} qoy={(l, yamoq) => setClipSettings(l, ['t1'], yamoq)} />);
    await settle();
    click('[data-uslub-yangila]');
    expect([clipOf(loyiha, 't1').sozlama.uslubRang, clipOf(loyiha, 't2').sozlama.uslubRang]).toEqual(['#0000ff', '#0000ff']);
    expect($$('[data-uslub-yangilandi]').map((e) => e.textContent)).toEqual(["2 ta klip yangi uslubga o'tdi."]);
  });
});
