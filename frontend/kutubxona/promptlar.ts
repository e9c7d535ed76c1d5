// Scene image and video prompts, the character reference-sheet prompt and the honesty rules of the
// script requests. Every output is English with a fixed layout.
import type { RecurringCharacter } from './personaj';
import { type CastLook, charactersCastBlock } from './qahramonlar';
import type { VideoTemplate } from './shablon';

export type ImageFormat = '16:9' | '9:16';

/** What a scene's picture needs; a plain text stands for {scene, main: true}. */
export interface ScenePicture {
  scene: string;
  framing?: string;
  avoid?: string;
  /** Whether the main character is in the picture (default true). */
  main?: boolean;
  /** The cast roles in the picture. */
  rollar?: readonly string[];
  /** The story cast with its locked looks. */
  cast?: readonly CastLook[];
}

export const scriptHonestyRules = [
  'Never invent statistics, studies, dates, names or quotes. If you are not sure a fact is true, say it more generally or leave it out.',
  'Open with a hook in the first 2–15 seconds that raises a question the video answers.',
  'Each chapter carries exactly one idea and leads naturally into the next one.',
  'Write for the ear: short sentences, plain words, no stage directions or scene notes inside the narration.',
  "Do not present medical, legal or financial advice as a fact about the viewer's own situation.",
].join('\n');

const trimStops = (text: string) => text.trim().replace(/[.\s]+$/, '');

/** The chapter's background: the first for the opening, then the others in turn. */
export function chapterBackground(template: Pick<VideoTemplate, 'bobFonlari'>, chapter: number): string {
  const list = template.bobFonlari;
  const n = list.length;
  if (n === 0) return '';
  if (chapter <= 0 || n === 1) return list[0];
  return list[1 + ((chapter - 1) % (n - 1))];
}

/** The chapter number of each section: 0 for an empty, "hook" or "xulosa" heading, else 1, 2, 3, … */
export function chapterNumbers(headings: readonly string[]): number[] {
  let next = 0;
  return headings.map((h) => {
    const name = h.trim().toLowerCase();
    return name === '' || name === 'hook' || name === 'xulosa' ? 0 : ++next;
  });
}

function avoidBlock(suffix: string, sceneAvoid: string): string {
  const s = suffix.trim();
  const a = trimStops(sceneAvoid);
  if (a === '') return s;
  if (s === '') return `AVOID: ${a}.`;
  if (!s.includes('\n') && /^avoid:/i.test(s)) return `${trimStops(s)}, ${a}.`;
  return `${s}\n\nAVOID: ${a}.`;
}

export function composeImagePrompt(
  template: VideoTemplate,
  input: ScenePicture | string,
  chapter = 0,
  format: ImageFormat | string = '16:9',
): string {
  const scene: ScenePicture = typeof input === 'string' ? { scene: input, main: true } : input;
  const blocks: string[] = [];
  const aspect = format === '9:16' ? '9:16 vertical' : '16:9 horizontal';
  blocks.push(`Generate exactly one image from the prompt below. Do not rewrite, shorten or add to it. Aspect ratio ${aspect}.`);
  const style = template.rasmPrefiks.split('{{BG}}').join(chapterBackground(template, chapter)).trim();
  if (style !== '') blocks.push(`STYLE: ${style}`);
  const main = scene.main !== false;
  if (scene.cast && scene.cast.length > 0) {
    const roles = scene.rollar ?? (main ? ['MAIN'] : []);
    const block = charactersCastBlock(roles, scene.cast);
    if (block !== '') blocks.push(block);
  } else if (main && template.personaj.trim() !== '') {
    blocks.push(`CHARACTERS: MAIN — ${template.personaj.trim()}`);
  }
  if ((scene.scene ?? '').trim() !== '') blocks.push(`SCENE: ${scene.scene.trim()}`);
  if ((scene.framing ?? '').trim() !== '') blocks.push(`FRAMING: ${scene.framing!.trim()}`);
  const avoid = avoidBlock(template.rasmSuffiks, scene.avoid ?? '');
  if (avoid !== '') blocks.push(avoid);
  return blocks.join('\n\n');
}

/** The motion text, then the template's video suffix with the sound sentence before its "Negative:" part. */
export function composeVideoPrompt(template: Pick<VideoTemplate, 'videoSuffiks'>, motion: string, sound: string): string {
  const v = template.videoSuffiks.trim();
  const s = trimStops(sound ?? '');
  const t = s === '' ? '' : `Sound: ${s}.`;
  let suffix: string;
  const at = v.search(/\bNegative:/);
  if (t !== '' && at > 0) suffix = `${v.slice(0, at).trim()} ${t} ${v.slice(at)}`;
  else suffix = [v, t].filter((x) => x !== '').join(' ');
  return [(motion ?? '').trim(), suffix].filter((x) => x !== '').join(' ');
}

const sheetScene =
  'character reference sheet: the very same character drawn three times side by side — front view, three-quarter side view and back view — standing in a relaxed neutral pose, full body, evenly spaced, nothing else in the picture. No scenery, buildings, props or setting of any kind, even if the style above describes an environment: only the character on an empty background';
const sheetFraming = 'wide shot on a plain flat light grey background, the whole body of all three views visible with margin around them';

/** The prompt of a character's reference sheet in the template's style. */
export function characterSheetPrompt(character: Pick<RecurringCharacter, 'qulf'>, template: VideoTemplate, format: ImageFormat | string = '16:9'): string {
  const sheet = { ...template, personaj: character.qulf, bobFonlari: ['plain flat light grey'] };
  return composeImagePrompt(sheet, { scene: sheetScene, framing: sheetFraming, main: true }, 0, format);
}
