// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { uiText } from '../matnlar';
import { newProject } from '../project/hujjat';
import { makeLibraryAudioClip } from '../project/tahrir/qoshish';
import { librarySounds } from './kutubxona';
import { click, mount, must, settle, unmountAll, $ } from '../ui/sinovYordami';
import { MontageEditor } from './MontageEditor';

vi.mock('../render/prevyu/PlayerPanel', () => ({ PlayerPanel: () => null }));
vi.mock('../render/eksport/runExport', async (asl) => ({
  ...(await asl<typeof import('../render/eksport/runExport')>()),
  runExport: vi.fn(),
  runExportBenchmark: vi.fn(() => new Promise(() => undefined)),
}));

afterEach(() => {
  unmountAll();
  localStorage.clear();
});

describe('the export dialog opened from the editor', () => {
  it('keeps the watermark switch of a channel project when it is unticked', async () => {
    const loyiha = { ...newProject('Kanalli'), kanalId: 'k1', suv: true };
    // The channel as a plain browser keeps it: the editor follows the stored list.
    localStorage.setItem('zentovira:kanallar', JSON.stringify({ versiya: 4, kanallar: [{ id: 'k1', nom: 'Kanal', suvTur: 'matn', suvMatn: 'Kanal', suvJoy: 'ong-past', suvOlcham: 5, suvShaffoflik: 80 }] }));
    mount(<MontageEditor papka="/p" loyiha={loyiha} dialog="eksport" yop={() => undefined} kanalSuvi={{ tur: 'matn', matn: 'Kanal', joy: 'ong-past', olcham: 0.05, korinish: 0.8 }} />);
    await settle();
    const tugma = () => $('.ek-suv input[type="checkbox"]') as HTMLInputElement | null;
    expect(tugma()?.checked).toBe(true);
    click(must('.ek-suv input[type="checkbox"]'));
    await settle();
    expect(tugma()?.checked).toBe(false);
    expect(must('.ek-suv').textContent).not.toContain(uiText('eksport.suvYoqIzoh'));
  });
});

describe('the timeline of the editor', () => {
  it('labels a library sound clip with the sound\'s name', async () => {
    const tovush = librarySounds.find((t) => t.id === 'whoosh-tez')!;
    const loyiha = { ...newProject('Tovushli'), kliplar: [makeLibraryAudioClip('k1', 'y-sfx', 0, tovush)], keyingiId: 2 };
    mount(<MontageEditor papka="/p" loyiha={loyiha} yop={() => undefined} />);
    await settle();
    expect(must('[data-klip="k1"] .t-klip-nom').textContent).toBe('Whoosh tez');
  });
});
