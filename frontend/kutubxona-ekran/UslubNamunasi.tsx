// The live sample of a drawing style: the frame compositor draws a fixed room picture under the
// style's frame filter and five styled marks appearing one after another.
import { RotateCcw } from 'lucide-react';
import { useCallback, useEffect, useRef, type ReactElement } from 'react';
import { type VisualStyle, styleSettingsOf } from '../kutubxona';
import { elementCatalogue } from '../render/katalog';
import { drawFrame } from '../render/kompozitor';
import type { RenderLayer } from '../render/reja/turlar';
import { loadStyleFonts } from '../render/shriftlar';
import type { YuklanganQatlam } from '../render/yuklovchi/turlar';
import { uiText } from '../matnlar';

const W = 1280;
const H = 720;
const replayMs = 2400;

let room: HTMLCanvasElement | null = null;

/** The fixed background: a teal room with a window, a floor, a table, a yellow object and a stick figure. */
function roomPicture(): HTMLCanvasElement {
  if (room) return room;
  const c = document.createElement('canvas');
  c.width = W;
  c.height = H;
  const g = c.getContext('2d')!;
  const wall = g.createLinearGradient(0, 0, 0, H);
  wall.addColorStop(0, '#3f9c97');
  wall.addColorStop(1, '#1f5f63');
  g.fillStyle = wall;
  g.fillRect(0, 0, W, H);
  g.fillStyle = '#cfeef0';
  g.fillRect(860, 110, 260, 200);
  g.strokeStyle = '#16464a';
  g.lineWidth = 12;
  g.strokeRect(860, 110, 260, 200);
  g.beginPath();
  g.moveTo(990, 110);
  g.lineTo(990, 310);
  g.moveTo(860, 210);
  g.lineTo(1120, 210);
  g.stroke();
  g.fillStyle = '#174a4d';
  g.fillRect(0, 540, W, H - 540);
  g.fillStyle = '#8a5a3a';
  g.fillRect(640, 430, 380, 26);
  g.fillRect(670, 456, 20, 110);
  g.fillRect(970, 456, 20, 110);
  g.fillStyle = '#ffd23f';
  g.beginPath();
  g.roundRect(760, 370, 110, 60, 22);
  g.fill();
  g.strokeStyle = '#111111';
  g.lineWidth = 10;
  g.lineCap = 'round';
  g.fillStyle = '#ffffff';
  g.beginPath();
  g.arc(420, 300, 46, 0, Math.PI * 2);
  g.fill();
  g.stroke();
  g.beginPath();
  g.moveTo(420, 346);
  g.lineTo(420, 470);
  g.moveTo(420, 380);
  g.lineTo(360, 440);
  g.moveTo(420, 380);
  g.lineTo(490, 420);
  g.moveTo(420, 470);
  g.lineTo(380, 560);
  g.moveTo(420, 470);
  g.lineTo(460, 560);
  g.stroke();
  room = c;
  return c;
}

function layer(id: string, turi: RenderLayer['turi'], element: string | null, boshlanish: number, matn: string, joy: [number, number, number], sozlama: Record<string, string | number>): RenderLayer {
  return {
    id, turi, url: null, matn, boshlanish, davomiylik: 60000, kesim: 0, tezlik: 1,
    kadr: { joyX: joy[0], joyY: joy[1], olcham: joy[2], burilish: 0 }, kesish: { chap: 0, ong: 0, tepa: 0, past: 0 },
    nuqtalar: [], harakat: null, element, sozlama,
  };
}

/** The layers of the sample for a style, bottom to top. */
export function sampleLayers(style: VisualStyle): YuklanganQatlam[] {
  const sozlama: Record<string, string | number> = {};
  for (const [k, v] of Object.entries(styleSettingsOf(style))) if (v !== null && v !== undefined) sozlama[k] = v as string | number;
  const picture = roomPicture();
  const fon = layer('fon', 'rasm', null, 0, '', [0, 0, 1], style.kadrFiltr ? { filtr: style.kadrFiltr } : {});
  return [
    { klip: fon, media: { rasm: picture, eni: W, boyi: H } },
    { klip: layer('doira', 'shakl', 'doira', 0, '', [0.12, 0.06, 0.35], sozlama), media: null },
    { klip: layer('strelka', 'shakl', 'strelka', 250, '', [-0.02, -0.02, 0.6], sozlama), media: null },
    { klip: layer('plashka', 'matn', 'plashka', 500, uiText('uslub.namunaPlashka'), [0, 0, 1], sozlama), media: null },
    { klip: layer('katta', 'matn', 'katta', 800, uiText('uslub.namunaKatta'), [0, -0.3, 1], sozlama), media: null },
    { klip: layer('emoji', 'matn', 'emoji', 1100, '💡', [0, 0.08, 1], sozlama), media: null },
  ];
}

export function StyleSample({ uslub, kichik = false }: { uslub: VisualStyle; kichik?: boolean }): ReactElement {
  const canvas = useRef<HTMLCanvasElement>(null);
  const kadr = useRef(0);

  const play = useCallback(() => {
    cancelAnimationFrame(kadr.current);
    const c = canvas.current;
    const ctx = c?.getContext('2d');
    if (!c || !ctx) return;
    const layers = sampleLayers(uslub);
    let start: number | null = null;
    const step = (now: number) => {
      start ??= now;
      const t = Math.min(replayMs, now - start);
      drawFrame(ctx, W, H, layers, elementCatalogue, t, false);
      if (t < replayMs) kadr.current = requestAnimationFrame(step);
    };
    kadr.current = requestAnimationFrame(step);
  }, [uslub]);

  useEffect(() => {
    let tirik = true;
    void loadStyleFonts().then(() => tirik && play());
    return () => {
      tirik = false;
      cancelAnimationFrame(kadr.current);
    };
  }, [play]);

  return (
    <div className={kichik ? 'sh-muqova' : 'sh-muqova kx-namuna-katta'} data-uslub-namuna={uslub.id}>
      <canvas ref={canvas} width={W} height={H} className="tur-kadr muqova-rasm" />
      {!kichik && (
        <button type="button" className="tugma kx-qayta" onClick={play} data-uslub-qayta="">
          <RotateCcw /> {uiText('uslub.qayta')}
        </button>
      )}
    </div>
  );
}
