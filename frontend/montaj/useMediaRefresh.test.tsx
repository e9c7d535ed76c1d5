// @vitest-environment happy-dom
import { type ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as loyihaBuyruqlari from '../kopruk/buyruqlar/loyiha';
import * as montajBuyruqlari from '../kopruk/buyruqlar/montaj';
import * as yadro from '../kopruk/buyruqlar/yadro';
import { doc } from '../project/namuna';
import { mount, settle, unmountAll } from '../ui/sinovYordami';
import { useMediaRefresh } from './useMediaRefresh';

vi.mock('../kopruk/buyruqlar/loyiha', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/loyiha')>()), invokePapkaHolati: vi.fn() }));
vi.mock('../kopruk/buyruqlar/montaj', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/montaj')>()), invokeKutubxonaPapka: vi.fn() }));
vi.mock('../kopruk/buyruqlar/yadro', async (asl) => ({ ...(await asl<typeof import('../kopruk/buyruqlar/yadro')>()), invokeMediaRuxsat: vi.fn() }));

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

function Refresh({ xato, kutubxona }: { xato: (m: string) => void; kutubxona: (p: string | null) => void }): ReactElement {
  kutubxona(useMediaRefresh('/p', doc(), () => undefined, xato, true).kutubxona);
  return <></>;
}

describe('the sound library folder of the editor', () => {
  it.each([
    ['found: its path, and nothing said', async () => '/dastur/resources/kutubxona', [], '/dastur/resources/kutubxona'],
    ['not found: the reason is said', async () => Promise.reject("Resurs papkasi topilmadi: /dastur/resources"), ['Resurs papkasi topilmadi: /dastur/resources'], null],
  ])('%s', async (_nom, javob, aytildi, papka) => {
    vi.mocked(loyihaBuyruqlari.invokePapkaHolati).mockResolvedValue({ bor: true, loyihaBor: true, promptlar: null, rasm: [], video: [], ovoz: [] } as never);
    vi.mocked(yadro.invokeMediaRuxsat).mockResolvedValue(undefined as never);
    vi.mocked(montajBuyruqlari.invokeKutubxonaPapka).mockImplementation(javob);
    const xato = vi.fn();
    let kutubxona: string | null = null;
    mount(<Refresh xato={xato} kutubxona={(p) => (kutubxona = p)} />);
    await settle();
    expect(xato.mock.calls.map((c) => c[0])).toEqual(aytildi);
    expect(kutubxona).toBe(papka);
  });
});
