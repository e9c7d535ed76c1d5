// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import * as kopruk from '../kopruk/kopruk';
import { FakeLibrary } from '../kutubxona/sinovKutubxona';
import { $$, click, mount, must, unmountAll } from '../ui/sinovYordami';
import { TopicsScreen } from './TopicsScreen';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  invokeMavzularOqi: vi.fn(),
  invokeMavzularOqiVersiya: vi.fn(),
  invokeMavzularYozAsos: vi.fn(async () => ({ qiymat: null, versiya: 'v2', yol: 'mavzular.json' })),
}));
vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));

const b = vi.mocked(buyruqlar);
let lib: FakeLibrary;

/** Lets the reads, the watches and the renders they cause settle. */
const settle = () =>
  act(async () => {
    for (let i = 0; i < 3; i += 1) {
      await new Promise((r) => setTimeout(r, 0));
      for (let j = 0; j < 20; j += 1) await Promise.resolve();
    }
  });

const ozTopic = (id: string, kanalId: string | null) => ({ id, sarlavha: `Mavzu ${id}`, ilgak: '', toifa: 'fakt', shablonlar: [], kanalId, yaratildi: '' });

beforeEach(() => {
  vi.clearAllMocks();
  b.invokeMavzularOqiVersiya.mockImplementation(async () => ({ qiymat: await b.invokeMavzularOqi(), versiya: 'v1', yol: 'mavzular.json' }));
  b.invokeMavzularOqi.mockResolvedValue({
    versiya: 1,
    oz: [ozTopic('oz-a', 'k1'), ozTopic('oz-b', null)],
    tarix: [{ kanalId: 'k1', mavzu: 'x', katalogId: 'psi-01', loyiha: '/ish/a', sana: '' }],
    quiz: [{ savol: 'q' }],
  });
  lib = new FakeLibrary({ kanallar: [{ id: 'k1', nom: 'Ruhiyat', shablon: 'psixologiya--3d' }] });
  vi.mocked(kopruk.listenEvent).mockImplementation(lib.listen);
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => lib.answer(buyruq, args)?.javob ?? null) as typeof kopruk.invokeCommand);
});

afterEach(unmountAll);

function choose(select: HTMLSelectElement, value: string): void {
  act(() => {
    select.value = value;
    select.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

it("shows a channel's own topics and used topics, selects its genre, and removes an own topic for good", async () => {
  mount(<TopicsScreen loyihaYarat={() => {}} />);
  await settle();
  expect($$('[data-mavzu-id^="oz-"]').map((e) => e.dataset.mavzuId)).toEqual(['oz-b']);

  const [kanal, shablon] = $$('[data-mavzular] select') as HTMLSelectElement[];
  choose(kanal, 'k1');
  expect(shablon.value).toBe('psixologiya');
  // The used topic is hidden by default; the channel's own topic lists no genre, so the genre switch hides it too.
  expect($$('[data-mavzu-id="psi-01"]')).toHaveLength(0);
  click('[data-yashir]');
  expect(must('[data-mavzu-id="psi-01"]').textContent).toContain('Ishlatilgan: a');

  choose(shablon, '');
  click(must('[data-mavzu-id="oz-a"] .mavzu-ochir'));
  await settle();
  expect(b.invokeMavzularYozAsos).toHaveBeenCalledWith(
    {
      versiya: 1,
      oz: [expect.objectContaining({ id: 'oz-b' })],
      tarix: [expect.objectContaining({ loyiha: '/ish/a' })],
      quiz: [{ savol: 'q' }],
    },
    'v1',
  );
  expect($$('[data-mavzu-id="oz-a"]')).toHaveLength(0);
});

it('shows nothing of a document a newer program wrote', async () => {
  b.invokeMavzularOqi.mockResolvedValue({ versiya: 2, oz: [ozTopic('oz-a', null)] });
  mount(<TopicsScreen loyihaYarat={() => {}} />);
  await settle();
  expect($$('[data-mavzu-id^="oz-"]')).toHaveLength(0);
  expect($$('[data-mavzu-id]')).toHaveLength(154);
});

it("hands a chosen card over with the channel, the genre in the channel's look, and the catalogue id only for catalogue topics", async () => {
  const loyihaYarat = vi.fn();
  mount(<TopicsScreen loyihaYarat={loyihaYarat} />);
  await settle();
  click(must('[data-mavzu-id="oz-b"] [data-mavzu-yarat]'));
  expect(loyihaYarat).toHaveBeenLastCalledWith({ sarlavha: 'Mavzu oz-b', katalogId: null, shablon: null, kanalId: null });
  const [kanal] = $$('[data-mavzular] select') as HTMLSelectElement[];
  choose(kanal, 'k1');
  click(must('[data-mavzu-id="psi-02"] [data-mavzu-yarat]'));
  expect(loyihaYarat).toHaveBeenLastCalledWith({ sarlavha: expect.any(String), katalogId: 'psi-02', shablon: 'psixologiya--3d', kanalId: 'k1' });
});
