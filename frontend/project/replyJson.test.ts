import { describe, expect, it } from 'vitest';
import { replyJson, type ReplyShape } from './replyJson';
import { replyJsonCases } from './replyJsonCases';

const marks: ReplyShape = { keys: ['marks'], items: ['type', 'words', 'scene'] };
const answer = JSON.stringify({ marks: [{ type: 'big_word', scene: 'S001', words: 'oltin davr', text: 'OLTIN DAVR', reason: 'key idea' }, { type: 'emoji', scene: 'S002', words: 'yulduzlar', text: '⭐' }] });
const example = '{"marks":[{"type":"big_word","scene":"S001","words":"...","text":"...","reason":"..."}]}';

describe('the JSON answer of an AI reply', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    expect(replyJson(reply(answer, example), { ...marks, examples: [example] })).toEqual(read ? JSON.parse(answer) : undefined);
  });

  it.each([
    ['a reference mark before the marks object', 'Based on the guidelines [1], here is my answer:\n{"marks":[{"type":"emoji","words":"a"}]}', marks, { marks: [{ type: 'emoji', words: 'a' }] }],
    ['an empty list before the assistant object', 'There are no marks to change [] so only:\n{"reply":"Done.","actions":[{"do":"remove_mark","id":"b1"}]}', { keys: ['reply', 'actions', 'advice'], items: ['do'] }, { reply: 'Done.', actions: [{ do: 'remove_mark', id: 'b1' }] }],
    ['a bare list of the asked items', 'Here: [{"type":"emoji","words":"a"}]', marks, [{ type: 'emoji', words: 'a' }]],
    ['an empty list when nothing fits better', 'No marks fit this section: []', marks, []],
    ['a list of numbers is no list of marks', 'See [1] and [2, 3].', marks, undefined],
    ['an object without the asked keys is no answer', '{"note":"no marks"}', marks, undefined],
    ['plain strings count where the shape allows them', 'Texts: ["BIG", "BOLD"]', { keys: ['texts'], items: ['text'], textItems: true }, ['BIG', 'BOLD']],
    ['the asked shape wins over a later list in the words', '{"marks":[]} — that is [1] answer', marks, { marks: [] }],
    ['a fenced answer wins over a later one of the same shape', '```json\n{"marks":[{"type":"emoji","words":"x"}]}\n```\nor shorter: {"marks":[]}', marks, { marks: [{ type: 'emoji', words: 'x' }] }],
    ['a bracket inside a string does not end the piece', 'Answer: {"marks":[{"type":"big_word","words":"a ] b }","text":"\\"[x]\\""}]}', marks, { marks: [{ type: 'big_word', words: 'a ] b }', text: '"[x]"' }] }],
  ])('%s', (_nom, reply, shape, kutilgan) => {
    expect(replyJson(reply, shape)).toEqual(kutilgan);
  });

  describe('the format example the AI repeats is never the answer', () => {
    const format = '{"reply":"...","actions":[],"advice":[]}';
    const assistant: ReplyShape = { keys: ['reply', 'actions', 'advice'], items: ['do'], examples: [format] };
    const done = { reply: 'Added a crossfade before S003.', actions: [{ do: 'transition', scenes: ['S003'], type: 'crossfade' }] };
    const a = JSON.stringify(done);
    it.each([
      ['prose around the answer', `Sure! ${a} Let me know.`, done],
      ['a fenced answer', '```json\n' + a + '\n```', done],
      ['the answer, then the format', `${a}\n\nFormat: ${format}`, done],
      ['a fenced answer, then the fenced format', '```json\n' + a + '\n```\nFormat:\n```json\n' + format + '\n```', done],
      ['the format, then the answer', `Format: ${format}\nAnswer: ${a}`, done],
      ['the answer, then the format spaced and with an ellipsis', `${a}\nFormat: { "reply": "…", "actions": [ ], "advice": [] }`, done],
      ['the answer, then part of the format', `${a}\n(as {"reply":"...","actions":[]})`, done],
      ['only the format', `Format: ${format}`, undefined],
      ['only the format, fenced', '```json\n' + format + '\n```', undefined],
      ['an answer whose text is a placeholder but which acts', `{"reply":"...","actions":[{"do":"auto_sfx","mode":"off"}]} ${format}`, { reply: '...', actions: [{ do: 'auto_sfx', mode: 'off' }] }],
      ['an answer without the advice key', `${format} {"reply":"No change needed.","actions":[]}`, { reply: 'No change needed.', actions: [] }],
    ])('%s', (_nom, reply, kutilgan) => {
      expect(replyJson(reply, assistant)).toEqual(kutilgan);
    });

    it.each([
      ['a short ellipsis inside a longer text', `{"reply":"Wait... the crossfade is already there.","actions":[]}\n${format}`, { reply: 'Wait... the crossfade is already there.', actions: [] }],
      ['a text that is only an ellipsis beside a real action', `{"reply":"…","actions":[{"do":"split","scenes":["S002"]}]}`, { reply: '…', actions: [{ do: 'split', scenes: ['S002'] }] }],
      ['numbers of its own beside the example texts', '{"parts":[{"from":3,"to":9,"role":"hook"}],"why":"one short sentence"}', { parts: [{ from: 3, to: 9, role: 'hook' }], why: 'one short sentence' }],
    ])('an answer is not taken for the format: %s', (_nom, reply, kutilgan) => {
      const shape: ReplyShape = reply.startsWith('{"parts"')
        ? { keys: ['parts', 'why'], items: ['from', 'to', 'role'], examples: ['{"parts":[{"from":12,"to":14,"role":"hook"}],"why":"one short sentence"}'] }
        : assistant;
      expect(replyJson(reply, shape)).toEqual(kutilgan);
    });

    it.each([
      ['angle-bracketed descriptions', '{"reply":"<your reply>","actions":[],"advice":[]}'],
      ['type names', '{"reply":"string","actions":[],"advice":["string"]}'],
      ['a hashtag ellipsis', '{"reply":"#…","actions":[]}'],
      ['the example\'s own texts and numbers, without an ellipsis', '{"parts":[{"from":12,"to":14,"role":"hook"}],"why":"one short sentence"}'],
    ])('a format written with %s is no answer', (_nom, reply) => {
      const shape: ReplyShape = reply.startsWith('{"parts"')
        ? { keys: ['parts', 'why'], items: ['from', 'to', 'role'], examples: ['{"parts":[{"from":12,"to":14,"role":"hook"},{"from":40,"to":47,"role":"body"}],"why":"one short sentence"}'] }
        : { keys: ['reply', 'actions', 'advice'], items: ['do'] };
      expect(replyJson(reply, shape)).toBeUndefined();
    });

    it('an example with items is repeated only when every item is', () => {
      const shape: ReplyShape = { ...marks, examples: [example] };
      expect(replyJson(`${answer}\nFormat: ${example}`, shape)).toEqual(JSON.parse(answer));
      expect(replyJson(`Nothing fits here: {"marks":[]}\nFormat: ${example}`, shape)).toEqual({ marks: [] });
    });
  });

  it.each([
    ['Here: {"ideas": []} done', { ideas: [] }],
    ['[1, {"a": 2}] and {x}', [1, { a: 2 }]],
    ['{"a": [1]} then [', { a: [1] }],
    ['prefix [broken {"b": 1}', { b: 1 }],
    ['nothing here', undefined],
    ['{"a": ', undefined],
  ])('without a shape %j holds %j', (reply, json) => {
    expect(replyJson(reply)).toEqual(json);
  });

  it('reads a reply of megabytes in time that grows with its length', () => {
    // Replies of a given scale, read and timed in milliseconds.
    const read = (n: number): number => {
      const cutLongList = 'Answer: {"marks":[' + '{"type":"emoji","words":"a b"},'.repeat(n) + '{"type":"em';
      const longList = 'Answer: {"marks":[' + '{"type":"emoji","words":"a b"},'.repeat(n) + '{"type":"emoji","words":"c"}]}';
      const deep = '{"a":['.repeat(2 * n) + ' {"marks":[]}';
      const nested = '[x'.repeat(4 * n) + ']'.repeat(4 * n) + ' {"marks":[]}';
      const started = performance.now();
      expect(replyJson(cutLongList, marks)).toBeUndefined();
      expect((replyJson(longList, marks) as { marks: unknown[] }).marks).toHaveLength(n + 1);
      replyJson(deep, marks);
      replyJson(nested, marks);
      return performance.now() - started;
    };
    // The control is an eighth of the length, read before and after: eight times the length takes
    // some eight times as long, where work that grows with the square of the length would take 64
    // times as long (minutes here). A second of room is for the moments between the two.
    const small = read(6_250);
    const large = read(50_000);
    const control = Math.max(small, read(6_250));
    expect(large).toBeLessThan(24 * control + 1000);
  });
});
