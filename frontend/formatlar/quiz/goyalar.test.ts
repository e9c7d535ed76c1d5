import { describe, expect, it } from 'vitest';
import { replyJsonCases } from '../../project/replyJsonCases';
import { earlierQuizTopics, parseQuizTopicIdeas, quizTopicIdeasPrompt } from './goyalar';
import type { QuizHistoryEntry } from './tarix';

const entry = (kanalId: string | null, loyiha: string): QuizHistoryEntry => ({ kanalId, savol: 'S?', javob: 'J', loyiha, sana: '' });

describe('quiz topic ideas', () => {
  it('remembers the channel’s earlier quiz projects by folder name, once each, newest 60', () => {
    const h = [
      entry('k1', '/L/Koinot_sirlari'),
      entry('k1', '/L/Koinot_sirlari/'),
      entry('k2', '/L/Boshqa-kanal'),
      entry('k1', 'C:\\L\\Hayvonlar-dunyosi'),
      ...Array.from({ length: 70 }, (_, i) => entry('k1', `/L/q${i}`)),
    ];
    const t = earlierQuizTopics(h, 'k1');
    expect(t).toHaveLength(60);
    expect(t.at(-1)).toBe('q69');
    expect(earlierQuizTopics(h.slice(0, 4), 'k1')).toEqual(['Koinot sirlari', 'Hayvonlar dunyosi']);
  });

  it('asks for ten ideas of the type in the language, with the earlier topics to avoid and the reply shape', () => {
    const p = quizTopicIdeasPrompt({ tur: 'bayroq', til: 'uz', madaniyat: 'avto', kanal: 'Bilimdon', oldingi: ['Koinot sirlari'] });
    expect(p.startsWith('Suggest 10 fresh topic ideas for YouTube flag quiz videos')).toBe(true);
    expect(p).toContain('Channel: "Bilimdon".');
    expect(p).toContain('at least ten questions');
    expect(p).toContain('Write every "title" and "hook" in Uzbek');
    expect(p).toContain('- Koinot sirlari');
    expect(p.endsWith('{"topics":[{"title":"...","hook":"..."}]}')).toBe(true);
  });

  it('drops titles repeating an earlier or an already offered topic, strips quotes, keeps at most ten', () => {
    const reply = JSON.stringify({
      topics: [
        { title: '"Koinot sirlari"', hook: 'Eski' },
        { title: '«Okean tubidagi jonzotlar»', hook: 'x'.repeat(300) },
        { title: 'Okean tubidagi jonzotlar haqida', hook: 'Takror' },
        { title: '', hook: 'bo‘sh' },
        ...Array.from({ length: 12 }, (_, i) => ({ title: `Mavzu raqam ${i} alohida${i}`, hook: '' })),
      ],
    });
    const r = parseQuizTopicIdeas(reply, ['Koinot sirlari']);
    if (!r.ok) throw new Error(r.sabab);
    expect(r.goyalar).toHaveLength(10);
    expect(r.goyalar[0]).toEqual({ sarlavha: 'Okean tubidagi jonzotlar', ilgak: 'x'.repeat(200) });
    expect(r.goyalar.map((g) => g.sarlavha)).not.toContain('Okean tubidagi jonzotlar haqida');
  });

  it('a reply without a usable idea is "yoq"', () => {
    expect(parseQuizTopicIdeas('{"topics":[]}', [])).toEqual({ ok: false, sabab: 'yoq' });
    expect(parseQuizTopicIdeas('not json', [])).toEqual({ ok: false, sabab: 'yoq' });
  });
});

describe('quiz topic replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const answer = JSON.stringify({ topics: [{ title: 'Okean tubidagi jonzotlar', hook: 'h' }, { title: 'Qadimgi shaharlar', hook: 'h' }] });
    const bare = parseQuizTopicIdeas(answer, []);
    expect(bare.ok && bare.goyalar).toHaveLength(2);
    const r = parseQuizTopicIdeas(reply(answer, '{"topics":[{"title":"...","hook":"..."}]}'), []);
    expect(read ? r : r.ok).toEqual(read ? bare : false);
  });
});
