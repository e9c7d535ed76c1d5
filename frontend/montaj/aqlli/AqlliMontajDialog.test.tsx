// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../../kopruk/kopruk';
import { doc } from '../../project/namuna';
import type { Ms } from '../../project/birlik';
import type { Scene } from '../../project/turlar';
import { click, mount, unmountAll } from '../../ui/sinovYordami';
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

beforeEach(() => {
  asked = 0;
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string) => {
    if (buyruq === 'aqlli_oqi' || buyruq === 'sozlar_oqi') return null;
    if (buyruq === 'aqlli_yoz' || buyruq === 'ai_bekor') return null;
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
});
