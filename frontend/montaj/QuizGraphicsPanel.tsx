// The media panel's quiz tab: the quiz graphics in the chosen screen theme, each a small preview
// that moves while hovered; a click adds it at the playhead, a drag onto a lane adds it there.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import { elementCatalogue } from '../render/katalog';
import { drawFrame } from '../render/kompozitor';
import { quizThemes } from '../render/quiz/mavzular';
import { quizGraphicSamples, quizThemeStorageKey, sampleLayers, storedQuizTheme, type QuizGraphicSample } from '../render/quiz/namunalar';
import { loadStyleFonts } from '../render/shriftlar';
import type { PanelPayload } from './holat/tashlash';
import { readStored, writeStored } from '../ui/xotira';

const W = 300;
const H = 169;
const cycleMs = 3000;

type Handlers = Record<string, unknown>;

const readTheme = () => storedQuizTheme(readStored(quizThemeStorageKey));

function SampleCard(p: { namuna: QuizGraphicSample; tutqich: Handlers; shriftlar: number }): ReactElement {
  const canvas = useRef<HTMLCanvasElement>(null);
  const kadr = useRef(0);
  const { namuna } = p;
  const draw = (vaqt: number) => {
    const c = canvas.current;
    const ctx = c?.getContext('2d');
    if (!c || !ctx) return;
    const k = c.width / W;
    ctx.setTransform(k, 0, 0, k, 0, 0);
    drawFrame(ctx, W, H, sampleLayers(namuna, vaqt), elementCatalogue, 0, false);
  };
  const still = () => draw(namuna.uzunlik / 2);
  const playing = useRef(false);
  // A redraw after the fonts arrive leaves a running animation alone.
  useEffect(() => {
    if (!playing.current) still();
  }, [namuna, p.shriftlar]);
  useEffect(() => () => cancelAnimationFrame(kadr.current), []);
  const play = () => {
    cancelAnimationFrame(kadr.current);
    playing.current = true;
    let start: number | null = null;
    const step = (now: number) => {
      start ??= now;
      draw((((now - start) % cycleMs) / cycleMs) * namuna.uzunlik);
      kadr.current = requestAnimationFrame(step);
    };
    kadr.current = requestAnimationFrame(step);
  };
  const stop = () => {
    cancelAnimationFrame(kadr.current);
    playing.current = false;
    still();
  };
  const dpr = Math.min(2, Math.max(1, globalThis.devicePixelRatio || 1));
  return (
    <button type="button" className="mp-quiz-karta" data-quiz-namuna={namuna.id} title={uiText(namuna.nom)} onPointerEnter={play} onPointerLeave={stop} {...p.tutqich}>
      <canvas ref={canvas} width={Math.round(W * dpr)} height={Math.round(H * dpr)} />
      <span>{uiText(namuna.nom)}</span>
    </button>
  );
}

export function QuizGraphicsPanel(p: { bosish: (yuk: PanelPayload, nom: string) => Handlers }): ReactElement {
  const [mavzu, setMavzu] = useState(readTheme);
  const [shriftlar, setShriftlar] = useState(0);
  useEffect(() => {
    let tirik = true;
    void loadStyleFonts()
      .catch(() => {})
      .then(() => tirik && setShriftlar((n) => n + 1));
    return () => {
      tirik = false;
    };
  }, []);
  const choose = (id: string) => {
    setMavzu(id);
    writeStored(quizThemeStorageKey, id);
  };
  const yolakNomi = uiText('media.bolim.quiz');
  const namunalar = useMemo(() => quizGraphicSamples(mavzu), [mavzu]);
  return (
    <div className="mp-quiz" data-quiz-grafika="">
      <p className="mp-quiz-izoh izoh">{uiText('qzg.panelIzoh')}</p>
      <label className="mp-quiz-mavzu">
        {uiText('qzg.mavzu')}
        <select value={mavzu} onChange={(e) => choose(e.target.value)} data-quiz-mavzu="">
          {quizThemes.map((t) => (
            <option key={t.id} value={t.id}>
              {uiText(t.nom)}
            </option>
          ))}
        </select>
      </label>
      <div className="mp-quiz-royxat">
        {namunalar.map((n) => (
          <SampleCard
            key={n.id}
            namuna={n}
            shriftlar={shriftlar}
            tutqich={p.bosish({ tur: 'element', turi: n.turi, element: n.element, matn: n.matn, sozlama: n.sozlama, uzunlik: n.uzunlik, yolakNomi }, uiText(n.nom))}
          />
        ))}
      </div>
      <p className="mp-quiz-izoh izoh">{uiText('qzg.namuna.taymerIzoh')}</p>
    </div>
  );
}
