// The preview player: a canvas drawn by its own preview worker with the compositor, the time and
// play controls, the preview quality, the safe zone, full screen, clicking on the picture to
// select a clip and the handles that move, scale and turn it.
import { Maximize, Minimize, Pause, Play, ScanLine } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type PointerEvent as ReactPointerEvent, type ReactElement } from 'react';
import { formatDuration } from '../../project/nomlar';
import type { Clip, ClipTransform, ProjectDoc } from '../../project/turlar';
import { toMediaUrl } from '../../kopruk/buyruqlar/asos';
import { uiText } from '../../matnlar';
import { computeBoxGeometry, hitTestBox, type WatermarkSettings } from '../kompozitor';
import { getFrameSize } from '../reja/kadr';
import { soundFileName } from '../reja/ovoz';
import { buildRenderPlan } from '../reja/reja';
import type { UnreadableSound } from './AudioEngine';
import type { MediaResolver } from '../reja/turlar';
import { isPlaybackStalling, qualityShortSide, readQuality, storeQuality, type FrameBox, type PlayerWorkerEvent, type PlayerWorkerMessage, type PreviewQuality } from './turlar';
import { PlayheadTime, type PlayheadClock } from './pleyhedSoati';
import { dragStep, outlineOf, placeHandles, shownFrame, startTurnDrag, transformAt, type HandleDrag } from './tutqich';
import { TurnButton } from '../../ui/TurnButton';

export interface PlayerPanelProps {
  loyiha: ProjectDoc;
  resolve: MediaResolver;
  /** The playhead as of the last stop or seek. */
  pleyhed: number;
  /** The playhead as it moves during playback. */
  soat: PlayheadClock;
  jami: number;
  tezlik: number;
  ijroAlmashtir: () => void;
  tolaEkran: boolean;
  setTolaEkran: (v: boolean) => void;
  tanlangan: Clip | null;
  tanla: (id: string | null) => void;
  /** A live partial transform while a handle is dragged. */
  jonli: (id: string, qism: Partial<ClipTransform>) => void;
  /** The drag ended: the last partial transform, or null when nothing moved. */
  tugat: (id: string, qism: Partial<ClipTransform> | null) => void;
  /** The project is only shown: the selected clip has no handles to move it. */
  faqatKorish?: boolean;
  /** Hears the clips renamed (old id to new) while a drag may be on: the drag follows its clip. */
  nomlar?: (f: (nomlar: ReadonlyMap<string, string>) => void) => () => void;
  suv: WatermarkSettings | null;
  klipNomi: (klip: Clip) => string;
  /** The sound clips whose files the audio engine could not read. */
  ovozOqilmadi: readonly UnreadableSound[];
}


function safeZone(nisbat: string): [number, number, number, number] {
  return nisbat === '9:16' ? [0.08, 0.12, 0.28, 0.05] : [0.05, 0.05, 0.05, 0.05];
}

export function createPreviewWorker(): Worker {
  return new Worker(new URL('./pleyer.worker.ts', import.meta.url), { type: 'module', name: 'pleyer' });
}

export function PlayerPanel(p: PlayerPanelProps): ReactElement {
  const joyRef = useRef<HTMLDivElement>(null);
  const ekranRef = useRef<HTMLDivElement>(null);
  const ishchiRef = useRef<Worker | null>(null);
  const [sifat, setSifat] = useState<PreviewQuality>(readQuality);
  const [zona, setZona] = useState(false);
  const [sekin, setSekin] = useState(false);
  const fpslar = useRef<number[]>([]);
  const [mediaOlcham, setMediaOlcham] = useState<ReadonlyMap<string, [number, number]>>(new Map());
  const [qutilar, setQutilar] = useState<ReadonlyMap<string, FrameBox>>(new Map());
  const [ekranOlcham, setEkranOlcham] = useState({ eni: 0, boyi: 0 });
  const [imo, setImo] = useState<{ d: HandleDrag; id: string; qism: Partial<ClipTransform> | null; chiziq: { x: boolean; y: boolean } } | null>(null);
  useEffect(() => p.nomlar?.((nomlar) => setImo((i) => (i && nomlar.has(i.id) ? { ...i, id: nomlar.get(i.id)! } : i))), [p.nomlar]);

  const soatRef = useRef(p.soat);
  soatRef.current = p.soat;
  const yubor = (x: PlayerWorkerMessage, kochir: Transferable[] = []) => ishchiRef.current?.postMessage(x, kochir);
  const { eni: W, boyi: H } = getFrameSize(qualityShortSide[sifat], p.loyiha.nisbat);

  useEffect(() => {
    const ekran = ekranRef.current!;
    const canvas = document.createElement('canvas');
    canvas.dataset.prevyu = '';
    ekran.prepend(canvas);
    const ishchi = createPreviewWorker();
    ishchiRef.current = ishchi;
    const ekranCanvas = canvas.transferControlToOffscreen();
    ishchi.postMessage({ tur: 'boshla', canvas: ekranCanvas } satisfies PlayerWorkerMessage, [ekranCanvas]);
    ishchi.onmessage = (h: MessageEvent<PlayerWorkerEvent>) => {
      const x = h.data;
      if (x.tur === 'kadr') {
        soatRef.current.kadrChizildi();
        canvas.dataset.aniq = String(x.aniq);
        canvas.dataset.ms = String(x.ms);
        canvas.dataset.kadrlar = String(Number(canvas.dataset.kadrlar ?? 0) + 1);
        if (x.media.length > 0) {
          setMediaOlcham((eski) => {
            if (x.media.every(([id, e, b]) => eski.get(id)?.[0] === e && eski.get(id)?.[1] === b)) return eski;
            const yangi = new Map(eski);
            for (const [id, e, b] of x.media) yangi.set(id, [e, b]);
            return yangi;
          });
        }
        if (x.qutilar.length > 0) {
          setQutilar((eski) => {
            const ozgargan = x.qutilar.filter(([id, q]) => q !== null && JSON.stringify(eski.get(id)) !== JSON.stringify(q));
            if (ozgargan.length === 0) return eski;
            const yangi = new Map(eski);
            for (const [id, q] of ozgargan) yangi.set(id, q!);
            return yangi;
          });
        }
      } else if (x.tur === 'fps') {
        canvas.dataset.fps = String(x.fps);
        fpslar.current = [...fpslar.current.slice(-2), x.fps];
        if (isPlaybackStalling(fpslar.current)) setSekin(true);
      } else console.error(x.matn);
    };
    const kuzat = new ResizeObserver(() => setEkranOlcham({ eni: ekran.clientWidth, boyi: ekran.clientHeight }));
    kuzat.observe(ekran);
    return () => {
      kuzat.disconnect();
      ishchi.terminate();
      ishchiRef.current = null;
      canvas.remove();
    };
  }, []);

  useEffect(() => {
    yubor({ tur: 'olcham', eni: W, boyi: H });
    setSekin(false);
    fpslar.current = [];
  }, [W, H]);

  const reja = useMemo(
    () => buildRenderPlan(p.loyiha, p.resolve, toMediaUrl, (k) => uiText('montaj.rasmYoq', { id: p.klipNomi(k) })),
    [p.loyiha, p.resolve, p.klipNomi],
  );
  useEffect(() => yubor({ tur: 'reja', reja }), [reja]);
  useEffect(() => yubor({ tur: 'suv', suv: p.suv }), [p.suv]);

  const ms = Math.max(0, Math.min(p.pleyhed, p.jami - 1));
  // The worker follows the clock directly, without rendering the panel for each frame.
  useEffect(() => {
    const { soat, tezlik, jami } = p;
    let oxirgiMs = -1;
    const vaqtYubor = (majburiy: boolean) => {
      const m = Math.max(0, Math.min(soat.get(), jami - 1));
      if (!majburiy && m === oxirgiMs) return;
      oxirgiMs = m;
      yubor({ tur: 'vaqt', ms: m, ijro: tezlik > 0 });
    };
    vaqtYubor(true);
    return soat.subscribeKadr(() => vaqtYubor(false));
  }, [p.soat, p.tezlik, p.jami]);
  useEffect(() => {
    if (p.tezlik === 0) {
      setSekin(false);
      fpslar.current = [];
    }
  }, [p.tezlik]);

  const korinish = shownFrame(ekranOlcham.eni, ekranOlcham.boyi, W / H);
  const olchov = korinish.eni / W;

  // Text and shape layers by their reported boxes (topmost first), else the topmost picture at the playhead.
  const bosilgan = (x: number, y: number): string | null => {
    const fx = (x - korinish.x) / olchov;
    const fy = (y - korinish.y) / olchov;
    const ms = Math.max(0, Math.min(p.soat.get(), p.jami - 1));
    const faol = [...reja].reverse().filter((q) => q.boshlanish <= ms && ms < q.boshlanish + q.davomiylik);
    for (const q of faol) {
      const quti = qutilar.get(q.id);
      if ((q.turi === 'matn' || q.turi === 'shakl') && quti && hitTestBox(computeBoxGeometry(quti, W, H, transformAt(q, ms)), fx, fy)) return q.id;
    }
    return faol.find((q) => q.turi === 'rasm' || q.turi === 'video')?.id ?? null;
  };

  const tanlangan = p.tanlangan;
  const faqatKorish = p.faqatKorish === true;
  const tutqichBor =
    !faqatKorish &&
    p.tezlik === 0 &&
    !p.tolaEkran &&
    tanlangan !== null &&
    tanlangan.turi !== 'ovoz' &&
    tanlangan.boshlanish <= ms &&
    ms < tanlangan.boshlanish + tanlangan.davomiylik;
  const kadrHozir = tanlangan ? transformAt(tanlangan, ms) : null;
  const kadrKorinadi = kadrHozir && imo?.qism ? { ...kadrHozir, ...imo.qism } : kadrHozir;
  const chiziq = tutqichBor && kadrKorinadi ? outlineOf(W, H, kadrKorinadi, tanlangan.kesish, mediaOlcham.get(tanlangan.id), qutilar.get(tanlangan.id)) : null;
  // The outline in panel pixels, where it is; its handles kept inside the panel.
  const ramka = chiziq && {
    cx: korinish.x + chiziq.cx * olchov,
    cy: korinish.y + chiziq.cy * olchov,
    eni: Math.abs(chiziq.eni) * olchov,
    boyi: Math.abs(chiziq.boyi) * olchov,
    burchak: chiziq.burchak,
  };
  const tutqichlar = ramka && placeHandles(ramka, ekranOlcham.eni, ekranOlcham.boyi);

  const nuqta = (e: ReactPointerEvent) => {
    const r = ekranRef.current!.getBoundingClientRect();
    return { x: e.clientX - r.left, y: e.clientY - r.top };
  };

  const imoBoshla = (e: ReactPointerEvent, tur: HandleDrag['tur']) => {
    if (!tanlangan || !kadrHozir || !ramka || e.button !== 0 || faqatKorish) return;
    e.stopPropagation();
    const { x, y } = nuqta(e);
    const { cx, cy } = ramka;
    if (tur === 'joy') {
      const boshqa = bosilgan(x, y);
      if (boshqa !== null && boshqa !== tanlangan.id && qutilar.has(boshqa)) {
        p.tanla(boshqa);
        return;
      }
    }
    const d: HandleDrag =
      tur === 'joy'
        ? { tur, x0: x, y0: y, joyX: kadrHozir.joyX, joyY: kadrHozir.joyY }
        : tur === 'olcham'
          ? { tur, cx, cy, masofa: Math.max(1, Math.hypot(x - cx, y - cy)), olcham: kadrHozir.olcham }
          : startTurnDrag(x, y, cx, cy, kadrHozir.burilish);
    (e.currentTarget as Element).setPointerCapture(e.pointerId);
    setImo({ d, id: tanlangan.id, qism: null, chiziq: { x: false, y: false } });
  };

  const imoSur = (e: ReactPointerEvent) => {
    if (!imo) return;
    const { x, y } = nuqta(e);
    const { d, qism } = dragStep(imo.d, x, y, korinish.eni, korinish.boyi, e.altKey);
    setImo({ ...imo, d, qism, chiziq: { x: qism.joyX === 0, y: qism.joyY === 0 } });
    p.jonli(imo.id, qism);
  };

  const imoTugat = () => {
    if (!imo) return;
    p.tugat(imo.id, imo.qism);
    setImo(null);
  };

  const [zT, zO, zP, zC] = safeZone(p.loyiha.nisbat);
  const ijroda = p.tezlik !== 0;
  return (
    <div className={p.tolaEkran ? 'm-kadr butun' : 'm-kadr'} data-pleyer="">
      {!p.tolaEkran && <div className="m-panel-bosh">{uiText('pleyer.sarlavha')}</div>}
      <div className="m-kadr-ichi">
        <div className="m-ekran-joy" ref={joyRef}>
          <div
            className={p.loyiha.nisbat === '9:16' ? 'm-ekran n9' : 'm-ekran n16'}
            ref={ekranRef}
            onPointerDown={(e) => {
              if (e.button !== 0) return;
              const { x, y } = nuqta(e);
              p.tanla(bosilgan(x, y));
            }}
            onDoubleClick={() => p.setTolaEkran(!p.tolaEkran)}
          >
            <div className="m-ekran-ust">
              {zona && (
                <div
                  className="m-zona"
                  style={{
                    left: korinish.x + zC * korinish.eni,
                    top: korinish.y + zT * korinish.boyi,
                    width: korinish.eni * (1 - zC - zO),
                    height: korinish.boyi * (1 - zT - zP),
                  }}
                />
              )}
              {imo?.chiziq.x && <div className="ku-chiziq tik" style={{ left: korinish.x + korinish.eni / 2 }} />}
              {imo?.chiziq.y && <div className="ku-chiziq yotiq" style={{ top: korinish.y + korinish.boyi / 2 }} />}
            </div>
            {ramka && tutqichlar && (
              <div className="ku" data-tutqich="" onPointerMove={imoSur} onPointerUp={imoTugat} onPointerCancel={imoTugat}>
                <div
                  className="ku-ramka"
                  style={{
                    width: ramka.eni,
                    height: ramka.boyi,
                    left: ramka.cx - ramka.eni / 2,
                    top: ramka.cy - ramka.boyi / 2,
                    transform: `rotate(${ramka.burchak}rad)`,
                  }}
                  onPointerDown={(e) => imoBoshla(e, 'joy')}
                />
                {(['cn', 'ce', 'cs', 'cw'] as const).map((c, i) => (
                  <div
                    key={c}
                    className={`ku-tutqich ${c}`}
                    style={{ left: tutqichlar.burchaklar[i].x, top: tutqichlar.burchaklar[i].y }}
                    onPointerDown={(e) => imoBoshla(e, 'olcham')}
                  />
                ))}
                <div className="ku-burish" style={{ left: tutqichlar.burish.x, top: tutqichlar.burish.y }} onPointerDown={(e) => imoBoshla(e, 'burish')} />
              </div>
            )}
          </div>
        </div>
        <div className="p-boshqaruv">
          <span className="m-vaqt" data-vaqt="">
            <span className="m-vaqt-joriy">
              <PlayheadTime soat={p.soat} />
            </span>
            <span className="m-vaqt-jami"> / {formatDuration(p.jami)}</span>
            {ijroda && <span className="m-vaqt-jami"> · {p.tezlik}×</span>}
          </span>
          <TurnButton
            className="p-ijro"
            data-ijro=""
            title={`${uiText(ijroda ? 'pleyer.toxtat' : 'pleyer.ijro')} (${uiText('tugma.ijro')})`}
            aria-label={uiText(ijroda ? 'pleyer.toxtat' : 'pleyer.ijro')}
            onClick={(e) => {
              (e.currentTarget as HTMLElement).blur();
              p.ijroAlmashtir();
            }}
          >
            {ijroda ? <Pause /> : <Play />}
          </TurnButton>
          <div className="p-ong">
            <label className="p-sifat" title={uiText('pleyer.sifatIzoh')}>
              <span>{uiText('pleyer.sifat')}</span>
              <select
                value={sifat}
                data-sifat=""
                onChange={(e) => {
                  const q = e.target.value as PreviewQuality;
                  storeQuality(q);
                  setSifat(q);
                }}
              >
                {(['yuqori', 'orta', 'past'] as const).map((q) => (
                  <option key={q} value={q}>
                    {uiText(`pleyer.sifat.${q}`)}
                  </option>
                ))}
              </select>
            </label>
            <button
              type="button"
              className={zona ? 'ik-tugma faol' : 'ik-tugma'}
              title={uiText('pleyer.zonaIzoh')}
              aria-label={uiText('pleyer.zona')}
              aria-pressed={zona}
              onClick={() => setZona((z) => !z)}
            >
              <ScanLine size={16} />
            </button>
            <button
              type="button"
              className="ik-tugma"
              title={`${uiText(p.tolaEkran ? 'pleyer.kichik' : 'pleyer.butunEkran')} (${uiText('tugma.butunEkran')})`}
              aria-label={uiText(p.tolaEkran ? 'pleyer.kichik' : 'pleyer.butunEkran')}
              onClick={() => p.setTolaEkran(!p.tolaEkran)}
            >
              {p.tolaEkran ? <Minimize size={16} /> : <Maximize size={16} />}
            </button>
          </div>
          {sekin && sifat !== 'past' && <p className="p-maslahat ogoh">{uiText('pleyer.sekin')}</p>}
          {([false, true] as const).map((kop) => {
            const nomlar = [...new Set(p.ovozOqilmadi.filter((o) => o.kanallarKop === kop).map((o) => soundFileName(p.loyiha, p.resolve, o.id)))];
            return (
              nomlar.length > 0 && (
                <p key={String(kop)} className="p-maslahat ogoh" data-ovoz-oqilmadi={kop ? 'kanallar' : ''}>
                  {uiText(kop ? 'pleyer.kanallarKop' : 'pleyer.ovozOqilmadi', { fayl: nomlar.join(', ') })}
                </p>
              )
            );
          })}
        </div>
      </div>
    </div>
  );
}
