// Drawing one scene's picture with the AI image service from the inspector: the scene's prompt from
// promptlar.txt, one drawing without the AI check, and the edit that shows the new file in the scene.
import { getBaseName } from '../project/nomlar';
import type { ProjectDoc } from '../project/turlar';
import { drawSceneImage, imageAspect, scenePromptsFromQueue, type DrawIo } from '../rasmlar/rasmNavbati';
import { uiText } from '../matnlar';
import type { Placement } from './tutish/kutayotganJoylar';

export interface SceneDrawDeps {
  papka: string;
  loyiha: ProjectDoc;
  /** The text of the project's promptlar.txt, or null without one. */
  promptlar: () => Promise<string | null>;
  io: DrawIo;
  kutish: (soniya: number) => void;
}

/** The drawn picture to lay into its scene, or, for a scene without a prompt, the line that says where prompts are made. */
export type SceneDrawResult = { joy: Placement & { tur: 'sahna' } } | { xabar: string };

/** Draws the scene once; a scene without a prompt draws nothing. */
export async function drawOneScenePicture(sahna: string, d: SceneDrawDeps): Promise<SceneDrawResult> {
  const prompt = scenePromptsFromQueue(await d.promptlar()).get(sahna.toUpperCase());
  if (!prompt || prompt.sorov.trim() === '') return { xabar: uiText('rasmAi.promptYoq', { sahna }) };
  const r = await drawSceneImage({
    papka: d.papka,
    sahna,
    sorov: prompt.sorov,
    nisbat: imageAspect(d.loyiha),
    tekshir: false,
    holat: () => {},
    kutish: d.kutish,
    io: d.io,
  });
  return { joy: { tur: 'sahna', sahna, nom: getBaseName(r.yol) } };
}
