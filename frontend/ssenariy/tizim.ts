// The system text sent with every script stage: the template's own instructions, the honesty rules,
// its tone, the output language and the viewers' culture.
import { cultureFor, culturePrompt, languageInfo } from '../katalog';
import { scriptHonestyRules, type VideoTemplate } from '../kutubxona';

export function buildSystemText(template: Pick<VideoTemplate, 'systemPrompt' | 'ohang'>, language: string, culture: string): string {
  const tone = template.ohang.trim();
  return [
    template.systemPrompt.trim(),
    `Rules:\n${scriptHonestyRules}`,
    tone !== '' ? `Tone: ${tone}` : '',
    `Output language: ${languageInfo(language).ai}. Every text you write for the viewer is in this language, whatever language the request is in. JSON keys and the required headings stay exactly as given.`,
    culturePrompt(cultureFor(culture, language), 'skript') ?? '',
  ]
    .filter((b) => b !== '')
    .join('\n\n');
}
