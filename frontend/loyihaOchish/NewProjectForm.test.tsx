// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import * as buyruqlar from '../kopruk/buyruqlar';
import * as kopruk from '../kopruk/kopruk';
import { documentWrittenEvent } from '../kopruk/hujjatlar';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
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
let kanallar: FakeStoredDocument;
let shablonlar: FakeStoredDocument;
// The page subscribes to document writes once, for all its views: the handler outlives a test.
const heard: ((yuk: unknown) => void)[] = [];

beforeEach(() => {
  kanallar = new FakeStoredDocument('/d/kanallar.json', { versiya: 1, kanallar: [] });
  shablonlar = new FakeStoredDocument('/d/shablonlar.json', { versiya: 1, shablonlar: [] });
  vi.mocked(kopruk.listenEvent).mockImplementation(async (olay, f) => {
    if (olay === documentWrittenEvent) heard.push(f as (yuk: unknown) => void);
    return () => {};
  });
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    if (buyruq === 'kanallar_oqi') return kanallar.read(args);
    if (buyruq === 'shablonlar_oqi') return shablonlar.read(args);
    throw `${buyruq}: sinovda yo'q`;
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

describe('the new-project form while the library changes elsewhere', () => {
  it('offers a channel and a template made in another page without reopening, and the channel brings its template', async () => {
    mount(<NewProjectForm boshlang={{}} yaratildi={() => undefined} yop={() => undefined} />);
    await settle();
    const options = (name: string) => [...(must(`select[name=${name}]`) as HTMLSelectElement).options].map((o) => o.value);
    expect(options('kanal')).toEqual(['']);

    await act(async () => {
      shablonlar.set({ versiya: 1, shablonlar: [{ id: 'o-fan', nom: 'Fan shabloni', davomiylik: 8 }] });
      kanallar.set({ versiya: 1, kanallar: [{ id: 'k-fan', nom: 'Fan kanali', format: '9:16', shablon: 'o-fan' }] });
      for (const g of heard) {
        g({ yol: shablonlar.yol, versiya: shablonlar.versiya });
        g({ yol: kanallar.yol, versiya: kanallar.versiya });
      }
    });
    await settle();
    expect(options('kanal')).toEqual(['', 'k-fan']);
    expect(options('shablon')).toContain('o-fan');
    const kanal = must('select[name=kanal]') as HTMLSelectElement;
    act(() => {
      kanal.value = 'k-fan';
      kanal.dispatchEvent(new Event('change', { bubbles: true }));
    });
    expect((must('select[name=shablon]') as HTMLSelectElement).value).toBe('o-fan');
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
