// The thumbnail tab of the publishing window: up to six variants drawn on a canvas, dragged into
// place, saved as PNG (JPEG when too large) into `prevyu`, with AI text suggestions and grades.
import { useEffect, useMemo, useRef, useState, type PointerEvent, type ReactElement } from 'react';
import { errorText } from '../kopruk/buyruqlar';
import { invokeFayllarTanla, invokeSahnaNusxa } from '../kopruk/buyruqlar/loyiha';
import { invokePrevyuKorsat, invokePrevyuRasmYoz } from '../kopruk/buyruqlar/ssenariy';
import { uiText } from '../matnlar';
import { getProjectLength, type FolderListing, type ProjectDoc } from '../project';
import { archiveKeeper } from '../render/eksport/arxiv';
import { loadStyleFonts } from '../render/shriftlar';
import type { ThumbnailConcept, WorkService } from '../ssenariy';
import { castWithLockedLooks, composeImagePrompt } from '../kutubxona';
import { invokeNusxaYoz } from '../kopruk/buyruqlar/yadro';
import { baseAtPlayhead, baseOfFile, type ClipFile } from './asosRasm';
import { YouTubePreview } from './YouTubePreview';
import { useTirik } from '../ui/useTirik';
import { useTypingSettled } from '../ui/useTypingSettled';
import type { PublishContext } from './kontekst';
import { outputPixels, pngLimit, thumbFileName, type ThumbVariant } from './muqova';
import { baseEnlargement, containRect, coverCrop, layoutThumbText, renderThumbnail } from './muqovaChizish';
import { canvasBlob, encodeThumbnail, renderTo, sizeText } from './muqovaKanvas';
import { thumbnailWarnings } from './muqovaOgoh';
import { BaseChoice, ConceptPrompts, TextAndLook, ThumbActions, ThumbFrame, VariantTabs, type ConceptRow } from './ThumbKorinishlar';
import { useThumbAi, type ThumbMessage } from './useThumbAi';
import { useThumbDoc } from './useThumbDoc';
import { useThumbPictures } from './useThumbPictures';

export interface ThumbEditorProps {
  papka: string;
  loyiha: ProjectDoc;
  ctx: PublishContext;
  xizmat: WorkService;
  /** The chosen SEO title, shown to the AI. */
  sarlavha: string;
  /** Every SEO title option's text, for the feed preview. */
  sarlavhalar: readonly string[];
  til: string;
  /** Which tab shows: the editor or the feed preview. */
  bolim: 'prevyu' | 'youtube';
  /** The editor's playhead now (ms), read when a frame is taken from it, and the file each clip shows. */
  pleyhedOl: () => number;
  klipFayli: ClipFile;
  /** The source package's folder listing, when the project came from one. */
  paket: FolderListing | null;
}

export function ThumbEditor({ papka, loyiha, ctx, xizmat, sarlavha, sarlavhalar, til, bolim, pleyhedOl, klipFayli, paket }: ThumbEditorProps): ReactElement {
  const format = loyiha.nisbat;
  const tirik = useTirik();
  const [zona, setZona] = useState(false);
  const [nusxalandi, setNusxalandi] = useState<string | null>(null);
  const [shriftlar, setShriftlar] = useState(false);
  const [xabar, setXabar] = useState<ThumbMessage>(null);
  const tinch = useTypingSettled();
  const { holat, doc, ozgar: ozgarF, tahrir } = useThumbDoc(papka, format, (matn) => setXabar({ matn, xato: true }));
  const [saqlangan, setSaqlangan] = useState<string | null>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const drag = useRef<{ kind: 'matn' | 'rasm'; x: number; y: number; v: ThumbVariant } | null>(null);

  const v = doc.variantlar[doc.tanlangan];
  const tall = format === '9:16';
  const preview = tall ? { w: 360, h: 640 } : { w: 640, h: 360 };

  useEffect(() => {
    void loadStyleFonts().then(() => tirik.current && setShriftlar(true));
  }, [papka]);

  const { rasmlar, ozRasmlar, navbatPrevyu, listPictures, pics, picOf } = useThumbPictures(papka, paket, doc);
  const pic = picOf(v);
  const { band, setBand, qoldaJavob, setQoldaJavob, takliflar, baholash, konseptlar, qoldaQoy } = useThumbAi({
    papka,
    loyiha,
    ctx,
    xizmat,
    sarlavha,
    til,
    doc,
    ozgar: ozgarF,
    rasmlar,
    picOf,
    setXabar,
  });

  useEffect(() => {
    const c = canvasRef.current;
    if (!c) return;
    renderThumbnail(c.getContext('2d')!, preview.w, preview.h, v, pic);
  }, [v, pic, shriftlar, preview.w, preview.h]);


  const { w: OW, h: OH } = outputPixels(doc.chiqish, format);
  const warnings = useMemo(() => {
    const measureCanvas = document.createElement('canvas').getContext('2d')!;
    const layout = layoutThumbText((t, f) => {
      measureCanvas.font = f;
      return measureCanvas.measureText(t).width;
    }, OW, OH, v);
    return thumbnailWarnings(v, pic ? baseEnlargement(pic, OW, OH, v) : null, format, layout.box, OH);
  }, [v, pic, OW, OH, shriftlar]);

  const onDown = (e: PointerEvent<HTMLCanvasElement>) => {
    if (band !== null) return;
    const r = e.currentTarget.getBoundingClientRect();
    const px = ((e.clientX - r.left) / r.width) * preview.w;
    const py = ((e.clientY - r.top) / r.height) * preview.h;
    const ctx2 = e.currentTarget.getContext('2d')!;
    const box = layoutThumbText((t, f) => {
      ctx2.font = f;
      return ctx2.measureText(t).width;
    }, preview.w, preview.h, v).box;
    const near = box !== null && px >= box.x - 12 && px <= box.x + box.w + 12 && py >= box.y - 12 && py <= box.y + box.h + 12;
    if (!near && pic === null) return;
    e.currentTarget.setPointerCapture(e.pointerId);
    drag.current = { kind: near ? 'matn' : 'rasm', x: e.clientX, y: e.clientY, v };
  };

  const onMove = (e: PointerEvent<HTMLCanvasElement>) => {
    const d = drag.current;
    if (!d) return;
    const r = e.currentTarget.getBoundingClientRect();
    const dx = e.clientX - d.x;
    const dy = e.clientY - d.y;
    const clamp = (n: number, a: number, b: number) => Math.min(b, Math.max(a, n));
    if (d.kind === 'matn') {
      tahrir({ x: clamp(d.v.x + dx / r.width, 0, 1), y: clamp(d.v.y + dy / r.height, 0, 1) });
      return;
    }
    if (!pic) return;
    if (d.v.butun) {
      const c = containRect(pic, r.width, r.height, d.v.zoom, 0, 0);
      const fx = r.width - c.w;
      const fy = r.height - c.h;
      tahrir({
        panX: Math.abs(fx) > 0.5 ? clamp(d.v.panX + (2 * dx) / fx, -1, 1) : d.v.panX,
        panY: Math.abs(fy) > 0.5 ? clamp(d.v.panY + (2 * dy) / fy, -1, 1) : d.v.panY,
      });
    } else {
      const c = coverCrop(pic, r.width, r.height, d.v.zoom, 0, 0);
      const sx = pic.w - c.cw;
      const sy = pic.h - c.ch;
      tahrir({
        panX: sx > 0.5 ? clamp(d.v.panX - (2 * dx * (c.cw / r.width)) / sx, -1, 1) : d.v.panX,
        panY: sy > 0.5 ? clamp(d.v.panY - (2 * dy * (c.ch / r.height)) / sy, -1, 1) : d.v.panY,
      });
    }
  };

  const eksport = async () => {
    setXabar(null);
    setBand(uiText('prevyu.eksportQilinmoqda'));
    try {
      await loadStyleFonts();
      const canvas = renderTo(OW, OH, v, pic);
      const { blob, jpeg } = await encodeThumbnail((type, q) => canvasBlob(canvas, type, q), pngLimit(doc.chiqish));
      const nom = thumbFileName(doc.tanlangan, jpeg);
      const yozildi = await invokePrevyuRasmYoz(papka, nom, new Uint8Array(await blob.arrayBuffer()));
      archiveKeeper().scheduleArchiveUpdate(papka, false);
      if (!tirik.current) return;
      setSaqlangan(nom);
      setXabar({ matn: `${uiText('prevyu.eksportlandi', { yol: yozildi, hajm: sizeText(blob.size) })}${jpeg ? ` ${uiText('prevyu.jpg')}` : ''}`, xato: false });
    } catch (e) {
      if (tirik.current) setXabar({ matn: errorText(e), xato: true });
    } finally {
      if (tirik.current) setBand(null);
    }
  };

  const rasmQosh = async () => {
    const tanlangan = await invokeFayllarTanla(uiText('prevyu.qoshSarlavha')).catch(() => [] as string[]);
    const manba = tanlangan[0];
    if (!manba) return;
    const m = /\.(png|jpe?g|webp)$/iu.exec(manba);
    if (!m) {
      setXabar({ matn: uiText('prevyu.qoshRasmEmas'), xato: true });
      return;
    }
    const ext = m[1].toLowerCase() === 'jpeg' ? 'jpg' : m[1].toLowerCase();
    const taken = new Set(ozRasmlar.map((r) => r.toLowerCase()));
    let n = 1;
    while (taken.has(`t${n}.${ext}`)) n++;
    try {
      const yol = await invokeSahnaNusxa(papka, manba, 'rasm', `T${n}.${ext}`);
      await listPictures();
      tahrir({ asos: { yol, video: false, vaqt: 0 }, baho: null });
      setXabar({ matn: uiText('prevyu.qoshildi', { nom: `T${n}.${ext}` }), xato: false });
    } catch (e) {
      setXabar({ matn: uiText('prevyu.qoshXato', { xato: errorText(e) }), xato: true });
    }
  };

  const kadrdan = () => {
    const asos = baseAtPlayhead(loyiha, pleyhedOl(), klipFayli);
    if (asos === null) return setXabar({ matn: uiText('prevyu.kadrYoq'), xato: true });
    setXabar(null);
    tahrir({ asos });
  };

  const fayldan = async () => {
    const tanlangan = await invokeFayllarTanla(uiText('prevyu.faylSarlavha')).catch(() => [] as string[]);
    if (!tanlangan[0]) return;
    const asos = baseOfFile(tanlangan[0]);
    if (asos === null) return setXabar({ matn: uiText('prevyu.yuklanmadi'), xato: true });
    setXabar(null);
    tahrir({ asos });
  };

  const nusxala = async (id: string, matn: string) => {
    await invokeNusxaYoz(matn).catch(() => {});
    if (tirik.current) setNusxalandi(id);
  };

  const promptTemplate = ctx.shablon ?? ctx.shablonlar[0] ?? null;
  const cast = castWithLockedLooks(ctx.ish?.qahramonlar ?? [], []);
  const conceptPrompt = (c: ThumbnailConcept): string =>
    promptTemplate
      ? composeImagePrompt(promptTemplate, { scene: c.scene, framing: c.framing, avoid: c.avoid, main: c.main, rollar: c.main ? ['MAIN'] : [], cast }, 0, format)
      : [c.scene, c.framing].filter((x) => x.trim() !== '').join(' ');
  const conceptRows: ConceptRow[] = [
    ...doc.konseptlar.map((c) => ({ id: c.id, matn: c.matn, sorov: conceptPrompt(c) })),
    ...(ctx.ish?.prevyular ?? []).map((c, n) => ({ id: `ish-T${n + 1}`, matn: c.matn, sorov: conceptPrompt(c) })),
    ...navbatPrevyu.map((e) => ({ id: `navbat-${e.id}`, matn: '', sorov: e.sorov })),
  ];

  if (holat === 'yuklanmoqda') return <p className="izoh">{uiText('seo.yuklanmoqda')}</p>;
  if (holat === 'yangiroq') return <p className="xabar xato">{uiText('prevyu.yangiroq')}</p>;

  if (bolim === 'youtube') {
    return (
      <YouTubePreview
        format={format}
        variantlar={doc.variantlar}
        sarlavhalar={sarlavhalar}
        uzunlikMs={getProjectLength(loyiha)}
        korinish={doc.korinish}
        ozgar={(korinish) => ozgarF((d) => ({ ...d, korinish }))}
        picOf={picOf}
        tayyorlik={[shriftlar, pics]}
      />
    );
  }

  return (
    <div className="pv-ekran" data-prevyu-ekran="">
      {holat === 'buzuq' && <p className="xabar xato">{uiText('prevyu.buzuqFayl')}</p>}
      <VariantTabs doc={doc} ozgar={ozgarF} format={format} />
      <div className="pv-ish">
        <ThumbFrame
          v={v}
          canvasRef={canvasRef}
          preview={preview}
          tall={tall}
          onDown={onDown}
          onMove={onMove}
          onUp={() => (drag.current = null)}
          zona={zona}
          setZona={setZona}
          warnings={warnings}
        />
        <div className="pv-matn">
          <BaseChoice v={v} rasmlar={rasmlar} pics={pics} tahrir={tahrir} kadrdan={kadrdan} fayldan={() => void fayldan()} rasmQosh={() => void rasmQosh()} />
          <TextAndLook v={v} doc={doc} tall={tall} tahrir={tahrir} ozgar={ozgarF} tinch={tinch} />
          <ThumbActions
            tanlangan={doc.tanlangan}
            band={band}
            saqlangan={saqlangan}
            xabar={xabar}
            eksport={tinch.harakat('eksport', () => eksport())}
            korsat={() => saqlangan !== null && void invokePrevyuKorsat(papka, saqlangan).catch((e) => setXabar({ matn: uiText('prevyu.korsatXato', { xato: errorText(e) }), xato: true }))}
            takliflar={tinch.harakat('takliflar', () => void takliflar())}
            baholash={tinch.harakat('baholash', () => void baholash())}
            konseptlar={tinch.harakat('konseptlar', () => void konseptlar())}
            tinch={tinch}
            qoldaJavob={qoldaJavob}
            setQoldaMatn={(matn) => qoldaJavob !== null && setQoldaJavob({ ...qoldaJavob, matn })}
            qoldaQoy={tinch.harakat('qoldaQoy', () => qoldaQoy())}
            qoldaYop={() => setQoldaJavob(null)}
          />
        </div>
      </div>
      <ConceptPrompts rows={conceptRows} shablonYoq={ctx.shablon === null} nusxalandi={nusxalandi} nusxala={(id, matn) => void nusxala(id, matn)} tahrir={tahrir} />
    </div>
  );
}
