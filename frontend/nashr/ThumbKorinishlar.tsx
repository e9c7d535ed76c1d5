// The thumbnail editor's views: the variant tabs, the preview frame with its zones, warnings and
// grade, the base picture, text and look controls, the export and AI actions, and the concept prompts.
import type { PointerEvent, ReactElement, RefObject } from 'react';
import { uiText } from '../matnlar';
import { formatDuration, getBaseName } from '../project';
import { addVariant, gradeIsCurrent, outputSizes, removeVariant, thumbLooks, type Format, type ThumbBase, type ThumbDoc, type ThumbVariant } from './muqova';
import type { Picture } from './muqovaChizish';
import { bottomZone, shortsBand, type ThumbWarning } from './muqovaOgoh';
import { baseKey } from './rasmYuklash';
import type { ThumbMessage } from './useThumbAi';
import type { TypingSettled } from '../ui/useTypingSettled';
import { LimitedTextarea } from '../ui/LimitedText';

type Change = (f: (d: ThumbDoc) => ThumbDoc) => void;
type Patch = (patch: Partial<ThumbVariant>) => void;

const ballClass = (ball: number) => `pv-ball ${ball >= 75 ? 'yaxshi' : ball < 50 ? 'past' : ''}`;

/** A base's name as the editor shows it: a video frame with its time. */
function baseName(a: ThumbBase): string {
  return a.video ? `${getBaseName(a.yol)} · ${formatDuration(a.vaqt)}` : getBaseName(a.yol);
}

export function VariantTabs({ doc, ozgar, format }: { doc: ThumbDoc; ozgar: Change; format: Format }): ReactElement {
  return (
    <div className="pv-variantlar" role="tablist">
      {doc.variantlar.map((x, i) => (
        <button
          key={i}
          type="button"
          role="tab"
          className={i === doc.tanlangan ? 'tugma asosiy-tugma' : 'tugma'}
          aria-selected={i === doc.tanlangan}
          data-prevyu-variant={i}
          onClick={() => ozgar((d) => ({ ...d, tanlangan: i }))}
        >
          {uiText('prevyu.variant', { n: i + 1 })}
          {x.baho && <span className={ballClass(x.baho.ball)}>{x.baho.ball}</span>}
        </button>
      ))}
      {doc.variantlar.length < 6 && (
        <button type="button" className="tugma" title={uiText('prevyu.variantQoshIzoh')} data-prevyu-qosh="" onClick={() => ozgar(addVariant)}>
          {uiText('prevyu.variantQosh')}
        </button>
      )}
      <button type="button" className="tugma" onClick={() => ozgar((d) => removeVariant(d, d.tanlangan, format))}>
        {uiText('prevyu.variantOchir')}
      </button>
    </div>
  );
}

export interface ThumbFrameProps {
  v: ThumbVariant;
  canvasRef: RefObject<HTMLCanvasElement | null>;
  preview: { w: number; h: number };
  tall: boolean;
  onDown: (e: PointerEvent<HTMLCanvasElement>) => void;
  onMove: (e: PointerEvent<HTMLCanvasElement>) => void;
  onUp: () => void;
  zona: boolean;
  setZona: (on: boolean) => void;
  warnings: readonly ThumbWarning[];
}

/** The preview canvas with the Shorts zones, the warnings and the variant's grade. */
export function ThumbFrame(p: ThumbFrameProps): ReactElement {
  const { v, tall, zona } = p;
  const baho = v.baho;
  return (
    <div className="pv-kadr">
      <div className="pv-kadr-ichi">
      <canvas
        ref={p.canvasRef}
        width={p.preview.w}
        height={p.preview.h}
        className={tall ? 'pv-canvas tor' : 'pv-canvas'}
        data-prevyu-canvas=""
        title={uiText('prevyu.surishIzoh')}
        onPointerDown={p.onDown}
        onPointerMove={p.onMove}
        onPointerUp={p.onUp}
        onPointerCancel={p.onUp}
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
          <input type="checkbox" data-prevyu-zona-korsat="" checked={zona} onChange={(e) => p.setZona(e.target.checked)} />
          {uiText('prevyu.zona.korsat')}
        </label>
      )}
      {p.warnings.length > 0 && (
        <ul className="seo-ogoh" data-prevyu-ogoh="">
          {p.warnings.map((w) => (
            <li key={w.kod}>{uiText(`prevyu.ogoh.${w.kod}`, { son: w.son ?? 0, kattalash: w.kattalash ?? 0, harflar: (w.harflar ?? []).join(', ') })}</li>
          ))}
        </ul>
      )}
      {baho && (
        <div className="pv-baho" data-prevyu-baho="">
          <span className={ballClass(baho.ball)}>{uiText('prevyu.ai.ball', { ball: baho.ball })}</span>
          <span>{baho.sabab}</span>
          {baho.tuzatish && <span>{uiText('prevyu.ai.tuzatish', { matn: baho.tuzatish })}</span>}
          {!gradeIsCurrent(v) && <span className="ogoh-matn">{uiText('prevyu.ai.eskirgan')}</span>}
        </div>
      )}
    </div>
  );
}

export interface BaseChoiceProps {
  v: ThumbVariant;
  rasmlar: readonly string[];
  pics: Readonly<Record<string, Picture | 'xato' | 'kutilmoqda'>>;
  tahrir: Patch;
  kadrdan: () => void;
  fayldan: () => void;
  rasmQosh: () => void;
}

/** The variant's base picture: a project picture, the play head's frame, a file, or a picture added to the project. */
export function BaseChoice({ v, rasmlar, pics, tahrir, kadrdan, fayldan, rasmQosh }: BaseChoiceProps): ReactElement {
  return (
    <>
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
        <button type="button" className="tugma" onClick={fayldan}>
          {uiText('prevyu.fayl')}
        </button>
        <button type="button" className="tugma" title={uiText('prevyu.qoshIzoh')} onClick={rasmQosh}>
          {uiText('prevyu.qosh')}
        </button>
      </div>
      {v.asos !== null && pics[baseKey(v.asos)] === 'xato' && <p className="xabar xato">{uiText('prevyu.yuklanmadi')}</p>}
    </>
  );
}

/** The variant's text, the suggestions, the look, size, zoom, colours and switches, and the output size. */
export function TextAndLook({ v, doc, tall, tahrir, ozgar, tinch }: { v: ThumbVariant; doc: ThumbDoc; tall: boolean; tahrir: Patch; ozgar: Change; tinch: TypingSettled }): ReactElement {
  return (
    <>
      <label className="maydon">
        <span>{uiText('prevyu.matn')}</span>
        <LimitedTextarea className="seo-qisqa" data-prevyu-matn="" title={uiText('prevyu.matnIzoh')} value={v.matn} limit={120} onKeyDown={tinch.onKeyDown} onText={(matn) => tahrir({ matn })} />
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
        <select value={doc.chiqish} data-prevyu-chiqish="" onChange={(e) => ozgar((d) => ({ ...d, chiqish: e.target.value as ThumbDoc['chiqish'] }))}>
          {outputSizes.map((o) => (
            <option key={o} value={o}>
              {uiText(`prevyu.${tall ? 'chiqishTor' : 'chiqish'}.${o}`)}
            </option>
          ))}
        </select>
      </label>
    </>
  );
}

export interface ThumbActionsProps {
  tanlangan: number;
  band: string | null;
  saqlangan: string | null;
  xabar: ThumbMessage;
  eksport: () => void;
  korsat: () => void;
  takliflar: () => void;
  baholash: () => void;
  konseptlar: () => void;
  /** The text fields' typing guard: the buttons that read them keep the focus in the field. */
  tinch: TypingSettled;
  qoldaJavob: { matn: string } | null;
  setQoldaMatn: (matn: string) => void;
  qoldaQoy: () => void;
  qoldaYop: () => void;
}

/** Export and show, the AI actions, the busy line and message, and the pasted reply of a manual request. */
export function ThumbActions(p: ThumbActionsProps): ReactElement {
  const { band, xabar, qoldaJavob } = p;
  return (
    <>
      <div className="seo-tugmalar pv-eksport">
        <button type="button" className="tugma asosiy-tugma" data-prevyu-eksport="" disabled={band !== null} onMouseDown={p.tinch.onMouseDown} onClick={() => p.eksport()}>
          {uiText('prevyu.eksport', { n: p.tanlangan + 1 })}
        </button>
        {p.saqlangan !== null && (
          <button type="button" className="tugma" onClick={p.korsat}>
            {uiText('prevyu.korsat')}
          </button>
        )}
      </div>
      <div className="seo-tugmalar">
        <button type="button" className="tugma" title={uiText('prevyu.ai.taklifIzoh')} disabled={band !== null} onMouseDown={p.tinch.onMouseDown} onClick={p.takliflar}>
          {uiText('prevyu.ai.taklif')}
        </button>
        <button type="button" className="tugma" title={uiText('prevyu.ai.bahoIzoh')} data-prevyu-baholash="" disabled={band !== null} onMouseDown={p.tinch.onMouseDown} onClick={p.baholash}>
          {uiText('prevyu.ai.baho')}
        </button>
        <button type="button" className="tugma" title={uiText('prevyu.ai.konseptIzoh')} data-prevyu-konsept="" disabled={band !== null} onMouseDown={p.tinch.onMouseDown} onClick={p.konseptlar}>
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
          <textarea className="seo-qisqa" placeholder={uiText('seo.javobJoy')} value={qoldaJavob.matn} onKeyDown={p.tinch.onKeyDown} onChange={(e) => p.setQoldaMatn(e.target.value)} />
          <div className="seo-tugmalar">
            <button type="button" className="tugma asosiy-tugma" disabled={qoldaJavob.matn.trim() === ''} data-prevyu-qolda-qoy="" onMouseDown={p.tinch.onMouseDown} onClick={() => p.qoldaQoy()}>
              {uiText('umumiy.saqlash')}
            </button>
            <button type="button" className="tugma" onClick={p.qoldaYop}>
              {uiText('prevyu.ai.yopish')}
            </button>
          </div>
        </div>
      )}
    </>
  );
}

export interface ConceptRow {
  id: string;
  matn: string;
  sorov: string;
}

/** The picture prompts of the thumbnail concepts, each with its text to put on the variant and a copy button. */
export function ConceptPrompts(p: { rows: readonly ConceptRow[]; shablonYoq: boolean; nusxalandi: string | null; nusxala: (id: string, matn: string) => void; tahrir: Patch }): ReactElement {
  return (
    <div className="seo-bolim pv-promptlar">
      <div className="seo-blok-bosh">
        <h3>{uiText('prevyu.promptlar')}</h3>
      </div>
      <p className="izoh">{uiText('prevyu.promptIzoh')}</p>
      {p.shablonYoq && p.rows.length > 0 && <p className="izoh">{uiText('prevyu.ai.shablonYoq')}</p>}
      {p.rows.length === 0 && <p className="izoh">{uiText('prevyu.promptYoq')}</p>}
      {p.rows.map((c) => (
        <div key={c.id} className="pv-konsept" data-prevyu-konsept-qator={c.id}>
          <div className="seo-blok-bosh">
            <strong>{c.id.replace(/^(ish|navbat)-/u, '')}</strong>
            <div className="seo-tugmalar">
              {c.matn !== '' && (
                <button type="button" className="tugma" title={uiText('prevyu.yozuvniQoyIzoh')} onClick={() => p.tahrir({ matn: c.matn })}>
                  {uiText('prevyu.yozuvniQoy', { matn: c.matn })}
                </button>
              )}
              <button type="button" className="tugma" onClick={() => p.nusxala(c.id, c.sorov)}>
                {p.nusxalandi === c.id ? uiText('seo.nusxalandi') : uiText('prevyu.nusxala')}
              </button>
            </div>
          </div>
          <p className="pv-konsept-sorov">{c.sorov}</p>
        </div>
      ))}
    </div>
  );
}
