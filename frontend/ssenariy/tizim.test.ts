import { describe, expect, it } from 'vitest';
import { cultureFor, culturePrompt } from '../katalog';
import { scriptHonestyRules } from '../kutubxona';
import { buildSystemText } from './tizim';

describe('the system text', () => {
  it('joins the template, the rules, the tone, the language and the culture with blank lines', () => {
    expect(buildSystemText({ systemPrompt: '  You write calm science videos. ', ohang: ' warm ' }, 'ru', 'avto')).toBe(
      [
        'You write calm science videos.',
        `Rules:\n${scriptHonestyRules}`,
        'Tone: warm',
        'Output language: Russian. Every text you write for the viewer is in this language, whatever language the request is in. JSON keys and the required headings stay exactly as given.',
        culturePrompt(cultureFor('avto', 'ru'), 'skript'),
      ].join('\n\n'),
    );
  });

  it('leaves out an empty template text, an empty tone and the culture line for no culture', () => {
    const text = buildSystemText({ systemPrompt: ' ', ohang: '  ' }, 'en', '');
    expect(text.startsWith('Rules:\nNever invent statistics')).toBe(true);
    expect(text).not.toContain('Tone: ');
    expect(text.endsWith('JSON keys and the required headings stay exactly as given.')).toBe(true);
  });
});
