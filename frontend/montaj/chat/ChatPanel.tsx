// The assistant's conversation panel in the editor: sends the montage prompt to the chosen AI
// service, shows what the reply would change, applies it as one undoable edit and can undo it.
import { Lightbulb, Send, Square, Undo2, X } from 'lucide-react';
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { aiTextServices, isAiServiceReady, pickAiService, type AiTextService } from '../../ai/sozlamaModeli';
import { errorText } from '../../kopruk/buyruqlar';
import { defaultAiSettings, invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz, invokeKalitHolati } from '../../kopruk/buyruqlar/ai';
import { invokeAqlliOqi, invokeAqlliYoz } from '../../kopruk/buyruqlar/loyiha';
import type { AiSettings, KeyPresence } from '../../kopruk/buyruqlar/turlar';
import { invokeNusxaYoz } from '../../kopruk/buyruqlar/yadro';
import { uiText } from '../../matnlar';
import type { ProjectDoc } from '../../project/turlar';
import { useTirik } from '../../ui/useTirik';
import type { Edit } from '../useEditorState';
import { applyAssistantActions, applyMontageActions, type AssistantResult } from './amallar';
import { appendChatMessage, chatFileName, normaliseInstruction, parseSmartChat, serializeSmartChat, setChatResult, type SmartChat } from './hujjat';
import { parseAssistantReply, validateAssistantActions, type Advice, type AssistantAction, type Rejection } from './javob';
import { buildAssistantContext, problemStartTime, type AssistantContext, type AutomaticCheck } from './kontekst';
import { assistantSystemPrompt, buildAssistantPrompt } from './prompt';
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
}

interface Preview {
  indeks: number;
  ctx: AssistantContext;
  amallar: AssistantAction[];
  rad: Rejection[];
}

interface Card {
  maslahat: Advice;
  holat: 'kutmoqda' | 'qollandi' | 'otkazildi' | 'eskirdi';
  izoh: string;
}

interface UndoEntry {
  indeks: number;
  oldin: ProjectDoc;
  /** The project the editor showed right after the change; null until it is seen. */
  keyin: ProjectDoc | null;
  korsatmalar: string[];
}

const maxUndo = 10;
const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

function serviceLabel(x: ChatService): string {
  return x === 'qolda' ? uiText('ai.qolda') : uiText(`kalit.${x}`);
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
    ]).then(([matnI, k, s]) => {
      if (!tirik.current) return;
      setChat(parseSmartChat(matnI));
      setKalitlar(k);
      setSozlama(s);
      setXizmat(pickAiService(k, s) ?? 'qolda');
    });
  }, [p.papka]);

  // The entry's "after" is the first project the editor shows once the change went in.
  useEffect(() => {
    if (qaytarishlar.some((q) => q.keyin === null)) setQaytarishlar((r) => r.map((q) => (q.keyin === null ? { ...q, keyin: p.loyiha } : q)));
  }, [p.loyiha, qaytarishlar]);

  useEffect(() => {
    royxatRef.current?.scrollTo({ top: royxatRef.current.scrollHeight });
  }, [chat?.xabarlar.length, kutish]);

  const ready = (x: ChatService) => x === 'qolda' || isAiServiceReady(x, kalitlar[x], sozlama);
  const busy = kutish !== null || taklif !== null;

  const save = (d: SmartChat) => {
    setChat(d);
    void invokeAqlliYoz(p.papka, chatFileName, serializeSmartChat(d)).catch((e) => tirik.current && setXato(errorText(e)));
  };

  const context = (d: SmartChat) => buildAssistantContext(p.loyiha, { nom: p.loyiha.nom, pleyhed: p.pleyhed, tanlanganKlip: p.tanlanganKlip, chat: d });

  /** Applies validated actions; returns the conversation with the summary stored on message `indeks`. */
  const apply = (d: SmartChat, indeks: number, ctx: AssistantContext, amallar: AssistantAction[], rad: Rejection[]): SmartChat => {
    const natija: AssistantResult = applyAssistantActions(ctx, amallar);
    const oldin = loyihaRef.current;
    const { loyiha, xulosa } = applyMontageActions(oldin, natija.montaj);
    const korsatmaOzgardi = natija.korsatmalar.join('\n') !== d.korsatmalar.join('\n');
    const loyihaOzgardi = loyiha !== oldin;
    if (loyihaOzgardi || korsatmaOzgardi) {
      setQaytarishlar((r) => [...r, { indeks, oldin, keyin: loyihaOzgardi ? null : oldin, korsatmalar: d.korsatmalar }].slice(-maxUndo));
    }
    if (loyihaOzgardi) p.tahrir(() => loyiha);
    return setChatResult({ ...d, korsatmalar: natija.korsatmalar }, indeks, assistantResultSummary(natija, xulosa, rad));
  };

  const handleReply = (xabar: string, ctx: AssistantContext, javob: string) => {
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
    if (maslahatlar.length) setKartalar({ indeks, kartalar: maslahatlar.map((m) => ({ maslahat: m, holat: 'kutmoqda', izoh: '' })) });
    if (amallar.length === 0) {
      save(rad.length ? setChatResult(d, indeks, rad.map(rejectionText).join(' ')) : d);
      return true;
    }
    if (d.avvalKorsat) {
      save(d);
      setTaklif({ indeks, ctx, amallar, rad });
      return true;
    }
    save(apply(d, indeks, ctx, amallar, rad));
    return true;
  };

  const send = async (xabar: string) => {
    const d = chatRef.current;
    if (xabar.trim() === '' || d === null || busy || !ready(xizmat)) return;
    setXato(null);
    setZaxira(null);
    setTekshiruv(null);
    const ctx = context(d);
    const prompt = buildAssistantPrompt(ctx, xabar);
    if (xizmat === 'qolda') {
      await invokeNusxaYoz(`${assistantSystemPrompt}\n\n---\n\n${prompt}`).catch(() => {});
      setQolda({ xabar, ctx, javob: '' });
      return;
    }
    setKutish(0);
    try {
      const javob = await invokeAiYoz(p.papka, { xizmat, model: sozlama[xizmat] || undefined, tizim: assistantSystemPrompt, matn: prompt, qidiruv: false, yangidan: true }, (s) => tirik.current && setKutish(s));
      if (!tirik.current) return;
      if (javob.zaxira) setZaxira(uiText('chat.zaxira', { model: sozlama[xizmat] || serviceLabel(xizmat), zaxira: javob.zaxira }));
      if (handleReply(xabar, ctx, javob.matn)) setMatn('');
    } catch (e) {
      if (tirik.current) setXato(errorText(e));
    } finally {
      if (tirik.current) setKutish(null);
    }
  };

  const review = () => {
    const d = chatRef.current;
    if (d === null || busy) return;
    const ctx = context(d);
    const kalitsiz = xizmat !== 'qolda' && !ready(xizmat);
    setTekshiruv({ kuzatuvlar: ctx.kuzatuvlar, ctx, kalitsiz });
    if (!kalitsiz) void send(uiText('chat.maslahat.sorov'));
  };

  const applyCard = (i: number) => {
    const d = chatRef.current;
    if (!kartalar || d === null) return;
    const karta = kartalar.kartalar[i];
    const ctx = context(d);
    const { amallar, rad } = validateAssistantActions(karta.maslahat.xom, ctx);
    const holat = (h: Card['holat'], izoh: string) =>
      setKartalar((k) => k && { ...k, kartalar: k.kartalar.map((c, j) => (j === i ? { ...c, holat: h, izoh } : c)) });
    if (amallar.length === 0) {
      holat('eskirdi', rad.map(rejectionText).join(' '));
      return;
    }
    const bilan = appendChatMessage(d, { kim: 'ai', matn: uiText('chat.maslahat.qollandi', { sarlavha: karta.maslahat.sarlavha }), vaqt: nowIso() });
    save(apply(bilan, bilan.xabarlar.length - 1, ctx, amallar, rad));
    holat('qollandi', '');
  };

  const undo = (q: UndoEntry) => {
    const d = chatRef.current;
    if (d === null || q.keyin !== p.loyiha) return;
    if (q.oldin !== p.loyiha) p.tahrir(() => q.oldin);
    setQaytarishlar((r) => r.filter((x) => x !== q));
    save(appendChatMessage({ ...d, korsatmalar: q.korsatmalar }, { kim: 'ai', matn: uiText('chat.qaytarildi'), vaqt: nowIso() }));
  };

  const stop = () => void invokeAiBekor().catch(() => {});

  const editInstruction = (i: number, yangi: string) => {
    const d = chatRef.current;
    if (!d) return;
    const n = normaliseInstruction(yangi);
    const korsatmalar = n === '' ? d.korsatmalar.filter((_, j) => j !== i) : d.korsatmalar.map((k, j) => (j === i ? n : k)).filter((k, j, a) => a.indexOf(k) === j);
    if (korsatmalar.join('\n') !== d.korsatmalar.join('\n')) save({ ...d, korsatmalar });
  };

  if (chat === null) return <div className="chat-panel" data-chat-panel="" />;

  const entryFor = (i: number) => qaytarishlar.find((q) => q.indeks === i);
  const taklifCtx = taklif?.ctx;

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
        <button type="button" className="tugma" title={uiText('chat.maslahat.tugmaIzoh')} disabled={busy} data-chat-maslahat="" onClick={review}>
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
                <button type="button" className="tugma" disabled={!mumkin || busy} title={uiText(mumkin ? 'chat.qaytarIzoh' : 'chat.qaytarYoq')} data-chat-qaytar="" onClick={() => undo(q)}>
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
                        ? c.maslahat.amallar.map((a, n) => <li key={n}>{describeAssistantAction(a, chat.korsatmalar, p.loyiha.sahnalar.length)}</li>)
                        : <li>{uiText('chat.maslahat.amalsiz')}</li>}
                    </ul>
                    {c.holat === 'kutmoqda' ? (
                      <div className="chat-tugmalar">
                        <button type="button" className="tugma asosiy-tugma" disabled={busy || c.maslahat.amallar.length === 0} onClick={() => applyCard(j)}>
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
      </div>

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

      {taklif && taklifCtx && (
        <div className="chat-taklif" data-chat-taklif="">
          <p className="izoh">{uiText('chat.taklif.bepul')}</p>
          <ul>
            {taklif.amallar.map((a, i) => (
              <li key={i}>{describeAssistantAction(a, chat.korsatmalar, p.loyiha.sahnalar.length)}</li>
            ))}
          </ul>
          {taklif.rad.length > 0 && <p className="izoh">{taklif.rad.map(rejectionText).join(' ')}</p>}
          <div className="chat-tugmalar">
            <button
              type="button"
              className="tugma asosiy-tugma"
              data-chat-bajar=""
              onClick={() => {
                setTaklif(null);
                save(apply(chat, taklif.indeks, context(chat), taklif.amallar, taklif.rad));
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
                setXato(null);
                if (handleReply(qolda.xabar, qolda.ctx, qolda.javob)) setMatn('');
                setQolda(null);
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
            rows={3}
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
