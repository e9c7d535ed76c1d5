// The assistant's conversation panel in the editor: the service choice, the remembered
// instructions, the messages with their previews, advice cards and undo, and the input. Its state
// and work live in the editor (useChat), so switching tabs loses nothing.
import { Lightbulb, Send, Square, Undo2, X } from 'lucide-react';
import { useEffect, useRef, type ReactElement } from 'react';
import { uiText } from '../../matnlar';
import type { ProjectDoc } from '../../project/turlar';
import { maxChatText, sameMessage, type ChatMessage } from './hujjat';
import { problemStartTime } from './kontekst';
import { describeAssistantAction, describeAutomaticCheck, rejectionText } from './tavsif';
import { chatServices, serviceLabel, type ChatService, type ChatState } from './useChat';
import './chat.css';
import { TurnButton } from '../../ui/TurnButton';
import { LimitedTextarea } from '../../ui/LimitedText';
import { useTypingSettled } from '../../ui/useTypingSettled';

export interface ChatPanelProps {
  c: ChatState;
  /** The project the editor holds now. */
  loyiha: ProjectDoc;
  pleyhed: number;
  setPleyhed: (ms: number) => void;
}

export function ChatPanel(p: ChatPanelProps): ReactElement {
  const { chat, xizmat, kutish, busy, ready, kartalar, tekshiruv, taklif, jarayon, qolda, matn, uslubTanlov, costLines } = p.c;
  const royxatRef = useRef<HTMLDivElement>(null);
  const tinch = useTypingSettled();
  const yubor = tinch.harakat('yubor', () => void p.c.send(matn));

  useEffect(() => {
    royxatRef.current?.scrollTo({ top: royxatRef.current.scrollHeight });
  }, [chat?.xabarlar.length, kutish, tekshiruv, taklif]);

  if (chat === null) return <div className="chat-panel" data-chat-panel="" />;

  const entryFor = (m: ChatMessage) => p.c.qaytarishlar.find((q) => q.xabar !== null && sameMessage(q.xabar, m));
  const taklifNarx = taklif ? costLines(taklif.narx) : null;

  return (
    <div className="chat-panel" data-chat-panel="">
      <div className="chat-bosh">
        <select value={xizmat} disabled={kutish !== null} data-chat-xizmat="" aria-label={uiText('ssenariy.xizmat')} onChange={(e) => p.c.setXizmat(e.target.value as ChatService)}>
          {chatServices.map((x) => (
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
            onChange={(e) => p.c.previewFirst(e.target.checked)}
          />
          {uiText('chat.avvalKorsat')}
        </label>
        <button type="button" className="tugma" title={uiText('chat.maslahat.tugmaIzoh')} disabled={busy} data-chat-maslahat="" onClick={() => void p.c.review()}>
          <Lightbulb size={14} /> {uiText('chat.maslahat.tugma')}
        </button>
      </div>

      <details className="chat-korsatmalar" data-chat-korsatmalar="">
        <summary>{uiText('chat.korsatmalar', { soni: chat.korsatmalar.length })}</summary>
        <p className="izoh">{uiText(chat.korsatmalar.length ? 'chat.korsatmalarIzoh' : 'chat.korsatmaYoq')}</p>
        {chat.korsatmalar.map((k, i) => (
          <div key={`${i}:${k}`} className="chat-korsatma">
            <input defaultValue={k} maxLength={200} aria-label={uiText('chat.korsatmaTahrir')} onBlur={(e) => p.c.editInstruction(i, e.target.value)} />
            <button type="button" className="ik-tugma" title={uiText('chat.korsatmaOchir')} aria-label={uiText('chat.korsatmaOchir')} onClick={() => p.c.editInstruction(i, '')}>
              <X size={14} />
            </button>
          </div>
        ))}
      </details>

      <div className="chat-royxat" ref={royxatRef} data-chat-royxat="">
        {chat.xabarlar.length === 0 && <p className="izoh">{uiText('chat.bosh')}</p>}
        {chat.xabarlar.map((m, i) => {
          const q = entryFor(m);
          const mumkin = q !== undefined && q.keyin === p.loyiha;
          return (
            <div key={i} className={`chat-xabar ${m.kim}`} data-chat-xabar={m.kim}>
              <p>{m.matn}</p>
              {m.natija && <p className="chat-natija" data-chat-natija="">{m.natija}</p>}
              {q && (
                <button type="button" className="tugma" disabled={!mumkin || busy} title={uiText(mumkin ? 'chat.qaytarIzoh' : 'chat.qaytarYoq')} data-chat-qaytar="" onClick={() => void p.c.undo(q)}>
                  <Undo2 size={14} /> {uiText('chat.qaytar')}
                </button>
              )}
              {kartalar?.xabar && sameMessage(kartalar.xabar, m) &&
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
                        <button type="button" className="tugma asosiy-tugma" disabled={busy || c.maslahat.amallar.length === 0} data-chat-qolla="" onClick={() => void p.c.applyCard(j)}>
                          {uiText('chat.maslahat.qolla')}
                        </button>
                        <button type="button" className="tugma" onClick={() => p.c.otkaz(j)}>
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
            <button type="button" className="tugma" onClick={() => p.c.setTekshiruv(null)}>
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
                onClick={p.c.bajar}
              >
                {uiText('chat.taklif.bajar')}
              </button>
              <button
                type="button"
                className="tugma"
                onClick={p.c.bekorTaklif}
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
          <TurnButton className="tugma" onClick={p.c.stop}>
            <Square size={14} /> {uiText('aqlli.toxtat')}
          </TurnButton>
        </div>
      )}

      {p.c.zaxira && <p className="xabar ogoh">{p.c.zaxira}</p>}
      {p.c.xato && (
        <p className="xabar xato" data-chat-xato="">
          {p.c.xato}
        </p>
      )}

      {qolda ? (
        <div className="chat-qolda" data-chat-qolda="">
          <p className="izoh">{uiText('chat.qoldaIzoh')}</p>
          <textarea rows={4} value={qolda.javob} placeholder={uiText('chat.qoldaJavob')} onChange={(e) => p.c.setQolda({ ...qolda, javob: e.target.value })} />
          <div className="chat-tugmalar">
            <button
              type="button"
              className="tugma asosiy-tugma"
              data-chat-qabul=""
              onClick={p.c.qoldaQabul}
            >
              {uiText('chat.qoldaQabul')}
            </button>
            <button type="button" className="tugma" onClick={() => p.c.setQolda(null)}>
              {uiText('chat.bekor')}
            </button>
          </div>
        </div>
      ) : (
        <div className="chat-yozish">
          <LimitedTextarea
            rows={2}
            value={matn}
            limit={maxChatText}
            data-chat-matn=""
            placeholder={taklif ? uiText('chat.taklif.avval') : uiText('chat.yozing')}
            disabled={taklif !== null}
            onText={p.c.setMatn}
            onKeyDown={(e) => {
              tinch.onKeyDown();
              // Enter comes after the keys before it: the field already holds them.
              if (e.key === 'Enter' && !e.shiftKey) {
                e.preventDefault();
                void p.c.send(e.currentTarget.value);
              }
            }}
          />
          <div className="chat-tugmalar">
            <span className="izoh" data-chat-joy="">
              {uiText('chat.joy', { vaqt: (p.pleyhed / 1000).toFixed(1) })}
            </span>
            {kutish !== null ? (
              <TurnButton className="tugma" data-chat-toxtat="" onClick={p.c.stop}>
                <Square size={14} /> {uiText('aqlli.toxtat')}
              </TurnButton>
            ) : (
              <TurnButton className="tugma asosiy-tugma" data-chat-yubor="" disabled={matn.trim() === '' || busy || !ready(xizmat)} onMouseDown={tinch.onMouseDown} onClick={() => yubor()}>
                <Send size={14} /> {uiText(xizmat === 'qolda' ? 'chat.nusxala' : 'chat.yubor')}
              </TurnButton>
            )}
          </div>
        </div>
      )}
    </div>
  );
}
