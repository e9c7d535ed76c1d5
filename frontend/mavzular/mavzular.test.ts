import { describe, expect, it } from 'vitest';
import { topicCatalogue, topicCategories } from './katalog';
import { formatOf, replyJsonCases } from '../project/replyJsonCases';
import {
  backfillTopicHistory,
  topicProjectTemplate,
  addTopicHistory,
  coveredTopics,
  filterTopics,
  isSameTopic,
  ownTopicsPrompt,
  parseOwnTopics,
  readTopicsDoc,
  topicSimilarity,
  topicsDocForSave,
  topicTemplateLook,
  usedCatalogueTopics,
  type TopicHistoryEntry,
  pickBySeed,
} from './mavzular';

const entry = (loyiha: string, mavzu: string, ustiga: Partial<TopicHistoryEntry> = {}): TopicHistoryEntry => ({
  kanalId: 'k1', mavzu, sarlavha: '', katalogId: null, loyiha, sana: '2026-01-01T00:00:00.000Z', ...ustiga,
});

describe('the catalogue', () => {
  it('holds 154 ideas, 22 per genre prefix, with the counts by category', () => {
    expect(topicCatalogue).toHaveLength(154);
    expect(new Set(topicCatalogue.map((t) => t.id)).size).toBe(154);
    const prefixes: Record<string, number> = {};
    for (const t of topicCatalogue) prefixes[t.id.slice(0, 4)] = (prefixes[t.id.slice(0, 4)] ?? 0) + 1;
    expect(prefixes).toEqual({
      'tar-': 22, 'siv-': 22, 'sir-': 22, 'psi-': 22, 'stk-': 22, 'ilm-': 22, 'biz-': 22,
    });
    const counts = Object.fromEntries(topicCategories.map((c) => [c, topicCatalogue.filter((t) => t.toifa === c).length]));
    expect(counts).toEqual({
      sirli: 25, psixologiya: 21, sivilizatsiya: 18, tarix: 17, saboq: 15, pul: 13, motivatsiya: 10, ilm: 10, omon: 7, munosabat: 7, agar: 6, fakt: 5,
    });
    for (const t of topicCatalogue) {
      expect(t.shablonlar.length).toBeGreaterThanOrEqual(1);
      expect(t.shablonlar.length).toBeLessThanOrEqual(3);
      expect(t.sarlavha.trim()).not.toBe('');
      expect(t.ilgak.trim()).not.toBe('');
    }
    expect(topicCatalogue[0]).toEqual({
      id: 'tar-01', toifa: 'tarix', sarlavha: 'Agar sen Amir Temur davrida Samarqandda yashaganingda',
      ilgak: 'Hunarmand, savdogar yoki quruvchi: bir kunlik hayot tongdan kechgacha', shablonlar: ['tarixiy'],
    });
  });
});

describe('topic comparison', () => {
  it.each<[string, string, boolean]>([
    ["Ulug'bek rasadxonasi", 'Ulug‘bek  rasadxonasi!', true],
    ['3. Piramidalar sirlari', 'piramidalar sirlari', true],
    ['Piramidalar sirlari haqida', 'Misr piramidalari qanday qurilgan', false],
    ['Misr piramidalari qanday qurilgan edi', 'Qadimgi Misr piramidalari qanday qurilgan', true],
    ['Misr piramidalari qanday qurilgan', 'Qadimgi Misr piramidalari qurilishi', false],
    ['Ipak yoli savdosi', 'Ipak yoli', true],
    ['Temur', 'Temur haqida video', false],
    ['', '', false],
    ['!!!', 'abc', false],
  ])('isSameTopic(%s, %s) = %s', (a, b, same) => {
    expect(isSameTopic(a, b)).toBe(same);
  });

  it.each<[string, string, number]>([
    ['Amir Temur', 'amir temur', 100],
    ['Chapter 2: Amir Temur', 'Amir Temur', 100],
    ['Amir Temur', '', 0],
    ['Temurning yurishlari', 'Temurning qasrlari', 50],
    ['Bobur Hindistonni zabt etdi', 'Bobur va Hindiston', 85],
    ['Why the pyramids', 'the and for', 0],
    ['Oy', 'Quyosh', 0],
    ['Why do we dream?', 'why do we DREAM', 100],
    ['Bob 1: Uyqu sirlari', 'uyqu sirlari', 100],
    ['dreams', 'dreaming', 100],
    ['dreams explained', 'dreaming', 50],
    ['dreams explained', 'dreaming cats', 50],
    ['the and', 'the', 0],
    ['', 'x', 0],
  ])('topicSimilarity(%s, %s) = %i', (a, b, score) => {
    expect(topicSimilarity(a, b)).toBe(score);
  });
});

describe('the topics document', () => {
  it('reads a newer document as empty and marked, and normalises entries', () => {
    expect(readTopicsDoc({ versiya: 2, oz: [{ id: 'oz-1', sarlavha: 'x' }] })).toEqual({ fayl: { oz: [], tarix: [], quiz: [] }, yangiroq: true });
    const doc = readTopicsDoc({
      versiya: 1,
      oz: [{ id: 'oz-a', sarlavha: ' Bir ', toifa: 'noma', shablonlar: ['tarixiy', 3, ''], kanalId: 7 }, { id: 'x-1', sarlavha: 'dropped' }, { id: 'oz-b', sarlavha: ' ' }],
      tarix: [{ mavzu: 'm', loyiha: '/p' }, { mavzu: '', loyiha: '/q' }],
      quiz: [{ savol: 'kept as is', extra: 1 }],
    });
    expect(doc.fayl.oz).toEqual([{ id: 'oz-a', sarlavha: 'Bir', ilgak: '', toifa: 'fakt', shablonlar: ['tarixiy'], kanalId: null, yaratildi: '' }]);
    expect(doc.fayl.tarix).toEqual([{ kanalId: null, mavzu: 'm', sarlavha: '', katalogId: null, loyiha: '/p', sana: '' }]);
    expect(topicsDocForSave(doc.fayl)).toEqual({ versiya: 1, ...doc.fayl });
  });

  it('keeps one history entry per project folder, a trailing slash ignored and case kept apart', () => {
    let h = addTopicHistory([], entry('/ish/misr', 'a'));
    h = addTopicHistory(h, entry('/ish/Misr', 'b'));
    h = addTopicHistory(h, entry('/ish/misr/', 'c'));
    expect(h.map((e) => [e.loyiha, e.mavzu])).toEqual([['/ish/Misr', 'b'], ['/ish/misr/', 'c']]);
  });

  it('gives the 50 newest distinct covered topics of a channel, oldest first', () => {
    const h: TopicHistoryEntry[] = [];
    for (let i = 0; i < 60; i++) h.push(entry(`/p/${i}`, `Mavzu ${i}`, { sarlavha: i === 59 ? 'Sarlavha' : '' }));
    h.push(entry('/p/x', 'Mavzu 58'));
    h.push(entry('/p/y', 'Boshqa kanal', { kanalId: null }));
    const c = coveredTopics(h, 'k1');
    expect(c).toHaveLength(50);
    expect(c[0]).toBe('Mavzu 10');
    expect(c.slice(-3)).toEqual(['Mavzu 57', 'Sarlavha', 'Mavzu 58']);
    expect(coveredTopics(h, null)).toEqual(['Boshqa kanal']);
  });

  it('marks catalogue topics used by id or by the same topic, newest project first', () => {
    const used = usedCatalogueTopics(topicCatalogue, [
      entry('/a', 'boshqa', { katalogId: 'tar-02' }),
      entry('/b', 'Misr piramidalari qanday qurilgan edi'),
      entry('/c', 'Ulugbek rasadxonasi qurilishi', { katalogId: 'tar-02' }),
    ]);
    expect(Object.fromEntries(used)).toEqual({ 'tar-02': '/c', 'siv-01': '/b' });
  });
});

describe('the gallery order', () => {
  const topics = topicCatalogue.filter((t) => t.toifa === 'pul' || t.id === 'stk-05');

  it('puts the genre first, then topics listing it, and the seed orders each group the same on every run', () => {
    const a = filterTopics(topics, { shablon: 'stickman--3d', urug: 'kanal-1' });
    expect(a.slice(0, 2).map((t) => t.id)).toEqual(['stk-05', 'biz-05']);
    expect(a.slice(2).some((t) => t.shablonlar.includes('stickman'))).toBe(false);
    expect(filterTopics(topics, { shablon: 'stickman--3d', urug: 'kanal-1' })).toEqual(a);
    expect(filterTopics(topics, { shablon: 'stickman--3d', urug: 'kanal-2' }).map((t) => t.id)).not.toEqual(a.map((t) => t.id));
    expect(filterTopics(topics, {}).map((t) => t.id)).toEqual(topics.map((t) => t.id));
  });

  it('filters by category, by genre when asked and by search text with apostrophes unified', () => {
    expect(filterTopics(topicCatalogue, { toifa: 'fakt' }).every((t) => t.toifa === 'fakt')).toBe(true);
    expect(filterTopics(topicCatalogue, { shablon: 'biznes', faqatMos: true }).every((t) => t.shablonlar.includes('biznes'))).toBe(true);
    expect(filterTopics(topicCatalogue, { shablon: 'o-mine', faqatMos: true })).toHaveLength(154);
    expect(filterTopics(topicCatalogue, { qidiruv: 'ULUG‘BEK' }).map((t) => t.id)).toEqual(['tar-02']);
  });

  it('shows a topic in its genre, in the chosen variant or one picked by its id', () => {
    expect(topicTemplateLook({ id: 'x', shablonlar: ['o-1', 'sirli'] }, 'tarixiy--stiker')).toBe('sirli--stiker');
    expect(topicTemplateLook({ id: 'x', shablonlar: ['o-1'] }, null)).toBeNull();
    expect(topicTemplateLook({ id: 'a', shablonlar: ['ilmiy'] }, null)).toBe('ilmiy--blok');
  });
});

describe('own topic ideas', () => {
  it('asks for ten ideas with the channel, category, niche, language and the topics to avoid', () => {
    const prompt = ownTopicsPrompt({ daqiqa: 8, kanal: 'Tarix', toifa: 'agar', yonalish: 'stickman', til: 'Uzbek', bor: ['A', 'B'] });
    expect(prompt.split('\n')).toEqual([
      'Suggest 10 fresh topic ideas for 8-minute YouTube videos made only for this channel ("Tarix").',
      'All of them in the category: what if.',
      "They must not be the generic topics that every channel in this niche already covers: prefer a specific person, place, case, question or unusual angle that fits this channel's style.",
      'The videos follow this niche or format: stickman.',
      'Write every "title" and "hook" in Uzbek. Keep "category" exactly as listed below, in English.',
      'Do not repeat or closely rephrase any of these topics the channel already has:',
      '- A',
      '- B',
      '',
      'Reply with JSON only, no other text:',
      '{"topics":[{"title":"...","hook":"one line: why it is interesting and from which angle","category":"one of: psychology, life lessons, motivation, relationships, survival, mysteries, history, ancient civilizations, science, surprising facts, business and money, what if"}]}',
    ]);
    expect(ownTopicsPrompt({ daqiqa: 5 }).split('\n').slice(0, 2)).toEqual([
      'Suggest 10 fresh topic ideas for 5-minute YouTube videos made only for this channel.',
      "They must not be the generic topics that every channel in this niche already covers: prefer a specific person, place, case, question or unusual angle that fits this channel's style.",
    ]);
  });

  it('drops repeats of known titles in other words and of earlier ideas, and maps categories back', () => {
    const vaqt = new Date(36 ** 3);
    const reply = 'Here: {"topics":[' +
      '{"title":"Qadimgi Misr piramidalari qanday qurilgan","hook":"h","category":"History"},' +
      '{"title":"  Samarqand rasadxonasi sirlari ","hook":"h1","category":"MYSTERIES"},' +
      '{"title":"Samarqand rasadxonasi sirlari nimada","category":"x"},' +
      '{"title":"","category":"science"},' +
      '{"title":"Oltin Orda","category":"nope"}]} thanks';
    const r = parseOwnTopics(reply, { shablon: 'tarixiy', kanalId: 'k', bor: ['Misr piramidalari qanday qurilgan'], toifa: 'tarix', vaqt });
    expect(r).toEqual({
      ok: true,
      mavzular: [
        { id: 'oz-1000-1', sarlavha: 'Samarqand rasadxonasi sirlari', ilgak: 'h1', toifa: 'sirli', shablonlar: ['tarixiy'], kanalId: 'k', yaratildi: vaqt.toISOString() },
        { id: 'oz-1000-4', sarlavha: 'Oltin Orda', ilgak: '', toifa: 'tarix', shablonlar: ['tarixiy'], kanalId: 'k', yaratildi: vaqt.toISOString() },
      ],
    });
  });

  it.each(replyJsonCases)('an own-topics reply as services send it: $name', ({ reply, read }) => {
    const c = { kanalId: null, bor: [], vaqt: new Date(0) };
    const answer = JSON.stringify({ topics: [{ title: 'Oltin Orda qanday qulagan', hook: 'Bir jang hammasini hal qildi', category: 'history' }, { title: 'Ulugʻbek rasadxonasi sirlari', hook: 'h', category: 'mysteries' }] });
    const bare = parseOwnTopics(answer, c);
    expect(bare.ok && bare.mavzular).toHaveLength(2);
    expect(parseOwnTopics(reply(answer, formatOf(ownTopicsPrompt({ daqiqa: 8 }))), c)).toEqual(read ? bare : { ok: false, sabab: expect.stringMatching(/^(bosh|json)$/) });
  });

  it.each<[string, string]>([
    ['  ', 'bosh'],
    ['no json here', 'json'],
    ['{"ideas": []}', 'json'],
    ['[{"title":""}]', 'goyaYoq'],
  ])('refuses %j as %s', (reply, sabab) => {
    expect(parseOwnTopics(reply, { kanalId: null, bor: [], vaqt: new Date(0) })).toEqual({ ok: false, sabab });
  });
});

describe('the template of a project made from a topic', () => {
  it.each([
    ['the chosen genre when the topic lists it', ['tarixiy', 'sirli'], 'sirli', null, 'sirli'],
    ["else the topic's first template", ['tarixiy', 'sirli'], 'ilmiy', null, 'tarixiy'],
    ['with no choice, the first template', ['sivilizatsiya'], null, null, 'sivilizatsiya'],
    ["in the look of the channel's template", ['tarixiy'], null, 'psixologiya--3d', 'tarixiy--3d'],
    ['a chosen look keeps only its genre under a 2D channel template', ['tarixiy'], 'tarixiy--blok', 'psixologiya', 'tarixiy'],
    ['a topic without templates leaves it to the channel', [], 'sirli', 'sirli', null],
  ] as const)('%s', (_n, shablonlar, tanlangan, kanal, kutilgan) => {
    expect(topicProjectTemplate({ shablonlar }, tanlangan, kanal)).toBe(kutilgan);
  });
});

describe('taking in the topics of earlier projects', () => {
  const entry = (loyiha: string) => ({ kanalId: null, mavzu: 'Bor', sarlavha: '', katalogId: null, loyiha, sana: '' });
  const projects: Record<string, { loyiha: unknown; ish: unknown }> = {
    '/p/yangi': { loyiha: { kanalId: 'k1', skript: 'Matn' }, ish: { mavzu: 'Misr', katalogId: 'siv-01', reja: { sarlavhalar: ['A', 'B'], tanlangan: 1 } } },
    '/p/eski': { loyiha: { kanalId: '', skript: 'Matn' }, ish: { mavzu: 'Temur' } },
    '/p/skriptsiz': { loyiha: { skript: '  ' }, ish: { mavzu: 'Yoq' } },
    '/p/mavzusiz': { loyiha: { skript: 'Matn' }, ish: { mavzu: ' ' } },
    '/p/ishsiz': { loyiha: { skript: 'Matn' }, ish: null },
  };
  const io = {
    songgilar: async () =>
      ['/p/yangi', '/p/buzuq', '/P/Bor/', '/p/skriptsiz', '/p/mavzusiz', '/p/ishsiz', '/p/eski'].map((yol, i) => ({ yol, ochilgan: `2026-12-0${9 - i}` })),
    loyiha: async (yol: string) => {
      if (yol === '/p/buzuq') throw new Error('o‘qilmadi');
      return projects[yol]?.loyiha ?? null;
    },
    ish: async (yol: string) => projects[yol]?.ish ?? null,
  };

  it('adds projects with a script and a topic, oldest first, skipping known, unreadable and empty ones', async () => {
    const history = [entry('/p/bor')];
    const out = await backfillTopicHistory(history, { ...io, songgilar: async () => (await io.songgilar()).map((r) => (r.yol === '/P/Bor/' ? { ...r, yol: '/p/bor/' } : r)) });
    expect(out.map((h) => [h.loyiha, h.kanalId, h.mavzu, h.sarlavha, h.katalogId, h.sana])).toEqual([
      ['/p/bor', null, 'Bor', '', null, ''],
      ['/p/eski', null, 'Temur', '', null, '2026-12-03'],
      ['/p/yangi', 'k1', 'Misr', 'B', 'siv-01', '2026-12-09'],
    ]);
  });

  it('gives the same list back when nothing is added', async () => {
    const history = [entry('/p/yangi'), entry('/p/eski')];
    expect(await backfillTopicHistory(history, io)).toBe(history);
  });
});

describe('pickBySeed', () => {
  const nine = Array.from({ length: 9 }, (_, i) => i);
  it('steps by a number coprime with the length, so nine days walk all nine entries', () => {
    const day = (d: number) => new Date(2026, 0, 1 + d, 23, 30);
    const picks = Array.from({ length: 9 }, (_, d) => pickBySeed(nine, day(d)));
    expect(new Set(picks).size).toBe(9);
    expect((picks[1]! - picks[0]! + 9) % 9).toBe(4);
    expect(pickBySeed(nine, day(0), 1)).toBe(picks[1]);
    expect(pickBySeed([], day(0))).toBeUndefined();
  });
});
