// A test entry for the export dialog: the end-to-end tests build it beside the program's page,
// load it into the program's own window page and open the dialog for a project folder, so the
// dialog runs against the real bridge, the real file sink and the real encoders. Not part of the
// program's page.
import { createRoot, type Root } from 'react-dom/client';
import { getProjectLength, parseProject } from '../../../project/hujjat';
import { resolveClipMedia } from '../../../project/manbalar';
import type { Clip, ProjectDoc } from '../../../project/turlar';
import { invokeLoyihaOqi, invokePapkaHolati } from '../../../kopruk/buyruqlar/loyiha';
import { invokeMediaRuxsat } from '../../../kopruk/buyruqlar/yadro';
import { toMediaUrl } from '../../../kopruk/buyruqlar/asos';
import { elementCatalogue } from '../../katalog';
import { activeLayersAt, drawFrame } from '../../kompozitor';
import { getFrameSize } from '../../reja/kadr';
import { buildRenderPlan } from '../../reja/reja';
import type { MediaResolver } from '../../reja/turlar';
import { loadStyleFonts } from '../../shriftlar';
import { LayerMediaLoader } from '../../yuklovchi/yuklovchi';
import { chooseFrameMaking, FrameMaker } from '../diapazon';
import { EksportDialog } from '../EksportDialog';
import { frameCount, frameTiming, isKeyFrame, videoCandidates } from '../kodek';
import { runExport } from '../runExport';
import type { ExportResult } from '../turlar';
import { buildAudioPlan } from '../../reja/ovoz';

interface Opened {
  loyiha: ProjectDoc;
  resolve: MediaResolver;
}

async function openProject(papka: string): Promise<Opened> {
  const loyiha = parseProject(await invokeLoyihaOqi(papka)).loyiha;
  if (!loyiha) throw new Error(`loyiha o'qilmadi: ${papka}`);
  const holat = await invokePapkaHolati(papka);
  await invokeMediaRuxsat([papka]);
  const royxat = { papka, rasm: holat.rasm, video: holat.video };
  return { loyiha, resolve: (klip: Clip) => resolveClipMedia(klip, royxat) };
}

const label = (klip: Clip) => klip.id;

/** The export's time beside the time of its frames encoded alone (bench/export.mjs). */
interface Measured {
  jamiMs: number;
  kadrlar: number;
  eksport: ExportResult;
  /** Wall-clock time (ms since the epoch) at which the export ended. */
  eksportOxiri: number;
  kodlashMs: number;
  kadrYoli: string;
  /** Each progress report: ms since the export started, and the frame reported. */
  jarayon: [number, number][];
}

/** Draws the plan's frame at t into the canvas, as the export worker does. */
async function drawStill(ctx: OffscreenCanvasRenderingContext2D, eni: number, boyi: number, reja: ReturnType<typeof buildRenderPlan>, loader: LayerMediaLoader, t: number) {
  const faol = activeLayersAt(reja, t);
  drawFrame(ctx, eni, boyi, await Promise.all(faol.map((f) => loader.qatlam(f.klip, f.soniya))), elementCatalogue, t, false);
}
let root: Root | null = null;

/** The project's still at t (ms) at the export's frame size, drawn as the export draws it. */
async function still(papka: string, qisqa: number, t: number): Promise<OffscreenCanvasRenderingContext2D> {
  const { loyiha, resolve } = await openProject(papka);
  await loadStyleFonts();
  const { eni, boyi } = getFrameSize(qisqa, loyiha.nisbat);
  const reja = buildRenderPlan(loyiha, resolve, toMediaUrl, label);
  const canvas = new OffscreenCanvas(eni, boyi);
  const ctx = canvas.getContext('2d', { alpha: false, willReadFrequently: true })!;
  const loader = new LayerMediaLoader(64 * 1024 * 1024, '');
  loader.setEni(eni * 2);
  await drawStill(ctx, eni, boyi, reja, loader, t);
  loader.yop();
  return ctx;
}

declare global {
  var eksportSinovi: {
    och(papka: string): Promise<void>;
    kadr(papka: string, qisqa: number, t: number, nuqtalar: [number, number][]): Promise<number[][]>;
    rasm(papka: string, qisqa: number, t: number): Promise<string>;
    olchov(papka: string, qisqa: number, fps: 30 | 60): Promise<Measured>;
  };
}

globalThis.eksportSinovi = {
  /** Opens the export dialog for the project, as the montage editor does. */
  async och(papka) {
    let { loyiha, resolve } = await openProject(papka);
    const joy = document.createElement('div');
    document.body.append(joy);
    root?.unmount();
    root = createRoot(joy);
    const chiz = () =>
      root!.render(
        <EksportDialog
          loyiha={loyiha}
          jami={getProjectLength(loyiha)}
          resolve={resolve}
          papka={papka}
          suv={null}
          yop={() => {
            root?.unmount();
            root = null;
          }}
          suvAlmashtir={() => {
            loyiha = { ...loyiha, suv: !loyiha.suv };
            chiz();
          }}
          klipNomi={label}
          nutqOraliqlari={async () => null}
        />,
      );
    chiz();
  },

  /** The compositor's still of the project at t (ms), as RGB at the given points. */
  async kadr(papka, qisqa, t, nuqtalar) {
    const ctx = await still(papka, qisqa, t);
    return nuqtalar.map(([x, y]) => Array.from(ctx.getImageData(x, y, 1, 1).data.slice(0, 3)));
  },

  /** The whole still at t (ms) as packed RGB, base64. */
  async rasm(papka, qisqa, t) {
    const ctx = await still(papka, qisqa, t);
    const { data } = ctx.getImageData(0, 0, ctx.canvas.width, ctx.canvas.height);
    const rgb = new Uint8Array((data.length / 4) * 3);
    for (let i = 0, j = 0; i < data.length; i += 4, j += 3) rgb.set(data.subarray(i, i + 3), j);
    let matn = '';
    for (let i = 0; i < rgb.length; i += 0x8000) matn += String.fromCharCode(...rgb.subarray(i, i + 0x8000));
    return btoa(matn);
  },

  /**
   * Exports the project on the processor path, then encodes as many frames alone with the same
   * configuration: ten stills of the video, made into frames the way the export makes them, in turn.
   */
  async olchov(papka, qisqa, fps) {
    const { loyiha, resolve } = await openProject(papka);
    await loadStyleFonts();
    const jamiMs = getProjectLength(loyiha);
    const { eni, boyi } = getFrameSize(qisqa, loyiha.nisbat);
    const reja = buildRenderPlan(loyiha, resolve, toMediaUrl, label);
    const ovoz = buildAudioPlan(loyiha, resolve, toMediaUrl);
    const jarayon: [number, number][] = [];
    const boshi = performance.now();
    const eksport = await runExport(`${papka}/eksport/olchov.mp4`, { eni, boyi, fps, jamiMs, kodlash: 'cpu', reja, ovoz, suv: null, yollar: [] }, (x) => {
      if (x.tur === 'jarayon') jarayon.push([Math.round(performance.now() - boshi), x.kadr]);
    });
    const eksportOxiri = Date.now();

    const [nomzod] = videoCandidates('cpu', eni, boyi, fps);
    const { yol: kadrYoli } = await chooseFrameMaking(nomzod.config);
    const canvas = new OffscreenCanvas(eni, boyi);
    const ctx = canvas.getContext('2d', { alpha: false })!;
    const loader = new LayerMediaLoader(300 * 1024 * 1024, '');
    loader.setEni(eni * 2);
    const yasovchi = new FrameMaker(canvas, kadrYoli);
    const namunalar: VideoFrame[] = [];
    for (let n = 0; n < 10; n++) {
      await drawStill(ctx, eni, boyi, reja, loader, (n * (jamiMs - 1)) / 10);
      namunalar.push(await yasovchi.kadr(0, 0));
    }
    loader.yop();
    const kadrlar = frameCount(jamiMs, fps);
    let xato: unknown = null;
    const kodlovchi = new VideoEncoder({ output: () => undefined, error: (e) => (xato = e) });
    kodlovchi.configure(nomzod.config);
    const bosh = performance.now();
    for (let n = 0; n < kadrlar && xato === null; n++) {
      const { timestamp, duration } = frameTiming(n, fps);
      const kadr = new VideoFrame(namunalar[n % 10], { timestamp, duration });
      kodlovchi.encode(kadr, { keyFrame: isKeyFrame(n, fps) });
      kadr.close();
      while (kodlovchi.encodeQueueSize > 4) await new Promise((r) => kodlovchi.addEventListener('dequeue', r, { once: true }));
    }
    await kodlovchi.flush();
    const kodlashMs = performance.now() - bosh;
    kodlovchi.close();
    for (const k of namunalar) k.close();
    if (xato !== null) throw xato;
    return { jamiMs, kadrlar, eksport, eksportOxiri, kodlashMs, kadrYoli, jarayon };
  },
};
