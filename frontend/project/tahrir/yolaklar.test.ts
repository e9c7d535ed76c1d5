import { describe, expect, it } from 'vitest';
import { defaultTracks } from '../hujjat';
import { doc, matn, rasm } from '../namuna';
import type { Track } from '../turlar';
import { getMainVideoTrack } from './asos';
import { addTrack, dropEmptiedTracks, removeTrack, updateTrack } from './yolaklar';

describe('tracks', () => {
  it.each<[string, Track['tur'], string[]]>([
    ['a text track after the last text track', 'matn', ['y-matn', 'y100', 'y-video', 'y-ovoz', 'y-sfx', 'y-musiqa']],
    ['a video track before the first video track, keeping the main one', 'video', ['y-matn', 'y100', 'y-video', 'y-ovoz', 'y-sfx', 'y-musiqa']],
    ['a music track after the last music track', 'musiqa', ['y-matn', 'y-video', 'y-ovoz', 'y-sfx', 'y-musiqa', 'y100']],
  ])('adds %s', (_nom, tur, kutilgan) => {
    const { loyiha, id } = addTrack(doc(), tur, 'Yangi');
    expect(id).toBe('y100');
    expect(loyiha.yolaklar.map((y) => y.id)).toEqual(kutilgan);
    expect(getMainVideoTrack(loyiha)?.id).toBe('y-video');
    expect(loyiha.keyingiId).toBe(101);
  });

  it('adds a kind not yet present at the end', () => {
    const { loyiha } = addTrack(doc({ yolaklar: defaultTracks().filter((y) => y.tur !== 'sfx') }), 'sfx', 'SFX');
    expect(loyiha.yolaklar.at(-1)).toEqual({ id: 'y100', tur: 'sfx', nom: 'SFX', qulf: false, ochiq: true });
  });

  it('changes the given fields of one track, and nothing when they are the same', () => {
    const loyiha = doc();
    const natija = updateTrack(loyiha, 'y-video', { qulf: true, nom: 'Asosiy' });
    expect(natija.yolaklar[1]).toEqual({ id: 'y-video', tur: 'video', nom: 'Asosiy', qulf: true, ochiq: true });
    expect(updateTrack(natija, 'y-video', { qulf: false }).yolaklar[1].qulf).toBe(false);
    expect(updateTrack(loyiha, 'y-video', { ochiq: true })).toBe(loyiha);
    expect(updateTrack(loyiha, 'nope', { ochiq: false })).toBe(loyiha);
  });

  it('drops the named tracks left empty, keeping one that still holds clips and the last of a kind', () => {
    const loyiha = addTrack(addTrack(doc(), 'matn', 'Ikkinchi').loyiha, 'video', 'Ustki').loyiha;
    const kliplar = [matn('t1', 0, 100, { yolakId: 'y100' })];
    const ids = (idlar: string[]) => dropEmptiedTracks(loyiha.yolaklar, kliplar, idlar).map((y) => y.id);
    expect(ids(['y-matn', 'y100', 'y-ovoz'])).toEqual(['y100', 'y101', 'y-video', 'y-ovoz', 'y-sfx', 'y-musiqa']);
    expect(ids(['y101', 'y-video'])).toEqual(['y-matn', 'y100', 'y-video', 'y-ovoz', 'y-sfx', 'y-musiqa']);
    expect(dropEmptiedTracks(loyiha.yolaklar, kliplar, ['y100', 'nope'])).toBe(loyiha.yolaklar);
  });

  it('removes a track with its clips, but not a locked one nor the only one of its kind', () => {
    const loyiha = addTrack(doc({ kliplar: [matn('t1', 0, 100), rasm('k1', 0, 100)] }), 'matn', 'Ikkinchi').loyiha;
    const natija = removeTrack(loyiha, 'y-matn');
    expect(natija.yolaklar.map((y) => y.id)).toEqual(['y100', 'y-video', 'y-ovoz', 'y-sfx', 'y-musiqa']);
    expect(natija.kliplar.map((k) => k.id)).toEqual(['k1']);
    expect(removeTrack(natija, 'y100')).toBe(natija);
    const qulf = updateTrack(loyiha, 'y-matn', { qulf: true });
    expect(removeTrack(qulf, 'y-matn')).toBe(qulf);
  });
});
