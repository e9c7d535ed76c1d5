// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { uiText } from '../matnlar';
import { newProject } from '../project/hujjat';
import { click, mount, must, settle, unmountAll, $ } from '../ui/sinovYordami';
import { MontageEditor } from './MontageEditor';

vi.mock('../render/prevyu/PlayerPanel', () => ({ PlayerPanel: () => null }));
vi.mock('../render/eksport/runExport', async (asl) => ({
  ...(await asl<typeof import('../render/eksport/runExport')>()),
  runExport: vi.fn(),
  runExportBenchmark: vi.fn(() => new Promise(() => undefined)),
}));

afterEach(unmountAll);

describe('the export dialog opened from the editor', () => {
  it('keeps the watermark switch of a channel project when it is unticked', async () => {
    const loyiha = { ...newProject('Kanalli'), kanalId: 'k1', suv: true };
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
