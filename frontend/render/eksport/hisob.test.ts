import { describe, expect, test } from 'vitest';
import {
  estimateAt720,
  estimateBytes,
  expectedRate,
  isHeavyForProcessor,
  isLowEndDevice,
  isOutOfMemory,
  isSlow,
  isSpaceShort,
  megabytesUp,
  readChoices,
  remainingTime,
  sanitizeExportName,
  shortList,
  timeEstimate,
} from './hisob';
import type { Benchmark } from './turlar';

const MB = 1024 * 1024;
const olchov = (b: Partial<Benchmark>): Benchmark => ({ karta: null, cpu: null, kartaXato: null, cpuXato: null, chizishMs: 0, ...b });

describe('export estimates', () => {
  test('a 10-minute 1080p30 project needs 614,400,000 bytes, shown as 586 MB', () => {
    const baytlar = estimateBytes(1920, 1080, 30, 600_000);
    expect(baytlar).toBe(614_400_000);
    expect(megabytesUp(baytlar)).toBe(586);
  });

  test('with 500 MB free a 480 MB estimate is blocked, a 450 MB one is not; unknown space never blocks', () => {
    expect(isSpaceShort(480 * MB, 500 * MB)).toBe(true);
    expect(isSpaceShort(450 * MB, 500 * MB)).toBe(false);
    expect(isSpaceShort(480 * MB, null)).toBe(false);
  });

  test.each([
    ['avto takes the first path of the measured order', 'avto', olchov({ karta: 50, cpu: 60 }), 60],
    ['a chosen path takes its own rate', 'karta', olchov({ karta: 50, cpu: 60 }), 50],
    ['drawing slower than encoding caps the rate', 'cpu', olchov({ cpu: 60, chizishMs: 40 }), 25],
    ['a failed path has no rate', 'karta', olchov({ cpu: 60 }), null],
    ['a zero rate is none', 'cpu', olchov({ cpu: 0 }), null],
    ['no measurement, no rate', 'avto', null, null],
  ] as const)('%s', (_, kodlash, o, tezlik) => {
    expect(expectedRate(kodlash, o)).toBe(tezlik);
  });

  test('time estimates, the slow warning and the 720p estimate', () => {
    expect(timeEstimate(18_000, 30)).toBe(600_000);
    expect(timeEstimate(18_000, null)).toBeNull();
    expect(isSlow(900_001, 1080, 600_000)).toBe(true);
    expect(isSlow(900_000, 1080, 600_000)).toBe(false);
    expect(isSlow(2_000_000, 720, 600_000)).toBe(false);
    expect(isSlow(null, 1080, 600_000)).toBe(false);
    expect(estimateAt720(1800, 10, 1080)).toBe(100_000);
    // Four times the pixels of 1080p: 1.8 × (2160 / 1080)² = 7.2 times as fast.
    expect(estimateAt720(1800, 10, 2160)).toBe(25_000);
    expect(estimateAt720(1800, null, 2160)).toBeNull();
  });

  test('the remaining time needs some progress and a second of work first', () => {
    expect(remainingTime(0.01, 60_000)).toBeNull();
    expect(remainingTime(0.5, 999)).toBeNull();
    expect(remainingTime(0.25, 10_000)).toBe(30_000);
    expect(remainingTime(1.2, 10_000)).toBe(0);
  });

  test('the processor is heavy for anything but 1080p30', () => {
    expect(isHeavyForProcessor({ olcham: '1080p', fps: 30, kodlash: 'cpu' })).toBe(false);
    expect(isHeavyForProcessor({ olcham: '1080p', fps: 60, kodlash: 'cpu' })).toBe(true);
    expect(isHeavyForProcessor({ olcham: '720p', fps: 30, kodlash: 'cpu' })).toBe(true);
    expect(isHeavyForProcessor({ olcham: '4k', fps: 60, kodlash: 'avto' })).toBe(false);
  });
});

describe('remembered choices', () => {
  test.each([
    ['valid fields are kept', '{"olcham":"4k","fps":60,"kodlash":"cpu"}', false, { olcham: '4k', fps: 60, kodlash: 'cpu' }],
    ['invalid fields take their defaults', '{"olcham":"8k","fps":"60","kodlash":"gpu"}', false, { olcham: '1080p', fps: 30, kodlash: 'avto' }],
    ['unreadable storage gives the defaults', '{olcham', false, { olcham: '1080p', fps: 30, kodlash: 'avto' }],
    ['nothing stored gives the defaults', null, false, { olcham: '1080p', fps: 30, kodlash: 'avto' }],
    ['a low-end device always opens at 720p and 30 fps', '{"olcham":"4k","fps":60,"kodlash":"cpu"}', true, { olcham: '720p', fps: 30, kodlash: 'cpu' }],
  ] as const)('%s', (_, matn, past, tanlov) => {
    expect(readChoices(matn, past)).toEqual(tanlov);
  });

  test.each([
    [{ xotira: 4, qopolKorsatkich: false, teginishNuqtalari: 0, oynaEni: 1920 }, true],
    [{ xotira: 8, qopolKorsatkich: true, teginishNuqtalari: 5, oynaEni: 800 }, false],
    [{ qopolKorsatkich: true, teginishNuqtalari: 0, oynaEni: 1099 }, true],
    [{ qopolKorsatkich: false, teginishNuqtalari: 2, oynaEni: 900 }, true],
    [{ qopolKorsatkich: true, teginishNuqtalari: 5, oynaEni: 1100 }, false],
    [{ qopolKorsatkich: false, teginishNuqtalari: 0, oynaEni: 600 }, false],
  ])('device %j is low-end: %s', (h, past) => {
    expect(isLowEndDevice(h)).toBe(past);
  });
});

describe('names and texts', () => {
  test.each([
    ['Kurs: 1/2?', 'Kurs 12'],
    ['. . .', 'video'],
    ['', 'video'],
    ['a<b>c"d|e*f\\g', 'abcdefg'],
    ['Dars\u0007 1. ', 'Dars 1'],
    ['Dars\u0085\u009f 2', 'Dars 2'],
    ["Qo'shiq", "Qo'shiq"],
  ])('%j becomes the file name %j', (nom, natija) => {
    expect(sanitizeExportName(nom)).toBe(natija);
  });

  test.each([
    ['std::bad_alloc', true],
    ['Out of memory', true],
    ['RangeError: Array buffer allocation failed', true],
    ['RangeError: Invalid typed array length: 99', true],
    ['QuotaExceededError: not enough memory', true],
    ['Insufficient resources', true],
    ['RangeError: Maximum call stack size exceeded', false],
    ["bu o'lchamni qo'llamaydi (kadr 1/300)", false],
  ])('%j reads as out of memory: %s', (matn, ha) => {
    expect(isOutOfMemory(matn)).toBe(ha);
  });

  test('a list shows its first six items and an ellipsis', () => {
    expect(shortList(['a', 'b'])).toBe('a, b');
    expect(shortList(['1', '2', '3', '4', '5', '6'])).toBe('1, 2, 3, 4, 5, 6');
    expect(shortList(['1', '2', '3', '4', '5', '6', '7'])).toBe('1, 2, 3, 4, 5, 6, …');
  });
});
