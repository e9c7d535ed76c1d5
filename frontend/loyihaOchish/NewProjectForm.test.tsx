// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import fc from 'fast-check';
import * as buyruqlar from '../kopruk/buyruqlar';
import * as kopruk from '../kopruk/kopruk';
import { allTemplates, defaultTemplateId } from '../kutubxona';
import { FakeLibrary } from '../kutubxona/sinovKutubxona';
import { uiText } from '../matnlar';
import { newProject } from '../project';
import * as ssenariy from '../ssenariy';
import { $, mount, must, settle, text, typeInto, unmountAll } from '../ui/sinovYordami';
import { formLength, NewProjectForm } from './NewProjectForm';
import * as ochish from './ochish';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  invokeStandartJoy: vi.fn(),
}));
vi.mock('../kopruk/kopruk', async (asl) => ({ ...(await asl<typeof import('../kopruk/kopruk')>()), isDesktopShell: () => true, invokeCommand: vi.fn(), listenEvent: vi.fn() }));
vi.mock('../ssenariy', async (asl) => ({ ...(await asl<typeof import('../ssenariy')>()), createScriptWork: vi.fn() }));
vi.mock('./ochish', async (asl) => ({ ...(await asl<typeof import('./ochish')>()), createProject: vi.fn() }));

const mocked = { ...vi.mocked(buyruqlar), ...vi.mocked(ssenariy), ...vi.mocked(ochish) };
let lib: FakeLibrary;

beforeEach(() => {
  lib = new FakeLibrary();
  vi.mocked(kopruk.listenEvent).mockImplementation(lib.listen);
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const javob = lib.answer(buyruq, args);
    if (javob === null) throw `${buyruq}: sinovda yo'q`;
    return javob.javob;
  }) as typeof kopruk.invokeCommand);
  mocked.invokeStandartJoy.mockResolvedValue('/home/u/Downloads/Lumivar');
  mocked.createScriptWork.mockResolvedValue(undefined);
  mocked.createProject.mockImplementation(async (_b, t) => ({ papka: `${t.ota}/x`, loyiha: newProject(t.nom), media: { rasmBor: 0, rasmKerak: 0, klipBor: 0, klipKerak: 0, variantli: 0 }, promptlarBor: false, xabarlar: [] }));
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

/** Types into the topic's text area as a user does. */
function typeTopic(value: string): void {
  const area = must('textarea[name=mavzu]');
  act(() => {
    Object.getOwnPropertyDescriptor(HTMLTextAreaElement.prototype, 'value')!.set!.call(area, value);
    area.dispatchEvent(new Event('input', { bubbles: true }));
  });
}

const submit = () => act(async () => void must('[data-yangi-forma]').dispatchEvent(new Event('submit', { bubbles: true, cancelable: true })));

describe('the new-project form in automatic mode', () => {
  it('takes the topic into an empty or matching name, asks for a topic, and stores topic and length in the script work', async () => {
    const yaratildi = vi.fn();
    mount(<NewProjectForm boshlang={{ avto: true }} yaratildi={yaratildi} yop={() => undefined} />);
    await settle();
    const nom = must('input[name=nom]') as HTMLInputElement;
    typeTopic('Nega tush koramiz');
    expect(nom.value).toBe('Nega tush koramiz');
    typeTopic('Nega tush koramiz va ular nimani anglatadi');
    expect(nom.value).toBe('Nega tush koramiz va ular nimani anglatadi');
    // A name of the user's own stays.
    typeInto(nom, 'Tushlar');
    typeTopic('');
    expect(nom.value).toBe('Tushlar');

    await submit();
    expect(text('[data-yangi-xato]')).toBe(uiText('ssenariy.mavzuKerak'));
    expect(mocked.createProject).not.toHaveBeenCalled();

    typeTopic('Nega tush koramiz');
    typeInto(must('input[name=uzunlik]') as HTMLInputElement, '7.6');
    await submit();
    await settle();
    expect(mocked.createScriptWork).toHaveBeenCalledTimes(1);
    const ish = mocked.createScriptWork.mock.calls[0][1];
    expect(ish.mavzu).toBe('Nega tush koramiz');
    expect(ish.sozlama.davomiylik).toBe(8);
    expect(yaratildi).toHaveBeenCalledTimes(1);
  });

  it('without the automatic mode asks neither topic nor length', async () => {
    mount(<NewProjectForm boshlang={{}} yaratildi={() => undefined} yop={() => undefined} />);
    await settle();
    expect($('textarea[name=mavzu]')).toBeNull();
    expect($('input[name=uzunlik]')).toBeNull();
  });
});

describe('the new-project name counts characters, an emoji as one', () => {
  const letters = (n: number) => 'a'.repeat(n);
  it.each([
    ['an emoji and 101 letters keep the emoji and 99 letters', '', '😀' + letters(101), '😀' + letters(99)],
    ['99 letters take an emoji typed after them', letters(99), letters(99) + '😀', letters(99) + '😀'],
    ['100 letters refuse an emoji typed after them', letters(100), letters(100) + '😀', letters(100)],
    ['99 letters and an emoji refuse one more letter', letters(99) + '😀', letters(99) + '😀b', letters(99) + '😀'],
  ])('%s', async (_nom, before, typed, kept) => {
    mount(<NewProjectForm boshlang={{}} yaratildi={() => undefined} yop={() => undefined} />);
    await settle();
    const nom = must('input[name=nom]') as HTMLInputElement;
    // The browser's own limit counts UTF-16 units, so the field must not set one.
    expect(nom.maxLength).toBe(-1);
    if (before !== '') typeInto(nom, before);
    typeInto(nom, typed);
    expect(nom.value).toBe(kept);
    expect([...nom.value]).toHaveLength(Math.min([...typed].length, 100));
  });
});

describe('the new-project form while the library changes elsewhere', () => {
  const options = (name: string) => [...(must(`select[name=${name}]`) as HTMLSelectElement).options].map((o) => o.value);
  const value = (name: string) => (must(`select[name=${name}]`) as HTMLSelectElement).value;
  const choose = (name: string, v: string) => {
    const el = must(`select[name=${name}]`) as HTMLSelectElement;
    act(() => {
      el.value = v;
      el.dispatchEvent(new Event('change', { bubbles: true }));
    });
  };
  /** Lets the watches hear the writes and the form show them. */
  const heard = () =>
    act(async () => {
      for (let i = 0; i < 3; i += 1) {
        await new Promise((r) => setTimeout(r, 0));
        for (let j = 0; j < 20; j += 1) await Promise.resolve();
      }
    });

  it('offers a channel and a template made in another page without reopening, and the channel brings its template', async () => {
    mount(<NewProjectForm boshlang={{}} yaratildi={() => undefined} yop={() => undefined} />);
    await heard();
    expect(options('kanal')).toEqual(['']);

    lib.writeElsewhere('shablonlar', [{ id: 'o-fan', nom: 'Fan shabloni', davomiylik: 8 }]);
    lib.writeElsewhere('kanallar', [{ id: 'k-fan', nom: 'Fan kanali', format: '9:16', shablon: 'o-fan' }]);
    await heard();
    expect(options('kanal')).toEqual(['', 'k-fan']);
    expect(options('shablon')).toContain('o-fan');
    choose('kanal', 'k-fan');
    expect(value('shablon')).toBe('o-fan');
  });

  // The choices are held by id. Whatever other pages write meanwhile, each select shows the held
  // entry while it is stored and otherwise no channel or the default template, and the project is
  // made with exactly what they show.
  const channels = { 'k-1': 'tarixiy', 'k-2': 'o-a', 'k-3': 'o-b' } as const;
  const templates = ['o-a', 'o-b'] as const;
  type Step =
    | { tur: 'kanallar'; ids: (keyof typeof channels)[] }
    | { tur: 'shablonlar'; ids: (typeof templates)[number][] }
    | { tur: 'kanal' | 'shablon'; n: number };
  const step: fc.Arbitrary<Step> = fc.oneof(
    fc.record({ tur: fc.constant('kanallar' as const), ids: fc.shuffledSubarray(Object.keys(channels) as (keyof typeof channels)[]) }),
    fc.record({ tur: fc.constant('shablonlar' as const), ids: fc.shuffledSubarray([...templates]) }),
    fc.record({ tur: fc.constantFrom('kanal' as const, 'shablon' as const), n: fc.nat(20) }),
  );

  it('keeps each choice by id through lists written elsewhere, shows what it will use, and makes the project with it', async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { maxLength: 8 }), async (steps) => {
        lib = new FakeLibrary();
        mocked.createProject.mockClear();
        mocked.createScriptWork.mockClear();
        let storedChannels: (keyof typeof channels)[] = [];
        let storedTemplates: string[] = [];
        let kanal = '';
        let shablon: string = defaultTemplateId;
        mount(<NewProjectForm boshlang={{ nom: 'Sinov' }} yaratildi={() => undefined} yop={() => undefined} />);
        try {
          await heard();
          for (const s of steps) {
            if (s.tur === 'kanallar') {
              storedChannels = s.ids;
              lib.writeElsewhere('kanallar', s.ids.map((id) => ({ id, nom: id, shablon: channels[id] })));
            } else if (s.tur === 'shablonlar') {
              storedTemplates = s.ids;
              lib.writeElsewhere('shablonlar', s.ids.map((id) => ({ id, nom: id })));
            } else {
              const bor = options(s.tur);
              const v = bor[s.n % bor.length]!;
              choose(s.tur, v);
              if (s.tur === 'kanal') {
                kanal = v;
                if (v !== '') shablon = channels[v as keyof typeof channels];
              } else shablon = v;
            }
            await heard();
            const shownChannel = (storedChannels as string[]).includes(kanal) ? kanal : '';
            const shownTemplate = allTemplates([]).some((t) => t.id === shablon) || storedTemplates.includes(shablon) ? shablon : defaultTemplateId;
            expect(options('kanal')).toEqual(['', ...storedChannels]);
            expect(value('kanal')).toBe(shownChannel);
            expect(value('shablon')).toBe(shownTemplate);
          }
          await submit();
          await heard();
          expect(mocked.createProject.mock.calls[0]![1].kanalId).toBe(value('kanal') || null);
          expect(mocked.createScriptWork.mock.calls[0]![1].sozlama.shablon).toBe(value('shablon'));
        } finally {
          unmountAll();
        }
      }),
      { numRuns: 30 },
    );
  });
});

describe('formLength', () => {
  it.each([
    ['', null],
    ['  ', null],
    ['abc', null],
    ['0', 1],
    ['7,4', 7],
    ['19.5', 20],
    ['45', 20],
  ])('%j → %j', (matn, kutilgan) => expect(formLength(matn)).toBe(kutilgan));
});
