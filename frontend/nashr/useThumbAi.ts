// The thumbnail editor's AI actions: text suggestions, grades of every variant and picture
// concepts, each asked of the chosen service (or copied for a chat when the work is done by hand,
// with the pasted reply read the same way), and the busy line they share with the export.
import { useRef, useState } from 'react';
import { errorText, isCancelled } from '../kopruk/buyruqlar';
import { invokeAiYoz } from '../kopruk/buyruqlar/ai';
import type { AiImage } from '../kopruk/buyruqlar/turlar';
import { invokeNusxaYoz } from '../kopruk/buyruqlar/yadro';
import { uiText } from '../matnlar';
import type { ProjectDoc } from '../project';
import { buildSystemText, emptyScriptWork, parseThumbnailAnswer, problemReason, thumbnailPrompt, type WorkService } from '../ssenariy';
import { loadStyleFonts } from '../render/shriftlar';
import { useTirik } from '../ui/useTirik';
import { addConcepts } from './asosRasm';
import { serviceModel, type PublishContext } from './kontekst';
import { variantFingerprint, type ThumbDoc, type ThumbVariant } from './muqova';
import { parseThumbGrades, parseThumbTexts, thumbGradePrompt, thumbTextPrompt } from './muqovaAi';
import type { Picture } from './muqovaChizish';
import { canvasBlob, renderTo } from './muqovaKanvas';
import { askWithRetry, publishReason } from './qaytaSorov';
import { buildSeoSystemPrompt } from './seoAi';

/** A request the user copies into an AI chat and answers by pasting the reply. */
interface ManualAsk {
  tur: 'taklif' | 'konsept';
  tizim: string;
  matn: string;
}

export type ThumbMessage = { matn: string; xato: boolean } | null;

export interface ThumbAiInput {
  papka: string;
  loyiha: ProjectDoc;
  ctx: PublishContext;
  xizmat: WorkService;
  sarlavha: string;
  til: string;
  doc: ThumbDoc;
  /** Applies a change to whatever the document is by then. */
  ozgar: (f: (d: ThumbDoc) => ThumbDoc) => void;
  rasmlar: readonly string[];
  picOf: (v: ThumbVariant) => Picture | null;
  setXabar: (x: ThumbMessage) => void;
}

export function useThumbAi(o: ThumbAiInput) {
  const { papka, loyiha, ctx, xizmat, sarlavha, til, doc, ozgar, rasmlar, picOf, setXabar } = o;
  const tirik = useTirik();
  const format = loyiha.nisbat;
  const [band, setBand] = useState<string | null>(null);
  const [qoldaJavob, setQoldaJavob] = useState<{ tur: ManualAsk['tur']; matn: string } | null>(null);
  // A button's action may wait for the text field's last keys: a second press while one waits or
  // runs asks nothing.
  const ishda = useRef(false);

  const ai = async (nom: string, run: () => Promise<void>, qolda?: ManualAsk) => {
    if (xizmat === 'qolda') {
      if (!qolda) return setXabar({ matn: uiText('prevyu.ai.bahoQolda'), xato: true });
      await invokeNusxaYoz(`${qolda.tizim}\n\n---\n\n${qolda.matn}`).catch(() => {});
      if (!tirik.current) return;
      setQoldaJavob({ tur: qolda.tur, matn: '' });
      setXabar({ matn: uiText('prevyu.ai.qoldaIzoh'), xato: false });
      return;
    }
    if (ishda.current) return;
    ishda.current = true;
    setXabar(null);
    setBand(nom);
    try {
      await run();
    } catch (e) {
      if (tirik.current && !isCancelled(e)) setXabar({ matn: errorText(e), xato: true });
    } finally {
      ishda.current = false;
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
    ozgar((d) => ({ ...d, takliflar: r.value }));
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
    ozgar((d) => ({ ...d, konseptlar: addConcepts(d.konseptlar, r.value, rasmlar).konseptlar }));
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
      const [w, h] = format === '9:16' ? [540, 960] : [960, 540];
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
      ozgar((d) => ({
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

  return { band, setBand, qoldaJavob, setQoldaJavob, takliflar, baholash, konseptlar, qoldaQoy };
}
