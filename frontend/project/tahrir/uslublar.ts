// The project style over its text and shape clips, and the look of single text and shape clips.
import type { Clip, ProjectDoc, SettingsPatch, VisualStyle } from '../turlar';
import { styleSettingsOf } from '../uslub';
import { isTrackLocked, patchSettings, replaceClip, replaceClips, unlockedClip } from './asos';

function isElementClip(loyiha: ProjectDoc, klip: Clip): boolean {
  return (klip.turi === 'matn' || klip.turi === 'shakl') && !isTrackLocked(loyiha, klip.yolakId);
}

function styledClips(loyiha: ProjectDoc, hammasi: boolean): Clip[] {
  return loyiha.kliplar.filter((k) => isElementClip(loyiha, k) && (hammasi || k.sozlama.uslub !== undefined));
}

function patchClips(loyiha: ProjectDoc, kliplar: readonly Clip[], yamoq: SettingsPatch): { loyiha: ProjectDoc; soni: number } {
  const ozgargan = new Map<string, Clip>();
  for (const klip of kliplar) {
    const sozlama = patchSettings(klip.sozlama, yamoq);
    if (sozlama !== klip.sozlama) ozgargan.set(klip.id, { ...klip, sozlama });
  }
  return { loyiha: replaceClips(loyiha, ozgargan), soni: ozgargan.size };
}

function sameStyle(a: VisualStyle | null, b: VisualStyle | null): boolean {
  return JSON.stringify(a) === JSON.stringify(b);
}

/**
 * Sets the project style and writes its fields into the styled text and shape clips, or into all
 * of them when asked (and a style is given).
 */
export function applyProjectStyle(loyiha: ProjectDoc, uslub: VisualStyle | null, hammasiga: boolean): { loyiha: ProjectDoc; soni: number } {
  const { loyiha: yangi, soni } = patchClips(loyiha, styledClips(loyiha, hammasiga && uslub !== null), styleSettingsOf(uslub));
  if (soni === 0 && sameStyle(loyiha.uslub, uslub)) return { loyiha, soni: 0 };
  return { loyiha: { ...yangi, uslub: uslub === null ? null : { ...uslub } }, soni };
}

/** How many clips `applyProjectStyle` would visit. */
export function countStyledClips(loyiha: ProjectDoc, hammasiga: boolean): number {
  return styledClips(loyiha, hammasiga).length;
}

/** Writes a style's current fields into the clips that carry that style, with how many changed. */
export function reapplyStyle(loyiha: ProjectDoc, uslub: VisualStyle): { loyiha: ProjectDoc; soni: number } {
  const kliplar = loyiha.kliplar.filter((k) => isElementClip(loyiha, k) && k.sozlama.uslub === uslub.id);
  return patchClips(loyiha, kliplar, styleSettingsOf(uslub));
}

/** On the chosen text clips (or all unlocked ones): the element, the colour and style fields (null removes). */
export function applyTextStyle(
  loyiha: ProjectDoc,
  idlar: readonly string[] | null,
  korinish: { element?: string; rang?: string | null; uslub?: SettingsPatch },
): ProjectDoc {
  const yamoq: SettingsPatch = { ...(korinish.uslub ?? {}) };
  if (korinish.rang !== undefined) yamoq.rang = korinish.rang;
  const ozgargan = new Map<string, Clip>();
  for (const klip of loyiha.kliplar) {
    if (klip.turi !== 'matn' || isTrackLocked(loyiha, klip.yolakId)) continue;
    if (idlar !== null && !idlar.includes(klip.id)) continue;
    const element = korinish.element ? korinish.element : klip.element;
    const sozlama = patchSettings(klip.sozlama, yamoq);
    if (element !== klip.element || sozlama !== klip.sozlama) ozgargan.set(klip.id, { ...klip, element, sozlama });
  }
  return replaceClips(loyiha, ozgargan);
}

/** On one shape clip: the element when given and each setting (null removes). */
export function setShapeSettings(loyiha: ProjectDoc, id: string, ozgarish: { element?: string; sozlama?: SettingsPatch }): ProjectDoc {
  const klip = unlockedClip(loyiha, id);
  if (!klip || klip.turi !== 'shakl') return loyiha;
  const element = ozgarish.element ? ozgarish.element : klip.element;
  const sozlama = patchSettings(klip.sozlama, ozgarish.sozlama ?? {});
  if (element === klip.element && sozlama === klip.sozlama) return loyiha;
  return replaceClip(loyiha, { ...klip, element, sozlama });
}
