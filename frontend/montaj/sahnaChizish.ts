// Drawing one scene's picture with the AI image service from the inspector: the scene's prompt from
// promptlar.txt, one drawing without the AI check, and the edit that shows the new file in the scene.
import { getBaseName } from '../project/nomlar';
import type { ProjectDoc } from '../project/turlar';
import { drawSceneImage, imageAspect, scenePromptsFromQueue, setSceneImageVariant, type DrawIo } from '../rasmlar/rasmNavbati';
import { uiText } from '../matnlar';

export interface SceneDrawDeps {
  papka: string;
  loyiha: ProjectDoc;
  /** The text of the project's promptlar.txt, or null without one. */
  promptlar: () => Promise<string | null>;
  io: DrawIo;
  kutish: (soniya: number) => void;
}

export type SceneDrawResult = { xabar: string; tahrir: ((l: ProjectDoc) => ProjectDoc) | null };

/** Draws the scene once; a scene without a prompt draws nothing and says where prompts are made. */
export async function drawOneScenePicture(sahna: string, d: SceneDrawDeps): Promise<SceneDrawResult> {
  const prompt = scenePromptsFromQueue(await d.promptlar()).get(sahna.toUpperCase());
  if (!prompt || prompt.sorov.trim() === '') return { xabar: uiText('rasmAi.promptYoq', { sahna }), tahrir: null };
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
  const nom = getBaseName(r.yol);
  return { xabar: uiText('rasmAi.tayyor', { sahna, nom }), tahrir: (l) => setSceneImageVariant(l, sahna, nom) };
}
