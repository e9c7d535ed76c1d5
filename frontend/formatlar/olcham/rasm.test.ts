import { describe, expect, it } from 'vitest';
import { doc as project } from '../../project/namuna';
import { newSizeDoc, setStageStyle } from './hujjat';
import { cutoutSettings, cutoutState, placeSizeScenes, sizeImagePrompt, sizeImagePrompts, sizeScenesCurrent } from './rasm';
import { addSizeObjects, editSizeObject } from './tahrir';
import type { SizeDoc, SizeObject, SizeTypeId } from './turlar';

function sizeDoc(tur: SizeTypeId = 'hayvon'): SizeDoc {
  const d = addSizeObjects(
    newSizeDoc({ tur, til: 'uz' }),
    [
      { nom: 'Mushuk', olcham: 0.25, olchov: 'boy', izoh: '', rasm: '  A grey   cat\nsitting ', manba: 'aniq' },
      { nom: 'Fil', olcham: 3.3, olchov: 'uzunlik', izoh: '', rasm: '', manba: 'aniq' },
      { nom: 'Jirafa', olcham: 5.5, olchov: 'boy', izoh: '', rasm: '', manba: 'aniq' },
    ],
    true,
  ).ish;
  return { ...d, obyektlar: d.obyektlar.map((o) => ({ ...o, tasdiq: o.id !== 'O03' })) };
}

describe('picture prompts', () => {
  it('joins the look, subject, angle, measure, background and the closing line', () => {
    const d = sizeDoc();
    const text = sizeImagePrompt(d, d.obyektlar[0]!);
    expect(text).toBe(
      'Photorealistic 3D render, detailed realistic textures, soft even studio lighting, like a high-quality size comparison video. ' +
        'Subject: Mushuk. A grey cat sitting ' +
        'Camera angle: three-quarter front view — the subject is turned about 35 degrees towards the camera, so both its face and the side of its body are visible, as in a size comparison line-up. Eye-level camera, not from above. ' +
        'The whole Mushuk is visible from the very bottom to the very top, standing on nothing, centered, filling about 85% of the frame, with a small empty margin on every side — nothing is cut off by the frame edges. ' +
        'Background: one perfectly flat, uniform pure magenta (#FF00FF) colour everywhere, the same exact colour in the corners and in the centre, no gradient, no vignette, no floor, no ground line, no shadow, no reflection, no scenery, no other objects. ' +
        'The subject itself does not use the background colour. No text, letters, numbers, labels, rulers or logos.',
    );
  });

  it('uses the object name without a description, its own background, and asks for eyes only for living silhouettes', () => {
    let d = sizeDoc();
    d = { ...d, obyektlar: d.obyektlar.map((o) => (o.id === 'O02' ? { ...o, fon: 'yashil' as const } : o)) };
    const fil = sizeImagePrompt(d, d.obyektlar[1]!);
    expect(fil).toContain('Subject: Fil. Fil ');
    expect(fil).toContain('pure chroma-key green (#00FF00)');
    expect(fil).toContain('The whole Fil is visible from one end to the other (nose to tail)');
    expect(fil).not.toContain('glowing');
    const soya = { ...d, sozlama: setStageStyle(d.sozlama, 'soya') };
    expect(sizeImagePrompt(soya, soya.obyektlar[0]!)).toContain('distinctly glowing, bright red eyes');
    const bino = { ...soya, sozlama: { ...soya.sozlama, tur: 'bino' as const } };
    expect(sizeImagePrompt(bino, bino.obyektlar[0]!)).not.toContain('glowing');
    const noEyes = { ...soya, sozlama: { ...soya.sozlama, kozlar: false } };
    expect(sizeImagePrompt(noEyes, noEyes.obyektlar[0]!)).not.toContain('glowing');
  });

  it('makes one prompt per confirmed object with its scene id', () => {
    expect(sizeImagePrompts(sizeDoc()).map((p) => [p.id, p.obyekt])).toEqual([['S001', 'O01'], ['S002', 'O02']]);
  });
});

describe('size scenes', () => {
  it('replaces the scenes with one still per confirmed object and clears the chapters', () => {
    const base = { ...project(), kliplar: [], boblar: [{ boshlanish: 0, nom: 'Eski' }] };
    const r = placeSizeScenes(base, sizeDoc());
    expect(r.qoyildi).toBe(true);
    expect(r.loyiha.sahnalar).toEqual([
      { id: 'S001', bob: "O'lcham", tur: 'still', davomiylik: 4000, caption: '', harakat: '', sfx: [], fayl: 'rasm/S001.png', matn: 'Mushuk' },
      { id: 'S002', bob: "O'lcham", tur: 'still', davomiylik: 4000, caption: '', harakat: '', sfx: [], fayl: 'rasm/S002.png', matn: 'Fil' },
    ]);
    expect(r.loyiha.boblar).toEqual([]);
    expect(sizeScenesCurrent(r.loyiha, sizeDoc())).toBe(true);
    // Confirming one more object makes the scenes stale.
    const more = editSizeObject(sizeDoc(), 'O03', { tasdiq: true });
    expect(sizeScenesCurrent(r.loyiha, more)).toBe(false);
  });

  it('leaves a project whose clips show scenes alone', () => {
    const base = project();
    const first = base.kliplar[0]!;
    const p = { ...base, kliplar: [{ ...first, manba: { tur: 'sahna' as const, sahnaId: 'S001' } }] };
    const r = placeSizeScenes(p, sizeDoc());
    expect(r).toEqual({ loyiha: p, qoyildi: false });
  });
});

describe('cutoutState', () => {
  const o = (kesik?: string): SizeObject => ({
    id: 'O03', nom: 'Jirafa', olcham: 5.5, olchov: 'boy', izoh: '', rasm: '', manba: 'aniq', tasdiq: true,
    ...(kesik ? { kesik: { manba: kesik, sezgirlik: 40, ichki: true, en: 10, boy: 20, soya: false } } : {}),
  });
  it.each([
    [[], undefined, 'yoq', null],
    [['S001.png', 'S0031.png', 'S003.txt'], undefined, 'yoq', null],
    [['S003.png', 'S003-2.png'], undefined, 'kesilmagan', 'S003-2.png'],
    [['S003.png', 'S003-2.png'], 'S003-2.png', 'tayyor', 'S003-2.png'],
    [['S003.png', 'S003-2.png', 's003-3.JPG'], 'S003-2.png', 'eski', 's003-3.JPG'],
    [['S003-1.webp', 'S003.jpeg'], 'S003-1.webp', 'tayyor', 'S003-1.webp'],
  ] as [string[], string | undefined, string, string | null][])('%j cut from %s is %s', (files, from, holat, manba) => {
    expect(cutoutState(o(from), files)).toEqual({ holat, manba });
  });

  it('takes the stored cut-out settings, else 40 with enclosed background removed unless on white', () => {
    const d = sizeDoc();
    expect(cutoutSettings(d, o('S003.png'))).toEqual({ sezgirlik: 40, ichki: true });
    expect(cutoutSettings(d, { ...o(), fon: 'oq' })).toEqual({ sezgirlik: 40, ichki: false });
    expect(cutoutSettings({ ...d, sozlama: { ...d.sozlama, fon: 'oq' } }, o())).toEqual({ sezgirlik: 40, ichki: false });
  });
});
