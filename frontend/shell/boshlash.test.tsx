// @vitest-environment happy-dom
import { act } from 'react';
import type { Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { startPage as startPageOnce } from './boshlash';
import { setUiTextDefaults } from '../matnlar';
import { readTheme } from './mavzu';

beforeEach(() => {
  document.head.innerHTML = '<title>Lumivar</title>';
  document.body.innerHTML = '<div id="root"></div>';
  document.documentElement.removeAttribute('data-mavzu');
  localStorage.clear();
});

// Every mounted root is unmounted after its test, so no timer or render outlives the test document.
const roots: Root[] = [];
const startPage = () => roots.push(startPageOnce());

afterEach(() => {
  for (const root of roots.splice(0)) act(() => root.unmount());
  delete (globalThis as { __YORDAMCHI_PAPKA?: unknown }).__YORDAMCHI_PAPKA;
  setUiTextDefaults('Lumivar', 'Tizmor');
  vi.unstubAllGlobals();
});

describe('the stored theme', () => {
  it.each([
    ['nothing stored', null, 'qorongi'],
    ['the light theme', 'yorug', 'yorug'],
    ['the system theme', 'tizim', 'tizim'],
    ['the dark theme', 'qorongi', 'qorongi'],
    ['an unknown value', 'kok', 'qorongi'],
  ])('%s starts the page with data-mavzu %s', (_nom, saqlangan, kutilgan) => {
    if (saqlangan !== null) localStorage.setItem('zentovira:mavzu', saqlangan);
    startPage();
    expect(document.documentElement.getAttribute('data-mavzu')).toBe(kutilgan);
  });

  it('reads as dark when local storage cannot be read', () => {
    vi.stubGlobal('localStorage', {
      getItem() {
        throw new DOMException('storage is off', 'SecurityError');
      },
    });
    expect(readTheme()).toBe('qorongi');
  });
});

describe('the window root', () => {
  it('mounts the main root with the brand as title when the assistant folder is an empty text', async () => {
    globalThis.__YORDAMCHI_PAPKA = '';
    startPage();
    expect(document.title).toBe('Lumivar');
    await vi.waitFor(() => expect(document.querySelector('[data-ilova="lumivar"]')).not.toBeNull(), { timeout: 10_000 });
  });

  it('titles the assistant window after the folder the host marked in the page', async () => {
    document.head.insertAdjacentHTML('afterbegin', '<meta name="lumivar-oyna" content="yordamchi"><meta name="lumivar-yordamchi-papka" content="/home/u/Loyiha">');
    startPage();
    expect(globalThis.__YORDAMCHI_PAPKA).toBe('/home/u/Loyiha');
    expect(document.title).toBe('Flow yordamchisi');
    await vi.waitFor(() => expect(document.querySelector('[data-ilova="lumivar"]')).not.toBeNull(), { timeout: 10_000 });
  });

  it('puts the theme and the brand colours in place before it returns, ahead of the first render', () => {
    localStorage.setItem('zentovira:mavzu', 'yorug');
    startPage();
    expect(document.documentElement.getAttribute('data-mavzu')).toBe('yorug');
    expect(document.documentElement.style.getPropertyValue('--asosiy')).toBe('#635bff');
    expect(document.head.querySelector('style[data-brend-tokenlar]')).not.toBeNull();
  });
});

describe('a page the window loaded again after its process ended', () => {
  it.each([
    ['a crash', 'qulash', "Sahifa kutilmaganda to'xtadi va qayta ochildi."],
    ['the memory limit', 'xotira', "Sahifa xotira chegarasidan oshib ketgani uchun to'xtadi va qayta ochildi."],
  ])('after %s tells the user once, and the flag leaves the address', async (_nom, sabab, boshi) => {
    history.replaceState(null, '', `/token/?tiklandi=${sabab}`);
    startPage();
    expect(location.search).toBe('');
    await vi.waitFor(() => expect(document.querySelector(`[data-tiklandi="${sabab}"]`)?.textContent).toContain(boshi), { timeout: 10_000 });
    expect(document.querySelector('[data-tiklandi]')?.getAttribute('role')).toBe('alert');
    act(() => document.querySelector<HTMLButtonElement>('[data-tiklandi] button')!.click());
    expect(document.querySelector('[data-tiklandi]')).toBeNull();
  });

  it('says nothing on an ordinary start', async () => {
    history.replaceState(null, '', '/token/');
    startPage();
    await vi.waitFor(() => expect(document.querySelector('[data-ilova="lumivar"]')).not.toBeNull(), { timeout: 10_000 });
    expect(document.querySelector('[data-tiklandi]')).toBeNull();
  });
});
