// The editor's media panel: the project's media and scene files, the text card, shapes and
// transitions. An item is added at the playhead with a click, or dragged onto a track lane (a drag
// starts after 5 px of pointer movement).
import { Captions, CircleHelp, Film, Image as ImageIcon, Music, Plus, Shapes, Type, Wand2 } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type MouseEvent as ReactMouseEvent, type PointerEvent as ReactPointerEvent, type ReactElement, type ReactNode } from 'react';
import { formatDuration } from '../project/nomlar';
import { listMediaPanel, type MediaPanelEntry } from '../project/manbalar';
import type { FolderListing, MediaKind, ProjectDoc } from '../project/turlar';
import { elementCatalogue, listShapes } from '../render/katalog';
import { toMediaUrl } from '../kopruk/buyruqlar/asos';
import { uiText } from '../matnlar';
import { pxToMs } from './holat/imo';
import type { PanelPayload } from './holat/tashlash';
import { QuizGraphicsPanel } from './QuizGraphicsPanel';
import { MediaAction } from './MediaAmal';
import { TransitionCards } from './OtishKartalari';
import { useReadOnlyView } from './tutish/faqatKorish';

export const dragStartPx = 5;

type Tab = 'media' | 'ovoz' | 'yozuv' | 'shakl' | 'otish' | 'subtitr' | 'quiz';
const tabs: { id: Tab; kalit: string; Icon: typeof Film }[] = [
  { id: 'media', kalit: 'media.bolim.media', Icon: ImageIcon },
  { id: 'ovoz', kalit: 'media.bolim.ovoz', Icon: Music },
  { id: 'yozuv', kalit: 'media.bolim.yozuv', Icon: Type },
  { id: 'shakl', kalit: 'media.bolim.shakl', Icon: Shapes },
  { id: 'otish', kalit: 'media.bolim.otish', Icon: Wand2 },
  { id: 'subtitr', kalit: 'media.bolim.subtitr', Icon: Captions },
  { id: 'quiz', kalit: 'media.bolim.quiz', Icon: CircleHelp },
];

export interface MediaPanelProps {
  loyiha: ProjectDoc;
  royxat: FolderListing | null;
  paketRoyxati: FolderListing | null;
  zoom: number;
  /** Adds at the playhead. */
  qosh: (yuk: PanelPayload) => void;
  /** A drop on a lane (null: outside every lane) at a time. */
  tashla: (yuk: PanelPayload, yolakId: string, ms: number) => void;
  faylQosh: (() => void) | null;
  /** The panel's width from the editor's sizes. */
  eni: number;
  /** The sound tab: the library, generated music and automatic sounds. */
  ovozBolimi?: (tutqich: (yuk: PanelPayload, nom: string) => Record<string, unknown>) => ReactNode;
  /** The subtitle tab. */
  subtitrBolimi?: ReactNode;
  /** Told when a drag from the panel starts and ends: the timeline shows its empty lanes meanwhile. */
  sudrov?: (davom: boolean) => void;
  /** A request to show a tab (a new object each time it is asked). */
  tabOch?: { tab: 'ovoz' } | null;
}

function usePanelDrag(zoom: number, tashla: MediaPanelProps['tashla'], davom?: (v: boolean) => void, faqatKorish = false) {
  const [sudrov, setSudrov] = useState<{ nom: string; x: number; y: number } | null>(null);
  const bosh = useRef<{ x: number; y: number; yuk: PanelPayload; nom: string; boshladi: boolean } | null>(null);
  const tutqich = (yuk: PanelPayload, nom: string) => ({
    onPointerDown: (e: ReactPointerEvent) => {
      if (e.button !== 0 || faqatKorish) return;
      // A drag moves the card, never a text selection across the editor.
      e.preventDefault();
      (e.currentTarget as Element).setPointerCapture(e.pointerId);
      bosh.current = { x: e.clientX, y: e.clientY, yuk, nom, boshladi: false };
    },
    onPointerMove: (e: ReactPointerEvent) => {
      const b = bosh.current;
      if (!b) return;
      if (!b.boshladi && Math.hypot(e.clientX - b.x, e.clientY - b.y) < dragStartPx) return;
      if (!b.boshladi) davom?.(true);
      b.boshladi = true;
      setSudrov({ nom: b.nom, x: e.clientX, y: e.clientY });
    },
    onPointerCancel: () => {
      const b = bosh.current;
      bosh.current = null;
      setSudrov(null);
      if (b?.boshladi) davom?.(false);
    },
    onPointerUp: (e: ReactPointerEvent) => {
      const b = bosh.current;
      bosh.current = null;
      setSudrov(null);
      if (!b?.boshladi) return;
      davom?.(false);
      const lane = document.elementsFromPoint(e.clientX, e.clientY).map((el) => (el as HTMLElement).closest<HTMLElement>('[data-lane]')).find((el) => el);
      if (!lane) return;
      tashla(b.yuk, lane.dataset.lane!, pxToMs(e.clientX - lane.getBoundingClientRect().left, zoom));
    },
  });
  return { sudrov, tutqich };
}

const kindIcon: Record<MediaKind, typeof Film> = { rasm: ImageIcon, video: Film, ovoz: Music };

/** Added files that the program no longer finds on disk; checked again whenever the folder listing is read. */
function useMissingFiles(yollar: readonly string[], qayta: unknown): ReadonlySet<string> {
  const [yoq, setYoq] = useState<ReadonlySet<string>>(new Set());
  const kalit = yollar.join('\n');
  useEffect(() => {
    let tirik = true;
    void Promise.all(
      yollar.map(async (yol) => {
        const url = toMediaUrl(yol);
        if (url === null) return null;
        const javob = await fetch(url, { method: 'HEAD' }).catch(() => null);
        return javob?.status === 404 ? yol : null;
      }),
    ).then((r) => {
      if (!tirik) return;
      const yangi = new Set(r.filter((y): y is string => y !== null));
      setYoq((eski) => (eski.size === yangi.size && [...yangi].every((y) => eski.has(y)) ? eski : yangi));
    });
    return () => {
      tirik = false;
    };
  }, [kalit, qayta]);
  return yoq;
}

export function MediaPanel(p: MediaPanelProps): ReactElement {
  const [tab, setTab] = useState<Tab>('media');
  useEffect(() => {
    if (p.tabOch) setTab(p.tabOch.tab);
  }, [p.tabOch]);
  const [tur, setTur] = useState<MediaKind | null>(null);
  // A read-only editor lists its media but adds nothing to the project.
  const faqatKorish = useReadOnlyView();
  const { sudrov, tutqich } = usePanelDrag(p.zoom, p.tashla, p.sudrov, faqatKorish);
  const bosilganUchun = useRef(false);
  const [tanlov, setTanlov] = useState<string[]>([]);
  const langar = useRef<string | null>(null);
  const royxat = useMemo(
    () => listMediaPanel(p.loyiha, p.royxat ?? { papka: '', rasm: [], video: [] }, p.paketRoyxati),
    [p.loyiha.media, p.royxat, p.paketRoyxati],
  );
  const ishlatilgan = useMemo(() => {
    const son = new Map<string, number>();
    for (const k of p.loyiha.kliplar) {
      const kalit = k.manba?.tur === 'fayl' ? k.manba.yol : k.manba?.tur === 'sahna' ? k.manba.sahnaId : null;
      if (kalit !== null) son.set(kalit, (son.get(kalit) ?? 0) + 1);
    }
    return son;
  }, [p.loyiha.kliplar]);
  const korinadi = royxat.filter((m) => tur === null || m.turi === tur);
  const topilmadi = useMissingFiles(
    royxat.filter((m) => m.joy === 'qoshilgan').map((m) => m.yol),
    p.royxat,
  );

  // A pointer that went up after a drag must not also add at the playhead.
  const bosish = (yuk: PanelPayload, nom: string) => {
    const t = tutqich(yuk, nom);
    return {
      ...t,
      onPointerMove: (e: ReactPointerEvent) => {
        t.onPointerMove(e);
        if (sudrov) bosilganUchun.current = true;
      },
      onClick: () => {
        if (bosilganUchun.current) {
          bosilganUchun.current = false;
          return;
        }
        if (!faqatKorish) p.qosh(yuk);
      },
      disabled: faqatKorish || undefined,
    };
  };
  // Selection: a click selects one card, Ctrl toggles, Shift takes the range from the last clicked card in list order.
  const tanlanganlar = korinadi.filter((m) => tanlov.includes(m.yol));
  const tanla = (m: MediaPanelEntry, e: ReactMouseEvent) => {
    const yollar = korinadi.map((x) => x.yol);
    if (e.shiftKey && langar.current !== null && yollar.includes(langar.current)) {
      const [a, b] = [yollar.indexOf(langar.current), yollar.indexOf(m.yol)].sort((x, y) => x - y);
      setTanlov(yollar.slice(a, b + 1));
      return;
    }
    langar.current = m.yol;
    if (e.ctrlKey || e.metaKey) setTanlov((t) => (t.includes(m.yol) ? t.filter((y) => y !== m.yol) : [...t, m.yol]));
    else setTanlov([m.yol]);
  };
  // A selected card carries the whole selection; another card only itself.
  const mediaYuki = (m: MediaPanelEntry): PanelPayload => {
    const birga = tanlov.includes(m.yol) ? tanlanganlar : [m];
    return { tur: 'media', fayllar: birga.map((x) => ({ yol: x.yol, turi: x.turi, uzunlik: x.uzunlik })) };
  };
  const kartaNomi = (m: MediaPanelEntry) => (tanlov.includes(m.yol) && tanlanganlar.length > 1 ? `${m.nom} +${tanlanganlar.length - 1}` : m.nom);
  const karta = (m: MediaPanelEntry) => {
    const t = tutqich(mediaYuki(m), kartaNomi(m));
    return {
      ...t,
      onPointerMove: (e: ReactPointerEvent) => {
        t.onPointerMove(e);
        if (sudrov) bosilganUchun.current = true;
      },
      onClick: (e: ReactMouseEvent) => {
        if (bosilganUchun.current) {
          bosilganUchun.current = false;
          return;
        }
        tanla(m, e);
      },
      onDoubleClick: () => {
        if (!faqatKorish) p.qosh(mediaYuki(m));
      },
    };
  };

  return (
    <aside className="mp" style={{ width: p.eni }} data-media-panel="">
      <div className="mp-tablar" role="tablist">
        {tabs.map(({ id, kalit, Icon }) => (
          <button key={id} type="button" role="tab" data-tab={id} aria-selected={tab === id} className={tab === id ? 'mp-tab faol' : 'mp-tab'} title={uiText(kalit)} onClick={() => setTab(id)}>
            <Icon />
            <span>{uiText(kalit)}</span>
          </button>
        ))}
      </div>
      {tab === 'media' && (
        <>
          <div className="mp-bosh">
            <strong className="mp-sarlavha">{uiText('media.sarlavha')}</strong>
            {p.faylQosh && (
              <button type="button" className="tugma" title={uiText('media.qoshSarlavha')} disabled={faqatKorish} onClick={p.faylQosh}>
                <Plus size={14} /> {uiText('media.qosh')}
              </button>
            )}
          </div>
          <div className="mp-turlar">
            {([null, 'rasm', 'video', 'ovoz'] as const).map((t) => (
              <button key={t ?? 'hammasi'} type="button" className={tur === t ? 'mp-tur faol' : 'mp-tur'} onClick={() => setTur(t)}>
                {uiText(t === null ? 'media.hammasi' : `media.${t}`)}
              </button>
            ))}
          </div>
          {korinadi.length === 0 ? (
            <p className="mp-bosh-matn izoh">{uiText('media.bosh')}</p>
          ) : (
            <div className="mp-royxat">
              {korinadi.map((m) => {
                const Icon = kindIcon[m.turi];
                const son = ishlatilgan.get(m.sahnaId ?? m.yol) ?? ishlatilgan.get(m.yol) ?? 0;
                const url = m.turi === 'rasm' ? toMediaUrl(m.yol) : null;
                return (
                  <div
                    key={m.yol}
                    className={['mp-karta', tanlov.includes(m.yol) ? 'tanlangan' : '', topilmadi.has(m.yol) ? 'yoq' : ''].filter(Boolean).join(' ')}
                    title={`${m.nom}\n${uiText('media.qoshTaymlayn')}`}
                    data-media={m.nom}
                    aria-selected={tanlov.includes(m.yol)}
                    {...karta(m)}
                  >
                    <div className="mp-rasm">
                      {url ? <img src={url} alt="" loading="lazy" draggable={false} /> : <Icon />}
                      {son > 0 && (
                        <span className="mp-ishlatilgan" title={uiText('media.ishlatilgan', { son })}>
                          {son}
                        </span>
                      )}
                      {m.uzunlik !== null && <span className="mp-uzunlik">{formatDuration(m.uzunlik)}</span>}
                    </div>
                    <span className="mp-nom">{m.nom}</span>
                    {topilmadi.has(m.yol) && (
                      <span className="mp-belgi" data-media-yoq="">
                        {uiText('media.topilmadi')}
                      </span>
                    )}
                  </div>
                );
              })}
            </div>
          )}
        </>
      )}
      {tab === 'ovoz' && p.ovozBolimi?.(tutqich)}
      {tab === 'subtitr' && p.subtitrBolimi}
      {tab === 'quiz' && <QuizGraphicsPanel bosish={bosish} />}
      {tab === 'yozuv' && (
        <div className="mp-qosh">
          <MediaAction
            ikonka={Type}
            matn={uiText('media.yozuvKarta')}
            izoh={uiText('media.yozuvKartaIzoh')}
            title={uiText('media.yozuvKartaIzoh')}
            data-yozuv-karta=""
            {...bosish({ tur: 'yozuv' }, uiText('media.yozuvKarta'))}
          />
        </div>
      )}
      {tab === 'shakl' && (
        <>
          <p className="mp-bosh-matn izoh">{uiText('media.shaklIzoh')}</p>
          <div className="mp-shakllar">
            {listShapes(elementCatalogue)
              .filter((s) => s.guruh === undefined)
              .map((s) => (
                <button key={s.id} type="button" className="mp-amal mp-shakl" {...bosish({ tur: 'shakl', element: s.id }, s.nom)}>
                  <span className="mp-shakl-rang" style={{ background: s.rang }} />
                  {s.nom}
                </button>
              ))}
          </div>
        </>
      )}
      {tab === 'otish' && (
        <>
          <p className="mp-bosh-matn izoh">{uiText('otish.yordam')}</p>
          <TransitionCards tutqich={tutqich} />
        </>
      )}
      {sudrov && (
        <div className="m-sudrov" style={{ left: sudrov.x, top: sudrov.y }}>
          {sudrov.nom}
        </div>
      )}
    </aside>
  );
}
