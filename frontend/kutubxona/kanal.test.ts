import { describe, expect, it } from 'vitest';
import {
  channelsDoc,
  checkChannelName,
  isBottomCornerInVertical,
  newChannel,
  normalizeChannel,
  normalizeChannelsDoc,
  reassignTemplate,
  upsertChannel,
  watermarkFromChannel,
  type ChannelProfile,
} from './kanal';

const defaults = {
  nom: '',
  shablon: 'psixologiya',
  til: 'en',
  madaniyat: 'avto',
  ovozManba: 'fayl',
  ovozNomi: '',
  ovozUslubi: null,
  zaxiraOvoz: '',
  zaxiraAvto: false,
  subtitr: 'oddiy',
  montaj: 'marker',
  kamera: 'ortacha',
  format: '16:9',
  musiqaBalandlik: 15,
  suvTur: 'yoq',
  suvMatn: '',
  suvJoy: 'ong-past',
  suvOlcham: 12,
  suvShaffoflik: 70,
  suvLogo: '',
};

describe('normalizeChannel', () => {
  it('gives every default to an empty or unusable value, with a new channel id', () => {
    for (const v of [{}, null, 'matn', 7, []]) {
      const c = normalizeChannel(v);
      expect(c).toEqual({ id: expect.stringMatching(/^k-[0-9a-z]+-[0-9a-z]{6}$/), ...defaults });
    }
    expect(newChannel()).toMatchObject(defaults);
  });

  it('keeps a complete hand-written channel', () => {
    const c = {
      id: 'k-abc-123456', nom: 'Tarix', shablon: 'o-x', til: 'uz', madaniyat: '', ovozManba: 'elevenlabs',
      ovozNomi: 'Ali', ovozUslubi: 'sirli', zaxiraOvoz: 'Vali', zaxiraAvto: true, subtitr: 'karaoke',
      montaj: 'o-mening-uslubim', kamera: 'kuchli', format: '9:16', musiqaBalandlik: 0, suvTur: 'logo',
      suvMatn: '@tarix', suvJoy: 'chap-yuqori', suvOlcham: 50, suvShaffoflik: 100, suvLogo: '/d/logolar/k-abc-123456-1.png',
    };
    expect(normalizeChannel(c)).toEqual(c);
  });

  it.each<[string, Record<string, unknown>, Partial<ChannelProfile>]>([
    ['texts trimmed and cut', { nom: `  ${'a'.repeat(70)}  `, ovozNomi: 'b'.repeat(120), suvMatn: ' x ' }, { nom: 'a'.repeat(60), ovozNomi: 'b'.repeat(100), suvMatn: 'x' }],
    ['a cut never splits a character', { nom: '😀'.repeat(61) }, { nom: '😀'.repeat(60) }],
    ['a blank template is the default', { shablon: '   ' }, { shablon: 'psixologiya' }],
    ['an unknown language is English', { til: 'xx' }, { til: 'en' }],
    ['an unknown culture is automatic', { madaniyat: 'mars' }, { madaniyat: 'avto' }],
    ['enums fall back', { ovozManba: 'gpt', subtitr: 'KATTA', kamera: 1, format: '4:3', suvTur: 'rasm', suvJoy: 'orta' }, { ovozManba: 'fayl', subtitr: 'oddiy', kamera: 'ortacha', format: '16:9', suvTur: 'yoq', suvJoy: 'ong-past' }],
    ['only true switches to the backup voice', { zaxiraAvto: 'true' }, { zaxiraAvto: false }],
    ['numbers rounded', { musiqaBalandlik: 33.5, suvOlcham: 7.4, suvShaffoflik: 0.4 }, { musiqaBalandlik: 34, suvOlcham: 7, suvShaffoflik: 0 }],
    ['numbers clamped', { musiqaBalandlik: 140, suvOlcham: 1, suvShaffoflik: -5 }, { musiqaBalandlik: 100, suvOlcham: 2, suvShaffoflik: 0 }],
    ['numbers that are not numbers', { musiqaBalandlik: '50', suvOlcham: null, suvShaffoflik: Number.NaN }, { musiqaBalandlik: 15, suvOlcham: 12, suvShaffoflik: 70 }],
    ['a preset that names none is no preset', { ovozUslubi: 'yoqolgan' }, { ovozUslubi: '' }],
    ['a null preset stays null', { ovozUslubi: null }, { ovozUslubi: null }],
    ['the old montage id', { montaj: 'qora-kino' }, { montaj: 'qorakino' }],
    ['no montage style', { montaj: '' }, { montaj: '' }],
    ['a built-in montage style', { montaj: 'doska' }, { montaj: 'doska' }],
    ['a user style id too long', { montaj: `o-${'a'.repeat(41)}` }, { montaj: 'marker' }],
    ['a montage style with capitals', { montaj: 'o-Abc' }, { montaj: 'marker' }],
    ['an unknown montage style', { montaj: 'neon' }, { montaj: 'marker' }],
    ['a long logo path', { suvLogo: 'p'.repeat(2100) }, { suvLogo: 'p'.repeat(2000) }],
  ])('%s', (_name, value, expected) => {
    expect(normalizeChannel({ id: 'k-1', ...value })).toMatchObject(expected);
  });
});

describe('the channels document', () => {
  it.each<[string, unknown, number, boolean]>([
    ['nothing stored', null, 0, false],
    ['not an object', [1, 2], 0, false],
    ['no list', { versiya: 4 }, 0, false],
    ['an old document', { versiya: 2, kanallar: [{ id: 'k-1', montaj: 'qora-kino' }] }, 1, false],
    ['a document without a version', { kanallar: [{ id: 'k-1' }, 'x', null] }, 1, false],
    ['the current version', { versiya: 4, kanallar: [{ id: 'k-1' }, { id: 'k-2' }] }, 2, false],
    ['a newer program', { versiya: 5, kanallar: [{ id: 'k-1' }] }, 0, true],
  ])('%s', (_name, stored, count, newer) => {
    const doc = normalizeChannelsDoc(stored);
    expect(doc.kanallar).toHaveLength(count);
    expect(doc.yangiroq).toBe(newer);
  });

  it('is stored at version 4', () => {
    const c = normalizeChannel({ id: 'k-1' });
    expect(channelsDoc([c])).toEqual({ versiya: 4, kanallar: [c] });
  });
});

describe('channel list rules', () => {
  const a = normalizeChannel({ id: 'k-a', nom: 'Tarix', shablon: 'o-t' });
  const b = normalizeChannel({ id: 'k-b', nom: 'Ilm', shablon: 'psixologiya' });

  it('replaces by id after normalising, else appends', () => {
    const list = upsertChannel([a, b], { id: 'k-a', nom: ' Tarix 2 ', musiqaBalandlik: 300 });
    expect(list.map((c) => [c.id, c.nom, c.musiqaBalandlik])).toEqual([['k-a', 'Tarix 2', 100], ['k-b', 'Ilm', 15]]);
    expect(upsertChannel([a], { id: 'k-c' }).map((c) => c.id)).toEqual(['k-a', 'k-c']);
  });

  it.each<[string, Partial<ChannelProfile>, string | null]>([
    ['blank name', { id: 'k-c', nom: '  ' }, 'kanal.nomKerak'],
    ['taken ignoring case', { id: 'k-c', nom: ' TARIX ' }, 'kanal.nomBand'],
    ['its own name', { id: 'k-a', nom: 'tarix' }, null],
    ['a free name', { id: 'k-c', nom: 'Fazo' }, null],
  ])('name check: %s', (_name, change, expected) => {
    expect(checkChannelName({ ...a, ...change }, [a, b])).toBe(expected);
  });

  it('moves channels off a deleted template and names them', () => {
    const { kanallar, ozgargan } = reassignTemplate([a, b], 'o-t');
    expect(kanallar.map((c) => c.shablon)).toEqual(['psixologiya', 'psixologiya']);
    expect(kanallar[1]).toBe(b);
    expect(ozgargan).toEqual(['Tarix']);
    expect(reassignTemplate([a], 'o-t', 'tarixiy').kanallar[0].shablon).toBe('tarixiy');
  });
});

describe('watermarkFromChannel', () => {
  const address = (p: string) => `asset:${p}`;
  const channel = (v: Record<string, unknown>) => normalizeChannel({ id: 'k-1', suvJoy: 'chap-past', suvOlcham: 20, suvShaffoflik: 55, ...v });

  it.each<[string, ChannelProfile | null, boolean, unknown]>([
    ['no channel', null, true, null],
    ['not enabled', channel({ suvTur: 'matn', suvMatn: 'x' }), false, null],
    ['no watermark', channel({ suvTur: 'yoq', suvMatn: 'x' }), true, null],
    ['text', channel({ suvTur: 'matn', suvMatn: ' @tarix ' }), true, { tur: 'matn', matn: '@tarix', joy: 'chap-past', olcham: 20, korinish: 55 }],
    ['blank text', channel({ suvTur: 'matn', suvMatn: '   ' }), true, { tur: 'matn', matn: null, joy: 'chap-past', olcham: 20, korinish: 55 }],
    ['logo', channel({ suvTur: 'logo', suvLogo: '/d/l.png' }), true, { tur: 'logo', logoUrl: 'asset:/d/l.png', joy: 'chap-past', olcham: 20, korinish: 55 }],
    ['logo not chosen', channel({ suvTur: 'logo' }), true, { tur: 'logo', logoUrl: null, joy: 'chap-past', olcham: 20, korinish: 55 }],
  ])('%s', (_name, c, enabled, expected) => {
    expect(watermarkFromChannel(c, enabled, address)).toEqual(expected);
  });

  it('has no address for a logo outside the window', () => {
    expect(watermarkFromChannel(channel({ suvTur: 'logo', suvLogo: '/d/l.png' }), true, () => null)).toMatchObject({ logoUrl: null });
  });

  it.each<[ChannelProfile['suvJoy'], ChannelProfile['format'], boolean]>([
    ['ong-past', '9:16', true],
    ['chap-past', '9:16', true],
    ['ong-yuqori', '9:16', false],
    ['chap-yuqori', '9:16', false],
    ['ong-past', '16:9', false],
    ['chap-past', '16:9', false],
  ])('a %s corner in %s is flagged: %s', (corner, format, flagged) => {
    expect(isBottomCornerInVertical(corner, format)).toBe(flagged);
  });
});
