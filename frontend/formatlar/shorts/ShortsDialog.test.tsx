// @vitest-environment happy-dom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { defaultAiSettings } from '../../kopruk/buyruqlar';
import * as ai from '../../kopruk/buyruqlar/ai';
import { doc, rasm } from '../../project/namuna';
import { PlayheadClock } from '../../render/prevyu/pleyhedSoati';
import { mount, must, settle, unmountAll } from '../../ui/sinovYordami';
import { ShortsDialog } from './ShortsDialog';

vi.mock('../../kopruk/buyruqlar/ai', async (asl) => ({
  ...(await asl<typeof import('../../kopruk/buyruqlar/ai')>()),
  invokeAiSozlamaOqi: vi.fn(),
  invokeKalitHolati: vi.fn(),
}));

afterEach(unmountAll);

describe('the Shorts window opened during playback', () => {
  it('starts its default range where the playhead is when it opens, not where playback began', async () => {
    vi.mocked(ai.invokeAiSozlamaOqi).mockResolvedValue(defaultAiSettings);
    vi.mocked(ai.invokeKalitHolati).mockResolvedValue({ gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false });
    const loyiha = doc({ kliplar: [rasm('k1', 0, 180_000)] });
    // Playback began at 0 and has run on to 42 s.
    const soat = new PlayheadClock();
    soat.yur(42_000, performance.now());
    mount(<ShortsDialog loyiha={loyiha} papka="/p" tanlangan={[]} pleyhedOl={soat.get} klipFayli={() => null} subtitrNom="Subtitr" yop={() => undefined} och={() => undefined} />);
    await settle();
    expect((must('[data-sh-bosh]') as HTMLInputElement).value).toBe('42');
  });
});
