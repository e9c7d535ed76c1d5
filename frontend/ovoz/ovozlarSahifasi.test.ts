import { describe, expect, it } from 'vitest';
import { filterVoices, geminiVoiceCards, sampleRequest } from './OvozlarSahifasi';

describe('the voices page', () => {
  it.each([
    ['qat', ['Kore', 'Orus', 'Alnilam']],
    ['  QAT ', ['Kore', 'Orus', 'Alnilam']],
    ['sul', ['Sulafat']],
    ['nothing', []],
  ])('searching %j', (query, names) => {
    expect(filterVoices(geminiVoiceCards, query).map((v) => v.nom)).toEqual(names);
  });

  it('lists all thirty Gemini voices without a query', () => {
    expect(filterVoices(geminiVoiceCards, '')).toHaveLength(30);
  });

  it('asks for a sample with the service first model and no style', () => {
    expect(sampleRequest({ xizmat: 'gemini', id: 'Kore' }, 'Salom', 'uz')).toEqual({ xizmat: 'gemini', model: 'gemini-3.8-flash-tts', ovoz: 'Kore', matn: 'Salom' });
    expect(sampleRequest({ xizmat: 'elevenlabs', id: 'v1' }, 'Hi', 'en')).toEqual({
      xizmat: 'elevenlabs', model: 'eleven_v4', ovoz: 'v1', matn: 'Hi', til: 'en', oldingi: '', keyingi: '',
    });
  });
});
