import { describe, expect, it } from 'vitest';
import type { StoryCastEntry } from '../kutubxona';
import type { ScriptPlan } from './ish';
import { addCastMember, castChoices, castFromPlan, nextCastRole, toggleSceneRole, updateCastEntry } from './qahramonTanlash';

const plan = (names: string[]): ScriptPlan => ({
  sarlavhalar: ['T'],
  tanlangan: 0,
  hook: 'h',
  vada: '',
  boblar: [{ nom: 'B', goya: '', joy: '' }],
  xulosa: '',
  cta: '',
  personajlar: names.map((ism) => ({ ism, tasvir: '' })),
  joylar: [],
  burilish: '',
});

const stick = castChoices('stickman', []);

describe('story cast picker', () => {
  it('offers the template kind only, the genre default first', () => {
    expect(stick[0].id).toBe('kozoynakli');
    expect(stick.every((c) => c.tur === 'stickman')).toBe(true);
  });

  it.each<[string, StoryCastEntry[], string[], StoryCastEntry | null]>([
    ['MAIN takes the genre default and the first plan name', [], ['Lola', 'Bek'], { rol: 'MAIN', personajId: 'kozoynakli', ism: 'Lola' }],
    ['A takes the first unused character that is not the default', [{ rol: 'MAIN', personajId: 'kozoynakli', ism: 'Lola' }], ['Lola', 'Bek'], { rol: 'A', personajId: 'stk-qiz', ism: 'Bek' }],
    ['MAIN whose default is used by A takes another', [{ rol: 'A', personajId: 'kozoynakli', ism: '' }], [], { rol: 'MAIN', personajId: 'stk-qiz', ism: '' }],
    ['all roles taken adds nothing', [{ rol: 'MAIN', personajId: 'a', ism: '' }, { rol: 'A', personajId: 'b', ism: '' }, { rol: 'B', personajId: 'c', ism: '' }], [], null],
  ])('%s', (_, cast, names, added) => {
    const next = addCastMember(cast, plan(names), 'stickman', stick);
    if (added === null) {
      expect(next).toEqual(cast);
      return;
    }
    expect(next).toHaveLength(cast.length + 1);
    expect(next.find((e) => e.rol === added.rol)).toEqual(added);
    expect(next.map((e) => e.rol)).toEqual(['MAIN', 'A', 'B'].filter((r) => next.some((e) => e.rol === r)));
  });

  it('falls back to a used character when every one is taken', () => {
    const two = stick.slice(0, 2);
    const cast: StoryCastEntry[] = [
      { rol: 'MAIN', personajId: two[0].id, ism: '' },
      { rol: 'A', personajId: two[1].id, ism: '' },
    ];
    expect(addCastMember(cast, null, 'stickman', two)[2]).toEqual({ rol: 'B', personajId: two[0].id, ism: '' });
    expect(nextCastRole(cast)).toBe('B');
  });

  it('fills from the plan keeping the chosen main character, and leaves the cast without plan people', () => {
    const cast: StoryCastEntry[] = [{ rol: 'MAIN', personajId: 'stk-bobo', ism: 'Ali' }, { rol: 'A', personajId: 'stk-qiz', ism: 'X' }];
    const filled = castFromPlan(cast, plan(['Bek']), 'stickman', []);
    expect(filled[0]).toEqual({ rol: 'MAIN', personajId: 'stk-bobo', ism: '' });
    expect(filled[1]).toMatchObject({ rol: 'A', ism: 'Bek' });
    expect(filled[1].personajId).not.toBe('stk-bobo');
    expect(castFromPlan(cast, plan([]), 'stickman', [])).toEqual(cast);
  });

  it('cuts an edited name to 60 characters', () => {
    const next = updateCastEntry([{ rol: 'MAIN', personajId: 'a', ism: '' }], 'MAIN', { ism: 'x'.repeat(80) });
    expect(next[0].ism).toHaveLength(60);
  });
});

describe('cast roles in a scene picture', () => {
  it.each([
    ['MAIN off leaves no one', { main: true }, 'MAIN', { main: false, qahramonlar: undefined }],
    ['A joins MAIN', { main: true }, 'A', { main: true, qahramonlar: ['MAIN', 'A'] }],
    ['MAIN leaves A alone', { main: true, qahramonlar: ['MAIN', 'A'] }, 'MAIN', { main: false, qahramonlar: ['A'] }],
    ['A leaves MAIN alone, stored as the main flag only', { main: true, qahramonlar: ['MAIN', 'A'] }, 'A', { main: true, qahramonlar: undefined }],
    ['a third role is refused', { main: true, qahramonlar: ['MAIN', 'A'] }, 'B', null],
  ] as const)('%s', (_, scene, rol, result) => {
    expect(toggleSceneRole({ ...scene, qahramonlar: 'qahramonlar' in scene ? [...scene.qahramonlar] : undefined }, rol)).toEqual(result);
  });
});
