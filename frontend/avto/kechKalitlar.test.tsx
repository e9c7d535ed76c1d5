// @vitest-environment happy-dom
// A topic typed into the automatic mode's field and started with «Boshlash», with keys that come
// late, as WebKitGTK hands them over: some after the click while the start waits for the field's
// last keys, and some after the script step has started. Each key lands in the focused field at its
// caret, and a disabled field takes none.
import fc from 'fast-check';
import { act } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { newProject } from '../project';
import { emptyScriptWork, readScriptWork, scriptWorkDoc } from '../ssenariy/ish';
import { $, mount, must, typeKey, unmountAll } from '../ui/sinovYordami';
import { maxTypingQuietMs } from '../ui/useTypingSettled';
import { AvtoScreen } from './AvtoScreen';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

const papka = '/loyihalar/Misr';
let ishJson: FakeStoredDocument;
let asked: string[];
/** While set, the host answers nothing until it resolves. */
let held: Promise<void> | null;

function host(): void {
  ishJson = new FakeStoredDocument(`${papka}/ssenariy/ish.json`, scriptWorkDoc({ ...emptyScriptWork({ xizmat: 'gemini', shablon: 'ilmiy' }), mavzu: '' }));
  asked = [];
  held = null;
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    if (held !== null) await held;
    const a = (args ?? {}) as Record<string, unknown>;
    switch (buyruq) {
      case 'ssenariy_oqi':
        return ishJson.read(a);
      case 'ssenariy_yoz':
        return ishJson.write(a);
      case 'kalit_holati':
        return { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
      case 'ai_sozlama_oqi':
        return { gemini: 'gemini-3.8-flash', chatgpt: '', claude: '', boshqa: '', boshqaUrl: '', rasmModel: '', rasmOlcham: '2K', boshqaKoordinata: '1000', boshqaParam: '', asosiyXizmat: '' };
      case 'ai_yoz':
        asked.push((a.sorov as { matn: string }).matn);
        // The reply never comes: only the request matters here.
        return new Promise(() => {});
      default:
        return null;
    }
  }) as typeof kopruk.invokeCommand);
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  unmountAll();
  vi.useRealTimers();
  vi.clearAllMocks();
});

const wait = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

const key = (harf: string) => typeKey(harf);

/** A topic as people type one: words of letters with one space between them. */
const topic = fc
  .array(fc.stringMatching(/^[A-Za-z][a-z]{0,7}$/), { minLength: 1, maxLength: 4 })
  .map((sozlar) => sozlar.join(' '));

/** `n` places in order from `min` to `max`. */
const places = (n: number, min: number, max: number): fc.Arbitrary<number[]> =>
  n === 0 ? fc.constant([]) : fc.integer({ min, max }).chain((i) => places(n - 1, i, max).map((rest) => [i, ...rest]));

/**
 * A topic with where the click comes (after at least one key), where the script step starts, and
 * where the host has saved and read the work for it.
 */
const lateKeys = topic.chain((matn) => places(3, 1, matn.length).map(([bosildi, boshlandi, oqildi]) => [matn, bosildi!, boshlandi!, oqildi!] as const));

describe('the automatic mode started with keys still on their way', () => {
  it('starts the script step with the whole topic, stores it and keeps it in the field, wherever the late keys land', async () => {
    await fc.assert(
      fc.asyncProperty(lateKeys, async ([matn, bosildi, boshlandi, oqildi]) => {
        try {
          host();
          mount(<AvtoScreen papka={papka} loyiha={newProject('Misr')} orqaga={() => {}} montajOch={() => {}} />);
          await wait(50);
          const maydon = must('[data-avto-mavzu]') as HTMLTextAreaElement;
          act(() => maydon.focus());
          for (const harf of matn.slice(0, bosildi)) {
            key(harf);
            await wait(120);
          }
          const tugma = must('[data-avto-boshla]');
          act(() => {
            tugma.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
            tugma.dispatchEvent(new MouseEvent('click', { bubbles: true }));
          });
          // Keys while the start waits for the field to be quiet.
          for (const harf of matn.slice(bosildi, boshlandi)) {
            key(harf);
            await wait(100);
          }
          // The step starts, and the host is slow to save and read the work: keys come meanwhile,
          // and after it, as a page that was busy gets them one by one.
          let answer!: () => void;
          held = new Promise((r) => (answer = r));
          await wait(maxTypingQuietMs);
          expect($('[data-avto-toxtat]')).not.toBeNull();
          for (const harf of matn.slice(boshlandi, oqildi)) key(harf);
          held = null;
          answer();
          await wait(5);
          for (const harf of matn.slice(oqildi)) {
            key(harf);
            await wait(30);
          }
          await wait(maxTypingQuietMs);
          expect(asked.length).toBe(1);
          expect(asked[0]).toContain(`${matn}`);
          expect(readScriptWork(ishJson.qiymat).ish?.mavzu).toBe(matn);
          expect(maydon.value).toBe(matn);
        } finally {
          unmountAll();
        }
      }),
      { numRuns: 25 },
    );
    // The page's clock is faked; room for a loaded machine to stretch the runs themselves.
  }, 120_000);
});
