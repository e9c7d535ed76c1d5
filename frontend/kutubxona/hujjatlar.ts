// Reading and saving the four library documents; every save writes the whole list.
import {
  invokeKanallarOqi,
  invokeKanallarYoz,
  invokePersonajlarOqi,
  invokePersonajlarYoz,
  invokeShablonlarOqi,
  invokeShablonlarYoz,
  invokeUslublarOqi,
  invokeUslublarYoz,
} from '../kopruk/buyruqlar';
import { type ChannelProfile, channelsDoc, normalizeChannelsDoc } from './kanal';
import { type RecurringCharacter, charactersDoc, normalizeCharactersDoc } from './personaj';
import { type VideoTemplate, normalizeTemplatesDoc, templatesDoc } from './shablon';
import { type StyleCatalogue, type VisualStyle, normalizeStylesDoc, stylesDoc } from './uslub';

export async function readChannels() {
  return normalizeChannelsDoc(await invokeKanallarOqi());
}

export async function writeChannels(list: readonly ChannelProfile[]): Promise<void> {
  await invokeKanallarYoz(channelsDoc(list));
}

export async function readTemplates() {
  return normalizeTemplatesDoc(await invokeShablonlarOqi());
}

export async function writeTemplates(list: readonly VideoTemplate[]): Promise<void> {
  await invokeShablonlarYoz(templatesDoc(list));
}

let stylesCache: Promise<{ uslublar: VisualStyle[]; yangiroq: boolean }> | null = null;

/** Read once and kept until the next save; a failed read is not kept. */
export function readStyles(catalogue: StyleCatalogue) {
  if (!stylesCache) {
    const reading = invokeUslublarOqi().then((stored) => normalizeStylesDoc(stored, catalogue));
    stylesCache = reading;
    reading.catch(() => {
      if (stylesCache === reading) stylesCache = null;
    });
  }
  return stylesCache;
}

export async function writeStyles(list: readonly VisualStyle[]): Promise<void> {
  try {
    await invokeUslublarYoz(stylesDoc(list));
  } finally {
    stylesCache = null;
  }
}

export async function readCharacters() {
  return normalizeCharactersDoc(await invokePersonajlarOqi());
}

export async function writeCharacters(list: readonly RecurringCharacter[]): Promise<void> {
  await invokePersonajlarYoz(charactersDoc(list));
}
