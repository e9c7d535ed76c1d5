// @vitest-environment happy-dom
// The topics document's writers that read it before a request or a click: what a run records in the
// history meanwhile stays when they write.
import type { ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { WizardTopicIdeas } from './WizardTopicIdeas';
import type { RunControl } from '../ssenariy/ekranTurlari';
import { click, mount, settle, unmountAll } from '../ui/sinovYordami';
import { recordTopic } from '../mavzular/hujjat';
import { TopicsScreen } from '../mavzular/TopicsScreen';

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(async () => () => {}),
}));

interface Stored {
  oz: { id: string; sarlavha: string }[];
  tarix: { mavzu: string; loyiha: string }[];
}
let mavzularJson: FakeStoredDocument;
let held: (() => void)[];
const stored = () => mavzularJson.qiymat as Stored;
const ideas = JSON.stringify({ topics: [{ title: 'Why cats purr', hook: 'A sound no one hears the same way.', category: 'science' }] });

beforeEach(() => {
  held = [];
  mavzularJson = new FakeStoredDocument('/sozlamalar/mavzular.json', {
    versiya: 1,
    oz: [{ id: 'oz-a-0', sarlavha: 'Volcanoes of Mars', ilgak: 'h', toifa: 'fakt', shablonlar: [], kanalId: null, yaratildi: '2026-12-15T10:00:00.000Z' }],
    tarix: [],
    quiz: [],
  });
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    switch (buyruq) {
      case 'mavzular_oqi':
        return mavzularJson.read(a);
      case 'mavzular_yoz':
        return mavzularJson.write(a);
      case 'songgilar_oqi':
        return [];
      case 'kanallar_oqi':
        return { versiya: 1, kanallar: [] };
      case 'arxiv_oqi':
        return { versiya: 1, keyingiId: 1, yozuvlar: [] };
      case 'usta_ai_papka':
        return '/usta';
      case 'ai_yoz':
        // The AI's ideas come only when the test lets them.
        return new Promise<unknown>((hal) => held.push(() => hal({ matn: ideas, manbalar: [], kesildi: false, keshdan: false })));
      default:
        return null;
    }
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
});

const control: RunControl = { band: false, jarayon: null, start: (body) => body(() => {}, () => false), stop: () => {} };

function Ideas(): ReactElement {
  return <WizardTopicIdeas xizmat="gemini" daqiqa={8} kanal={null} shablon={null} til="en" tilTanla={() => {}} mavzu="" tanla={() => {}} control={control} />;
}

/** A script run of another project ends and records its topic. */
const runEnds = () => recordTopic({ kanalId: null, mavzu: 'Dreams', sarlavha: 'Why do we dream?', katalogId: null, loyiha: '/loyihalar/Tush' });

describe('a topic recorded while a view holds the topics document', () => {
  it.each<[string, () => ReactElement, () => Promise<void>, Stored['oz'][number]['sarlavha'][]]>([
    [
      "the wizard's ideas asked before it are added beside it",
      Ideas,
      async () => {
        click('[data-usta-ai-top]');
        await settle();
        expect(held).toHaveLength(1);
        await runEnds();
        held[0]();
      },
      ['Volcanoes of Mars', 'Why cats purr'],
    ],
    [
      "the topics screen's remove keeps it",
      () => <TopicsScreen loyihaYarat={() => {}} />,
      async () => {
        await runEnds();
        click('[data-mavzu-id="oz-a-0"] .mavzu-ochir');
      },
      [],
    ],
  ])('%s', async (_, View, act, oz) => {
    mount(<View />);
    await settle();
    await act();
    await settle();
    expect(stored().oz.map((t) => t.sarlavha)).toEqual(oz);
    expect(stored().tarix.map((t) => t.loyiha)).toEqual(['/loyihalar/Tush']);
  });
});
