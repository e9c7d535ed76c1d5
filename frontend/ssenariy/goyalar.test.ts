import { describe, expect, it } from 'vitest';
import { topicCatalogue } from '../mavzular/katalog';
import { emptyTopicsFile, type OwnTopic } from '../mavzular/mavzular';
import { applyOwnTopics, categoryIdeasPrompt, channelOwnTopics, ownTopicsStagePrompt, pickTopic, type OwnTopicsAsk } from './goyalar';
import { emptyScriptWork } from './ish';

const own = (sarlavha: string, kanalId: string | null): OwnTopic => ({ id: `oz-${sarlavha}`, sarlavha, ilgak: '', toifa: 'fakt', shablonlar: [], kanalId, yaratildi: '' });
const work = { ...emptyScriptWork({ shablon: 'psixologiya', davomiylik: 8 }), mavzu: 'Odatlar' };
const ask: OwnTopicsAsk = { kanalId: 'k1', kanal: 'Miya kanali', toifa: 'psixologiya', covered: ['Nega kech qolamiz'], oz: [own('Uyqusiz tunlar sirlari', 'k1')] };
const vaqt = new Date('2026-12-14T08:00:00Z');

describe('topic ideas of the script screen', () => {
  it('asks a category in English and names what the channel already has', () => {
    expect(categoryIdeasPrompt(work, 'pul', [])).toContain('Category: business and money. Every idea must belong to this category.');
    const p = ownTopicsStagePrompt(work, ask);
    expect(p).toMatch(/^Suggest 10 fresh topic ideas for 8-minute YouTube videos made only for this channel \("Miya kanali"\)\./);
    expect(p).toContain('All of them in the category: psychology.');
    expect(p).toContain('- Nega kech qolamiz\n- Uyqusiz tunlar sirlari');
  });

  it('keeps the channel\'s own topics only', () => {
    expect(channelOwnTopics([own('a', 'k1'), own('b', null), own('c', 'k2')], 'k1').map((t) => t.sarlavha)).toEqual(['a']);
    expect(channelOwnTopics([own('a', 'k1'), own('b', null)], null).map((t) => t.sarlavha)).toEqual(['b']);
  });

  it('appends new own topics, drops a catalogue topic said again and clears the stored unusable reply', () => {
    const catalogue = topicCatalogue[0].sarlavha;
    const reply = JSON.stringify({ topics: [{ title: catalogue, category: 'history' }, { title: 'Yolg\'iz bo\'rilar psixologiyasi', hook: 'h', category: 'Psychology' }] });
    const before = { ...work, buzuq: { qadam: 'ozMavzu' as const, bob: 0, javob: 'x', muammo: { kod: 'json' as const } } };
    const r = applyOwnTopics(before, { ...emptyTopicsFile(), oz: [own('eski', 'k1')] }, reply, ask, vaqt);
    expect(r.ok).toBe(true);
    if (!r.ok) return;
    expect(r.son).toBe(1);
    expect(r.ish.buzuq).toBeNull();
    expect(r.fayl.oz.map((t) => [t.sarlavha, t.toifa, t.kanalId, t.shablonlar])).toEqual([
      ['eski', 'fakt', 'k1', []],
      ["Yolg'iz bo'rilar psixologiyasi", 'psixologiya', 'k1', ['psixologiya']],
    ]);
  });

  it('an Uzbek preface with brackets before the topics is read, never stored as unusable', () => {
    const reply = `Mana 10 ta gʻoya [oʻzbek tilida]:\n\n${JSON.stringify({ topics: [{ title: 'Tanholigimiz qayerdan keladi', hook: 'h', category: 'psychology' }] })}`;
    const before = { ...work, buzuq: { qadam: 'ozMavzu' as const, bob: 0, javob: 'x', muammo: { kod: 'json' as const } } };
    const r = applyOwnTopics(before, emptyTopicsFile(), reply, ask, vaqt);
    expect([r.ok, r.ish.buzuq, r.ok && r.fayl.oz.map((t) => t.sarlavha)]).toEqual([true, null, ['Tanholigimiz qayerdan keladi']]);
  });

  it.each([
    ['blank', '  ', 'bosh'],
    ['no JSON', 'mana', 'json'],
    ['only known topics', JSON.stringify({ topics: [{ title: 'Uyqusiz tunlar sirlari' }] }), 'goyaYoq'],
  ])('keeps an unusable reply (%s) in the work', (_, reply, kod) => {
    const r = applyOwnTopics(work, emptyTopicsFile(), reply, ask, vaqt);
    expect(r.ok).toBe(false);
    expect(r.ish.buzuq).toEqual({ qadam: 'ozMavzu', bob: 0, javob: reply, muammo: { kod } });
  });

  it('remembers a catalogue pick by its id and forgets it for any other topic', () => {
    const picked = pickTopic(work, ' Temur davrida bir kun ', 'tar-01');
    expect([picked.mavzu, picked.katalogId]).toEqual(['Temur davrida bir kun', 'tar-01']);
    expect(pickTopic(picked, 'Boshqa', null).katalogId).toBe('');
  });
});
