// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import * as buyruqlar from '../kopruk/buyruqlar';
import { doc as projectDoc } from '../project/namuna';
import { click, must, mount, settle, unmountAll } from '../ui/sinovYordami';
import { StudioVoicePanel } from './StudioVoicePanel';

vi.mock('../kopruk/buyruqlar', async (asl) => ({
  ...(await asl<typeof import('../kopruk/buyruqlar')>()),
  invokeKanallarOqi: vi.fn(() => Promise.resolve(null)),
  invokeShablonlarOqi: vi.fn(() => Promise.resolve(null)),
  invokeSsenariyOqi: vi.fn(() => Promise.resolve(null)),
  invokeMediaRuxsat: vi.fn(() => Promise.reject(new Error("ruxsat berilmadi"))),
}));

afterEach(unmountAll);

describe('the studio narration panel', () => {
  it('keeps the files when the page is not granted access to them, and says why', async () => {
    const qosh = vi.fn();
    mount(<StudioVoicePanel loyiha={projectDoc()} papka="/p" skript="Birinchi gap." qosh={qosh} bloklar={() => {}} tashlangan={{ yollar: ['/yuklamalar/D01.wav'], n: 1 }} />);
    await settle();
    click('[data-studio-qosh]');
    await settle();
    expect(buyruqlar.invokeMediaRuxsat).toHaveBeenCalledWith(['/yuklamalar/D01.wav']);
    expect(qosh).not.toHaveBeenCalled();
    expect(must('[data-studio-xato]').textContent).toContain('ruxsat berilmadi');
    expect(must('[data-blok="D01"]').dataset.fayl).toBe('bor');
  });
});
