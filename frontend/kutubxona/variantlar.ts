// The four looks derived from every genre template: 3D, voxel blocks, sticker storybook and zombie.
import type { GenreLook } from './janrTurlari';
import type { VideoTemplate } from './shablon';

export const templateVariants = ['2d', 'uch3d', 'blok', 'stiker', 'zombi'] as const;
export type TemplateVariant = (typeof templateVariants)[number];
export type DerivedVariant = Exclude<TemplateVariant, '2d'>;

export const variantIdSuffix: Readonly<Record<DerivedVariant, string>> = {
  uch3d: '--3d',
  blok: '--blok',
  stiker: '--stiker',
  zombi: '--zombi',
};

const variantNameSuffix: Readonly<Record<DerivedVariant, string>> = {
  uch3d: ' · 3D',
  blok: ' · 3D bloklar',
  stiker: ' · Stiker',
  zombi: ' · Zombi',
};

/** The look word that replaces the stick-figure wording of a genre brief. */
const lookWord: Readonly<Record<DerivedVariant, string>> = {
  uch3d: '3D animated',
  blok: 'voxel-style',
  stiker: 'hand-drawn',
  zombi: 'cartoon zombie',
};

const frames: Readonly<Record<DerivedVariant, string>> = {
  uch3d:
    'High-quality stylized 3D animated film look, fully rendered CGI with soft global illumination, gentle subsurface shading on skin, smooth rounded forms, rich tactile materials and shallow cinematic depth of field. Characters are appealing stylized 3D people with slightly enlarged heads, large expressive eyes and clear readable poses. {setting}. Vivid, well-balanced colour and clean composition with one clear subject.',
  blok:
    'Voxel-art 3D world built entirely from small clean cubic blocks, like a tidy toy diorama: every surface, character, prop and plant is made of visible cubes with crisp edges and flat-coloured faces, lit by soft daylight with gentle ambient occlusion. Characters are blocky voxel people with square heads, simple pixel faces and clear readable poses. {setting}. Bright saturated colour, a slightly raised three-quarter view and clean composition with one clear subject.',
  stiker:
    'Hand-drawn watercolour storybook illustration with soft paper texture, loose painted washes and delicate ink lines. {setting}. The main character is drawn as a cut-out sticker with a thick white border and a soft shadow, standing out crisply against the painted background; other figures are painted softly into the scene without borders. Warm, rich colour, gentle light and clean composition with one clear subject.',
  zombi:
    'Glossy funny-spooky 2D cartoon in a polished animated-series look, with bold clean outlines, smooth cel shading and bright saturated colour. Characters are friendly goofy zombies with pale green-grey skin, big round expressive eyes, patched clothes and comic poses, never scary or gory. {setting}. Playful warm mood, clear readable action and clean composition with one clear subject.',
};

const avoidLines: Readonly<Record<DerivedVariant, string>> = {
  uch3d:
    'AVOID: 2D drawing, flat illustration, stick figures, line art, anime style, photorealism, uncanny faces, plastic doll skin, text, letters, numbers, captions, watermark, logo, extra limbs, distorted hands',
  blok:
    'AVOID: 2D drawing, flat illustration, stick figures, smooth curved surfaces, realistic people, game interfaces, health bars, inventory slots, crosshairs, existing video game characters, text, letters, numbers, watermark, logo',
  stiker:
    'AVOID: stick figures, 3D render, photorealism, washed-out colours, white borders except on the main character, harsh black outlines, text, letters, numbers, captions, watermark, logo, extra limbs',
  zombi:
    'AVOID: stick figures, blood, gore, horror, scary faces, wounds, bones, dark gritty realism, game interfaces, existing video game characters, text, letters, numbers, watermark, logo, extra limbs',
};

const videoSuffixes: Readonly<Record<DerivedVariant, string>> = {
  uch3d:
    'One single camera move. A smooth slow push-in or a gentle orbit with natural animated-film motion: characters breathe, blink and gesture, cloth and hair move softly, light stays steady. Characters keep exactly the same design, face and outfit as in the first frame, and the scene keeps the same stylized 3D look, colours and lighting from start to end. Negative: no speech, no music, no text, no subtitles, no captions, no logos, no new characters, no morphing faces, no flicker, no style change, no camera shake, no fast cuts.',
  blok:
    'One single camera move. A slow push-in or a smooth orbit around the diorama with simple blocky motion: characters walk and gesture in short steps, blocks shift and settle, light stays steady. Characters keep exactly the same blocky design and outfit as in the first frame, and the scene keeps the same voxel style, colours and lighting from start to end. Negative: no speech, no music, no text, no subtitles, no game interface, no logos, no new characters, no smooth organic shapes, no style change, no camera shake, no fast cuts.',
  stiker:
    'One single slow camera move, such as a gentle push-in or a pan across the painted background. The sticker character moves lightly like a paper cut-out, with a small bounce, tilt or wave, while the painted washes stay still. Characters keep exactly the same design, white border and outfit as in the first frame, and the scene keeps the same watercolour storybook style from start to end. Negative: no speech, no music, no text, no subtitles, no logos, no new characters, no 3D, no morphing faces, no style change, no camera shake.',
  zombi:
    'One single camera move. A bouncy push-in or a playful sideways pan with comic cartoon motion: zombies wobble, shrug, blink their big eyes and gesture with floppy arms, mist drifts. Characters keep exactly the same design, skin colour and outfit as in the first frame, and the scene keeps the same glossy cartoon style, colours and lighting from start to end. Negative: no speech, no music, no text, no subtitles, no logos, no new characters, no blood, no gore, no horror, no morphing faces, no style change, no camera shake.',
};

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');
}

/** The genre brief reworded for a derived look (case-insensitive, in this order). */
export function rewordBrief(brief: string, variant: DerivedVariant): string {
  const w = lookWord[variant];
  const swaps: [string, string][] = [
    ['a simple flat stickman picture', `a clear ${w} shot`],
    ['flat stickman scenes', `${w} scenes`],
    ['a stick figure with round glasses', `a ${w} character with glasses`],
    ['simple stick-figure', w],
    ['stick-figure', w],
    ['stick figures', `${w} characters`],
  ];
  let out = brief;
  for (const [from, to] of swaps) out = out.replace(new RegExp(escapeRegExp(from), 'gi'), () => to);
  return out.replace(/\b(bright|bold|expressive) cartoon\b/gi, (_m, adjective: string) => `${adjective} ${w}`);
}

function lookTexts(look: GenreLook, variant: DerivedVariant): { tavsif: string; muhit: string; qahramon: string } {
  switch (variant) {
    case 'uch3d':
      return { tavsif: look.tavsif, muhit: look.muhit, qahramon: look.qahramon };
    case 'blok':
      return { tavsif: look.blokTavsif, muhit: look.blokMuhit, qahramon: look.blokQahramon };
    case 'stiker':
      return look.stiker;
    case 'zombi':
      return look.zombi;
  }
}

/** The template of a derived look, built from its 2D base and the genre's look texts. */
export function deriveVariant(base: VideoTemplate, look: GenreLook, variant: DerivedVariant): VideoTemplate {
  const texts = lookTexts(look, variant);
  const avoid = look.avoid.trim().replace(/[.\s]+$/, '');
  return {
    ...base,
    id: base.id + variantIdSuffix[variant],
    nom: look.nom + variantNameSuffix[variant],
    tavsif: texts.tavsif,
    systemPrompt: rewordBrief(base.systemPrompt, variant),
    rasmPrefiks: frames[variant].replace('{setting}', () => texts.muhit.trim().replace(/[.\s]+$/, '')),
    rasmSuffiks: `${avoidLines[variant]}, ${avoid}.`,
    videoSuffiks: videoSuffixes[variant],
    bobFonlari: [],
    personaj: texts.qahramon,
  };
}

/** Splits a template id into its base id and its derived look, when it names one. */
export function splitVariantId(id: string): { base: string; variant: DerivedVariant } | null {
  for (const variant of Object.keys(variantIdSuffix) as DerivedVariant[]) {
    const suffix = variantIdSuffix[variant];
    if (id.length > suffix.length && id.endsWith(suffix)) return { base: id.slice(0, -suffix.length), variant };
  }
  return null;
}
