// Ready subtitle looks (their names are the dictionary's tayyor.<id>): their fields, the recommended one for a channel and template, and applying
// a look to text clips.
import { languageInfo, narrationLanguages } from '../../katalog/tillar';
import { patchSettings, unlockedClip, replaceClips } from '../../project/tahrir/asos';
import type { Clip, ProjectDoc, SettingValue, SettingsPatch } from '../../project/turlar';
import { findFont, scriptsMissingInFont } from '../../render/shriftlar';
import { isAutoSubtitle, subtitleLookFields } from './joylash';

export type LookGroup = 'klassik' | 'shorts' | 'karaoke' | 'plashkali' | 'kayfiyat' | 'shablon';
export const lookGroups: readonly LookGroup[] = ['klassik', 'shorts', 'karaoke', 'plashkali', 'kayfiyat', 'shablon'];

export interface SubtitleLook {
  id: string;
  guruh: LookGroup;
  element: string;
  maydonlar: Readonly<Record<string, SettingValue>>;
  shablonlar?: readonly string[];
}

const L = (id: string, guruh: LookGroup, element: string, maydonlar: Record<string, SettingValue> = {}, shablonlar?: string[]): SubtitleLook => ({
  id,
  guruh,
  element,
  maydonlar,
  shablonlar,
});

export const subtitlePresets: readonly SubtitleLook[] = [
  L('youtube', 'klassik', 'oddiy'),
  L('toza-oq', 'klassik', 'oddiy', { chegara: 0, soya: 0.7 }),
  L('sariq', 'klassik', 'oddiy', { matnRang: '#ffd83d' }),
  L('ingichka', 'klassik', 'oddiy', { olcham: 0.8, kenglik: 0.7, chegara: 0.7 }),
  L('kino', 'klassik', 'oddiy', { matnShrift: 'garamond', matnRang: '#f5f1e6', chegara: 0.4, soya: 0.6 }),
  L('shorts-sariq', 'shorts', 'katta', { matnRang: '#ffd400', kattaHarf: 1, paydo: 'sakrash' }),
  L('shorts-qizil', 'shorts', 'katta', { chegaraRang: '#e53935', chegara: 1.3, kattaHarf: 1, paydo: 'sakrash' }),
  L('shorts-markaz', 'shorts', 'katta', { balandlik: 0.45, kattaHarf: 1, paydo: 'kattalashib' }),
  L('shorts-oswald', 'shorts', 'katta', { matnShrift: 'oswald', kattaHarf: 1, paydo: 'pastdan' }),
  L('shorts-yashil', 'shorts', 'katta', { matnRang: '#39ff14', kattaHarf: 1, paydo: 'sakrash' }),
  L('karaoke-sariq', 'karaoke', 'karaoke'),
  L('karaoke-yashil', 'karaoke', 'karaoke', { rang: '#3ddc84' }),
  L('karaoke-pushti', 'karaoke', 'karaoke', { rang: '#ff4fa3' }),
  L('karaoke-plashka', 'karaoke', 'karaoke', { fon: '#000000', fonShaffof: 0.6, chegara: 0 }),
  L('karaoke-oswald', 'karaoke', 'karaoke', { rang: '#ffd400', matnShrift: 'oswald', kattaHarf: 1 }),
  L('qora-plashka', 'plashkali', 'ramkali'),
  L('oq-plashka', 'plashkali', 'ramkali', { fon: '#ffffff', fonShaffof: 0.92, matnRang: '#111111' }),
  L('yarim-shaffof', 'plashkali', 'ramkali', { fon: '#000000', fonShaffof: 0.4 }),
  L('hujjatli', 'plashkali', 'ramkali', { fon: '#1a1a1a', fonShaffof: 0.85, olcham: 0.8, balandlik: 0.06, kenglik: 0.9 }),
  L('kok-plashka', 'plashkali', 'ramkali', { fon: '#1e5aff', fonShaffof: 0.9 }),
  L('neon', 'kayfiyat', 'oddiy', { matnRang: '#5ff8ff', chegaraRang: '#ff2bd6', chegara: 0.6, soya: 0.4 }),
  L('dramatik', 'kayfiyat', 'oddiy', { matnShrift: 'oswald', kattaHarf: 1, olcham: 1.15, soya: 0.6, paydo: 'sekin' }),
  L('retro', 'kayfiyat', 'oddiy', { matnShrift: 'courier', matnRang: '#f2e6c9', chegara: 0.3, paydo: 'yozuv' }),
  L('marker', 'kayfiyat', 'oddiy', { matnShrift: 'marker', olcham: 1.1 }),
  L('bor', 'kayfiyat', 'oddiy', { matnShrift: 'cabin', olcham: 1.1, chegara: 0, soya: 0.5 }),
  L('stickman', 'shablon', 'karaoke', { chegara: 1.4 }, ['stickman']),
  L('psixologiya', 'shablon', 'oddiy', { matnRang: '#fdf6ec', chegara: 0.5, soya: 0.6, paydo: 'sekin' }, ['psixologiya']),
  L('tarixiy', 'shablon', 'oddiy', { matnShrift: 'garamond', matnRang: '#f3e2b3', chegaraRang: '#3b2a14', soya: 0.5 }, ['tarixiy']),
  L('sivilizatsiya', 'shablon', 'oddiy', { matnShrift: 'garamond', matnRang: '#e8c26a', chegaraRang: '#1c140a', soya: 0.5 }, ['sivilizatsiya']),
  L('ilmiy', 'shablon', 'ramkali', { matnShrift: 'oswald', fon: '#0b2a4a', fonShaffof: 0.85, matnRang: '#e8f4ff' }, ['ilmiy']),
  L('biznes', 'shablon', 'ramkali', { matnShrift: 'oswald', fon: '#ffffff', fonShaffof: 0.9, matnRang: '#14213d' }, ['biznes']),
  L('sirli', 'shablon', 'oddiy', { matnRang: '#cfd8dc', chegara: 0.3, soya: 1, paydo: 'yozuv' }, ['sirli']),
];

export function findLook(id: string): SubtitleLook | undefined {
  return subtitlePresets.find((l) => l.id === id);
}

/** The channel's subtitle setting to its look. */
const channelLooks: Record<string, string> = { oddiy: 'youtube', karaoke: 'karaoke-sariq', katta: 'shorts-sariq', ramkali: 'qora-plashka' };

/** Whether the look's font has the letters of the language (always, without a language or a font of its own). */
export function lookSuitsLanguage(look: SubtitleLook, til: string | null | undefined): boolean {
  if (!til || !narrationLanguages.includes(til)) return true;
  const font = findFont(typeof look.maydonlar.matnShrift === 'string' ? look.maydonlar.matnShrift : null);
  if (!font) return true;
  if (til === 'uz' && !font.tizimlar.includes('okina')) return false;
  const t = languageInfo(til);
  return scriptsMissingInFont([t.kirish, t.xulosa, t.bob, t.boblar].join(' '), font).length === 0;
}

export function defaultSubtitlePreset(o: { kanalSubtitr?: string | null; shablon?: string | null; nisbat: string; til?: string | null }): string {
  const kanal = o.kanalSubtitr && o.kanalSubtitr !== 'oddiy' ? findLook(channelLooks[o.kanalSubtitr] ?? '') : undefined;
  if (kanal && lookSuitsLanguage(kanal, o.til)) return kanal.id;
  const shablon = o.shablon ? subtitlePresets.find((l) => l.shablonlar?.includes(o.shablon!) && lookSuitsLanguage(l, o.til)) : undefined;
  if (shablon) return shablon.id;
  return o.nisbat === '16:9' ? 'youtube' : o.nisbat === '9:16' ? 'shorts-sariq' : 'karaoke-sariq';
}

/** The look of the project's automatic subtitles when it is a ready one, else the channel's recommended look. */
export function currentOrRecommendedLook(loyiha: ProjectDoc, kanalSubtitr: string | null): string {
  const mavjud = loyiha.kliplar.find(isAutoSubtitle);
  const id = mavjud ? matchSubtitlePreset(mavjud, loyiha.nisbat) : null;
  return id ?? defaultSubtitlePreset({ kanalSubtitr, nisbat: loyiha.nisbat });
}

/** Every look field: removed unless the look sets it; at 9:16 the height is at least 0.28. */
export function resolveLook(look: SubtitleLook, nisbat: string): SettingsPatch {
  const natija: SettingsPatch = {};
  for (const f of subtitleLookFields) natija[f] = null;
  Object.assign(natija, look.maydonlar);
  if (nisbat === '9:16') natija.balandlik = Math.max(0.28, Number(look.maydonlar.balandlik ?? 0));
  return natija;
}

/** The look's fields that are set, for a new subtitle's settings. */
export function lookSettings(look: SubtitleLook, nisbat: string): Record<string, SettingValue> {
  const natija: Record<string, SettingValue> = {};
  for (const [k, v] of Object.entries(resolveLook(look, nisbat))) if (v !== null) natija[k] = v;
  return natija;
}

export function matchSubtitlePreset(klip: Clip, nisbat: string): string | null {
  if (klip.sozlama.uslub !== undefined) return null;
  const look = subtitlePresets.find((l) => {
    if ((klip.element ?? 'oddiy') !== l.element) return false;
    return Object.entries(resolveLook(l, nisbat)).every(([k, v]) => (v === null ? klip.sozlama[k] === undefined : klip.sozlama[k] === v));
  });
  return look?.id ?? null;
}

/** Applies a look to the chosen text clips: automatic subtitles take every field, others keep their own place. */
export function applySubtitlePreset(loyiha: ProjectDoc, idlar: readonly string[], id: string): ProjectDoc {
  const look = findLook(id);
  if (!look) return loyiha;
  const maydonlar = resolveLook(look, loyiha.nisbat);
  const ozgargan = new Map<string, Clip>();
  for (const klipId of idlar) {
    const k = unlockedClip(loyiha, klipId);
    if (!k || k.turi !== 'matn') continue;
    const yamoq: SettingsPatch = { ...maydonlar };
    if (isAutoSubtitle(k)) yamoq.uslub = null;
    else for (const f of ['balandlik', 'kenglik']) if (look.maydonlar[f] === undefined) delete yamoq[f];
    const sozlama = patchSettings(k.sozlama, yamoq);
    if (sozlama !== k.sozlama || k.element !== look.element) ozgargan.set(k.id, { ...k, element: look.element, sozlama });
  }
  return replaceClips(loyiha, ozgargan);
}
