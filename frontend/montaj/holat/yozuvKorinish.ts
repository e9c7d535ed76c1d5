// The look of a text clip as the text panel shows and edits it: each field's shown value (the
// clip's own, else what the element or the clip's drawing style draws), the edits of single fields,
// clearing the look, copying it to every text of the same kind, and the scene captions' mode.
import { resolveProjectStyle } from '../../kutubxona';
import { isTrackLocked, patchSettings, replaceClips } from '../../project/tahrir/asos';
import { applyTextStyle } from '../../project/tahrir/uslublar';
import type { Clip, ProjectDoc, SettingsPatch } from '../../project/turlar';
import { elementCatalogue, textStyleOf, type YozuvElementi } from '../../render/katalog';
import { readTextColors, readTextSetting, textAppearances, textSliders, type TextSlider } from '../../render/kompozitor/matn';
import { findFont, scriptsMissingInFont, type YozuvTizimi } from '../../render/shriftlar';
import { isSmartMark } from '../aqlli/joylash';
import { isAutoSubtitle, subtitleLookFields } from '../subtitr/joylash';

/** Which texts a look is copied to: automatic subtitles, scene captions, smart marks, or the rest. */
export type TextKind = 'subtitr' | 'caption' | 'aqlli' | 'yozuv';

/** A grouped text that is neither a subtitle nor a smart mark is the caption of its scene. */
export const isSceneCaption = (k: Clip): boolean => k.turi === 'matn' && k.guruh !== null && !isAutoSubtitle(k) && !isSmartMark(k);

export function textKindOf(klip: Clip): TextKind {
  if (isAutoSubtitle(klip)) return 'subtitr';
  if (isSmartMark(klip)) return 'aqlli';
  if (isSceneCaption(klip)) return 'caption';
  return 'yozuv';
}

/** Fields a style choice writes into a clip; they travel with the look. */
const styleFields = ['uslub', 'asos', 'uslubNom', 'chiziq', 'uslubRang', 'urgu', 'animatsiya', 'shrift', 'filtrTavsiya'] as const;

export interface ShownTextLook {
  /** The element's accent colour (karaoke word, card bar, plate bar), own or drawn. */
  rang: string;
  matnRang: string;
  chegaraRang: string;
  /** The background colour, or null when the text has none. */
  fon: string | null;
  fonShaffof: number;
  kattaHarf: boolean;
  soya: number;
  paydo: string;
  /** The clip's own font id, or '' when the style's (or the plain) font is used. */
  matnShrift: string;
  /** The font drawn when the clip has none of its own: the style's, else none. */
  uslubShrifti: string | null;
  sliders: Record<TextSlider, number>;
  /** Which sliders the clip sets itself. */
  ozSliders: Record<TextSlider, boolean>;
}

const accentDefaults: Record<string, string> = { karaoke: '#ffd83d', plashka: '#ffd83d', kartochka: '#ff7a59' };
const textDefaults: Record<string, string> = { kartochka: '#1f2430' };

/** What a text clip's look fields show: its own values, else what its element and style draw. */
export function shownTextLook(klip: Clip, portret: boolean): ShownTextLook {
  const s = klip.sozlama;
  const ranglar = readTextColors(s);
  const uslub = resolveProjectStyle(s);
  const elementId = klip.element ?? 'oddiy';
  const element = textStyleOf(elementCatalogue, klip);
  const ozRang = typeof s.rang === 'string' && /^#[0-9a-fA-F]{6}$/.test(s.rang) ? s.rang.toLowerCase() : null;
  const uslubMatn = uslub === null ? null : uslub.asos === 'tarix' ? '#f3e6c8' : uslub.asos === 'yangiliklar' ? '#ffffff' : uslub.rang;
  const qolip = element?.qolip;
  const past = qolip ? (portret && qolip.pastTor !== undefined ? qolip.pastTor : qolip.past) : 0.93;
  const standart: Record<TextSlider, number> = { olcham: 1, balandlik: Math.round((1 - past) * 100) / 100, kenglik: qolip?.kenglik ?? 0.86, chegara: 1 };
  const sliders = {} as Record<TextSlider, number>;
  const ozSliders = {} as Record<TextSlider, boolean>;
  for (const k of Object.keys(textSliders) as TextSlider[]) {
    const v = readTextSetting(s, k);
    ozSliders[k] = v !== undefined;
    sliders[k] = v ?? standart[k];
  }
  return {
    rang: ozRang ?? (uslub ? uslub.urgu : (accentDefaults[elementId] ?? '#ffffff')),
    matnRang: ranglar.matn ?? ozRang ?? uslubMatn ?? textDefaults[elementId] ?? '#ffffff',
    chegaraRang: ranglar.chegara ?? (uslub?.asos === 'tarix' ? uslub.rang : '#000000'),
    fon: ranglar.fon?.rang ?? null,
    fonShaffof: ranglar.fon?.shaffof ?? (typeof s.fonShaffof === 'number' ? Math.min(1, Math.max(0, s.fonShaffof)) : 0.7),
    kattaHarf: s.kattaHarf === 1 || uslub?.asos === 'yangiliklar',
    soya: ranglar.soya,
    paydo: ranglar.paydo ?? '',
    matnShrift: findFont(typeof s.matnShrift === 'string' ? s.matnShrift : null)?.id ?? '',
    uslubShrifti: uslub?.shrift ?? null,
    sliders,
    ozSliders,
  };
}

/** The sliders an element offers: its own list (all when it has none), without the outline for outline-less ones. */
export function slidersOf(element: YozuvElementi | undefined): TextSlider[] {
  const royxat: TextSlider[] = element?.kalitlar ? [...element.kalitlar] : ['olcham', 'balandlik', 'kenglik'];
  if (!element?.chegarasiz) royxat.push('chegara');
  return royxat;
}

/** Whether the element draws an outline colour (outline-less ones draw none, the framed box only when it is set). */
export function hasOutlineColour(element: YozuvElementi | undefined): boolean {
  return !element?.chegarasiz || element.id === 'ramkali';
}

export const appearanceChoices: readonly string[] = ['', ...textAppearances];

/** Writing systems of the text that the chosen font (own, else the style's) lacks. */
export function missingLetters(klip: Clip): YozuvTizimi[] {
  const korinish = shownTextLook(klip, false);
  const font = findFont(korinish.matnShrift || korinish.uslubShrifti);
  return font ? scriptsMissingInFont(klip.matn, font) : [];
}

/** One look edit on one text clip (null removes a field); a field that cannot be stored changes nothing. */
export function setTextLook(loyiha: ProjectDoc, id: string, yamoq: SettingsPatch): ProjectDoc {
  return applyTextStyle(loyiha, [id], { uslub: yamoq });
}

/** Removes every look field of the clip; its text, element, place and drawing style stay. */
export function clearTextLook(loyiha: ProjectDoc, id: string): ProjectDoc {
  const yamoq: SettingsPatch = {};
  for (const f of subtitleLookFields) yamoq[f] = null;
  return setTextLook(loyiha, id, yamoq);
}

/** The unlocked texts of the same kind as the clip, the clip itself included. */
export function sameKindTexts(loyiha: ProjectDoc, klip: Clip): Clip[] {
  const tur = textKindOf(klip);
  return loyiha.kliplar.filter((k) => k.turi === 'matn' && textKindOf(k) === tur && !isTrackLocked(loyiha, k.yolakId));
}

/** Copies the clip's element, look fields and drawing style to every unlocked text of its kind. */
export function copyLookToKind(loyiha: ProjectDoc, id: string): ProjectDoc {
  const manba = loyiha.kliplar.find((k) => k.id === id);
  if (!manba || manba.turi !== 'matn') return loyiha;
  const yamoq: SettingsPatch = {};
  for (const f of [...subtitleLookFields, ...styleFields]) yamoq[f] = manba.sozlama[f] ?? null;
  const ozgargan = new Map<string, Clip>();
  for (const k of sameKindTexts(loyiha, manba)) {
    if (k.id === manba.id) continue;
    const sozlama = patchSettings(k.sozlama, yamoq);
    if (sozlama !== k.sozlama || k.element !== manba.element) ozgargan.set(k.id, { ...k, element: manba.element, sozlama });
  }
  return replaceClips(loyiha, ozgargan);
}

export type CaptionMode = 'kartochka' | 'oddiy' | 'yashirin';
export const captionModes: readonly CaptionMode[] = ['kartochka', 'oddiy', 'yashirin'];

/** How the scene captions show: hidden, a card, or plain text (by the given caption's own state). */
export function captionModeOf(klip: Clip): CaptionMode {
  if (klip.sozlama.yashirin === 1) return 'yashirin';
  return klip.element === 'kartochka' ? 'kartochka' : 'oddiy';
}

/** Puts every unlocked scene caption in the mode: a card, plain text, or not drawn at all. */
export function setCaptionMode(loyiha: ProjectDoc, rejim: CaptionMode): ProjectDoc {
  const ozgargan = new Map<string, Clip>();
  for (const k of loyiha.kliplar) {
    if (!isSceneCaption(k) || isTrackLocked(loyiha, k.yolakId)) continue;
    const sozlama = patchSettings(k.sozlama, { yashirin: rejim === 'yashirin' ? 1 : null });
    const element = rejim === 'yashirin' ? k.element : rejim;
    if (sozlama !== k.sozlama || element !== k.element) ozgargan.set(k.id, { ...k, element, sozlama });
  }
  return replaceClips(loyiha, ozgargan);
}
