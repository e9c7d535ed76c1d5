// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { makeClip } from '../project/hujjat';
import { doc, rasm } from '../project/namuna';
import { parseMontageSteps, serializeMontageSteps, type MontageStepsDoc } from '../project/yol';
import { click, must, settle, text, mount, unmountAll } from '../ui/sinovYordami';
import { MontageSubSteps } from './MontajQadamlari';

// The stored `montaj-qadam.json`, as the program reads and writes it.
let stored: string | null = null;
vi.mock('../loyihaOchish/holat', async (asl) => {
  const yol = await import('../project/yol');
  return {
    ...(await asl<typeof import('../loyihaOchish/holat')>()),
    loadProjectStatus: async (_papka: string, loyiha: never) => {
      const { emptyStatus: bosh } = await import('../loyihaOchish/yolXaritasi');
      const h = yol.parseMontageSteps(stored);
      return { ...bosh(loyiha), otkazilgan: h.otkazilgan, aqlliQollandi: h.aqlliQollandi };
    },
    changeMontageSteps: async (_papka: string, f: (h: MontageStepsDoc) => MontageStepsDoc) => {
      const h = f(yol.parseMontageSteps(stored));
      stored = yol.serializeMontageSteps(h);
      return h;
    },
  };
});

afterEach(() => {
  unmountAll();
  stored = null;
});

// Assembled (scene pictures on the main track) and narrated, with the smart montage applied: music is next.
const loyiha = doc({
  kliplar: [rasm('k1', 0, 5000), makeClip({ id: 'n', yolakId: 'y-ovoz', turi: 'ovoz', boshlanish: 0, davomiylik: 5000, manba: { tur: 'fayl', yol: '/l/ovoz/01.mp3' } })],
});

describe('the montage sub-steps strip', () => {
  it('names the sub-step that is next, opens its place, and stores a skip and its undo', async () => {
    stored = serializeMontageSteps({ otkazilgan: [], aqlliQollandi: true });
    const ochildi: string[] = [];
    mount(<MontageSubSteps papka="/l" loyiha={loyiha} och={(q) => ochildi.push(q)} ochilmas={() => null} xato={() => undefined} />);
    await settle();
    expect(text('[data-mq-son]')).toBe('Montaj: 4-qadam, jami 5 · Musiqa');
    click('[data-mq-och]');
    expect(ochildi).toEqual(['musiqa']);

    click('[data-mq-otkaz]');
    await settle();
    await settle();
    expect(parseMontageSteps(stored).otkazilgan).toEqual(['musiqa']);
    expect(text('[data-mq-son]')).toBe('Montaj: 5-qadam, jami 5 · Eksport');
    expect(must('[data-mq-och]').textContent).toBe('Eksport qilish');

    click('[data-mq-qaytar]');
    await settle();
    await settle();
    expect(parseMontageSteps(stored).otkazilgan).toEqual([]);
    expect(text('[data-mq-son]')).toBe('Montaj: 4-qadam, jami 5 · Musiqa');
  });

  it('keeps a window that would change the project shut in a read-only editor, and says why', async () => {
    const sabab = "Bu loyiha boshqa oynada tahrirlanmoqda: bu yerda faqat ko'rish mumkin.";
    const ochildi: string[] = [];
    const ovozsiz = doc({ kliplar: [rasm('k1', 0, 5000)] });
    mount(<MontageSubSteps papka="/l" loyiha={ovozsiz} och={(q) => ochildi.push(q)} ochilmas={(q) => (q === 'ovoz' ? sabab : null)} xato={() => undefined} />);
    await settle();
    const tugma = must('[data-mq-och]') as HTMLButtonElement;
    expect(tugma.textContent).toBe('Diktor oynasini ochish');
    expect(tugma.disabled).toBe(true);
    expect(tugma.title).toBe(sabab);
    click('[data-mq-och]');
    expect(ochildi).toEqual([]);
  });
});
