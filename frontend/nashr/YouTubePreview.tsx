// The feed preview: the chosen variant-and-title pairs among neighbouring videos in one of the video
// service's views, light or dark, with the warnings of each pair.
import { useEffect, useMemo, useRef, type ReactElement } from 'react';
import { toMediaUrl } from '../kopruk/buyruqlar';
import { invokeFayllarTanla } from '../kopruk/buyruqlar/loyiha';
import { uiText } from '../matnlar';
import type { FeedSettings, FeedView, Format, ThumbVariant } from './muqova';
import { renderThumbnail, type Picture } from './muqovaChizish';
import {
  durationBadge,
  feedSlots,
  feedViewFor,
  feedViewSpecs,
  feedViewsOf,
  feedWarnings,
  thumbHeight,
  titleFont,
  type FeedWarning,
} from './youtube';

export interface YouTubePreviewProps {
  format: Format;
  variantlar: readonly ThumbVariant[];
  /** The SEO title options' texts. */
  sarlavhalar: readonly string[];
  uzunlikMs: number;
  korinish: FeedSettings;
  ozgar: (k: FeedSettings) => void;
  picOf: (v: ThumbVariant) => Picture | null;
  /** Changes when the fonts or pictures finish loading, so the cards draw again. */
  tayyorlik: unknown;
}

const pictureFile = /\.(png|jpe?g|webp)$/iu;

function FeedThumb({ v, pic, w, h, badge, tayyorlik }: { v: ThumbVariant; pic: Picture | null; w: number; h: number; badge: string | null; tayyorlik: unknown }) {
  const ref = useRef<HTMLCanvasElement>(null);
  const scale = 2;
  useEffect(() => {
    const c = ref.current;
    if (!c) return;
    const g = c.getContext('2d')!;
    g.setTransform(1, 0, 0, 1, 0, 0);
    renderThumbnail(g, w * scale, h * scale, v, pic);
  }, [v, pic, w, h, tayyorlik]);
  return (
    <div className="yt-rasm" style={{ width: w, height: h }}>
      <canvas ref={ref} width={w * scale} height={h * scale} style={{ width: w, height: h }} />
      {badge !== null && <span className="yt-belgi">{badge}</span>}
    </div>
  );
}

function warningText(w: FeedWarning): string {
  if (w.kod === 'belgi') return uiText('youtube.ogoh.belgi', { joylar: w.joylar.map((j) => uiText(`youtube.tur.${j}`)).join(', ') });
  if (w.kod === 'pleyer') return uiText('youtube.ogoh.pleyer');
  const joy = w.joy === 'shortsTelefon' || w.joy === 'shortsQator' ? uiText(`youtube.joy.${w.joy}`) : uiText(`youtube.tur.${w.joy}`);
  return uiText('youtube.ogoh.sarlavha', { joy });
}

export function YouTubePreview(p: YouTubePreviewProps): ReactElement {
  const { format, korinish } = p;
  const view: FeedView = feedViewFor(korinish.tur, format);
  const spec = feedViewSpecs[view];
  const shorts = format === '9:16';
  const titleOf = (i: number) => p.sarlavhalar[i]?.trim() || uiText('youtube.sarlavhaYoq');
  const pairs = korinish.juftlar.map((j) => ({ v: p.variantlar[Math.min(j.variant, p.variantlar.length - 1)], sarlavha: titleOf(j.sarlavha) }));

  const measureCtx = useMemo(() => document.createElement('canvas').getContext('2d')!, []);
  const measure = (t: string, f: string) => {
    measureCtx.font = f;
    return measureCtx.measureText(t).width;
  };
  const warnings = pairs.map((x) => feedWarnings(measure, x.v, x.sarlavha, format, p.uzunlikMs));

  const w = spec.rasm;
  const h = thumbHeight(format, w);
  const badge = shorts ? null : durationBadge(p.uzunlikMs, w, h).matn;
  const set = (patch: Partial<FeedSettings>) => p.ozgar({ ...korinish, ...patch });

  const qoshniQosh = async () => {
    const files = await invokeFayllarTanla(uiText('youtube.qoshniSarlavha')).catch(() => [] as string[]);
    const ok = files.filter((f) => pictureFile.test(f) && f.length <= 1999);
    if (ok.length > 0) set({ qoshnilar: [...korinish.qoshnilar, ...ok].slice(0, 12) });
  };

  const card = (slot: ReturnType<typeof feedSlots>[number], i: number) => {
    if ('juft' in slot) {
      const x = pairs[slot.juft];
      return (
        <div key={i} className="yt-karta oz" data-yt-juft={slot.juft}>
          <FeedThumb v={x.v} pic={p.picOf(x.v)} w={w} h={h} badge={badge} tayyorlik={p.tayyorlik} />
          {cardText(x.sarlavha)}
        </div>
      );
    }
    const yol = slot.qoshni === null ? null : korinish.qoshnilar[slot.qoshni];
    const url = yol ? toMediaUrl(yol) : null;
    return (
      <div key={i} className="yt-karta">
        <div className="yt-rasm bosh" style={{ width: w, height: h }}>
          {url && <img src={url} alt="" style={{ width: w, height: h }} />}
        </div>
        <div className="yt-matn">
          <span className="yt-chiziq" />
          <span className="yt-chiziq qisqa" />
        </div>
      </div>
    );
  };

  const cardText = (title: string) => (
    <div className="yt-matn" style={{ width: shorts ? w : spec.sarlavha }}>
      <span className="yt-sarlavha" style={{ font: titleFont(spec) }}>
        {title}
      </span>
      {!shorts && <span className="yt-meta">{uiText('youtube.kanal')}</span>}
      <span className="yt-meta">{uiText(shorts ? 'youtube.metaShorts' : 'youtube.meta')}</span>
    </div>
  );

  return (
    <div className="yt-ekran" data-youtube-ekran="">
      <p className="izoh">{uiText('youtube.izoh')}</p>
      <div className="seo-bosh">
        <div className="nashr-tablar yt-turlar" role="tablist">
          {feedViewsOf(format).map((t) => (
            <button key={t} type="button" role="tab" className="nashr-tab" aria-selected={t === view} data-yt-tur={t} onClick={() => set({ tur: t })}>
              {uiText(`youtube.tur.${t}`)}
            </button>
          ))}
        </div>
        <div className="seo-tugmalar">
          {(['yorug', 'qorongi'] as const).map((m) => (
            <button key={m} type="button" className={korinish.mavzu === m ? 'tugma asosiy-tugma' : 'tugma'} aria-pressed={korinish.mavzu === m} onClick={() => set({ mavzu: m })}>
              {uiText(`youtube.mavzu.${m}`)}
            </button>
          ))}
        </div>
      </div>

      <div className="yt-juftlar">
        <span className="yt-juftlar-nom">{uiText('youtube.juftlar')}</span>
        {korinish.juftlar.map((j, i) => (
          <div key={i} className="yt-juft" data-yt-juft-sozlama={i}>
            <strong>{uiText('youtube.juft', { n: i + 1 })}</strong>
            <label className="maydon">
              <span>{uiText('youtube.prevyu')}</span>
              <select
                value={Math.min(j.variant, p.variantlar.length - 1)}
                data-yt-variant=""
                onChange={(e) => set({ juftlar: korinish.juftlar.map((x, k) => (k === i ? { ...x, variant: Number(e.target.value) } : x)) })}
              >
                {p.variantlar.map((_, n) => (
                  <option key={n} value={n}>
                    {uiText('prevyu.variant', { n: n + 1 })}
                  </option>
                ))}
              </select>
            </label>
            <label className="maydon">
              <span>{uiText('youtube.sarlavha')}</span>
              <select
                value={j.sarlavha}
                data-yt-sarlavha=""
                onChange={(e) => set({ juftlar: korinish.juftlar.map((x, k) => (k === i ? { ...x, sarlavha: Number(e.target.value) } : x)) })}
              >
                {(p.sarlavhalar.length > 0 ? p.sarlavhalar : ['']).map((t, n) => (
                  <option key={n} value={n}>
                    {`${n + 1}. ${t.trim() || uiText('youtube.sarlavhaYoq')}`}
                  </option>
                ))}
              </select>
            </label>
            {korinish.juftlar.length > 1 && (
              <button type="button" className="tugma" onClick={() => set({ juftlar: korinish.juftlar.filter((_, k) => k !== i) })}>
                {uiText('umumiy.ochirish')}
              </button>
            )}
          </div>
        ))}
        {korinish.juftlar.length < 3 && (
          <button
            type="button"
            className="tugma"
            title={uiText('youtube.juftQoshIzoh')}
            data-yt-juft-qosh=""
            onClick={() => set({ juftlar: [...korinish.juftlar, { variant: Math.min(korinish.juftlar.length, p.variantlar.length - 1), sarlavha: 0 }] })}
          >
            {uiText('youtube.juftQosh')}
          </button>
        )}
      </div>

      {warnings.some((x) => x.length > 0) && (
        <ul className="seo-ogoh" data-youtube-ogoh="">
          {warnings.flatMap((list, i) =>
            list.map((x) => (
              <li key={`${i}-${x.kod}`}>
                {pairs.length > 1 ? `${uiText('youtube.juft', { n: i + 1 })}: ` : ''}
                {warningText(x)}
              </li>
            )),
          )}
        </ul>
      )}

      <div className={`yt-lenta ${korinish.mavzu} yt-${view}`} data-yt-lenta={view}>
        {view === 'shortsPleyer'
          ? pairs.map((x, i) => (
              <div key={i} className="yt-pleyer" data-yt-juft={i}>
                <FeedThumb v={x.v} pic={p.picOf(x.v)} w={w} h={h} badge={null} tayyorlik={p.tayyorlik} />
                <div className="yt-pleyer-tugmalar" aria-hidden="true">
                  {[0, 1, 2, 3, 4].map((n) => (
                    <span key={n} />
                  ))}
                </div>
                <div className="yt-pleyer-past">
                  <span className="yt-meta">
                    {uiText('youtube.kanal')} <span className="yt-obuna">{uiText('youtube.obuna')}</span>
                  </span>
                  <span className="yt-sarlavha" style={{ font: titleFont(spec) }}>
                    {x.sarlavha}
                  </span>
                </div>
              </div>
            ))
          : feedSlots(view, pairs.length, korinish.qoshnilar.length).map(card)}
      </div>
      {view === 'shortsPleyer' && <p className="izoh">{uiText('youtube.pleyerIzoh')}</p>}

      <div className="seo-bolim">
        <div className="seo-blok-bosh">
          <h3>{uiText('youtube.qoshni')}</h3>
          <div className="seo-tugmalar">
            <button type="button" className="tugma" title={uiText('youtube.qoshniIzoh')} disabled={korinish.qoshnilar.length >= 12} onClick={() => void qoshniQosh()}>
              {uiText('youtube.qoshni')}
            </button>
            {korinish.qoshnilar.length > 0 && (
              <button type="button" className="tugma" onClick={() => set({ qoshnilar: [] })}>
                {uiText('youtube.qoshniTozala')}
              </button>
            )}
          </div>
        </div>
        <p className="izoh">{korinish.qoshnilar.length === 0 ? uiText('youtube.qoshniYoq') : uiText('youtube.qoshniIzoh')}</p>
      </div>
    </div>
  );
}
