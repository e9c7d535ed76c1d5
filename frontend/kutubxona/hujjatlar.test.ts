// @vitest-environment happy-dom
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { StyleCatalogue } from './uslub';

type Library = typeof import('./index');
let lib: Library;

const marker = { chiziq: 'marker', rang: '#111111', urgu: '#e53935', qalinlik: 5, animatsiya: 'chizish', kadrFiltr: null, shrift: null } as const;
const catalogue: StyleCatalogue = {
  bases: { tarix: marker, doska: marker, yangiliklar: marker, qorakino: marker, marker },
  fontIds: [],
};

// Outside a window of the program the documents live in local storage.
beforeEach(async () => {
  localStorage.clear();
  vi.resetModules();
  lib = await import('./index');
});

describe('library documents', () => {
  it('reads nothing stored as empty lists and lays entries onto versioned documents', async () => {
    await expect(lib.readChannels()).resolves.toEqual({ kanallar: [], yangiroq: false });
    await expect(lib.readTemplates()).resolves.toEqual({ shablonlar: [], yangiroq: false });
    await expect(lib.readStyles(catalogue)).resolves.toEqual({ uslublar: [], yangiroq: false });
    await expect(lib.readCharacters()).resolves.toEqual({ personajlar: [], yangiroq: false });

    const kanal = lib.normalizeChannel({ id: 'k-1', nom: 'Tarix' });
    await expect(lib.changeLibraryList(lib.channelsDocument, lib.putEntry(kanal))).resolves.toEqual({ ok: true, royxat: [kanal] });
    expect(JSON.parse(localStorage.getItem('zentovira:kanallar')!)).toEqual({ versiya: 4, kanallar: [kanal] });
    await expect(lib.readChannels()).resolves.toEqual({ kanallar: [kanal], yangiroq: false });

    const shablon = lib.normalizeTemplate({ id: 'o-1', nom: 'A' });
    await lib.changeLibraryList(lib.templatesDocument, lib.putEntry(shablon));
    expect(JSON.parse(localStorage.getItem('zentovira:shablonlar')!)).toEqual({ versiya: 2, shablonlar: [shablon] });

    const personaj = lib.normalizeCharacter({ id: 'o-1', nom: 'Ali' })!;
    await lib.changeLibraryList(lib.charactersDocument, lib.putEntry(personaj));
    expect(JSON.parse(localStorage.getItem('zentovira:personajlar')!)).toEqual({ versiya: 1, personajlar: [personaj] });
  });

  it('reads a document of a newer program as none and leaves it stored', async () => {
    const stored = JSON.stringify({ versiya: 5, kanallar: [{ id: 'k-1' }] });
    localStorage.setItem('zentovira:kanallar', stored);
    await expect(lib.readChannels()).resolves.toEqual({ kanallar: [], yangiroq: true });
    const kanal = lib.normalizeChannel({ id: 'k-2', nom: 'Fan' });
    await expect(lib.changeLibraryList(lib.channelsDocument, lib.putEntry(kanal))).resolves.toEqual({ ok: false, yangiroq: true });
    expect(localStorage.getItem('zentovira:kanallar')).toBe(stored);
  });

  it('edits and removes an entry by its id, keeping the others as stored, and writes nothing for no change', async () => {
    const a = lib.normalizeChannel({ id: 'k-a', nom: 'A' });
    const b = lib.normalizeChannel({ id: 'k-b', nom: 'B' });
    localStorage.setItem('zentovira:kanallar', JSON.stringify(lib.channelsDoc([a, b])));
    const a2 = { ...a, nom: 'A2' };
    await expect(lib.changeLibraryList(lib.channelsDocument, lib.putEntry(a2))).resolves.toEqual({ ok: true, royxat: [a2, b] });
    await expect(lib.changeLibraryList(lib.channelsDocument, lib.dropEntry('k-b'))).resolves.toEqual({ ok: true, royxat: [a2] });
    const stored = localStorage.getItem('zentovira:kanallar');
    await expect(lib.changeLibraryList(lib.channelsDocument, lib.dropEntry('k-yoq'))).resolves.toEqual({ ok: true, royxat: [a2] });
    await expect(lib.changeLibraryList(lib.channelsDocument, () => 'nom band')).resolves.toEqual({ ok: false, yangiroq: false, xato: 'nom band' });
    expect(localStorage.getItem('zentovira:kanallar')).toBe(stored);
  });

  it('passes a broken document on as a failure', async () => {
    localStorage.setItem('zentovira:personajlar', '{buzuq');
    await expect(lib.readCharacters()).rejects.toBeInstanceOf(SyntaxError);
  });

  it('reads the styles as stored at each read: a style written by another page is read too', async () => {
    localStorage.setItem('zentovira:uslublar', JSON.stringify({ versiya: 1, uslublar: [{ id: 'o-a', nom: 'A' }] }));
    expect((await lib.readStyles(catalogue)).uslublar.map((u) => u.id)).toEqual(['o-a']);
    localStorage.setItem('zentovira:uslublar', JSON.stringify({ versiya: 1, uslublar: [{ id: 'o-b', nom: 'B' }] }));
    expect((await lib.readStyles(catalogue)).uslublar.map((u) => u.id)).toEqual(['o-b']);
  });

  it('reads the styles again after a failed read', async () => {
    localStorage.setItem('zentovira:uslublar', '{buzuq');
    await expect(lib.readStyles(catalogue)).rejects.toBeInstanceOf(SyntaxError);
    localStorage.setItem('zentovira:uslublar', JSON.stringify({ versiya: 1, uslublar: [] }));
    await expect(lib.readStyles(catalogue)).resolves.toEqual({ uslublar: [], yangiroq: false });
  });
});
