import { describe, expect, it } from 'vitest';
import { allowedTopicKey, parseRepeatAnswer, repeatCandidates, repeatCheckRequest, repeatGuardMatches } from './takror';
import { replyJsonCases } from '../project/replyJsonCases';

const entry = (id: number, mavzu: string, sarlavha = '', loyiha = `/p/${id}`) => ({ id, mavzu, sarlavha, kanalId: null, loyiha });

describe('the AI look at the archive', () => {
  const archive = [entry(1, 'Cats'), entry(2, 'Why we dream', 'Dreams'), entry(3, 'Dogs'), entry(4, 'Dream diary', '', '/me'), entry(5, 'Our dreams')];
  const topic = { mavzu: 'Why do we dream', sarlavha: '', loyiha: '/me/' };

  it('offers look-alikes first, then the rest newest first, never this project', () => {
    expect(repeatCandidates(archive, topic).map((e) => e.id)).toEqual([5, 2, 3, 1]);
  });

  it('lists each video as id, title and topic, "=" when the topic is the title or empty', () => {
    const r = repeatCheckRequest('gemini', '  Why do\n we dream ', [entry(2, 'Why we dream', 'Dreams'), entry(7, 'Same', 'Same'), entry(8, '', '')]);
    expect(r).toMatchObject({ xizmat: 'gemini', model: '', qidiruv: false, yangidan: false });
    expect(r.tizim).toContain('Judge by substance, not wording or language');
    expect(r.matn.split('\n\n').slice(0, 2)).toEqual([
      'New video topic: "Why do we dream"',
      'Videos already made (id | title | topic, "=" means same as title):\n2 | Dreams | Why we dream\n7 | Same | =\n8 | - | =',
    ]);
    expect(r.matn.endsWith('Reply with JSON only, no other text:\n{"matches":[{"id":12,"percent":90,"reason":"..."}]}')).toBe(true);
  });

  it('keeps named candidates of at least 80%, each once, best then newest, at most five', () => {
    const c = [1, 2, 3, 4, 5, 6, 7].map((id) => entry(id, `t${id}`));
    const reply = JSON.stringify({
      matches: [
        { id: 1, percent: 85, reason: '  bir\n xil ' },
        { id: '2', percent: 85 },
        { id: 2, percent: 99 },
        { id: 3, percent: 79.4 },
        { id: 99, percent: 100 },
        { id: 4, percent: 120 },
        { id: 5, percent: 'x' },
        { id: 6, percent: 90 },
        { id: 7, percent: 80 },
      ],
    });
    expect(parseRepeatAnswer(reply, c)?.map((f) => [f.yozuv.id, f.foiz, f.sabab])).toEqual([
      [4, 100, ''],
      [6, 90, ''],
      [2, 85, ''],
      [1, 85, 'bir xil'],
      [7, 80, ''],
    ]);
    expect(parseRepeatAnswer('[]', c)).toEqual([]);
    for (const bad of ['', 'no', '{"x": []}']) expect(parseRepeatAnswer(bad, c)).toBeNull();
  });
});

describe('the repetition guard before a plan', () => {
  const archive = [1, 2, 3, 4].map((id) => entry(id, 'Qadimgi Misr piramidalari sirlari'));
  archive.push(entry(5, 'Qadimgi Misr piramidalari sirlari', '', '/me'), entry(6, 'Mushuklar'));
  const topic = (mavzu: string) => ({ mavzu, sarlavha: '', kanalId: null, loyiha: '/me' });
  const allowed = new Set([allowedTopicKey('  Okean  tubi ')]);

  it.each([
    ['a blank topic passes', archive, '  ', []],
    ['an unreadable archive passes', null, 'Qadimgi Misr piramidalari sirlari', []],
    ['a topic allowed before in this run passes', [entry(9, 'Okean tubi')], 'okean TUBI', []],
    ['an unlike topic passes', archive, 'Kosmosdagi qora tuynuklar', []],
    ['at most three look-alikes of other projects, newest first', archive, 'Qadimgi Misr piramidalari sirlari', [4, 3, 2]],
  ] as const)('%s', (_n, arxiv, mavzu, ids) => {
    expect(repeatGuardMatches(arxiv, topic(mavzu), allowed).map((m) => m.yozuv.id)).toEqual(ids);
  });
});

describe('repeat-check replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const c = [entry(3, 'Why we dream'), entry(5, 'Our dreams')];
    const answer = JSON.stringify({ matches: [{ id: 3, percent: 92, reason: 'same question' }, { id: 5, percent: 85, reason: 'close' }] });
    const bare = parseRepeatAnswer(answer, c);
    expect(bare).toHaveLength(2);
    expect(parseRepeatAnswer(reply(answer, '{"matches":[{"id":12,"percent":90,"reason":"..."}]}'), c)).toEqual(read ? bare : null);
  });
});
