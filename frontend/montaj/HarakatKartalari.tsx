// Motion preset cards: each shows the clip's picture moving by its preset in a looping preview.
import { useEffect, useRef, type ReactElement } from 'react';
import type { MotionPreset } from '../project/turlar';
import { catalogueRuntime, elementCatalogue, listMotions } from '../render/katalog';
import { uiText } from '../matnlar';
import { motionPreviewCycleMs, motionPreviewFrames } from './holat/harakatlar';

interface CardProps {
  id: string | null;
  nom: string;
  preset: MotionPreset | null;
  rasm: string | null;
  tanlangan: boolean;
  belgilangan: boolean | null;
  /** Changes whenever every preview should start again from the beginning. */
  davr: number;
  tanla: () => void;
  belgila: () => void;
}

function MotionCard({ id, nom, preset, rasm, tanlangan, belgilangan, davr, tanla, belgila }: CardProps): ReactElement {
  const rasmRef = useRef<HTMLDivElement>(null);
  const kalit = preset ? `${preset.id}:${preset.kuch}:${preset.yumshoq ?? ''}` : '';
  useEffect(() => {
    const el = rasmRef.current;
    if (!el || !preset || typeof el.animate !== 'function') return;
    const kadrlar = motionPreviewFrames(catalogueRuntime.hisob, preset);
    if (kadrlar.length === 0) return;
    const a = el.animate(kadrlar, { duration: motionPreviewCycleMs, iterations: Infinity });
    return () => a.cancel();
  }, [kalit, davr]);
  return (
    <div className={tanlangan ? 'h-karta tanlangan' : 'h-karta'} data-harakat-karta={id ?? ''}>
      <button type="button" aria-pressed={tanlangan} title={nom} onClick={tanla}>
        <span className="h-oyna">
          <span ref={rasmRef} className={rasm ? 'h-rasm' : 'h-rasm namuna'} style={rasm ? { backgroundImage: `url("${rasm.replace(/"/g, '%22')}")` } : undefined} />
        </span>
        <span className="h-nom">{nom}</span>
      </button>
      {belgilangan !== null && (
        <input type="checkbox" className="h-belgi" checked={belgilangan} title={uiText('harakat.hammagaIzoh')} aria-label={nom} data-harakat-navbat={id ?? ''} onChange={belgila} />
      )}
    </div>
  );
}

export interface MotionCardsProps {
  /** The clip's preset (null: none). */
  harakat: MotionPreset | null;
  /** Strength and easing the previews use. */
  kuch: number;
  yumshoq: MotionPreset['yumshoq'];
  rasm: string | null;
  /** Presets marked for laying in turn over every picture. */
  navbat: readonly string[];
  davr: number;
  tanla: (id: string | null) => void;
  belgila: (id: string) => void;
}

export function MotionCards(p: MotionCardsProps): ReactElement {
  const harakatlar = listMotions(elementCatalogue);
  const joriy = p.harakat?.id ?? null;
  const notanish = joriy !== null && !harakatlar.some((m) => m.id === joriy);
  const karta = (id: string, nom: string) => (
    <MotionCard
      key={id}
      id={id}
      nom={nom}
      preset={{ id, kuch: p.kuch, ...(p.yumshoq ? { yumshoq: p.yumshoq } : {}) }}
      rasm={p.rasm}
      tanlangan={joriy === id}
      belgilangan={p.navbat.includes(id)}
      davr={p.davr}
      tanla={() => p.tanla(id)}
      belgila={() => p.belgila(id)}
    />
  );
  return (
    <div className="h-kartalar" role="group" aria-label={uiText('harakat.tur')}>
      <div className="h-toifa">
        <MotionCard id={null} nom={uiText('harakat.yoq')} preset={null} rasm={p.rasm} tanlangan={joriy === null} belgilangan={null} davr={p.davr} tanla={() => p.tanla(null)} belgila={() => {}} />
        {notanish && <MotionCard id={joriy} nom={uiText('harakat.notanish')} preset={null} rasm={p.rasm} tanlangan belgilangan={null} davr={p.davr} tanla={() => {}} belgila={() => {}} />}
      </div>
      {(['sokin', 'urgu'] as const).map((toifa) => (
        <section key={toifa}>
          <h3>{uiText(`harakat.toifa.${toifa}`)}</h3>
          <div className="h-toifa">{harakatlar.filter((m) => (m.toifa ?? 'sokin') === toifa).map((m) => karta(m.id, m.nom))}</div>
        </section>
      ))}
    </div>
  );
}
