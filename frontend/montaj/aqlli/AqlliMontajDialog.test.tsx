// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { doc, rasm } from '../../project/namuna';
import type { Ms } from '../../project/birlik';
import type { ProjectDoc, Scene } from '../../project/turlar';
import { $, $$, click, mount, unmountAll } from '../../ui/sinovYordami';
import { AqlliMontajDialog } from './AqlliMontajDialog';

vi.mock('../../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

const scene = (id: string, bob: string, matn: string): Scene => ({ id, bob, tur: 'still', davomiylik: 4000 as Ms, caption: '', harakat: '', sfx: [], fayl: '', matn });
const project = doc({
  sahnalar: [
    scene('S001', 'Kirish', 'Piramidalar qanday qurilgan?'),
    scene('S002', 'Toshlar', 'Har bir tosh ikki tonnadan og\u2018ir.'),
    scene('S003', 'Ishchilar', 'Quruvchilar qul emas, haq oladigan ishchilar edi.'),
  ],
});

const settle = () => act(async () => {
  for (let i = 0; i < 30; i += 1) await Promise.resolve();
});

let asked: number;
let answer: (matn: string) => void;
/** The stored `natija.json`, when there is one. */
let saved: string | null;

beforeEach(() => {
  asked = 0;
  saved = null;
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: { nom?: string }) => {
    if (buyruq === 'aqlli_oqi' && args?.nom === 'natija.json' && (args as { versiya?: boolean }).versiya) return { qiymat: saved, versiya: String(saved?.length ?? ''), yol: '/natija.json' };
    if (buyruq === 'aqlli_oqi') return args?.nom === 'natija.json' ? saved : null;
    if (buyruq === 'sozlar_oqi') return null;
    if (buyruq === 'aqlli_yoz') {
      if (args?.nom === 'natija.json') saved = (args as { matn: string }).matn;
      return { qiymat: null, versiya: String(saved?.length ?? ''), yol: '/natija.json' };
    }
    if (buyruq === 'ai_bekor') return null;
    if (buyruq === 'kalit_holati') return { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
    if (buyruq === 'ai_sozlama_oqi') return { gemini: 'gemini-3.8-flash', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '2K', boshqaKoordinata: '1000', boshqaParam: '', asosiyXizmat: '' };
    if (buyruq === 'papka_holati') return { rasm: [], video: [], promptlar: null };
    if (buyruq === 'ai_yoz') {
      asked += 1;
      // Each section's answer arrives only when the test lets it.
      return new Promise<{ matn: string }>((hal) => (answer = (matn) => hal({ matn })));
    }
    throw new Error(`${buyruq} kutilmagan`);
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

describe('the smart-montage window', () => {
  it('closed during a run, it stops: the request under way is cancelled and no further section is asked', async () => {
    mount(<AqlliMontajDialog papka="/loyihalar/Misr" loyiha={project} klipYoli={() => null} qollash={(f) => f(project)} setPleyhed={() => {}} yop={() => {}} />);
    await settle();
    click('[data-aqlli-boshla]');
    await settle();
    expect(asked).toBe(1);
    unmountAll();
    expect(vi.mocked(kopruk.invokeCommand).mock.calls.filter(([b]) => b === 'ai_bekor')).toHaveLength(1);
    // The cancelled call still answers (as a reply that came in just before the cancel).
    await act(async () => answer('```json\n{"marks":[]}\n```'));
    await settle();
    expect(asked).toBe(1);
  });

  /** A stored answer holding one big word for a scene. */
  const bigWord = (sahna: string) =>
    JSON.stringify({ versiya: 1, guruhlar: [{ nom: 'Kirish', izi: '', nomzodlar: [{ tur: 'katta', sahna, soz: 'Piramidalar qanday', yozuv: 'Piramidalar', sabab: '' }] }] });
  // The first scene on the timeline as a picture, so that its marks can be placed.
  const shown = { ...project, kliplar: [rasm('k1', 0, 4000, { manba: { tur: 'sahna', sahnaId: 'S001' } })] };

  it.each([
    ['with no answer saved', null, project, "0 ta belgi qo'yildi.", false],
    ["with a saved mark for a scene that is not in the project", bigWord('S009'), shown, "0 ta belgi qo'yildi.", false],
    ['with a saved mark for a scene on the timeline', bigWord('S001'), shown, "1 ta belgi qo'yildi.", true],
  ])('«Qo\'llash (saqlangan javobdan)» runs the pass %s; it says the marks are on the timeline only when one is', async (_n, natija, loyiha, qoyildi, tayyor) => {
    saved = natija;
    let laid = 0;
    const qollash = <R extends { loyiha: ProjectDoc }>(f: (l: ProjectDoc) => R) => {
      laid += 1;
      return f(loyiha);
    };
    mount(<AqlliMontajDialog papka="/loyihalar/Misr" loyiha={loyiha} klipYoli={() => null} qollash={qollash} setPleyhed={() => {}} yop={() => {}} />);
    await settle();
    const qoy = $('[data-aqlli-qoy]') as HTMLButtonElement;
    expect(qoy.textContent).toBe("Qo'llash (saqlangan javobdan)");
    expect(qoy.disabled).toBe(false);
    click(qoy);
    await settle();
    expect(laid).toBe(1);
    expect(asked).toBe(0);
    const lines = $$('[data-aqlli-hisobot] p').map((e) => e.textContent);
    expect(lines).toContain(qoyildi);
    expect(lines.includes('Tayyor: belgilar taymlaynda.')).toBe(tayyor);
  });

  it('«Boshlash» counts the requests left, and once every answer is saved it is gone and applying is the main action', async () => {
    mount(<AqlliMontajDialog papka="/loyihalar/Misr" loyiha={project} klipYoli={() => null} qollash={(f) => f(project)} setPleyhed={() => {}} yop={() => {}} />);
    await settle();
    expect($('[data-aqlli-boshla]')?.textContent).toBe("Boshlash (3 ta so'rov)");
    expect($('[data-aqlli-qoy]')?.className).toBe('tugma');
    click('[data-aqlli-boshla]');
    for (let i = 0; i < 3; i += 1) {
      await settle();
      await act(async () => answer('{"marks":[]}'));
    }
    await settle();
    expect(asked).toBe(3);
    expect($('[data-aqlli-boshla]')).toBeNull();
    expect($('[data-aqlli-qoy]')?.className).toBe('tugma asosiy-tugma');
  });
});
