import { describe, expect, it } from 'vitest';
import { normalizeChannel } from '../../kutubxona/kanal';
import { quizTtsRequests, quizVoiceSettings } from './ovozSintez';

const pieces = [
  { id: 'intro', tur: 'intro' as const, savol: null, matn: 'Salom!' },
  { id: 'Q01-savol', tur: 'savol' as const, savol: 'Q01', matn: 'Birinchi savol.' },
];

describe('quiz narration requests', () => {
  it('use the channel’s voice, one request per piece, and the backup voice on request', () => {
    const kanal = normalizeChannel({ id: 'k', nom: 'K', ovozManba: 'elevenlabs', ovozNomi: 'abcdefghijklmnopqrst', zaxiraOvoz: 'Puck' });
    const s = quizVoiceSettings(kanal, { gemini: true, elevenlabs: true }, 'uz');
    expect(s).toMatchObject({ xizmat: 'elevenlabs', ovoz: 'abcdefghijklmnopqrst', til: 'uz', zaxira: { xizmat: 'gemini', ovoz: 'Puck' } });
    const r = quizTtsRequests(s, pieces);
    expect(r.map((x) => [x.xizmat, x.matn, x.keyingi])).toEqual([['elevenlabs', 'Salom!', 'Birinchi savol.'], ['elevenlabs', 'Birinchi savol.', '']]);
    expect(quizTtsRequests(s, pieces, true).map((x) => [x.xizmat, x.ovoz])).toEqual([['gemini', 'Puck'], ['gemini', 'Puck']]);
  });

  it('fall back to the service with a key and its default voice; an unusable voice id gives none', () => {
    expect(quizVoiceSettings(null, { gemini: true, elevenlabs: false }, 'en')).toMatchObject({ xizmat: 'gemini', ovoz: 'Kore', zaxira: null });
    const bad = normalizeChannel({ id: 'k', nom: 'K', ovozManba: 'elevenlabs', ovozNomi: '' });
    expect(quizTtsRequests(quizVoiceSettings(bad, { gemini: false, elevenlabs: true }, 'uz'), pieces)).toEqual([]);
  });
});
