import { describe, expect, it } from 'vitest';
import { doc, matn, ovoz, rasm, video } from '../namuna';
import type { ProjectDoc } from '../turlar';
import { builtinStyles } from '../uslub';
import * as tahrir from '.';

// Every edit, given something it cannot act on, hands back the very document it got (the undo
// history tells a no-op by identity) and never throws.
const loyiha = doc({ kliplar: [rasm('k1', 0, 2000), video('v1', 2000, 2000), matn('t1', 0, 1000), ovoz('a1', 0, 1000)] });

describe('edits that cannot act', () => {
  it.each<[string, (l: ProjectDoc) => ProjectDoc]>([
    ['moveClips with a time that is no number', (l) => tahrir.moveClips(l, ['k1'], Number.NaN)],
    ['trimClipStart of an unknown clip', (l) => tahrir.trimClipStart(l, 'nope', 100)],
    ['trimClipStart to no time', (l) => tahrir.trimClipStart(l, 'k1', Number.NaN)],
    ['trimClipEnd to an infinite time', (l) => tahrir.trimClipEnd(l, 'k1', Number.POSITIVE_INFINITY)],
    ['splitClipsAt no time', (l) => tahrir.splitClipsAt(l, Number.NaN)],
    ['splitClipsAt a time outside every clip', (l) => tahrir.splitClipsAt(l, 90000)],
    ['deleteClips of nothing', (l) => tahrir.deleteClips(l, [], true)],
    ['setClipText of an unknown clip', (l) => tahrir.setClipText(l, 'nope', 'x')],
    ['setAudioLevels with nothing', (l) => tahrir.setAudioLevels(l, 'v1', {})],
    ['setClipTrimIn to no time', (l) => tahrir.setClipTrimIn(l, 'v1', Number.NaN)],
    ['setClipSpeed of an unknown clip', (l) => tahrir.setClipSpeed(l, 'nope', 2)],
    ['setClipSettings with nothing', (l) => tahrir.setClipSettings(l, ['k1'], {})],
    ['setClipFilter removing no filter', (l) => tahrir.setClipFilter(l, ['k1'], null)],
    ['moveToMusicTrack of a picture', (l) => tahrir.moveToMusicTrack(l, 'k1', 'Musiqa')],
    ['fillMusicToEnd of a picture', (l) => tahrir.fillMusicToEnd(l, 'k1')],
    ['setDucking with nothing', (l) => tahrir.setDucking(l, {})],
    ['setTransition of an unknown clip', (l) => tahrir.setTransition(l, 'nope', { id: 'x' })],
    ['removeTransition of an unknown clip', (l) => tahrir.removeTransition(l, 'nope')],
    ['setTrackTransitions on an unknown track', (l) => tahrir.setTrackTransitions(l, 'nope', () => 'x', 500)],
    ['packMainTrack of a packed track', (l) => tahrir.packMainTrack(l)],
    ['rippleMainTrack of a packed track', (l) => tahrir.rippleMainTrack(l)],
    ['moveMainTrackClips of nothing', (l) => tahrir.moveMainTrackClips(l, [], 0)],
    ['trimMainTrackClip by no offset', (l) => tahrir.trimMainTrackClip(l, 'k1', 'chap', Number.NaN)],
    ['reapplyStyle of a style no clip has', (l) => tahrir.reapplyStyle(l, builtinStyles[2]).loyiha],
    ['applyTextStyle with nothing', (l) => tahrir.applyTextStyle(l, null, {})],
    ['setShapeSettings of an unknown clip', (l) => tahrir.setShapeSettings(l, 'nope', { element: 'x' })],
    ['updateTrack with nothing', (l) => tahrir.updateTrack(l, 'y-video', {})],
    ['removeTrack of an unknown track', (l) => tahrir.removeTrack(l, 'nope')],
    ['addMediaClip at no time', (l) => tahrir.addMediaClip(l, { yol: '/a.png', turi: 'rasm' }, 'y-video', Number.NaN).loyiha],
    ['addTextClip at no time', (l) => tahrir.addTextClip(l, 'a', Number.NaN, 'kartochka', 'Yozuv').loyiha],
    ['addAudioClip of a sound without length', (l) => tahrir.addAudioClip(l, { id: 'x', tur: 'sfx', uzunlik: Number.NaN }, 'y-sfx', 0).loyiha],
    ['pasteClips of an empty clipboard', (l) => tahrir.pasteClips(l, { kliplar: [] }, 0).loyiha],
    ['detachVideoAudio of a picture', (l) => tahrir.detachVideoAudio(l, 'k1', '/a.m4a', 'Ovoz').loyiha],
    ['applyProjectStyle of the same missing style', (l) => tahrir.applyProjectStyle(l, null, true).loyiha],
  ])('%s', (_nom, tahrirla) => {
    expect(tahrirla(loyiha)).toBe(loyiha);
  });
});
