import { describe, expect, it } from 'vitest';
import { quizStepStates } from './bosqich';

describe('studio step states', () => {
  it.each([
    ['nothing approved yet', { tasdiqlandi: false, rasmlarTayyor: true, yigilgan: true }, ['joriy', 'kutmoqda', 'kutmoqda']],
    ['approved, pictures missing', { tasdiqlandi: true, rasmlarTayyor: false, yigilgan: false }, ['tayyor', 'joriy', 'kutmoqda']],
    ['laid out before every picture came', { tasdiqlandi: true, rasmlarTayyor: false, yigilgan: true }, ['tayyor', 'joriy', 'tayyor']],
    ['pictures ready, not laid out', { tasdiqlandi: true, rasmlarTayyor: true, yigilgan: false }, ['tayyor', 'tayyor', 'joriy']],
    ['all done', { tasdiqlandi: true, rasmlarTayyor: true, yigilgan: true }, ['tayyor', 'tayyor', 'tayyor']],
  ])('%s', (_name, o, states) => {
    expect(quizStepStates(o)).toEqual(states);
  });
});
