// The sound library: search and category, a short listen on hover, the whole sound on click, and
// a double click or a drag onto a lane to add it.
import { useEffect, useRef, useState, type PointerEvent as ReactPointerEvent, type ReactElement } from 'react';
import { getLibraryFilePath, getSoundCategories, searchSounds, type LibrarySound } from '../project/manbalar';
import { toMediaUrl } from '../kopruk/buyruqlar/asos';
import { uiText } from '../matnlar';
import type { PanelPayload } from './holat/tashlash';
import { librarySounds } from './kutubxona';
import { dragStartPx } from './MediaPanel';

const hoverDelayMs = 350;
const hoverPlayMs = 2000;

export interface LibraryPanelProps {
  papka: string | null;
  qosh: (yuk: PanelPayload) => void;
  tutqich: (yuk: PanelPayload, nom: string) => Record<string, unknown>;
}

function useSoundPlayer(papka: string | null) {
  const audio = useRef<HTMLAudioElement | null>(null);
  const taymer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const [band, setBand] = useState<string | null>(null);
  const toxtat = () => {
    if (taymer.current) clearTimeout(taymer.current);
    taymer.current = null;
    audio.current?.pause();
    audio.current = null;
    setBand(null);
  };
  const chal = (t: LibrarySound, qisqa: boolean) => {
    toxtat();
    const url = papka ? toMediaUrl(getLibraryFilePath(papka, t)) : null;
    if (!url) return;
    const a = new Audio(url);
    a.volume = qisqa ? 0.6 : 1;
    a.onended = () => setBand(null);
    audio.current = a;
    setBand(t.id);
    void a.play().catch(() => setBand(null));
    if (qisqa) taymer.current = setTimeout(toxtat, hoverPlayMs);
  };
  useEffect(() => toxtat, []);
  return { band, chal, toxtat };
}

export function LibraryPanel(p: LibraryPanelProps): ReactElement {
  const [qidiruv, setQidiruv] = useState('');
  const [toifa, setToifa] = useState('');
  const { band, chal, toxtat } = useSoundPlayer(p.papka);
  const kutish = useRef<ReturnType<typeof setTimeout> | null>(null);
  // A press that turned into a drag neither plays on hover nor on its click.
  const bosildi = useRef<{ x: number; y: number; sudrandi: boolean } | null>(null);
  const royxat = searchSounds(librarySounds, qidiruv, toifa || null);
  const tovushYuki = (t: LibrarySound): PanelPayload => ({ tur: 'tovush', tovush: { id: t.id, tur: t.tur, uzunlik: t.uzunlik } });
  const ketdi = () => {
    if (kutish.current) clearTimeout(kutish.current);
    kutish.current = null;
  };
  const sudrovBilan = (h: Record<string, unknown>) => {
    const down = h.onPointerDown as ((e: ReactPointerEvent) => void) | undefined;
    const move = h.onPointerMove as ((e: ReactPointerEvent) => void) | undefined;
    return {
      ...h,
      onPointerDown: (e: ReactPointerEvent) => {
        bosildi.current = { x: e.clientX, y: e.clientY, sudrandi: false };
        down?.(e);
      },
      onPointerMove: (e: ReactPointerEvent) => {
        const b = bosildi.current;
        if (b && !b.sudrandi && e.buttons !== 0 && Math.hypot(e.clientX - b.x, e.clientY - b.y) >= dragStartPx) {
          b.sudrandi = true;
          ketdi();
          toxtat();
        }
        move?.(e);
      },
    };
  };
  return (
    <div className="mp-blok" data-kutubxona-panel="">
      <strong className="mp-sarlavha">{uiText('media.kutubxonaSarlavha')}</strong>
      <label className="mp-maydon">
        <span>{uiText('kutubxona.qidiruv')}</span>
        <input type="search" value={qidiruv} onChange={(e) => setQidiruv(e.target.value)} />
      </label>
      <label className="mp-maydon">
        <span>{uiText('kutubxona.toifa')}</span>
        <select value={toifa} onChange={(e) => setToifa(e.target.value)}>
          <option value="">{uiText('media.hammasi')}</option>
          <option value="sfx">{uiText('kutubxona.tur.sfx')}</option>
          {getSoundCategories(librarySounds.filter((t) => t.tur === 'sfx')).map((t) => (
            <option key={t} value={t}>
              {t.charAt(0).toLocaleUpperCase('uz') + t.slice(1)}
            </option>
          ))}
          <option value="musiqa">{uiText('kutubxona.tur.musiqa')}</option>
        </select>
      </label>
      <p className="mp-bosh-matn izoh">{uiText('kutubxona.yordam')}</p>
      {royxat.length === 0 ? (
        <p className="mp-bosh-matn izoh">{uiText('kutubxona.bosh')}</p>
      ) : (
        <div className="mp-tovushlar">
          {royxat.map((t) => (
            <div
              key={t.id}
              className={band === t.id ? 'mp-tovush band' : 'mp-tovush'}
              title={band === t.id ? uiText('kutubxona.bandIzoh') : (t as LibrarySound & { manba?: string }).manba}
              data-tovush={t.id}
              {...sudrovBilan(p.tutqich(tovushYuki(t), t.nom))}
              onPointerEnter={() => {
                ketdi();
                kutish.current = setTimeout(() => chal(t, true), hoverDelayMs);
              }}
              onPointerLeave={() => {
                ketdi();
                if (band === t.id) toxtat();
              }}
              onClick={() => {
                ketdi();
                const b = bosildi.current;
                bosildi.current = null;
                if (b?.sudrandi) return;
                if (band === t.id) toxtat();
                else chal(t, false);
              }}
              onDoubleClick={() => p.qosh(tovushYuki(t))}
            >
              <span>{t.nom}</span>
              <small>{(t.uzunlik / 1000).toFixed(1)} s</small>
            </div>
          ))}
        </div>
      )}
    </div>
  );
}
