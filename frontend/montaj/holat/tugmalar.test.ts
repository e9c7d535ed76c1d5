import { describe, expect, it } from 'vitest';
import { helpRows, isTextField, keyAction, type KeyAction, type KeyInput } from './tugmalar';

const erkin = { dialogOchiq: false, matnMaydonida: false };

describe('the keyboard table', () => {
  it.each<[string, KeyInput, KeyAction | null]>([
    ['space plays', { key: ' ' }, 'ijro'],
    ['J', { key: 'j' }, 'orqagaYur'],
    ['K', { key: 'K' }, 'toxta'],
    ['L', { key: 'l' }, 'oldingaYur'],
    ['left arrow: a frame', { key: 'ArrowLeft' }, 'kadrOrqaga'],
    ['shift right arrow: a second', { key: 'ArrowRight', shiftKey: true }, 'soniyaOldinga'],
    ['up arrow: previous edge', { key: 'ArrowUp' }, 'oldingiChet'],
    ['End', { key: 'End' }, 'oxiriga'],
    ['S splits', { key: 's' }, 'bolish'],
    ['T adds a text', { key: 't' }, 'yozuvQosh'],
    ['Backspace deletes like Delete', { key: 'Backspace' }, 'ochir'],
    ['shift Delete closes gaps', { key: 'Delete', shiftKey: true }, 'yopibOchir'],
    ['ctrl Z undoes', { key: 'z', ctrlKey: true }, 'qaytar'],
    ['ctrl shift Z redoes', { key: 'Z', ctrlKey: true, shiftKey: true }, 'takrorla'],
    ['meta Y redoes (Meta acts as Ctrl)', { key: 'y', metaKey: true }, 'takrorla'],
    ['ctrl C, X, V', { key: 'x', ctrlKey: true }, 'kesibOl'],
    ['ctrl D duplicates', { key: 'd', ctrlKey: true }, 'ikkila'],
    ['ctrl A selects all', { key: 'a', ctrlKey: true }, 'hammasi'],
    ['= zooms in', { key: '=' }, 'kattalash'],
    ['- zooms out', { key: '-' }, 'kichrayt'],
    ['shift Z fits', { key: 'Z', shiftKey: true }, 'sigdir'],
    ['plain Z does nothing', { key: 'z' }, null],
    ['F full screen', { key: 'f' }, 'butunEkran'],
    ['N snapping', { key: 'n' }, 'yopishish'],
    ['M magnet', { key: 'm' }, 'magnit'],
    ['? help', { key: '?', shiftKey: true }, 'yordam'],
    ['Escape', { key: 'Escape' }, 'esc'],
  ])('%s', (_nom, e, kutilgan) => {
    expect(keyAction(e, erkin)).toBe(kutilgan);
  });

  it('inside a text field only Escape acts: typing "s" does not split', () => {
    const maydon = { dialogOchiq: false, matnMaydonida: true };
    expect(keyAction({ key: 's' }, maydon)).toBeNull();
    expect(keyAction({ key: ' ' }, maydon)).toBeNull();
    expect(keyAction({ key: 'z', ctrlKey: true }, maydon)).toBeNull();
    expect(keyAction({ key: 'Escape' }, maydon)).toBe('esc');
  });

  it('an open dialog takes every key', () => {
    expect(keyAction({ key: 'Escape' }, { dialogOchiq: true, matnMaydonida: false })).toBeNull();
    expect(keyAction({ key: 'Delete' }, { dialogOchiq: true, matnMaydonida: false })).toBeNull();
  });

  it('the help lists 21 rows', () => {
    expect(helpRows).toHaveLength(21);
  });
});

describe('text fields', () => {
  const el = (tagName: string, type?: string) => ({ tagName, type, isContentEditable: false }) as unknown as Element;
  it.each<[string, Element | null, boolean]>([
    ['a text input', el('INPUT', 'text'), true],
    ['a number input', el('INPUT', 'number'), true],
    ['a text area', el('TEXTAREA'), true],
    ['a select', el('SELECT'), true],
    ['a range input does not count', el('INPUT', 'range'), false],
    ['a checkbox does not count', el('INPUT', 'checkbox'), false],
    ['a button', el('BUTTON'), false],
    ['nothing focused', null, false],
  ])('%s', (_n, e, kutilgan) => {
    expect(isTextField(e)).toBe(kutilgan);
  });
});
