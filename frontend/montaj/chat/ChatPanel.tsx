// The assistant's conversation panel in the editor: sends the montage prompt to the chosen AI
// service, shows what the reply would change, applies it as one undoable edit and can undo it.
import { Lightbulb, Send, Square, Undo2, X } from 'lucide-react';
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { aiTextServices, isAiServiceReady, pickAiService, serviceForSearch, type AiTextService } from '../../ai/sozlamaModeli';
import { errorText } from '../../kopruk/buyruqlar';
import { defaultAiSettings, invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz, invokeKalitHolati } from '../../kopruk/buyruqlar/ai';
import { invokePersonajlarOqi, invokeUslublarOqi } from '../../kopruk/buyruqlar/katalog';
import { invokeSsenariyOqi } from '../../kopruk/buyruqlar/ssenariy';
import { invokeAqlliOqi, invokeAqlliYoz, invokePapkaHolati } from '../../kopruk/buyruqlar/loyiha';
import { invokeSozlarOqi } from '../../kopruk/buyruqlar/ovoz';
import type { AiSettings, FolderStatus, KeyPresence } from '../../kopruk/buyruqlar/turlar';
import { invokeMediaRuxsat, invokeNusxaYoz } from '../../kopruk/buyruqlar/yadro';
import { styleCatalogue } from '../../kutubxona/tayyorUslublar';
import { normalizeStylesDoc } from '../../kutubxona/uslub';
import { normalizeCharactersDoc } from '../../kutubxona/personaj';
import { readScriptWork } from '../../ssenariy/ish';
import { uiText } from '../../matnlar';
import { builtinStyles } from '../../project/uslub';
import { getBaseName } from '../../project/nomlar';
import type { Clip, ProjectDoc, VisualStyle } from '../../project/turlar';
import { readWordTimingDoc } from '../../ovoz/sozlarHujjati';
import { formatUsd, imagePrice } from '../../ai/rasmNarxi';
import { drawSceneImage, imageAspect, imageChecksText, readImageChecks, runPool, scenePromptsFromQueue, setSceneImageVariant, withChangeRequest } from '../../rasmlar/rasmNavbati';
import { imageChecksFile, imageDrawIo } from '../../rasmlar/RasmNavbatiDialog';
import { catalogueRuntime } from '../../render/katalog';
import { useTirik } from '../../ui/useTirik';
import { groupScenesForMarks, sceneDescriptions } from '../aqlli/bolimlar';
import { generateSmartMarks, locateMarkObjects, objectsToLocate, type Progress, type SmartIo } from '../aqlli/ish';
import { parseSmartMarks, serializeSmartMarks, smartMarksFile } from '../aqlli/natija';
import { boxFormatFor } from '../aqlli/obyekt';
import { regenerateSmartMarks } from '../aqlli/qayta';
import { scenePicture } from '../aqlli/tashqi';
import type { Edit } from '../useEditorState';
import { applyAssistantActions, estimateAssistantCost, type AssistantCost, type AssistantResult } from './amallar';
import { appendChatMessage, chatFileName, normaliseInstruction, parseSmartChat, serializeSmartChat, setChatResult, type SmartChat } from './hujjat';
import { parseAssistantReply, validateAssistantActions, type Advice, type AssistantAction, type Rejection } from './javob';
import { buildAssistantContext, problemStartTime, type AssistantContext, type AutomaticCheck } from './kontekst';
import { assistantSystemPrompt, buildAssistantPrompt } from './prompt';
import { buildCastTable } from './qahramon';
import { applyAssistantResult } from './qollash';
import { assistantResultSummary, describeAssistantAction, describeAutomaticCheck, rejectionText } from './tavsif';
import './chat.css';

export type ChatService = AiTextService | 'qolda';
const services: readonly ChatService[] = [...aiTextServices, 'qolda'];

export interface ChatPanelProps {
  papka: string;
  /** The project the editor holds now. */
  loyiha: ProjectDoc;
  /** Applies a change as one undoable editor step. */
  tahrir: (f: Edit) => void;
  pleyhed: number;
  tanlanganKlip: string | null;
  setPleyhed: (ms: number) => void;
  /** The media file a clip shows, or null. */
  klipYoli: (k: Clip) => string | null;
  /** Re-reads the project folder after new files. */
  yangila: () => void;
}

interface Preview {
  indeks: number;
  ctx: AssistantContext;
  amallar: AssistantAction[];
  rad: Rejection[];
  natija: AssistantResult;
  narx: AssistantCost;
}

interface Card {
  maslahat: Advice;
  holat: 'kutmoqda' | 'qollandi' | 'otkazildi' | 'eskirdi';
  izoh: string;
  narx: AssistantCost;
}

interface UndoEntry {
  indeks: number;
  oldin: ProjectDoc;
  /** The project the editor showed right after the change; null until it is seen. */
  keyin: ProjectDoc | null;
  korsatmalar: string[];
  /** The marks document's text before the change (null: there was none). */
  belgilar: string | null;
  belgilarOzgardi: boolean;
}

const maxUndo = 10;
const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

function serviceLabel(x: ChatService): string {
  return x === 'qolda' ? uiText('chat.qolda') : uiText(`kalit.${x}`);
}

const nowIso = () => new Date().toISOString();

export function ChatPanel(p: ChatPanelProps): ReactElement {
  const tirik = useTirik();
  const [chat, setChat] = useState<SmartChat | null>(null);
  const [kalitlar, setKalitlar] = useState<KeyPresence>(noKeys);
  const [sozlama, setSozlama] = useState<AiSettings>(defaultAiSettings);
  const [xizmat, setXizmat] = useState<ChatService>('qolda');
  const [kutish, setKutish] = useState<number | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  const [zaxira, setZaxira] = useState<string | null>(null);
  const [matn, setMatn] = useState('');
  const [qolda, setQolda] = useState<{ xabar: string; ctx: AssistantContext; javob: string } | null>(null);
  const [taklif, setTaklif] = useState<Preview | null>(null);
  const [kartalar, setKartalar] = useState<{ indeks: number; kartalar: Card[] } | null>(null);
  const [qaytarishlar, setQaytarishlar] = useState<UndoEntry[]>([]);
  const [tekshiruv, setTekshiruv] = useState<{ kuzatuvlar: AutomaticCheck[]; ctx: AssistantContext; kalitsiz: boolean } | null>(null);
  const [jarayon, setJarayon] = useState<string | null>(null);
  const [uslublar, setUslublar] = useState<VisualStyle[]>([...builtinStyles]);
  const [tavsiflar, setTavsiflar] = useState<Map<string, string>>(new Map());
  const toxta = useRef(false);
  const royxatRef = useRef<HTMLDivElement>(null);
  const chatRef = useRef<SmartChat | null>(null);
  chatRef.current = chat;
  // Replies arrive after a wait: they apply to the project the editor holds then.
  const loyihaRef = useRef(p.loyiha);
  loyihaRef.current = p.loyiha;

  useEffect(() => {
    setChat(null);
    void Promise.all([
      invokeAqlliOqi(p.papka, chatFileName).catch(() => null),
      invokeKalitHolati().catch(() => noKeys),
      invokeAiSozlamaOqi().catch(() => defaultAiSettings),
      invokePapkaHolati(p.papka).catch(() => null),
      invokeUslublarOqi().catch(() => null),
    ]).then(([matnI, k, s, holat, ozlari]) => {
      if (!tirik.current) return;
      setChat(parseSmartChat(matnI));
      setKalitlar(k);
      setSozlama(s);
      setXizmat(pickAiService(k, s) ?? 'qolda');
      setTavsiflar(sceneDescriptions(holat?.promptlar ?? null));
      const ozi = ozlari === null ? [] : (normalizeStylesDoc(ozlari, styleCatalogue).uslublar as VisualStyle[]);
      setUslublar([...builtinStyles, ...ozi.filter((u) => !builtinStyles.some((b) => b.id === u.id))]);
    });
  }, [p.papka]);

  // The entry's "after" is the first project the editor shows once the change went in.
  useEffect(() => {
    if (qaytarishlar.some((q) => q.keyin === null)) setQaytarishlar((r) => r.map((q) => (q.keyin === null ? { ...q, keyin: p.loyiha } : q)));
  }, [p.loyiha, qaytarishlar]);

  useEffect(() => {
    royxatRef.current?.scrollTo({ top: royxatRef.current.scrollHeight });
  }, [chat?.xabarlar.length, kutish, tekshiruv, taklif]);

  const ready = (x: ChatService) => x === 'qolda' || isAiServiceReady(x, kalitlar[x], sozlama);
  const geminiReady = isAiServiceReady('gemini', kalitlar.gemini, sozlama);
  const busy = kutish !== null || taklif !== null || jarayon !== null;
  const uslubTanlov = uslublar.map((u) => ({ id: u.id, nom: u.nom }));

  const save = (d: SmartChat) => {
    setChat(d);
    void invokeAqlliYoz(p.papka, chatFileName, serializeSmartChat(d)).catch((e) => tirik.current && setXato(errorText(e)));
  };

  /** The snapshot with the stored marks document and the script work's cast, read fresh. */
  const context = async (d: SmartChat): Promise<AssistantContext> => {
    const [belgilar, ish, personajlar] = await Promise.all([
      invokeAqlliOqi(p.papka, smartMarksFile).catch(() => null),
      invokeSsenariyOqi(p.papka).then((v) => readScriptWork(v).ish, () => null),
      invokePersonajlarOqi().then((v) => normalizeCharactersDoc(v).personajlar, () => []),
    ]);
    const l = loyihaRef.current;
    return buildAssistantContext(l, {
      nom: l.nom,
      pleyhed: p.pleyhed,
      tanlanganKlip: p.tanlanganKlip,
      chat: d,
      fayl: parseSmartMarks(belgilar),
      uslublar: uslubTanlov,
      bolimlar: groupScenesForMarks(l, (n) => uiText('aqlli.qism', { n }), tavsiflar),
      qahramonlar: buildCastTable(ish, personajlar),
      til: ish?.sozlama.til ?? null,
    });
  };

  /** Why a result cannot be applied now, or null. */
  const refusal = (narx: AssistantCost): string | null => {
    if (narx.chizish > 0 && !geminiReady) return uiText('chat.taklif.geminiKerak');
    if (narx.qimmat && (xizmat === 'qolda' || !ready(xizmat))) return uiText('chat.taklif.kalitKerak');
    return null;
  };

  const smartIo = (): SmartIo => {
    let papkaRoyxat: Promise<FolderStatus | null> | undefined;
    return {
      oqi: () => invokeAqlliOqi(p.papka, smartMarksFile),
      yoz: async (t) => {
        await invokeAqlliYoz(p.papka, smartMarksFile, t);
      },
      ai: (sorov, k) => invokeAiYoz(p.papka, sorov, k),
      rasm: async (sahna, x, model) => {
        papkaRoyxat ??= invokePapkaHolati(p.papka).catch(() => null);
        const holat = await papkaRoyxat;
        return scenePicture({ loyiha: loyihaRef.current, papka: p.papka, klipYoli: p.klipYoli, rasmlar: holat?.rasm ?? [], videolar: holat?.video ?? [] }, sahna, x, model);
      },
    };
  };

  /** Redraws the asked scene pictures two at a time; answers the saved files per scene. */
  const redraw = async (natija: AssistantResult, notes: string[]): Promise<Map<string, string>> => {
    const chizilgan = new Map<string, string>();
    const holat = await invokePapkaHolati(p.papka).catch(() => null);
    const promptlar = scenePromptsFromQueue(holat?.promptlar ?? null);
    const tekshiruvlar = readImageChecks(await invokeAqlliOqi(p.papka, imageChecksFile).catch(() => null));
    const nisbat = imageAspect(loyihaRef.current);
    await runPool(
      natija.chizish,
      2,
      async (c) => {
        const pr = promptlar.get(c.sahna.toUpperCase());
        if (!pr) {
          notes.push(uiText('rasmAi.promptYoq', { sahna: c.sahna }));
          return;
        }
        try {
          const r = await drawSceneImage({
            papka: p.papka,
            sahna: c.sahna,
            sorov: withChangeRequest(pr.sorov, c.izoh),
            nisbat,
            tekshir: true,
            holat: (h) =>
              tirik.current &&
              setJarayon(
                uiText('chat.taklif.chiz', { sahna: c.sahna, holat: uiText(`rasmNavbat.holat.${h.holat}`) }) +
                  (h.urinish > 1 ? ` ${uiText('rasmNavbat.qayta', { n: h.urinish - 1 })}` : ''),
              ),
            kutish: (soniya) => tirik.current && setJarayon(uiText('chat.taklif.chizKutish', { sahna: c.sahna, soniya })),
            io: imageDrawIo,
          });
          chizilgan.set(c.sahna, r.yol);
          if (r.tekshiruv && !r.tekshiruv.mos) {
            tekshiruvlar[c.sahna] = r.tekshiruv.jiddiy.join('; ');
            notes.push(uiText('chat.x.chizTekshiring', { sahna: c.sahna, izoh: tekshiruvlar[c.sahna] }));
          } else delete tekshiruvlar[c.sahna];
        } catch (e) {
          if (!toxta.current) notes.push(uiText('chat.x.chizXato', { sahna: c.sahna, xato: errorText(e).replace(/^Error: /, '') }));
        }
      },
      () => toxta.current,
    );
    if (chizilgan.size > 0) {
      await invokeMediaRuxsat([...chizilgan.values()]).catch(() => []);
      p.yangila();
      notes.push(uiText('chat.x.chizildi', { royxat: [...chizilgan].map(([s, y]) => `${s} → ${getBaseName(y)}`).join(', ') }));
    }
    await invokeAqlliYoz(p.papka, imageChecksFile, imageChecksText(tekshiruvlar)).catch(() => null);
    return chizilgan;
  };

  /**
   * Applies a result with its follow-up work and puts the summary on message `indeks`; `ok` is false
   * when it was refused or failed.
   */
  const apply = async (d: SmartChat, indeks: number, ctx: AssistantContext, natija: AssistantResult, narx: AssistantCost, rad: Rejection[]): Promise<{ d: SmartChat; ok: boolean }> => {
    const rad0 = refusal(narx);
    if (rad0 !== null) {
      setXato(rad0);
      return { d, ok: false };
    }
    toxta.current = false;
    setJarayon(uiText('chat.taklif.boshlandi'));
    const notes: string[] = [];
    let toxtadi = false;
    try {
      const belgilarOldin = await invokeAqlliOqi(p.papka, smartMarksFile).catch(() => null);
      const chizilgan = natija.chizish.length ? await redraw(natija, notes) : new Map<string, string>();
      if (toxta.current) toxtadi = true;
      let fayl = natija.fayl;
      if (fayl !== ctx.fayl) await invokeAqlliYoz(p.papka, smartMarksFile, serializeSmartMarks(fayl));
      let aiIshladi = false;
      const aiX = xizmat === 'qolda' ? null : xizmat;
      const io = smartIo();
      const holat = (x: Progress) => {
        if (!tirik.current) return;
        if ('sahna' in x) setJarayon(uiText('aqlli.rasmHolat', { sahna: x.sahna }));
        else setJarayon(uiText('chat.taklif.bob', { n: x.bob, jami: x.jami, nom: x.nom }) + (x.soniya > 0 ? ` (${x.soniya} s)` : ''));
      };
      if (narx.boblar > 0 && aiX !== null && !toxtadi) {
        const kirish = { sarlavha: ctx.loyiha.nom, bolimlar: ctx.bolimlar, sozlama: natija.sozlama, korsatmalar: natija.korsatmalar, til: ctx.til };
        const umumiy = { io, kirish, xizmat: aiX, model: sozlama[aiX] ?? '', holat, toxtadimi: () => toxta.current };
        const r = natija.toliq
          ? await generateSmartMarks({ ...umumiy, yangidan: true, qoshimcha: natija.toliq.korsatma, tozala: true })
          : await regenerateSmartMarks({ ...umumiy, sahnalar: natija.qayta?.sahnalar ?? [], qoshimcha: natija.qayta?.korsatma ?? [] });
        fayl = r.fayl;
        aiIshladi = true;
        notes.push(uiText('chat.x.soraldi', { soni: r.soralgan }));
        for (const x of r.xatolar) notes.push(uiText('aqlli.bobXato', { nom: x.nom, xato: x.muammo.kod === 'ai' ? x.muammo.matn : uiText(`aqlli.muammo.${x.muammo.kod}`) }));
        if (r.toxtadi) toxtadi = true;
      }
      const qidiruvchi = aiX === null ? null : serviceForSearch(aiX, kalitlar, sozlama);
      const qayta = new Set(natija.rasm);
      if (!toxtadi && qidiruvchi !== null && objectsToLocate(fayl, qayta).size > 0) {
        const model = sozlama[qidiruvchi] ?? '';
        const o = await locateMarkObjects({ io, fayl, xizmat: qidiruvchi, model, format: boxFormatFor(qidiruvchi, sozlama), yangidan: qayta, holat, toxtadimi: () => toxta.current });
        fayl = o.fayl;
        aiIshladi = true;
        notes.push(uiText('aqlli.rasmNatija', { soni: o.soralgan, topildi: o.topildi, topilmadi: o.topilmadi }));
        for (const x of o.xatolar) notes.push(uiText('aqlli.rasmXato', { sahna: x.sahna, xato: x.matn }));
        if (o.toxtadi) toxtadi = true;
      }
      if (toxtadi) notes.push(uiText('aqlli.toxtadi'));

      const vaqt = readWordTimingDoc(await invokeSozlarOqi(p.papka).catch(() => null)).hujjat;
      const oldin = loyihaRef.current;
      const r = applyAssistantResult(oldin, ctx, { ...natija, fayl }, {
        hisob: catalogueRuntime.hisob,
        ovozlar: catalogueRuntime.ovozlar,
        rasmmi: () => false,
        vaqt,
        uslublar,
        yolaklar: { belgi: uiText('aqlli.yolak'), sfx: uiText('avto.yolak'), subtitr: uiText('srt.yolak') },
      });
      let loyiha = r.loyiha;
      for (const [sahna, yol] of chizilgan) loyiha = setSceneImageVariant(loyiha, sahna, getBaseName(yol));
      const xulosa = [
        assistantResultSummary(natija, r.montaj, [], { uslublar: uslubTanlov, subtitr: r.subtitr, kutilmoqda: r.belgilar?.kutilmoqda ?? 0, ogoh: r.ogoh }),
        ...notes,
        ...rad.map(rejectionText),
      ].filter((x) => x !== '').join(' ');

      const korsatmaOzgardi = natija.korsatmalar.join('\n') !== d.korsatmalar.join('\n');
      const loyihaOzgardi = loyiha !== oldin;
      const belgilarOzgardi = fayl !== ctx.fayl;
      if (loyihaOzgardi || korsatmaOzgardi || belgilarOzgardi || aiIshladi) {
        const q: UndoEntry = { indeks, oldin, keyin: loyihaOzgardi ? null : oldin, korsatmalar: d.korsatmalar, belgilar: belgilarOldin, belgilarOzgardi: belgilarOzgardi || aiIshladi };
        setQaytarishlar((x) => [...x, q].slice(-maxUndo));
      }
      if (loyihaOzgardi) p.tahrir(() => loyiha);
      return { d: setChatResult({ ...d, korsatmalar: natija.korsatmalar }, indeks, xulosa), ok: true };
    } catch (e) {
      if (tirik.current) setXato(errorText(e));
      return { d, ok: false };
    } finally {
      if (tirik.current) setJarayon(null);
    }
  };

  const handleReply = async (xabar: string, ctx: AssistantContext, javob: string): Promise<boolean> => {
    let d = appendChatMessage(chatRef.current ?? ctx.chat, { kim: 'men', matn: xabar, vaqt: nowIso() });
    const r = parseAssistantReply(javob, ctx);
    if ('muammo' in r) {
      setXato(uiText(`chat.muammo.${r.muammo.kod}`));
      save(d);
      return false;
    }
    const { izoh, amallar, rad, maslahatlar } = r.tayyor;
    const aiMatn = maslahatlar.length
      ? [izoh || uiText('chat.maslahat.izohsiz'), ...maslahatlar.map((m, i) => `${i + 1}. ${m.sarlavha}`)].join('\n')
      : izoh || uiText('chat.izohsiz');
    d = appendChatMessage(d, { kim: 'ai', matn: aiMatn, vaqt: nowIso() });
    const indeks = d.xabarlar.length - 1;
    if (maslahatlar.length) {
      const kartalar = maslahatlar.map((m): Card => ({ maslahat: m, holat: 'kutmoqda', izoh: '', narx: estimateAssistantCost(ctx, applyAssistantActions(ctx, m.amallar)) }));
      setKartalar({ indeks, kartalar });
    }
    if (amallar.length === 0) {
      save(rad.length ? setChatResult(d, indeks, rad.map(rejectionText).join(' ')) : d);
      return true;
    }
    const natija = applyAssistantActions(ctx, amallar);
    const narx = estimateAssistantCost(ctx, natija);
    if (narx.qimmat || narx.chizish > 0 || d.avvalKorsat) {
      save(d);
      setTaklif({ indeks, ctx, amallar, rad, natija, narx });
      return true;
    }
    save(d);
    save((await apply(d, indeks, ctx, natija, narx, rad)).d);
    return true;
  };

  /** Sends a message; a review's own message keeps its checks in view. */
  const send = async (xabar: string, tekshiruvQolsin = false) => {
    const d = chatRef.current;
    if (xabar.trim() === '' || d === null || busy || !ready(xizmat)) return;
    setXato(null);
    setZaxira(null);
    if (!tekshiruvQolsin) setTekshiruv(null);
    const ctx = await context(d);
    const prompt = buildAssistantPrompt(ctx, xabar);
    if (xizmat === 'qolda') {
      await invokeNusxaYoz(`${assistantSystemPrompt}\n\n---\n\n${prompt}`).catch(() => {});
      setQolda({ xabar, ctx, javob: '' });
      return;
    }
    setKutish(0);
    let javob;
    try {
      javob = await invokeAiYoz(p.papka, { xizmat, model: sozlama[xizmat] || undefined, tizim: assistantSystemPrompt, matn: prompt, qidiruv: false, yangidan: true }, (s) => tirik.current && setKutish(s));
    } catch (e) {
      if (tirik.current) setXato(errorText(e));
      return;
    } finally {
      if (tirik.current) setKutish(null);
    }
    if (!tirik.current) return;
    if (javob.zaxira) setZaxira(uiText('chat.zaxira', { model: sozlama[xizmat] || serviceLabel(xizmat), zaxira: javob.zaxira }));
    if (await handleReply(xabar, ctx, javob.matn)) setMatn('');
  };

  const review = async () => {
    const d = chatRef.current;
    if (d === null || busy) return;
    const ctx = await context(d);
    const kalitsiz = xizmat !== 'qolda' && !ready(xizmat);
    setTekshiruv({ kuzatuvlar: ctx.kuzatuvlar, ctx, kalitsiz });
    if (!kalitsiz) void send(uiText('chat.maslahat.sorov'), true);
  };

  const applyCard = async (i: number) => {
    const d = chatRef.current;
    if (!kartalar || d === null || busy) return;
    const karta = kartalar.kartalar[i];
    const ctx = await context(d);
    const { amallar, rad } = validateAssistantActions(karta.maslahat.xom, ctx);
    const holat = (h: Card['holat'], izoh: string) =>
      setKartalar((k) => k && { ...k, kartalar: k.kartalar.map((c, j) => (j === i ? { ...c, holat: h, izoh } : c)) });
    if (amallar.length === 0) {
      holat('eskirdi', rad.map(rejectionText).join(' '));
      return;
    }
    // The cost is the one of applying now: the marks and the keys may have changed since the reply.
    const natija = applyAssistantActions(ctx, amallar);
    const narx = estimateAssistantCost(ctx, natija);
    setKartalar((k) => k && { ...k, kartalar: k.kartalar.map((c, j) => (j === i ? { ...c, narx } : c)) });
    const rad0 = refusal(narx);
    if (rad0 !== null) {
      setXato(rad0);
      return;
    }
    const bilan = appendChatMessage(d, { kim: 'ai', matn: uiText('chat.maslahat.qollandi', { sarlavha: karta.maslahat.sarlavha }), vaqt: nowIso() });
    save(bilan);
    const r = await apply(bilan, bilan.xabarlar.length - 1, ctx, natija, narx, rad);
    save(r.d);
    if (r.ok) holat('qollandi', '');
  };

  const undo = async (q: UndoEntry) => {
    const d = chatRef.current;
    if (d === null || q.keyin !== p.loyiha) return;
    if (q.oldin !== p.loyiha) p.tahrir(() => q.oldin);
    setQaytarishlar((r) => r.filter((x) => x !== q));
    if (q.belgilarOzgardi) {
      await invokeAqlliYoz(p.papka, smartMarksFile, q.belgilar ?? serializeSmartMarks(parseSmartMarks(null))).catch((e) => tirik.current && setXato(errorText(e)));
    }
    save(appendChatMessage({ ...(chatRef.current ?? d), korsatmalar: q.korsatmalar }, { kim: 'ai', matn: uiText('chat.qaytarildi'), vaqt: nowIso() }));
  };

  const stop = () => {
    toxta.current = true;
    void invokeAiBekor().catch(() => {});
  };

  const editInstruction = (i: number, yangi: string) => {
    const d = chatRef.current;
    if (!d) return;
    const n = normaliseInstruction(yangi);
    const korsatmalar = n === '' ? d.korsatmalar.filter((_, j) => j !== i) : d.korsatmalar.map((k, j) => (j === i ? n : k)).filter((k, j, a) => a.indexOf(k) === j);
    if (korsatmalar.join('\n') !== d.korsatmalar.join('\n')) save({ ...d, korsatmalar });
  };

  /** The cost line and warnings of a result, as the preview and the advice cards show them. */
  const costLines = (narx: AssistantCost): { matn: string; ogoh: string[] } => {
    const q: string[] = [];
    if (narx.boblar > 0) q.push(uiText('chat.taklif.narx', { boblar: narx.boblar, rasm: narx.rasmKopi }));
    else if (narx.rasmKopi > 0) q.push(uiText('chat.taklif.narxRasm', { rasm: narx.rasmKopi }));
    else if (narx.chizish === 0) q.push(uiText('chat.taklif.bepul'));
    if (narx.chizish > 0) {
      const bir = imagePrice(sozlama.rasmModel, sozlama.rasmOlcham);
      q.push(uiText('chat.taklif.narxChizish', { soni: narx.chizish, narx: formatUsd(bir === null ? null : bir * narx.chizish) }));
    }
    const ogoh: string[] = [];
    if (narx.qimmat && (xizmat === 'qolda' || !ready(xizmat))) ogoh.push(uiText('chat.taklif.kalitKerak'));
    if (narx.chizish > 0 && !geminiReady) ogoh.push(uiText('chat.taklif.geminiKerak'));
    return { matn: q.join(' '), ogoh };
  };

  if (chat === null) return <div className="chat-panel" data-chat-panel="" />;

  const entryFor = (i: number) => qaytarishlar.find((q) => q.indeks === i);
  const taklifNarx = taklif ? costLines(taklif.narx) : null;

  return (
    <div className="chat-panel" data-chat-panel="">
      <div className="chat-bosh">
        <select value={xizmat} disabled={kutish !== null} data-chat-xizmat="" aria-label={uiText('ssenariy.xizmat')} onChange={(e) => setXizmat(e.target.value as ChatService)}>
          {services.map((x) => (
            <option key={x} value={x} disabled={!ready(x)}>
              {ready(x) ? serviceLabel(x) : `${serviceLabel(x)} — ${uiText('ai.tayyorEmas')}`}
            </option>
          ))}
        </select>
        <label className="chat-belgi" title={uiText('chat.avvalKorsatIzoh')}>
          <input
            type="checkbox"
            checked={chat.avvalKorsat === true}
            data-chat-avval=""
            onChange={(e) => {
              const { avvalKorsat: _eski, ...qolgan } = chat;
              save(e.target.checked ? { ...qolgan, avvalKorsat: true } : qolgan);
            }}
          />
          {uiText('chat.avvalKorsat')}
        </label>
        <button type="button" className="tugma" title={uiText('chat.maslahat.tugmaIzoh')} disabled={busy} data-chat-maslahat="" onClick={() => void review()}>
          <Lightbulb size={14} /> {uiText('chat.maslahat.tugma')}
        </button>
      </div>

      <details className="chat-korsatmalar" data-chat-korsatmalar="">
        <summary>{uiText('chat.korsatmalar', { soni: chat.korsatmalar.length })}</summary>
        <p className="izoh">{uiText(chat.korsatmalar.length ? 'chat.korsatmalarIzoh' : 'chat.korsatmaYoq')}</p>
        {chat.korsatmalar.map((k, i) => (
          <div key={`${i}:${k}`} className="chat-korsatma">
            <input defaultValue={k} maxLength={200} aria-label={uiText('chat.korsatmaTahrir')} onBlur={(e) => editInstruction(i, e.target.value)} />
            <button type="button" className="ik-tugma" title={uiText('chat.korsatmaOchir')} aria-label={uiText('chat.korsatmaOchir')} onClick={() => editInstruction(i, '')}>
              <X size={14} />
            </button>
          </div>
        ))}
      </details>

      <div className="chat-royxat" ref={royxatRef} data-chat-royxat="">
        {chat.xabarlar.length === 0 && <p className="izoh">{uiText('chat.bosh')}</p>}
        {chat.xabarlar.map((m, i) => {
          const q = entryFor(i);
          const mumkin = q !== undefined && q.keyin === p.loyiha;
          return (
            <div key={i} className={`chat-xabar ${m.kim}`} data-chat-xabar={m.kim}>
              <p>{m.matn}</p>
              {m.natija && <p className="chat-natija" data-chat-natija="">{m.natija}</p>}
              {q && (
                <button type="button" className="tugma" disabled={!mumkin || busy} title={uiText(mumkin ? 'chat.qaytarIzoh' : 'chat.qaytarYoq')} data-chat-qaytar="" onClick={() => void undo(q)}>
                  <Undo2 size={14} /> {uiText('chat.qaytar')}
                </button>
              )}
              {kartalar?.indeks === i &&
                kartalar.kartalar.map((c, j) => (
                  <div key={j} className="chat-karta" data-chat-karta={c.holat}>
                    <strong>{`${j + 1}. ${c.maslahat.sarlavha}`}</strong>
                    {c.maslahat.sabab && <p>{c.maslahat.sabab}</p>}
                    <ul>
                      {c.maslahat.amallar.length
                        ? c.maslahat.amallar.map((a, n) => <li key={n}>{describeAssistantAction(a, chat.korsatmalar, p.loyiha.sahnalar.length, uslubTanlov)}</li>)
                        : <li>{uiText('chat.maslahat.amalsiz')}</li>}
                    </ul>
                    {c.holat === 'kutmoqda' && c.maslahat.amallar.length > 0 && <p className="izoh chat-narx">{costLines(c.narx).matn}</p>}
                    {c.holat === 'kutmoqda' &&
                      costLines(c.narx).ogoh.map((x) => (
                        <p key={x} className="xabar ogoh">
                          {x}
                        </p>
                      ))}
                    {c.holat === 'kutmoqda' ? (
                      <div className="chat-tugmalar">
                        <button type="button" className="tugma asosiy-tugma" disabled={busy || c.maslahat.amallar.length === 0} data-chat-qolla="" onClick={() => void applyCard(j)}>
                          {uiText('chat.maslahat.qolla')}
                        </button>
                        <button type="button" className="tugma" onClick={() => setKartalar((k) => k && { ...k, kartalar: k.kartalar.map((x, n) => (n === j ? { ...x, holat: 'otkazildi' } : x)) })}>
                          {uiText('chat.maslahat.otkaz')}
                        </button>
                      </div>
                    ) : (
                      <p className="izoh">{uiText(`chat.maslahat.holat.${c.holat}`) + (c.izoh ? `: ${c.izoh}` : '')}</p>
                    )}
                  </div>
                ))}
            </div>
          );
        })}
        {kutish !== null && (
          <p className="izoh chat-kutish" data-chat-kutish="">
            {kutish > 0 ? uiText('chat.kutish', { soniya: kutish }) : uiText('chat.yozmoqda')}
          </p>
        )}
        {tekshiruv && (
          <div className="chat-tekshiruv" data-chat-tekshiruv="">
            <strong>{tekshiruv.kuzatuvlar.length ? uiText('chat.tekshiruv.sarlavha', { soni: tekshiruv.kuzatuvlar.length }) : uiText('chat.tekshiruv.toza')}</strong>
            {tekshiruv.kuzatuvlar.length > 0 && <p className="izoh">{uiText('chat.tekshiruv.izoh')}</p>}
            <ul>
              {tekshiruv.kuzatuvlar.map((c, i) => {
                const t = problemStartTime(c, tekshiruv.ctx);
                return (
                  <li key={i}>
                    <button type="button" className="chat-havola" disabled={t === null} onClick={() => t !== null && p.setPleyhed(t)}>
                      {describeAutomaticCheck(c)}
                    </button>
                  </li>
                );
              })}
            </ul>
            {tekshiruv.kalitsiz && <p className="izoh">{uiText('chat.tekshiruv.kalitsiz')}</p>}
            <button type="button" className="tugma" onClick={() => setTekshiruv(null)}>
              {uiText('chat.tekshiruv.yop')}
            </button>
          </div>
        )}

        {taklif && (
          <div className="chat-taklif" data-chat-taklif="">
            <p className="chat-narx" data-chat-narx="">{taklifNarx!.matn}</p>
            <ul>
              {taklif.amallar.map((a, i) => (
                <li key={i}>{describeAssistantAction(a, chat.korsatmalar, p.loyiha.sahnalar.length, uslubTanlov)}</li>
              ))}
            </ul>
            {taklif.rad.length > 0 && <p className="izoh">{taklif.rad.map(rejectionText).join(' ')}</p>}
            {taklifNarx!.ogoh.map((x) => (
              <p key={x} className="xabar ogoh" data-chat-ogoh="">
                {x}
              </p>
            ))}
            <div className="chat-tugmalar">
              <button
                type="button"
                className="tugma asosiy-tugma"
                data-chat-bajar=""
                disabled={taklifNarx!.ogoh.length > 0 || jarayon !== null}
                onClick={() => {
                  const t = taklif;
                  setTaklif(null);
                  void apply(chat, t.indeks, t.ctx, t.natija, t.narx, t.rad).then((r) => save(r.d));
                }}
              >
                {uiText('chat.taklif.bajar')}
              </button>
              <button
                type="button"
                className="tugma"
                onClick={() => {
                  setTaklif(null);
                  save(setChatResult(chat, taklif.indeks, uiText('chat.taklif.bekorQilindi')));
                }}
              >
                {uiText('chat.bekor')}
              </button>
            </div>
          </div>
        )}
      </div>

      {jarayon !== null && (
        <div className="chat-jarayon" data-chat-jarayon="">
          <span className="izoh">{jarayon}</span>
          <button type="button" className="tugma" onClick={stop}>
            <Square size={14} /> {uiText('aqlli.toxtat')}
          </button>
        </div>
      )}

      {zaxira && <p className="xabar ogoh">{zaxira}</p>}
      {xato && (
        <p className="xabar xato" data-chat-xato="">
          {xato}
        </p>
      )}

      {qolda ? (
        <div className="chat-qolda" data-chat-qolda="">
          <p className="izoh">{uiText('chat.qoldaIzoh')}</p>
          <textarea rows={4} value={qolda.javob} placeholder={uiText('chat.qoldaJavob')} onChange={(e) => setQolda({ ...qolda, javob: e.target.value })} />
          <div className="chat-tugmalar">
            <button
              type="button"
              className="tugma asosiy-tugma"
              data-chat-qabul=""
              onClick={() => {
                const q = qolda;
                setXato(null);
                setQolda(null);
                void handleReply(q.xabar, q.ctx, q.javob).then((ok) => ok && tirik.current && setMatn(''));
              }}
            >
              {uiText('chat.qoldaQabul')}
            </button>
            <button type="button" className="tugma" onClick={() => setQolda(null)}>
              {uiText('chat.bekor')}
            </button>
          </div>
        </div>
      ) : (
        <div className="chat-yozish">
          <textarea
            rows={2}
            value={matn}
            maxLength={4000}
            data-chat-matn=""
            placeholder={taklif ? uiText('chat.taklif.avval') : uiText('chat.yozing')}
            disabled={taklif !== null}
            onChange={(e) => setMatn(e.target.value)}
            onKeyDown={(e) => {
              if (e.key === 'Enter' && !e.shiftKey) {
                e.preventDefault();
                void send(matn);
              }
            }}
          />
          <div className="chat-tugmalar">
            <span className="izoh" data-chat-joy="">
              {uiText('chat.joy', { vaqt: (p.pleyhed / 1000).toFixed(1) })}
            </span>
            {kutish !== null ? (
              <button type="button" className="tugma" data-chat-toxtat="" onClick={stop}>
                <Square size={14} /> {uiText('aqlli.toxtat')}
              </button>
            ) : (
              <button type="button" className="tugma asosiy-tugma" data-chat-yubor="" disabled={matn.trim() === '' || busy || !ready(xizmat)} onClick={() => void send(matn)}>
                <Send size={14} /> {uiText(xizmat === 'qolda' ? 'chat.nusxala' : 'chat.yubor')}
              </button>
            )}
          </div>
        </div>
      )}
    </div>
  );
}
