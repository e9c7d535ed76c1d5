import { describe, expect, it } from 'vitest';
import {
  charactersDoc,
  newCharacter,
  newStyle,
  newTemplate,
  normalizeCharactersDoc,
  normalizeStylesDoc,
  normalizeTemplatesDoc,
  styleCatalogue,
  stylesDoc,
  templatesDoc,
  upsertTemplate,
} from './index';

describe('library documents with a repeated id', () => {
  it.each([
    ['templates', () => {
      const a = { ...newTemplate(), nom: 'Birinchi' };
      return normalizeTemplatesDoc(templatesDoc([a, { ...a, nom: 'Ikkinchi' }])).shablonlar;
    }],
    ['styles', () => {
      const a = { ...newStyle(styleCatalogue), nom: 'Birinchi' };
      return normalizeStylesDoc(stylesDoc([a, { ...a, nom: 'Ikkinchi' }]), styleCatalogue).uslublar;
    }],
    ['characters', () => {
      const a = { ...newCharacter(), nom: 'Birinchi', tasvir: 'qizil kepkali yigit' };
      return normalizeCharactersDoc(charactersDoc([a, { ...a, nom: 'Ikkinchi' }])).personajlar;
    }],
  ])('keep the first of the %s', (_, read) => {
    expect(read().map((e) => e.nom)).toEqual(['Birinchi']);
  });

  it('so saving a template replaces one entry and leaves no twin behind', () => {
    const a = { ...newTemplate(), nom: 'Birinchi' };
    const read = normalizeTemplatesDoc(templatesDoc([a, { ...a, nom: 'Ikkinchi' }])).shablonlar;
    expect(upsertTemplate(read, { ...a, nom: 'Yangi' }).map((t) => t.nom)).toEqual(['Yangi']);
  });
});
