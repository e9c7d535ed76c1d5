import { describe, expect, it } from 'vitest';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { type LibraryDocument, channelsDoc, channelsDocument, normalizeChannel, normalizeTemplate, templatesDoc, templatesDocument } from '../kutubxona';
import { changeStoredList } from './hujjat';
import { deleteTemplate, type TemplateDeleteIo } from './shablonOchirish';

const mine = normalizeTemplate({ id: 'o-mine', nom: 'Mine', systemPrompt: 'x' });
const other = normalizeTemplate({ id: 'o-other', nom: 'Other', systemPrompt: 'y' });
const channel = (id: string, nom: string, shablon: string) => normalizeChannel({ id, nom, shablon });

/** A library document kept by a fake host; `order` records the writes, `readFails` makes reads fail. */
function hosted<T>(hujjat: LibraryDocument<T>, toDoc: (list: T[]) => unknown, qiymat: unknown, order: string[], readFails?: string) {
  const host = new FakeStoredDocument(`/d/${hujjat.kalit}.json`, qiymat);
  const d: LibraryDocument<T> = {
    ...hujjat,
    readRaw: async () => {
      if (readFails !== undefined) throw readFails;
      return host.read({ versiya: true });
    },
    writeRaw: async (v, asos) => {
      order.push(hujjat.kalit);
      return host.write({ malumot: toDoc(v.list), asos });
    },
  };
  return { d, host };
}

function setup(kanallar: unknown, shablonlar: unknown, readFails?: string) {
  const order: string[] = [];
  const k = hosted(channelsDocument, channelsDoc, kanallar, order, readFails);
  const t = hosted(templatesDocument, templatesDoc, shablonlar, order);
  const io: TemplateDeleteIo = { changeChannels: (f) => changeStoredList(k.d, f), changeTemplates: (f) => changeStoredList(t.d, f) };
  return { io, order, kanallar: k.host, shablonlar: t.host };
}

describe('deleting a user template', () => {
  it('moves the channels that use it to the fallback genre, writes them, then the templates', async () => {
    const s = setup(channelsDoc([channel('k-1', 'Bir', 'o-mine'), channel('k-2', 'Ikki', 'tarixiy'), channel('k-3', 'Uch', 'o-mine')]), templatesDoc([mine, other]));
    expect(await deleteTemplate(s.io, 'o-mine')).toEqual({ ok: true, shablonlar: [other], kanallar: ['Bir', 'Uch'] });
    expect((s.kanallar.qiymat as { kanallar: { shablon: string }[] }).kanallar.map((c) => c.shablon)).toEqual(['psixologiya', 'tarixiy', 'psixologiya']);
    expect(s.order).toEqual(['kanallar', 'shablonlar']);
  });

  it('leaves the channels document alone when no channel uses the template, and keeps a template added elsewhere', async () => {
    const s = setup(channelsDoc([channel('k-2', 'Ikki', 'tarixiy')]), templatesDoc([mine, other]));
    // Another page added a template after this screen read its list.
    const third = normalizeTemplate({ id: 'o-third', nom: 'Third', systemPrompt: 'z' });
    s.shablonlar.set(templatesDoc([mine, other, third]));
    expect(await deleteTemplate(s.io, 'o-mine')).toMatchObject({ ok: true, kanallar: [], shablonlar: [other, third] });
    expect(s.order).toEqual(['shablonlar']);
  });

  it.each([
    ['an unreadable channels document', null, 'buzuq JSON', "Kanallar faylini o'qib bo'lmadi, u o'zgartirilmadi: buzuq JSON"],
    ['a channels document of a newer program', { versiya: 9, kanallar: [] }, undefined, 'Kanallar fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.'],
  ])('refuses with %s and writes nothing', async (_name, kanallar, readFails, xato) => {
    const s = setup(kanallar, templatesDoc([mine, other]), readFails);
    expect(await deleteTemplate(s.io, 'o-mine')).toEqual({ ok: false, xato });
    expect(s.order).toEqual([]);
  });
});
