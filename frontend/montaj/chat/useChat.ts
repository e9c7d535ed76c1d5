// The assistant conversation's state and work, kept by the editor above its right-panel tabs: a
// reply that arrives while another tab is shown is stored and applied all the same, and the panel
// shown again finds the job still running. Sends the montage prompt to the chosen AI service,
// applies a reply's result to the project as it is when the work ends, as one undoable edit, and
// can undo it.
import { useEffect, useMemo, useRef, useState } from 'react';
import { aiTextServices, isAiServiceReady, pickAiService, serviceForSearch, type AiTextService } from '../../ai/sozlamaModeli';
import { errorText } from '../../kopruk/buyruqlar';
import { defaultAiSettings, invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz, invokeKalitHolati } from '../../kopruk/buyruqlar/ai';
import { invokePersonajlarOqi } from '../../kopruk/buyruqlar/katalog';
import { invokeSsenariyOqi } from '../../kopruk/buyruqlar/ssenariy';
import { invokeAqlliOqi, invokePapkaHolati } from '../../kopruk/buyruqlar/loyiha';
import { invokeSozlarOqi } from '../../kopruk/buyruqlar/ovoz';
import type { AiSettings, FolderStatus, KeyPresence } from '../../kopruk/buyruqlar/turlar';
import { invokeMediaRuxsat, invokeNusxaYoz } from '../../kopruk/buyruqlar/yadro';
import { userStylesDocument } from '../../kutubxona/hujjatlar';
import { normalizeCharactersDoc } from '../../kutubxona/personaj';
import { readScriptWork } from '../../ssenariy/ish';
import { uiText } from '../../matnlar';
import { builtinStyles } from '../../project/uslub';
import { getBaseName } from '../../project/nomlar';
import type { Clip, ProjectDoc, VisualStyle } from '../../project/turlar';
import { readWordTimingDoc } from '../../ovoz/sozlarHujjati';
import { formatUsd, imagePrice } from '../../ai/rasmNarxi';
import { drawSceneImage, imageAspect, layImageChecks, runPool, scenePromptsFromQueue, setSceneImageVariant, withChangeRequest, type CheckNotes } from '../../rasmlar/rasmNavbati';
import { imageChecksFile, imageDrawIo } from '../../rasmlar/RasmNavbatiDialog';
import { catalogueRuntime } from '../../render/katalog';
import { useFollowedList } from '../../ui/useFollowedDocument';
import { useTirik } from '../../ui/useTirik';
import { groupScenesForMarks, sceneDescriptions } from '../aqlli/bolimlar';
import { generateSmartMarks, layMarks, locateMarkObjects, objectsToLocate, ownMarkChanges, takeBackMarks, type Progress, type SmartIo } from '../aqlli/ish';
import { parseSmartMarks, smartMarksFile, type SmartMarksDoc } from '../aqlli/natija';
import { boxFormatFor } from '../aqlli/obyekt';
import { regenerateSmartMarks } from '../aqlli/qayta';
import { scenePicture, stillLikePredicate } from '../aqlli/tashqi';
import type { Edit, Operation } from '../useEditorState';
import { applyAssistantActions, estimateAssistantCost, type AssistantCost, type AssistantResult } from './amallar';
import {
  appendChatMessages,
  chatMessage,
  emptyChat,
  editInstruction as renameInstruction,
  layInstructions,
  setMessageResult,
  withPreviewFirst,
  type ChatMessage,
  type SmartChat,
} from './hujjat';
import { parseAssistantReply, validateAssistantActions, type Advice, type AssistantAction, type Rejection } from './javob';
import { buildAssistantContext, type AssistantContext, type AutomaticCheck } from './kontekst';
import { assistantSystemPrompt, buildAssistantPrompt } from './prompt';
import { buildCastTable } from './qahramon';
import { applyAssistantResult } from './qollash';
import { assistantResultSummary, rejectionText } from './tavsif';
import { changeChat, watchChat, type ChatChange } from './yozuv';
import { changeWorkText } from '../../kopruk/ishHujjati';
import { useOnePress } from '../../ui/useOnePress';

const styleNames = (uslublar: readonly VisualStyle[]) => uslublar.map((u) => ({ id: u.id, nom: u.nom }));

export type ChatService = AiTextService | 'qolda';
export const chatServices: readonly ChatService[] = [...aiTextServices, 'qolda'];

export interface ChatInputs {
  papka: string;
  /** The project the editor holds now. */
  loyiha: ProjectDoc;
  /** Applies a change as one undoable editor step. */
  tahrir: (f: Edit) => void;
  /** Runs an operation on the project as it is now, as one undoable step, and answers its report. */
  amal: <R extends { loyiha: ProjectDoc }>(f: Operation<R>) => R;
  /** The project as it is at this moment. */
  hozir: () => ProjectDoc;
  /** The playhead at this moment. */
  pleyhedOl: () => number;
  tanlanganKlip: string | null;
  setPleyhed: (ms: number) => void;
  /** The media file a clip shows, or null. */
  klipYoli: (k: Clip) => string | null;
  /** Re-reads the project folder after new files. */
  yangila: () => void;
}

export interface Preview {
  /** The AI message the preview belongs to. */
  xabar: ChatMessage | null;
  ctx: AssistantContext;
  amallar: AssistantAction[];
  rad: Rejection[];
  natija: AssistantResult;
  narx: AssistantCost;
}

export interface Card {
  maslahat: Advice;
  holat: 'kutmoqda' | 'qollandi' | 'otkazildi' | 'eskirdi';
  izoh: string;
  narx: AssistantCost;
}

export interface UndoEntry {
  /** The AI message that made the change. */
  xabar: ChatMessage | null;
  oldin: ProjectDoc;
  /** The project the editor held right after the change. */
  keyin: ProjectDoc;
  /** The remembered instructions before and after the change. */
  korsatmalar: { oldin: string[]; keyin: string[] };
  /** The marks document before the change and as the change left it (null: the change left it alone). */
  belgilar: { oldin: SmartMarksDoc; keyin: SmartMarksDoc } | null;
}

const maxUndo = 10;
const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

export function serviceLabel(x: ChatService): string {
  return x === 'qolda' ? uiText('chat.qolda') : uiText(`kalit.${x}`);
}


/** The AI message of a read reply: its text, and the advice titles numbered. */
function replyText(t: { izoh: string; maslahatlar: readonly Advice[] }): string {
  return t.maslahatlar.length
    ? [t.izoh || uiText('chat.maslahat.izohsiz'), ...t.maslahatlar.map((m, i) => `${i + 1}. ${m.sarlavha}`)].join('\n')
    : t.izoh || uiText('chat.izohsiz');
}


export function useChat(p: ChatInputs) {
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
  const [kartalar, setKartalar] = useState<{ xabar: ChatMessage | null; kartalar: Card[] } | null>(null);
  const [qaytarishlar, setQaytarishlar] = useState<UndoEntry[]>([]);
  const [tekshiruv, setTekshiruv] = useState<{ kuzatuvlar: AutomaticCheck[]; ctx: AssistantContext; kalitsiz: boolean } | null>(null);
  const [jarayon, setJarayon] = useState<string | null>(null);
  // The built-in styles and the user's own as stored now: one made in another section or page is
  // offered to the assistant without reopening the editor.
  const ozUslublar = useFollowedList(userStylesDocument);
  const uslublar = useMemo<VisualStyle[]>(() => [...builtinStyles, ...ozUslublar.filter((u) => !builtinStyles.some((b) => b.id === u.id))], [ozUslublar]);
  // A result laid after the AI's work uses the styles as stored when it lands.
  const uslublarRef = useRef(uslublar);
  uslublarRef.current = uslublar;
  const [tavsiflar, setTavsiflar] = useState<Map<string, string>>(new Map());
  const toxta = useRef(false);
  // A message is being sent or a result applied (its context read, the AI writing, the result laid): a
  // second press sends or applies nothing. The guard answers at once, before the next render; the state shows it.
  const [oqilmoqda, setOqilmoqda] = useState(false);
  const { once, band: sending } = useOnePress((b) => tirik.current && setOqilmoqda(b));
  const chatRef = useRef<SmartChat | null>(null);
  chatRef.current = chat;

  // The conversation as read, then every write of it made elsewhere (a job of an editor closed
  // meanwhile, another page) from the moment of the read. An unreadable one reads as empty.
  useEffect(() => {
    setChat(null);
    chatRef.current = null;
    const show = (c: SmartChat) => {
      if (!tirik.current) return;
      chatRef.current = c;
      setChat(c);
    };
    const watch = watchChat(p.papka, show);
    void watch.ready.then(() => chatRef.current === null && show(emptyChat()));
    void Promise.all([
      invokeKalitHolati().catch(() => noKeys),
      invokeAiSozlamaOqi().catch(() => defaultAiSettings),
      invokePapkaHolati(p.papka).catch(() => null),
    ]).then(([k, s, holat]) => {
      if (!tirik.current) return;
      setKalitlar(k);
      setSozlama(s);
      setXizmat(pickAiService(k, s) ?? 'qolda');
      setTavsiflar(sceneDescriptions(holat?.promptlar ?? null));
    });
    return () => watch.stop();
  }, [p.papka]);

  const ready = (x: ChatService) => x === 'qolda' || isAiServiceReady(x, kalitlar[x], sozlama);
  const geminiReady = isAiServiceReady('gemini', kalitlar.gemini, sozlama);
  const busy = kutish !== null || taklif !== null || jarayon !== null || oqilmoqda;
  const uslubTanlov = styleNames(uslublar);

  /** Lays a change on the conversation shown here and on the stored one as it is when written. */
  const change = (f: ChatChange): Promise<void> => {
    if (chatRef.current !== null) {
      chatRef.current = f(chatRef.current);
      setChat(chatRef.current);
    }
    return changeChat(p.papka, f).then(
      () => {},
      (e: unknown) => {
        if (tirik.current) setXato(errorText(e));
      },
    );
  };


  /** The snapshot with the stored marks document and the script work's cast, read fresh. */
  const context = async (d: SmartChat): Promise<AssistantContext> => {
    const [belgilar, ish, personajlar] = await Promise.all([
      invokeAqlliOqi(p.papka, smartMarksFile).catch(() => null),
      invokeSsenariyOqi(p.papka).then((v) => readScriptWork(v).ish, () => null),
      invokePersonajlarOqi().then((v) => normalizeCharactersDoc(v).personajlar, () => []),
    ]);
    const l = p.hozir();
    return buildAssistantContext(l, {
      nom: l.nom,
      pleyhed: p.pleyhedOl(),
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
      ozgartir: (f) => changeWorkText(p.papka, smartMarksFile, f),
      ai: (sorov, k) => invokeAiYoz(p.papka, sorov, k),
      rasm: async (sahna, x, model) => {
        papkaRoyxat ??= invokePapkaHolati(p.papka).catch(() => null);
        const holat = await papkaRoyxat;
        return scenePicture({ loyiha: p.hozir(), papka: p.papka, klipYoli: p.klipYoli, rasmlar: holat?.rasm ?? [], videolar: holat?.video ?? [] }, sahna, x, model);
      },
    };
  };

  /** Redraws the asked scene pictures two at a time; answers the saved files per scene. */
  const redraw = async (natija: AssistantResult, notes: string[]): Promise<Map<string, string>> => {
    const chizilgan = new Map<string, string>();
    const holat = await invokePapkaHolati(p.papka).catch(() => null);
    const promptlar = scenePromptsFromQueue(holat?.promptlar ?? null);
    // The notes this redraw sets or clears; only they go onto the stored notes at the end.
    const tekshiruvlar: CheckNotes = {};
    const nisbat = imageAspect(p.hozir());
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
            const izoh = r.tekshiruv.jiddiy.join('; ');
            tekshiruvlar[c.sahna] = izoh;
            notes.push(uiText('chat.x.chizTekshiring', { sahna: c.sahna, izoh }));
          } else tekshiruvlar[c.sahna] = null;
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
    await changeWorkText(p.papka, imageChecksFile, (now) => layImageChecks(now, tekshiruvlar)).catch(() => null);
    return chizilgan;
  };

  /**
   * Applies a result with its follow-up work; answers the conversation's change (the summary on the
   * message `xabar`, the instructions it remembered) and `ok`, false when it was refused or failed.
   */
  const apply = async (xabar: ChatMessage | null, ctx: AssistantContext, natija: AssistantResult, narx: AssistantCost, rad: Rejection[]): Promise<{ ozgarish: ChatChange; ok: boolean }> => {
    const none: ChatChange = (c) => c;
    const rad0 = refusal(narx);
    if (rad0 !== null) {
      setXato(rad0);
      return { ozgarish: none, ok: false };
    }
    toxta.current = false;
    setJarayon(uiText('chat.taklif.boshlandi'));
    const notes: string[] = [];
    let toxtadi = false;
    try {
      const belgilarOldin = parseSmartMarks(await invokeAqlliOqi(p.papka, smartMarksFile).catch(() => null));
      const chizilgan = natija.chizish.length ? await redraw(natija, notes) : new Map<string, string>();
      if (toxta.current) toxtadi = true;
      let fayl = natija.fayl;
      const io = smartIo();
      // The reply's marks change goes onto the marks file as it is now, not the copy its context read.
      if (fayl !== ctx.fayl) fayl = await layMarks(io, ownMarkChanges(ctx.fayl, fayl));
      let aiIshladi = false;
      const aiX = xizmat === 'qolda' ? null : xizmat;
      const holat = (x: Progress) => {
        if (!tirik.current) return;
        if ('sahna' in x) setJarayon(uiText('chat.taklif.rasm', { n: x.n, jami: x.jami, sahna: x.sahna }));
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
      const rasmmi = await stillLikePredicate(p.hozir(), p.klipYoli);
      const env = {
        hisob: catalogueRuntime.hisob,
        ovozlar: catalogueRuntime.ovozlar,
        rasmmi,
        vaqt,
        uslublar: uslublarRef.current,
        yolaklar: { belgi: uiText('aqlli.yolak'), sfx: uiText('avto.yolak'), subtitr: uiText('srt.yolak') },
      };
      if (!tirik.current) {
        // The editor closed during the work: its project no longer takes the result, and the message says
        // so instead of listing changes that were never made. The work kept on disk is still named.
        const xulosa = [...notes, uiText('chat.x.qollanmadi'), ...rad.map(rejectionText)].join(' ');
        return { ozgarish: (c) => setMessageResult(c, xabar, xulosa), ok: false };
      }
      // The work above awaited: the result is laid on the project as it is now, edits made meanwhile kept.
      const r = p.amal((oldin) => {
        const x = applyAssistantResult(oldin, ctx, { ...natija, fayl }, env);
        let loyiha = x.loyiha;
        for (const [sahna, yol] of chizilgan) loyiha = setSceneImageVariant(loyiha, sahna, getBaseName(yol));
        return { ...x, loyiha, oldin };
      });
      const xulosa = [
        assistantResultSummary(natija, r.montaj, [], { uslublar: styleNames(uslublarRef.current), subtitr: r.subtitr, kutilmoqda: r.belgilar?.kutilmoqda ?? 0, ogoh: r.ogoh }),
        ...notes,
        ...rad.map(rejectionText),
      ].filter((x) => x !== '').join(' ');

      const korsatmalar = { oldin: ctx.chat.korsatmalar, keyin: natija.korsatmalar };
      const korsatmaOzgardi = korsatmalar.keyin.join('\n') !== korsatmalar.oldin.join('\n');
      const belgilarOzgardi = fayl !== ctx.fayl;
      if (r.loyiha !== r.oldin || korsatmaOzgardi || belgilarOzgardi || aiIshladi) {
        const belgilar = belgilarOzgardi || aiIshladi ? { oldin: belgilarOldin, keyin: fayl } : null;
        const q: UndoEntry = { xabar, oldin: r.oldin, keyin: p.hozir(), korsatmalar, belgilar };
        setQaytarishlar((x) => [...x, q].slice(-maxUndo));
      }
      return { ozgarish: (c) => setMessageResult(layInstructions(c, korsatmalar.oldin, korsatmalar.keyin), xabar, xulosa), ok: true };
    } catch (e) {
      if (tirik.current) setXato(errorText(e));
      return { ozgarish: none, ok: false };
    } finally {
      if (tirik.current) setJarayon(null);
    }
  };

  const handleReply = async (xabar: string, ctx: AssistantContext, javob: string): Promise<boolean> => {
    const men = chatMessage('men', xabar);
    const r = parseAssistantReply(javob, ctx);
    if ('muammo' in r) {
      setXato(uiText(`chat.muammo.${r.muammo.kod}`));
      void change((c) => appendChatMessages(c, men));
      return false;
    }
    const { amallar, rad, maslahatlar } = r.tayyor;
    const ai = chatMessage('ai', replyText(r.tayyor));
    if (maslahatlar.length) {
      const kartalar = maslahatlar.map((m): Card => ({ maslahat: m, holat: 'kutmoqda', izoh: '', narx: estimateAssistantCost(ctx, applyAssistantActions(ctx, m.amallar)) }));
      setKartalar({ xabar: ai, kartalar });
    }
    if (amallar.length === 0) {
      void change((c) => {
        const d = appendChatMessages(c, men, ai);
        return rad.length ? setMessageResult(d, ai, rad.map(rejectionText).join(' ')) : d;
      });
      return true;
    }
    const natija = applyAssistantActions(ctx, amallar);
    const narx = estimateAssistantCost(ctx, natija);
    void change((c) => appendChatMessages(c, men, ai));
    if (narx.qimmat || narx.chizish > 0 || chatRef.current?.avvalKorsat) {
      setTaklif({ xabar: ai, ctx, amallar, rad, natija, narx });
      return true;
    }
    await change((await apply(ai, ctx, natija, narx, rad)).ozgarish);
    return true;
  };

  /**
   * The editor closed while the AI wrote: the message and the paid reply are kept in the stored
   * conversation as it is then (a newer editor may have written it), marked as not applied. An
   * unusable reply is kept as its problem's text.
   */
  const keepUnapplied = async (xabar: string, ctx: AssistantContext, javob: string) => {
    const r = parseAssistantReply(javob, ctx);
    const ai = chatMessage('ai', 'muammo' in r ? uiText(`chat.muammo.${r.muammo.kod}`) : replyText(r.tayyor));
    await changeChat(p.papka, (c) => setMessageResult(appendChatMessages(c, chatMessage('men', xabar), ai), ai, uiText('chat.x.qollanmadi'))).catch(() => null);
  };

  /** Clears the input when it still holds the message sent: a review's message leaves a typed draft alone. */
  const clearSent = (xabar: string) => setMatn((m) => (m === xabar ? '' : m));

  /** Sends a message; a review's own message keeps its checks in view. */
  const send = (xabar: string, tekshiruvQolsin = false) => {
    const d = chatRef.current;
    if (sending() || xabar.trim() === '' || d === null || busy || !ready(xizmat)) return Promise.resolve();
    return once(() => sendNow(d, xabar, tekshiruvQolsin));
  };

  const sendNow = async (d: SmartChat, xabar: string, tekshiruvQolsin: boolean) => {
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
    if (!tirik.current) {
      await keepUnapplied(xabar, ctx, javob.matn);
      return;
    }
    if (javob.zaxira) setZaxira(uiText('chat.zaxira', { model: sozlama[xizmat] || serviceLabel(xizmat), zaxira: javob.zaxira }));
    if (await handleReply(xabar, ctx, javob.matn)) clearSent(xabar);
  };

  const review = () => {
    const d = chatRef.current;
    if (d === null || busy || sending()) return Promise.resolve();
    return once(async () => {
      const ctx = await context(d);
      const kalitsiz = xizmat !== 'qolda' && !ready(xizmat);
      setTekshiruv({ kuzatuvlar: ctx.kuzatuvlar, ctx, kalitsiz });
      if (!kalitsiz) await sendNow(chatRef.current ?? d, uiText('chat.maslahat.sorov'), true);
    });
  };

  const applyCard = (i: number) => {
    const d = chatRef.current;
    const k = kartalar;
    if (!k || d === null || busy || sending()) return Promise.resolve();
    return once(async () => {
      const karta = k.kartalar[i];
      const ctx = await context(d);
      const { amallar, rad } = validateAssistantActions(karta.maslahat.xom, ctx);
      const holat = (h: Card['holat'], izoh: string) =>
        setKartalar((x) => x && { ...x, kartalar: x.kartalar.map((c, j) => (j === i ? { ...c, holat: h, izoh } : c)) });
      if (amallar.length === 0) {
        holat('eskirdi', rad.map(rejectionText).join(' '));
        return;
      }
      // The cost is the one of applying now: the marks and the keys may have changed since the reply.
      const natija = applyAssistantActions(ctx, amallar);
      const narx = estimateAssistantCost(ctx, natija);
      setKartalar((x) => x && { ...x, kartalar: x.kartalar.map((c, j) => (j === i ? { ...c, narx } : c)) });
      const rad0 = refusal(narx);
      if (rad0 !== null) {
        setXato(rad0);
        return;
      }
      const xabar = chatMessage('ai', uiText('chat.maslahat.qollandi', { sarlavha: karta.maslahat.sarlavha }));
      void change((c) => appendChatMessages(c, xabar));
      const r = await apply(xabar, ctx, natija, narx, rad);
      await change(r.ozgarish);
      if (r.ok) holat('qollandi', '');
    });
  };

  const undo = (q: UndoEntry) =>
    once(async () => {
      if (chatRef.current === null || q.keyin !== p.hozir()) return;
      p.tahrir((l) => (l === q.keyin ? q.oldin : l));
      setQaytarishlar((r) => r.filter((x) => x !== q));
      // Only the marks this change made go back: marks written since by others stay.
      if (q.belgilar !== null) {
        const { oldin, keyin } = q.belgilar;
        await layMarks(smartIo(), takeBackMarks(oldin, keyin)).catch((e) => tirik.current && setXato(errorText(e)));
      }
      await change((c) => appendChatMessages(layInstructions(c, q.korsatmalar.keyin, q.korsatmalar.oldin), chatMessage('ai', uiText('chat.qaytarildi'))));
    });

  const stop = () => {
    toxta.current = true;
    void invokeAiBekor().catch(() => {});
  };

  const editInstruction = (i: number, yangi: string) => {
    const eski = chatRef.current?.korsatmalar[i];
    if (eski !== undefined) void change((c) => renameInstruction(c, eski, yangi));
  };

  /** Turns «Avval ko'rsat» on or off. */
  const previewFirst = (on: boolean) => void change((c) => withPreviewFirst(c, on));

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


  /** Runs the pending preview. */
  const bajar = () => {
    const t = taklif;
    if (t === null || sending()) return;
    setTaklif(null);
    void once(async () => change((await apply(t.xabar, t.ctx, t.natija, t.narx, t.rad)).ozgarish));
  };

  /** Drops the pending preview and says so on its message. */
  const bekorTaklif = () => {
    const t = taklif;
    if (t === null) return;
    setTaklif(null);
    void change((c) => setMessageResult(c, t.xabar, uiText('chat.taklif.bekorQilindi')));
  };

  /** Handles the pasted reply of a manual prompt. */
  const qoldaQabul = () => {
    const q = qolda;
    if (q === null || sending()) return;
    setXato(null);
    setQolda(null);
    void once(async () => {
      if ((await handleReply(q.xabar, q.ctx, q.javob)) && tirik.current) clearSent(q.xabar);
    });
  };

  const otkaz = (j: number) => setKartalar((k) => k && { ...k, kartalar: k.kartalar.map((x, n) => (n === j ? { ...x, holat: 'otkazildi' } : x)) });

  return {
    chat,
    previewFirst,
    xizmat,
    setXizmat,
    ready,
    busy,
    kutish,
    xato,
    zaxira,
    matn,
    setMatn,
    qolda,
    setQolda,
    qoldaQabul,
    taklif,
    bajar,
    bekorTaklif,
    kartalar,
    applyCard,
    otkaz,
    qaytarishlar,
    undo,
    tekshiruv,
    setTekshiruv,
    jarayon,
    uslubTanlov,
    send,
    review,
    stop,
    editInstruction,
    costLines,
  };
}

export type ChatState = ReturnType<typeof useChat>;
