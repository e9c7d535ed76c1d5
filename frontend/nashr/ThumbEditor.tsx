// The thumbnail tab of the publishing window: up to six variants drawn on a canvas, dragged into
// place, saved as PNG (JPEG when too large) into `prevyu`, with AI text suggestions and grades.
import { useEffect, useMemo, useRef, useState, type PointerEvent, type ReactElement } from 'react';
import { errorText, isCancelled } from '../kopruk/buyruqlar';
import { invokeAiYoz } from '../kopruk/buyruqlar/ai';
import type { AiImage } from '../kopruk/buyruqlar/turlar';
import { invokeFayllarTanla, invokeSahnaNusxa } from '../kopruk/buyruqlar/loyiha';
import { invokePrevyuKorsat, invokePrevyuRasmYoz } from '../kopruk/buyruqlar/ssenariy';
import { uiText } from '../matnlar';
import { formatDuration, getBaseName, getProjectLength, type FolderListing, type ProjectDoc } from '../project';
import { archiveKeeper } from '../render/eksport/arxiv';
import { loadStyleFonts } from '../render/shriftlar';
import { buildSystemText, emptyScriptWork, parseThumbnailAnswer, problemReason, thumbnailPrompt, type ThumbnailConcept, type WorkService } from '../ssenariy';
import { castWithLockedLooks, composeImagePrompt } from '../kutubxona';
import { invokeNusxaYoz } from '../kopruk/buyruqlar/yadro';
import { addConcepts, baseAtPlayhead, baseOfFile, type ClipFile } from './asosRasm';
import { askWithRetry, publishReason } from './qaytaSorov';
import { baseKey } from './rasmYuklash';
import { YouTubePreview } from './YouTubePreview';
import { useTirik } from '../ui/useTirik';
import { serviceModel, type PublishContext } from './kontekst';
import {
  addVariant,
  gradeIsCurrent,
  outputPixels,
  outputSizes,
  pngLimit,
  removeVariant,
  thumbFileName,
  thumbLooks,
  variantFingerprint,
  type ThumbBase,
  type ThumbDoc,
  type ThumbVariant,
} from './muqova';
import { parseThumbGrades, parseThumbTexts, thumbGradePrompt, thumbTextPrompt } from './muqovaAi';
import { baseEnlargement, containRect, coverCrop, layoutThumbText, renderThumbnail, type Picture } from './muqovaChizish';
import { bottomZone, shortsBand, thumbnailWarnings } from './muqovaOgoh';
import { buildSeoSystemPrompt } from './seoAi';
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
  /** The editor's play head (ms) and the file each clip shows. */
  pleyhed: number;
  klipFayli: ClipFile;
  /** The source package's folder listing, when the project came from one. */
  paket: FolderListing | null;
}

function canvasBlob(canvas: HTMLCanvasElement, type: string, quality?: number): Promise<Blob> {
  return new Promise((resolve, reject) => canvas.toBlob((b) => (b ? resolve(b) : reject(new Error(uiText('prevyu.yuklanmadi')))), type, quality));
}

/** The size in MB with one decimal from 1 MiB on, else in whole KB (at least 1). */
export function sizeText(bytes: number): string {
  return bytes >= 1_048_576 ? `${(bytes / 1_048_576).toFixed(1)} MB` : `${Math.max(1, Math.round(bytes / 1024))} KB`;
}

/** PNG, or JPEG at falling quality until it fits the limit (the last one stays either way). */
export async function encodeThumbnail(
  encode: (type: string, quality?: number) => Promise<Blob>,
  limit: number,
): Promise<{ blob: Blob; jpeg: boolean }> {
  const png = await encode('image/png');
  if (png.size <= limit) return { blob: png, jpeg: false };
  let blob = png;
  for (const q of [0.92, 0.85, 0.75]) {
    blob = await encode('image/jpeg', q);
    if (blob.size <= limit) break;
  }
  return { blob, jpeg: true };
}

function renderTo(W: number, H: number, v: ThumbVariant, pic: Picture | null): HTMLCanvasElement {
  const canvas = document.createElement('canvas');
  canvas.width = W;
  canvas.height = H;
  renderThumbnail(canvas.getContext('2d')!, W, H, v, pic);
  return canvas;
}

/** A request the user copies into an AI chat and answers by pasting the reply. */
interface ManualAsk {
  tur: 'taklif' | 'konsept';
  tizim: string;
  matn: string;
}

/** A base's name as the editor shows it: a video frame with its time. */
function baseName(a: ThumbBase): string {
  return a.video ? `${getBaseName(a.yol)} · ${formatDuration(a.vaqt)}` : getBaseName(a.yol);
}

export function ThumbEditor({ papka, loyiha, ctx, xizmat, sarlavha, sarlavhalar, til, bolim, pleyhed, klipFayli, paket }: ThumbEditorProps): ReactElement {
  const format = loyiha.nisbat;
  const tirik = useTirik();
  const [zona, setZona] = useState(false);
  const [nusxalandi, setNusxalandi] = useState<string | null>(null);
  const [qoldaJavob, setQoldaJavob] = useState<{ tur: ManualAsk['tur']; matn: string } | null>(null);
  const [shriftlar, setShriftlar] = useState(false);
  const [band, setBand] = useState<string | null>(null);
  const [xabar, setXabar] = useState<{ matn: string; xato: boolean } | null>(null);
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

  const ai = async (nom: string, run: () => Promise<void>, qolda?: ManualAsk) => {
    if (xizmat === 'qolda') {
      if (!qolda) return setXabar({ matn: uiText('prevyu.ai.bahoQolda'), xato: true });
      await invokeNusxaYoz(`${qolda.tizim}\n\n---\n\n${qolda.matn}`).catch(() => {});
      if (!tirik.current) return;
      setQoldaJavob({ tur: qolda.tur, matn: '' });
      setXabar({ matn: uiText('prevyu.ai.qoldaIzoh'), xato: false });
      return;
    }
    setXabar(null);
    setBand(nom);
    try {
      await run();
    } catch (e) {
      if (tirik.current && !isCancelled(e)) setXabar({ matn: errorText(e), xato: true });
    } finally {
      if (tirik.current) setBand(null);
    }
  };
  const wait = (s: number) => tirik.current && setBand(uiText('av.kutish', { soniya: s }));


  const textAsk = (): ManualAsk => ({
    tur: 'taklif',
    tizim: buildSeoSystemPrompt(ctx.shablon, til),
    matn: thumbTextPrompt({
      sarlavha,
      hook: ctx.ish?.reja?.hook ?? '',
      boblar: loyiha.boblar.map((b) => b.nom),
      tried: [...doc.variantlar.map((x) => x.matn), ...doc.takliflar.map((t) => t.matn)],
    }),
  });
  const applyTexts = (r: ReturnType<typeof parseThumbTexts>): boolean => {
    if (!r.ok) {
      setXabar({ matn: uiText(`prevyu.ai.muammo.${r.muammo}`), xato: true });
      return false;
    }
    ozgarF((d) => ({ ...d, takliflar: r.value }));
    setXabar({ matn: uiText('prevyu.ai.taklifQoyildi', { soni: r.value.length }), xato: false });
    return true;
  };

  const conceptAsk = (): ManualAsk => {
    const work = ctx.ish ?? { ...emptyScriptWork({ til }), mavzu: loyiha.nom };
    return {
      tur: 'konsept',
      tizim: ctx.shablon ? buildSystemText(ctx.shablon, til, work.sozlama.madaniyat) : buildSeoSystemPrompt(null, til),
      matn: thumbnailPrompt(work, format, sarlavha),
    };
  };
  const applyConcepts = (r: ReturnType<typeof parseThumbnailAnswer>): boolean => {
    if (!r.ok) {
      setXabar({ matn: uiText(r.muammo.kod === 'prevyuYoq' ? 'prevyu.ai.muammo.konsept' : r.muammo.kod === 'bosh' ? 'prevyu.ai.muammo.bosh' : 'prevyu.ai.muammo.json'), xato: true });
      return false;
    }
    const added = addConcepts(doc.konseptlar, r.value, rasmlar);
    ozgarF((d) => ({ ...d, konseptlar: addConcepts(d.konseptlar, r.value, rasmlar).konseptlar }));
    setXabar({ matn: uiText('prevyu.ai.konseptQoyildi', { soni: added.soni }), xato: false });
    return true;
  };

  const send = (tizim: string) => (m: string) => invokeAiYoz(papka, { xizmat, model: serviceModel(ctx, xizmat), tizim, matn: m, qidiruv: false, yangidan: true }, wait);

  const takliflar = () => {
    const q = textAsk();
    return ai(
      uiText('prevyu.ai.taklif'),
      async () => {
        const r = (await askWithRetry(q.matn, send(q.tizim), parseThumbTexts, publishReason, true)).natija;
        if (tirik.current) applyTexts(r);
      },
      q,
    );
  };

  const qoldaQoy = () => {
    if (qoldaJavob === null) return;
    const ok = qoldaJavob.tur === 'taklif' ? applyTexts(parseThumbTexts(qoldaJavob.matn)) : applyConcepts(parseThumbnailAnswer(qoldaJavob.matn));
    if (ok) setQoldaJavob(null);
  };

  const baholash = () =>
    ai(uiText('prevyu.ai.baho'), async () => {
      await loadStyleFonts();
      const [w, h] = tall ? [540, 960] : [960, 540];
      const rasmlarB64: AiImage[] = [];
      for (const x of doc.variantlar) {
        const blob = await canvasBlob(renderTo(w, h, x, picOf(x)), 'image/jpeg', 0.85);
        const bytes = new Uint8Array(await blob.arrayBuffer());
        let bin = '';
        for (let i = 0; i < bytes.length; i += 0x8000) bin += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        rasmlarB64.push({ tur: 'image/jpeg', data: btoa(bin) });
      }
      const sendImages = (m: string, yangidan: boolean) =>
        invokeAiYoz(
          papka,
          { xizmat, model: serviceModel(ctx, xizmat), tizim: buildSeoSystemPrompt(ctx.shablon, til), matn: m, qidiruv: false, rasmlar: rasmlarB64, yangidan },
          wait,
        );
      const asked = await askWithRetry(thumbGradePrompt(doc.variantlar.length, sarlavha), sendImages, (t) => parseThumbGrades(t, doc.variantlar.length), publishReason);
      const r = asked.natija;
      if (!tirik.current) return;
      if (!r.ok) return setXabar({ matn: uiText(`prevyu.ai.muammo.${r.muammo}`), xato: true });
      // Each grade keeps the fingerprint of the variant as it was sent, so a later edit shows it outdated.
      const graded = doc.variantlar.map(variantFingerprint);
      ozgarF((d) => ({
        ...d,
        variantlar: d.variantlar.map((x, i) => {
          const g = i < graded.length ? r.value.get(i) : undefined;
          return g ? { ...x, baho: { ...g, iz: graded[i] } } : x;
        }),
      }));
      setXabar({ matn: uiText(asked.keshdan ? 'prevyu.ai.kesh' : 'prevyu.ai.bahoQoyildi', { soni: r.value.size }), xato: false });
    });

  const konseptlar = () => {
    const q = conceptAsk();
    return ai(
      uiText('prevyu.ai.konsept'),
      async () => {
        const r = (await askWithRetry(q.matn, send(q.tizim), parseThumbnailAnswer, problemReason, true)).natija;
        if (tirik.current) applyConcepts(r);
      },
      q,
    );
  };

  const kadrdan = () => {
    const asos = baseAtPlayhead(loyiha, pleyhed, klipFayli);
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
  const conceptRows: { id: string; matn: string; sorov: string }[] = [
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

  const baho = v.baho;
  return (
    <div className="pv-ekran" data-prevyu-ekran="">
      {holat === 'buzuq' && <p className="xabar xato">{uiText('prevyu.buzuqFayl')}</p>}
      <div className="pv-variantlar" role="tablist">
        {doc.variantlar.map((x, i) => (
          <button
            key={i}
            type="button"
            role="tab"
            className={i === doc.tanlangan ? 'tugma asosiy-tugma' : 'tugma'}
            aria-selected={i === doc.tanlangan}
            data-prevyu-variant={i}
            onClick={() => ozgarF((d) => ({ ...d, tanlangan: i }))}
          >
            {uiText('prevyu.variant', { n: i + 1 })}
            {x.baho && <span className={`pv-ball ${x.baho.ball >= 75 ? 'yaxshi' : x.baho.ball < 50 ? 'past' : ''}`}>{x.baho.ball}</span>}
          </button>
        ))}
        {doc.variantlar.length < 6 && (
          <button type="button" className="tugma" title={uiText('prevyu.variantQoshIzoh')} data-prevyu-qosh="" onClick={() => ozgarF(addVariant)}>
            {uiText('prevyu.variantQosh')}
          </button>
        )}
        <button type="button" className="tugma" onClick={() => ozgarF((d) => removeVariant(d, d.tanlangan, format))}>
          {uiText('prevyu.variantOchir')}
        </button>
      </div>
      <div className="pv-ish">
        <div className="pv-kadr">
          <div className="pv-kadr-ichi">
          <canvas
            ref={canvasRef}
            width={preview.w}
            height={preview.h}
            className={tall ? 'pv-canvas tor' : 'pv-canvas'}
            data-prevyu-canvas=""
            title={uiText('prevyu.surishIzoh')}
            onPointerDown={onDown}
            onPointerMove={onMove}
            onPointerUp={() => (drag.current = null)}
            onPointerCancel={() => (drag.current = null)}
          />
          {zona && (
            <div className="pv-zona" data-prevyu-zona="" aria-hidden="true">
              <span className="pv-zona-chiziq markaz" style={{ top: `${shortsBand.top * 100}%`, bottom: `${(1 - shortsBand.bottom) * 100}%` }} />
              <span className="pv-zona-chiziq past" style={{ top: `${bottomZone * 100}%` }}>
                <span>{uiText('prevyu.zona.past')}</span>
              </span>
            </div>
          )}
          </div>
          <p className="izoh">{uiText('prevyu.surishIzoh')}</p>
          {tall && (
            <label className="belgilash" title={uiText('prevyu.zona.izoh')}>
              <input type="checkbox" data-prevyu-zona-korsat="" checked={zona} onChange={(e) => setZona(e.target.checked)} />
              {uiText('prevyu.zona.korsat')}
            </label>
          )}
          {warnings.length > 0 && (
            <ul className="seo-ogoh" data-prevyu-ogoh="">
              {warnings.map((w) => (
                <li key={w.kod}>{uiText(`prevyu.ogoh.${w.kod}`, { son: w.son ?? 0, kattalash: w.kattalash ?? 0, harflar: (w.harflar ?? []).join(', ') })}</li>
              ))}
            </ul>
          )}
          {baho && (
            <div className="pv-baho" data-prevyu-baho="">
              <span className={`pv-ball ${baho.ball >= 75 ? 'yaxshi' : baho.ball < 50 ? 'past' : ''}`}>{uiText('prevyu.ai.ball', { ball: baho.ball })}</span>
              <span>{baho.sabab}</span>
              {baho.tuzatish && <span>{uiText('prevyu.ai.tuzatish', { matn: baho.tuzatish })}</span>}
              {!gradeIsCurrent(v) && <span className="ogoh-matn">{uiText('prevyu.ai.eskirgan')}</span>}
            </div>
          )}
        </div>
        <div className="pv-matn">
          <label className="maydon">
            <span>{uiText('prevyu.asos')}</span>
            <select
              value={v.asos && !v.asos.video ? v.asos.yol : ''}
              data-prevyu-asos=""
              onChange={(e) => tahrir({ asos: e.target.value ? { yol: e.target.value, video: false, vaqt: 0 } : null })}
            >
              <option value="">—</option>
              {[...new Set([...rasmlar, ...(v.asos && !v.asos.video ? [v.asos.yol] : [])])].map((r) => (
                <option key={r} value={r}>
                  {getBaseName(r)}
                </option>
              ))}
            </select>
          </label>
          {v.asos && (
            <p className="izoh" data-prevyu-asos-nomi="">
              {uiText('prevyu.asosNomi', { nom: baseName(v.asos) })}
            </p>
          )}
          <div className="seo-tugmalar">
            <button type="button" className="tugma" title={uiText('prevyu.kadrIzoh')} data-prevyu-kadr="" onClick={kadrdan}>
              {uiText('prevyu.kadr')}
            </button>
            <button type="button" className="tugma" onClick={() => void fayldan()}>
              {uiText('prevyu.fayl')}
            </button>
            <button type="button" className="tugma" title={uiText('prevyu.qoshIzoh')} onClick={() => void rasmQosh()}>
              {uiText('prevyu.qosh')}
            </button>
          </div>
          {v.asos !== null && pics[baseKey(v.asos)] === 'xato' && <p className="xabar xato">{uiText('prevyu.yuklanmadi')}</p>}
          <label className="maydon">
            <span>{uiText('prevyu.matn')}</span>
            <textarea className="seo-qisqa" data-prevyu-matn="" title={uiText('prevyu.matnIzoh')} value={v.matn} maxLength={120} onChange={(e) => tahrir({ matn: e.target.value })} />
          </label>
          {doc.takliflar.length > 0 && (
            <div className="pv-takliflar">
              {doc.takliflar.map((t) => (
                <button key={t.matn} type="button" className="tugma pv-taklif" title={t.sabab || uiText('prevyu.yozuvniQoyIzoh')} onClick={() => tahrir({ matn: t.matn })}>
                  {t.matn}
                </button>
              ))}
            </div>
          )}
          <label className="maydon">
            <span>{uiText('prevyu.shablon')}</span>
            <select value={v.shablon} data-prevyu-shablon="" onChange={(e) => tahrir({ shablon: e.target.value as ThumbVariant['shablon'] })}>
              {thumbLooks.map((s) => (
                <option key={s} value={s}>
                  {uiText(`prevyu.shablon.${s}`)}
                </option>
              ))}
            </select>
          </label>
          <label className="maydon pv-surgich">
            <span>{uiText('prevyu.olcham')}</span>
            <input type="range" min={0.06} max={0.4} step={0.01} value={v.olcham} onChange={(e) => tahrir({ olcham: Number(e.target.value) })} />
          </label>
          <label className="maydon pv-surgich">
            <span>{uiText('prevyu.zoom')}</span>
            <input type="range" min={1} max={3} step={0.05} value={v.zoom} onChange={(e) => tahrir({ zoom: Number(e.target.value) })} />
          </label>
          <div className="seo-tugmalar">
            <label className="maydon">
              <span>{uiText('prevyu.rang')}</span>
              <input type="color" data-prevyu-rang="" value={v.rang.toLowerCase()} onChange={(e) => tahrir({ rang: e.target.value.toUpperCase() })} />
            </label>
            {v.shablon === 'plashka' && (
              <label className="maydon">
                <span>{uiText('prevyu.fon')}</span>
                <input type="color" value={v.fon.toLowerCase()} onChange={(e) => tahrir({ fon: e.target.value.toUpperCase() })} />
              </label>
            )}
          </div>
          <label className="belgilash">
            <input type="checkbox" checked={v.kattaHarf} onChange={(e) => tahrir({ kattaHarf: e.target.checked })} />
            {uiText('prevyu.kattaHarf')}
          </label>
          <label className="belgilash">
            <input type="checkbox" checked={v.xira} onChange={(e) => tahrir({ xira: e.target.checked })} />
            {uiText('prevyu.xira')}
          </label>
          <label className="belgilash" title={uiText('prevyu.butunIzoh')}>
            <input type="checkbox" checked={v.butun} onChange={(e) => tahrir({ butun: e.target.checked })} />
            {uiText('prevyu.butun')}
          </label>
          <label className="maydon">
            <span>{uiText('prevyu.chiqish')}</span>
            <select value={doc.chiqish} data-prevyu-chiqish="" onChange={(e) => ozgarF((d) => ({ ...d, chiqish: e.target.value as ThumbDoc['chiqish'] }))}>
              {outputSizes.map((o) => (
                <option key={o} value={o}>
                  {uiText(`prevyu.${tall ? 'chiqishTor' : 'chiqish'}.${o}`)}
                </option>
              ))}
            </select>
          </label>
          <div className="seo-tugmalar pv-eksport">
            <button type="button" className="tugma asosiy-tugma" data-prevyu-eksport="" disabled={band !== null} onClick={() => void eksport()}>
              {uiText('prevyu.eksport', { n: doc.tanlangan + 1 })}
            </button>
            {saqlangan !== null && (
              <button
                type="button"
                className="tugma"
                onClick={() => void invokePrevyuKorsat(papka, saqlangan).catch((e) => setXabar({ matn: uiText('prevyu.korsatXato', { xato: errorText(e) }), xato: true }))}
              >
                {uiText('prevyu.korsat')}
              </button>
            )}
          </div>
          <div className="seo-tugmalar">
            <button type="button" className="tugma" title={uiText('prevyu.ai.taklifIzoh')} disabled={band !== null} onClick={() => void takliflar()}>
              {uiText('prevyu.ai.taklif')}
            </button>
            <button type="button" className="tugma" title={uiText('prevyu.ai.bahoIzoh')} data-prevyu-baholash="" disabled={band !== null} onClick={() => void baholash()}>
              {uiText('prevyu.ai.baho')}
            </button>
            <button type="button" className="tugma" title={uiText('prevyu.ai.konseptIzoh')} data-prevyu-konsept="" disabled={band !== null} onClick={() => void konseptlar()}>
              {uiText('prevyu.ai.konsept')}
            </button>
          </div>
          {band !== null && (
            <p className="izoh" role="status">
              {band}
            </p>
          )}
          {xabar !== null && (
            <p className={xabar.xato ? 'xabar xato' : 'izoh'} role="status" data-prevyu-xabar="">
              {xabar.matn}
            </p>
          )}
          {qoldaJavob !== null && (
            <div className="seo-bolim" data-prevyu-qolda="">
              <textarea
                className="seo-qisqa"
                placeholder={uiText('seo.javobJoy')}
                value={qoldaJavob.matn}
                onChange={(e) => setQoldaJavob({ ...qoldaJavob, matn: e.target.value })}
              />
              <div className="seo-tugmalar">
                <button type="button" className="tugma asosiy-tugma" disabled={qoldaJavob.matn.trim() === ''} onClick={qoldaQoy}>
                  {uiText('umumiy.saqlash')}
                </button>
                <button type="button" className="tugma" onClick={() => setQoldaJavob(null)}>
                  {uiText('prevyu.ai.yopish')}
                </button>
              </div>
            </div>
          )}
        </div>
      </div>
      <div className="seo-bolim pv-promptlar">
        <div className="seo-blok-bosh">
          <h3>{uiText('prevyu.promptlar')}</h3>
        </div>
        <p className="izoh">{uiText('prevyu.promptIzoh')}</p>
        {ctx.shablon === null && conceptRows.length > 0 && <p className="izoh">{uiText('prevyu.ai.shablonYoq')}</p>}
        {conceptRows.length === 0 && <p className="izoh">{uiText('prevyu.promptYoq')}</p>}
        {conceptRows.map((c) => (
          <div key={c.id} className="pv-konsept" data-prevyu-konsept-qator={c.id}>
            <div className="seo-blok-bosh">
              <strong>{c.id.replace(/^(ish|navbat)-/u, '')}</strong>
              <div className="seo-tugmalar">
                {c.matn !== '' && (
                  <button type="button" className="tugma" title={uiText('prevyu.yozuvniQoyIzoh')} onClick={() => tahrir({ matn: c.matn })}>
                    {uiText('prevyu.yozuvniQoy', { matn: c.matn })}
                  </button>
                )}
                <button type="button" className="tugma" onClick={() => void nusxala(c.id, c.sorov)}>
                  {nusxalandi === c.id ? uiText('seo.nusxalandi') : uiText('prevyu.nusxala')}
                </button>
              </div>
            </div>
            <p className="pv-konsept-sorov">{c.sorov}</p>
          </div>
        ))}
      </div>
    </div>
  );
}
