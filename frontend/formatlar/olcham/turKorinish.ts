// The wizard's type cards: a gradient cover per type, and a small drawn stage with three objects of
// the type's built-in list seen from the end of their camera path.
import type { Kontekst } from '../../render/kompozitor/asos';
import chizgich from '../../render/elementlar/shakl/olcham-chizgich';
import fon from '../../render/elementlar/shakl/olcham-fon';
import yorliq from '../../render/elementlar/shakl/olcham-yorliq';
import { cameraAt, projectObjectBox, serializeCameraKeys, serializeSizeObjects, type CameraKey, type PlacedObject } from '../../render/olcham/geometriya';
import { sizeItemLabel } from './montaj';
import { buildCameraPath, layoutSizeObjects, type SceneItem } from './sahna';
import { findSizePreset, pickLanguage } from './tayyorlar';
import type { SizeTypeId } from './turlar';

export interface SizeTypeCover {
  belgi: string;
  dan: string;
  gacha: string;
}

export const sizeTypeCovers: Record<SizeTypeId, SizeTypeCover> = {
  maxluq: { belgi: '👹', dan: '#3a0f2e', gacha: '#8e2a5a' },
  dinozavr: { belgi: '🦖', dan: '#2d4a14', gacha: '#7aa63a' },
  hayvon: { belgi: '🐘', dan: '#5b3a1a', gacha: '#c98b3a' },
  dengiz: { belgi: '🐋', dan: '#0b3954', gacha: '#1f8ac0' },
  bino: { belgi: '🏙️', dan: '#2b2d42', gacha: '#8d99ae' },
  boshqa: { belgi: '🚀', dan: '#374151', gacha: '#9ca3af' },
};

/** Heights of the cover's four bars, in per cent. */
export const sizeCoverBars = [18, 34, 52, 74] as const;

/** The cover's 135° gradient as a CSS background. */
export function coverBackground(c: SizeTypeCover): string {
  return `linear-gradient(135deg, ${c.dan}, ${c.gacha})`;
}

const pictures = import.meta.glob('./turRasm/*.svg', { eager: true, query: '?url', import: 'default' }) as Record<string, string>;

/** The three objects drawn on each type's card: the built-in list, and each object's English name and shipped picture. */
export const sizeTypePreviews: Record<SizeTypeId, { tayyor: string; obyektlar: readonly [string, string][] }> = {
  maxluq: { tayyor: 'afsonaviy-maxluqlar', obyektlar: [['Minotaur (Greek mythology)', 'minotaur'], ['Troll (Scandinavian folklore)', 'troll'], ['Cyclops (Greek mythology)', 'cyclops']] },
  dinozavr: { tayyor: 'dinozavrlar', obyektlar: [['Velociraptor', 'velociraptor'], ['Triceratops', 'triceratops'], ['Tyrannosaurus rex', 'trex']] },
  hayvon: { tayyor: 'hayvonlar', obyektlar: [['Lion', 'lion'], ['African elephant', 'elephant'], ['Giraffe', 'giraffe']] },
  dengiz: { tayyor: 'dengiz', obyektlar: [['Bottlenose dolphin', 'dolphin'], ['Great white shark', 'shark'], ['Humpback whale', 'whale']] },
  bino: { tayyor: 'binolar', obyektlar: [['Statue of Liberty', 'liberty'], ['Eiffel Tower', 'eiffel'], ['Burj Khalifa', 'burj']] },
  boshqa: { tayyor: 'transport', obyektlar: [['Car', 'car'], ['City bus', 'bus'], ['Boeing 737', 'boeing']] },
};

/** The addresses of a type's three shipped pictures, in list order. */
export function typePreviewPictures(tur: SizeTypeId): string[] {
  return sizeTypePreviews[tur].obyektlar.map(([, f]) => pictures[`./turRasm/${f}.svg`] ?? '');
}

/** The stage drawn into the card: a 640×360 frame shown at 384×216. */
export const typePreviewStage = { W: 640, H: 360, eni: 384, boyi: 216, turish: 2500 } as const;

export interface TypePreviewScene {
  dunyo: PlacedObject[];
  kamera: CameraKey[];
  /** The time the stage is drawn at: the end of the camera path. */
  vaqt: number;
  soya: boolean;
}

/** Places the type's three objects (with their pictures' pixel sizes) and ends the camera path on them. */
export function typePreviewScene(tur: SizeTypeId, til: string, sizes: readonly { en: number; boy: number }[]): TypePreviewScene {
  const spec = sizeTypePreviews[tur];
  const preset = findSizePreset(spec.tayyor)!;
  const items: SceneItem[] = spec.obyektlar.map(([en], i) => {
    const o = preset.obyektlar.find((x) => x.nomlar.en === en)!;
    const size = sizes[i];
    return { id: `O0${i + 1}`, olcham: o.olcham, olchov: o.olchov, ...sizeItemLabel(pickLanguage(o.nomlar, til), o.olcham, til, preset.soya), ...(size ? { en: size.en, boy: size.boy } : {}) };
  });
  const dunyo = layoutSizeObjects(items, 'ongga');
  const { W, H, turish } = typePreviewStage;
  const kamera = buildCameraPath(dunyo, W / H, turish);
  return { dunyo, kamera, vaqt: kamera[kamera.length - 1]?.ms ?? 0, soya: preset.soya };
}

const silhouetteColour = 'rgb(38, 38, 42)';

/** Draws the stage, the pictures standing at scale, the ruler and the labels, scaled to the canvas. */
export function drawTypePreview(ctx: Kontekst, scene: TypePreviewScene, images: readonly CanvasImageSource[], tint: (img: CanvasImageSource) => CanvasImageSource): void {
  const { W, H, eni } = typePreviewStage;
  const sozlama = {
    olchamFon: scene.soya ? 'bulut' : 'osmon',
    dunyo: serializeSizeObjects(scene.dunyo),
    kamera: serializeCameraKeys(scene.kamera),
    ...(scene.soya ? { yorliqUslub: 'soya' } : {}),
  };
  const girdi = { matn: '', eni: W, boyi: H, ulush: 1, faol: null, vaqt: scene.vaqt, rang: null, sozlama, davomiylik: scene.vaqt };
  const kam = cameraAt(scene.kamera, scene.vaqt);
  ctx.save();
  ctx.scale(eni / W, eni / W);
  fon.chiz(ctx, girdi);
  for (const [i, o] of scene.dunyo.entries()) {
    const img = images[i];
    if (!img) continue;
    const b = projectObjectBox(o, kam, W, H);
    ctx.drawImage(scene.soya ? tint(img) : img, b.chap, b.tepa, b.en, b.boy);
  }
  chizgich.chiz(ctx, girdi);
  yorliq.chiz(ctx, girdi);
  ctx.restore();
}

/** A picture filled with the silhouette colour, its transparency kept. */
export function silhouetteOf(img: HTMLImageElement): HTMLCanvasElement {
  const c = document.createElement('canvas');
  c.width = Math.max(1, img.naturalWidth);
  c.height = Math.max(1, img.naturalHeight);
  const g = c.getContext('2d')!;
  g.drawImage(img, 0, 0, c.width, c.height);
  g.globalCompositeOperation = 'source-in';
  g.fillStyle = silhouetteColour;
  g.fillRect(0, 0, c.width, c.height);
  return c;
}
