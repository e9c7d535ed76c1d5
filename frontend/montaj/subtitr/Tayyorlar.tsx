// The ready-look gallery: every look drawn by the frame compositor on a small sample scene (moving
// while hovered), the recommended one starred, fonts that lack the language's letters marked, and
// the chosen look applied to every automatic subtitle or only to the focused text clip.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { channelsDocument } from '../../kutubxona';
import { uiText } from '../../matnlar';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { elementCatalogue } from '../../render/katalog';
import { drawFrame } from '../../render/kompozitor';
import type { RenderLayer } from '../../render/reja/turlar';
import { findFont, loadStyleFonts } from '../../render/shriftlar';
import { useFollowedList } from '../../ui/useFollowedDocument';
import type { Edit } from '../useEditorState';
import { isAutoSubtitle } from './joylash';
import { applySubtitlePreset, defaultSubtitlePreset, lookGroups, lookSettings, lookSuitsLanguage, matchSubtitlePreset, subtitlePresets, type SubtitleLook } from './korinishlar';

const W = 640;
const H = 360;
const cycleMs = 2400;
const stillMs = 1900;
/** The sample line is drawn larger than in a video, so that it reads on a small card. */
const sampleTextScale = 1.7;

let scene: HTMLCanvasElement | null = null;

/** The sample scene: an evening sky over hills. */
function samplePicture(): HTMLCanvasElement {
  if (scene) return scene;
  const c = document.createElement('canvas');
  c.width = W;
  c.height = H;
  const g = c.getContext('2d')!;
  const sky = g.createLinearGradient(0, 0, 0, H);
  sky.addColorStop(0, '#2b4c7e');
  sky.addColorStop(0.6, '#c97b63');
  sky.addColorStop(1, '#e9b872');
  g.fillStyle = sky;
  g.fillRect(0, 0, W, H);
  g.fillStyle = '#f6e7b0';
  g.beginPath();
  g.arc(470, 150, 38, 0, Math.PI * 2);
  g.fill();
  g.fillStyle = '#3d5a48';
  g.beginPath();
  g.moveTo(0, 250);
  g.quadraticCurveTo(160, 180, 330, 240);
  g.quadraticCurveTo(500, 290, 640, 220);
  g.lineTo(640, 360);
  g.lineTo(0, 360);
  g.fill();
  g.fillStyle = '#24392d';
  g.fillRect(0, 300, W, 60);
  scene = c;
  return c;
}

function sampleLayers(look: SubtitleLook, nisbat: string, matn: string): Parameters<typeof drawFrame>[3] {
  const sozlar = matn.split(/\s+/).filter(Boolean).length;
  const base = { url: null, kesim: 0, tezlik: 1, kesish: { chap: 0, ong: 0, tepa: 0, past: 0 }, nuqtalar: [], harakat: null };
  const fon: RenderLayer = { ...base, id: 'fon', turi: 'rasm', matn: '', boshlanish: 0, davomiylik: 60000, kadr: { joyX: 0, joyY: 0, olcham: 1, burilish: 0 }, element: null, sozlama: {} };
  const yozuv: RenderLayer = {
    ...base,
    id: 'yozuv',
    turi: 'matn',
    matn,
    boshlanish: 0,
    davomiylik: 60000,
    kadr: { joyX: 0, joyY: 0, olcham: sampleTextScale, burilish: 0 },
    element: look.element,
    sozlama: { ...lookSettings(look, nisbat), avtoSubtitr: 1 },
    sozVaqt: Array.from({ length: sozlar }, (_, i) => Math.round(((cycleMs * 0.75) / sozlar) * i)),
  };
  return [
    { klip: fon, media: { rasm: samplePicture(), eni: W, boyi: H } },
    { klip: yozuv, media: null },
  ];
}

function LookCard(p: { look: SubtitleLook; nisbat: string; tanlangan: boolean; joriy: boolean; tavsiya: boolean; belgi: { matn: string; izoh: string } | null; tanla: () => void; shriftlar: boolean }): ReactElement {
  const canvas = useRef<HTMLCanvasElement>(null);
  const kadr = useRef(0);
  const draw = (t: number) => {
    const ctx = canvas.current?.getContext('2d');
    if (ctx) drawFrame(ctx, W, H, sampleLayers(p.look, p.nisbat, uiText('tayyor.namuna')), elementCatalogue, t, false);
  };
  useEffect(() => {
    draw(stillMs);
    return () => cancelAnimationFrame(kadr.current);
  }, [p.look, p.nisbat, p.shriftlar]);
  const play = () => {
    cancelAnimationFrame(kadr.current);
    let start: number | null = null;
    const step = (now: number) => {
      start ??= now;
      draw((now - start) % cycleMs);
      kadr.current = requestAnimationFrame(step);
    };
    kadr.current = requestAnimationFrame(step);
  };
  const stop = () => {
    cancelAnimationFrame(kadr.current);
    draw(stillMs);
  };
  const nom = uiText(`tayyor.${p.look.id}`);
  return (
    <button
      type="button"
      className={`ty-karta${p.tanlangan ? ' tanlangan' : ''}`}
      aria-pressed={p.tanlangan}
      data-tayyor={p.look.id}
      data-joriy={p.joriy ? '' : undefined}
      title={p.tavsiya ? uiText('tayyor.tavsiyaIzoh') : nom}
      onClick={p.tanla}
      onPointerEnter={play}
      onPointerLeave={stop}
      onFocus={play}
      onBlur={stop}
    >
      <canvas ref={canvas} width={W} height={H} />
      <span className="ty-nom">
        {p.tavsiya && (
          <span className="ty-yulduz" data-tavsiya="" title={uiText('tayyor.tavsiyaIzoh')}>
            ★
          </span>
        )}
        {nom}
        {p.belgi && (
          <span className="ty-belgi" data-til-belgi={p.belgi.matn} title={p.belgi.izoh}>
            {p.belgi.matn}
          </span>
        )}
      </span>
    </button>
  );
}

export interface LookGalleryProps {
  loyiha: ProjectDoc;
  klip: Clip;
  tahrir: (f: Edit) => void;
}

export function LookGallery(p: LookGalleryProps): ReactElement {
  // The project's channel as stored now: its subtitle look, template or language changed in another
  // section or page moves the recommendation without reopening the gallery.
  const kanallar = useFollowedList(channelsDocument);
  const kanal = p.loyiha.kanalId === null ? null : (kanallar.find((c) => c.id === p.loyiha.kanalId) ?? null);
  const [shriftlar, setShriftlar] = useState(false);
  const joriy = matchSubtitlePreset(p.klip, p.loyiha.nisbat);
  const [tanlangan, setTanlangan] = useState<string | null>(joriy);

  useEffect(() => {
    let tirik = true;
    void loadStyleFonts().then(() => tirik && setShriftlar(true));
    return () => {
      tirik = false;
    };
  }, []);

  const til = kanal?.til ?? null;
  const tavsiya = defaultSubtitlePreset({ kanalSubtitr: kanal?.subtitr, shablon: kanal?.shablon, nisbat: p.loyiha.nisbat, til });
  const avtolar = p.loyiha.kliplar.filter(isAutoSubtitle).map((k) => k.id);
  const belgiOf = (look: SubtitleLook) => {
    if (til !== null) return lookSuitsLanguage(look, til) ? null : { matn: '⚠', izoh: uiText('tayyor.tilgaMosEmas', { til: uiText(`til.${til}`) }) };
    const font = findFont(typeof look.maydonlar.matnShrift === 'string' ? look.maydonlar.matnShrift : null);
    return font && !font.tizimlar.includes('okina') ? { matn: 'EN', izoh: uiText('tayyor.inglizcha') } : null;
  };

  const qolla = (idlar: readonly string[]) => {
    if (tanlangan !== null) p.tahrir((l) => applySubtitlePreset(l, idlar, tanlangan));
  };

  return (
    <div className="ty-galereya" data-tayyorlar="">
      <div className="ty-qollash">
        <button type="button" className="tugma asosiy-tugma" data-tayyor-hamma="" disabled={tanlangan === null || avtolar.length === 0} onClick={() => qolla(avtolar)}>
          {uiText('tayyor.qollash.hamma', { soni: avtolar.length })}
        </button>
        <button type="button" className="tugma" data-tayyor-shu="" disabled={tanlangan === null} onClick={() => qolla([p.klip.id])}>
          {uiText('tayyor.qollash.shu')}
        </button>
      </div>
      {lookGroups.map((g) => (
        <section key={g} className="ty-guruh">
          <h4>{uiText(`tayyor.guruh.${g}`)}</h4>
          <div className="ty-kartalar">
            {subtitlePresets
              .filter((l) => l.guruh === g)
              .map((l) => (
                <LookCard
                  key={l.id}
                  look={l}
                  nisbat={p.loyiha.nisbat}
                  tanlangan={tanlangan === l.id}
                  joriy={joriy === l.id}
                  tavsiya={tavsiya === l.id}
                  belgi={belgiOf(l)}
                  tanla={() => setTanlangan(l.id)}
                  shriftlar={shriftlar}
                />
              ))}
          </div>
        </section>
      ))}
    </div>
  );
}
