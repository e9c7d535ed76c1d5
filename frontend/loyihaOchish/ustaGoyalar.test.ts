import { describe, expect, it } from 'vitest';
import { readWizardIdeas, wizardIdeasRequest, wizardIdeasSystem, type WizardIdeasAsk } from './ustaGoyalar';

const ask: WizardIdeasAsk = {
  xizmat: 'gemini',
  daqiqa: 5,
  kanal: { id: 'k-1', nom: 'Sirli tarix' },
  toifa: 'tarix',
  til: 'uz',
  shablon: { id: 'tarixiy', nom: 'Tarixiy' },
  covered: ['Amir Temurning Samarqandi'],
  shown: ['Ipak yoli karvonlari qanday yurgan'],
};

describe('the wizard topic ideas request', () => {
  it('asks fresh, without web search, with the category, language, niche and taken topics', () => {
    const r = wizardIdeasRequest(ask);
    expect(r).toMatchObject({ xizmat: 'gemini', model: '', tizim: wizardIdeasSystem, qidiruv: false, yangidan: true });
    expect(r.matn).toContain('Suggest 10 fresh topic ideas for 5-minute YouTube videos made only for this channel ("Sirli tarix").');
    expect(r.matn).toContain('All of them in the category: history.');
    expect(r.matn).toContain('The videos follow this niche or format: Tarixiy.');
    expect(r.matn).toContain('Write every "title" and "hook" in Uzbek in the Latin script');
    expect(r.matn).toContain('- Amir Temurning Samarqandi\n- Ipak yoli karvonlari qanday yurgan');
  });

  it('leaves out the category, channel and niche that are not chosen', () => {
    const r = wizardIdeasRequest({ ...ask, toifa: null, kanal: null, shablon: null, covered: [], shown: [] });
    expect(r.matn).toContain('made only for this channel.');
    expect(r.matn).not.toContain('All of them in the category');
    expect(r.matn).not.toContain('niche or format');
    expect(r.matn).not.toContain('Do not repeat');
  });
});

describe('reading the wizard topic ideas', () => {
  const vaqt = new Date('2026-12-14T10:00:00Z');

  it('drops an idea already shown or covered and keeps the rest for the channel and template', () => {
    const reply = JSON.stringify({
      topics: [
        { title: 'Ipak yoli karvonlari qanday yurgan edi', hook: 'x', category: 'history' },
        { title: 'Buxoro qal’asining yashirin yo‘laklari', hook: 'Yer osti yo‘llari', category: 'mysteries' },
      ],
    });
    const ideas = readWizardIdeas(reply, ask, vaqt);
    expect(ideas).toEqual([
      expect.objectContaining({ sarlavha: 'Buxoro qal’asining yashirin yo‘laklari', ilgak: 'Yer osti yo‘llari', toifa: 'sirli', kanalId: 'k-1', shablonlar: ['tarixiy'] }),
    ]);
  });

  it('reads the ideas after an Uzbek preface with brackets', () => {
    const reply = `Mana 10 ta gʻoya [oʻzbek tilida]:\n${JSON.stringify({ topics: [{ title: 'Xiva devorlari ortida', hook: 'h', category: 'history' }] })}`;
    expect(readWizardIdeas(reply, ask, vaqt)?.map((t) => t.sarlavha)).toEqual(['Xiva devorlari ortida']);
  });

  it.each([
    ['a blank reply', '  '],
    ['a reply without JSON', 'Mana mavzular: birinchi, ikkinchi'],
    ['a reply whose every idea repeats', '{"topics":[{"title":"Amir Temurning Samarqandi"}]}'],
  ])('gives nothing for %s', (_n, reply) => {
    expect(readWizardIdeas(reply, ask, vaqt)).toBeNull();
  });
});
