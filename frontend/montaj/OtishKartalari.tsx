// The transition cards of the media panel: one per kind, grouped by category (the first group also
// holds the random card), each a 160×90 sample of frames "A" and "B" that plays the transition in a
// 1200 ms cycle while hovered.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { uiText } from '../matnlar';
import type { OtishElementi } from '../render/elementTurlari';
import type { Kontekst } from '../render/kompozitor/asos';
import { elementCatalogue, listTransitions } from '../render/katalog';
import type { PanelPayload } from './holat/tashlash';

const W = 160;
const H = 90;
const cycleMs = 1200;
const categories: readonly OtishElementi['toifa'][] = ['yumshoq', 'dinamik', 'effektli'];

function frame(ctx: Kontekst, rang: string, harf: string): void {
  ctx.fillStyle = rang;
  ctx.fillRect(0, 0, W, H);
  ctx.fillStyle = 'rgba(255,255,255,0.92)';
  ctx.font = '600 34px sans-serif';
  ctx.textAlign = 'center';
  ctx.textBaseline = 'middle';
  ctx.fillText(harf, W / 2, H / 2);
}

function Sample({ o }: { o: OtishElementi }): ReactElement {
  const kanva = useRef<HTMLCanvasElement>(null);
  const [ustida, setUstida] = useState(false);
  useEffect(() => {
    const ctx = kanva.current?.getContext('2d');
    if (!ctx) return;
    const chiz = (ulush: number) => {
      ctx.save();
      ctx.clearRect(0, 0, W, H);
      o.chiz(ctx, { ulush, eni: W, boyi: H }, () => frame(ctx, '#3566c8', 'A'), () => frame(ctx, '#c8643a', 'B'));
      ctx.restore();
    };
    if (!ustida) {
      chiz(o.namuna ?? 0.5);
      return;
    }
    let kadr = 0;
    const boshi = performance.now();
    const qadam = (t: number) => {
      chiz(((t - boshi) % cycleMs) / cycleMs);
      kadr = requestAnimationFrame(qadam);
    };
    kadr = requestAnimationFrame(qadam);
    return () => cancelAnimationFrame(kadr);
  }, [o, ustida]);
  return (
    <div className="mp-rasm" onPointerEnter={() => setUstida(true)} onPointerLeave={() => setUstida(false)}>
      <canvas ref={kanva} className="mp-otish" width={W} height={H} />
    </div>
  );
}

export function TransitionCards({ tutqich }: { tutqich: (yuk: PanelPayload, nom: string) => Record<string, unknown> }): ReactElement {
  const hammasi = listTransitions(elementCatalogue);
  const tasodifiy = uiText('otish.tasodifiy');
  return (
    <div className="mp-guruhlar">
      {categories.map((toifa, i) => {
        const turlar = hammasi.filter((o) => o.toifa === toifa);
        if (turlar.length === 0 && i > 0) return null;
        return (
          <section key={toifa} data-otish-toifa={toifa}>
            <h3 className="mp-guruh-nom">{uiText(`otish.toifa.${toifa}`)}</h3>
            <div className="mp-royxat">
              {i === 0 && (
                <div className="mp-karta" title={uiText('otish.kartaIzoh', { nom: tasodifiy })} data-otish-karta="tasodifiy" {...tutqich({ tur: 'otish', id: 'tasodifiy' }, tasodifiy)}>
                  <div className="mp-rasm">
                    <span className="mp-tasodifiy">?</span>
                  </div>
                  <span className="mp-nom">{tasodifiy}</span>
                </div>
              )}
              {turlar.map((o) => (
                <div key={o.id} className="mp-karta" title={uiText('otish.kartaIzoh', { nom: o.nom })} data-otish-karta={o.id} {...tutqich({ tur: 'otish', id: o.id }, o.nom)}>
                  <Sample o={o} />
                  <span className="mp-nom">{o.nom}</span>
                </div>
              ))}
            </div>
          </section>
        );
      })}
    </div>
  );
}
