// The editor panel of the extended view: the AI editor's check and fact check, the machine's own
// findings beside the AI report, a fix per section, one fix batch over every section, and hiding.
import type { ReactElement, ReactNode } from 'react';
import { aiModelChoices, type AiTextService } from '../ai/sozlamaModeli';
import { uiText } from '../matnlar';
import type { ScriptWork, WorkService } from './ish';
import { editorPanelLists, hideIssue, scoreLevel, type PanelIssue } from './muharrir';
import { sectionsToFix } from './quvur';
import type { StageButton, StageRunner } from './ekranTurlari';
import type { Stage } from './promptlar';
import { findQuote } from './tekshiruv';
import { cutUnits } from './qiymat';

export interface EditorPanelProps {
  work: ScriptWork;
  xizmat: WorkService | null;
  runner: StageRunner;
  edit: (f: (w: ScriptWork) => ScriptWork) => void;
  /** One fix batch over every section worth a fix, then the checks again. */
  hammasi: () => void;
  xabar: (m: string[]) => void;
  /** The unusable-reply boxes of the editor's stages. */
  broken: ReactNode;
  tugma: StageButton;
  /** The request note beside a stage's button, or null without a service. */
  izoh: (stage: Stage) => string | null;
}

const quietKinds = new Set(['kirill', 'izoh', 'ogBelgi']);

/** Selects the quoted words in the script box and scrolls to them. */
function showQuote(skript: string, iqtibos: string): boolean {
  const range = findQuote(skript, iqtibos);
  const box = document.querySelector<HTMLTextAreaElement>('[data-ss-skript-matn]');
  if (range === null || box === null) return false;
  box.focus();
  box.setSelectionRange(range[0], range[1]);
  const before = skript.slice(0, range[0]).split('\n').length - 1;
  const lineHeight = parseFloat(getComputedStyle(box).lineHeight) || 20;
  box.scrollTop = Math.max(0, before * lineHeight - box.clientHeight / 3);
  box.scrollIntoView({ block: 'nearest' });
  return true;
}

export function EditorPanel({ work, xizmat, runner, edit, hammasi, xabar, broken, tugma, izoh }: EditorPanelProps): ReactElement | null {
  if (work.skript.trim() === '') return null;
  const lists = editorPanelLists(work);
  const report = work.tekshiruv;
  const toFix = xizmat !== null ? sectionsToFix(work, false).length : 0;
  const band = runner.band;

  const issueRow = (p: PanelIssue) => {
    const { issue } = p;
    const quote = issue.iqtibos !== '' && !(issue.kod && quietKinds.has(issue.kod));
    return (
      <li key={p.key} className={issue.jiddiy ? 'mh-kamchilik jiddiy' : 'mh-kamchilik'} data-mh-kamchilik={issue.kod ?? issue.tur}>
        <div className="mh-belgilar">
          <span className="mh-daraja">{uiText(issue.jiddiy ? 'muharrir.jiddiy' : 'muharrir.kichik')}</span>
          <span>{uiText(`muharrir.tur.${issue.tur}`)}</span>
          <span className="izoh">{issue.bolim || uiText('muharrir.butun')}</span>
        </div>
        <p>{issue.kod ? uiText(`muharrir.kod.${issue.kod}`, { iqtibos: issue.iqtibos, son: issue.son ?? 0 }) : issue.muammo}</p>
        {quote && <p className="mh-iqtibos">«{issue.iqtibos}»</p>}
        {issue.taklif !== '' && <p className="izoh">{uiText('muharrir.taklif', { matn: issue.taklif })}</p>}
        <div className="usullar-qator">
          {p.tuzat !== null && (
            <button type="button" className="tugma asosiy-tugma" data-mh-tuzat={p.tuzat} disabled={band} onClick={() => runner.stage({ qadam: 'tuzat', bob: p.tuzat! })}>
              {uiText('muharrir.tuzat')}
            </button>
          )}
          {p.tuzat !== null && izoh({ qadam: 'tuzat', bob: p.tuzat }) !== null && <span className="izoh ss-taxmin">{izoh({ qadam: 'tuzat', bob: p.tuzat })}</span>}
          {issue.iqtibos !== '' && (
            <button type="button" className="tugma" onClick={() => !showQuote(work.skript, issue.iqtibos) && xabar([uiText('muharrir.topilmadi')])}>
              {uiText('muharrir.korsat')}
            </button>
          )}
          <button type="button" className="tugma" data-mh-etiborsiz="" disabled={band} onClick={() => edit((w) => hideIssue(w, p.key))}>
            {uiText('muharrir.etiborsiz')}
          </button>
        </div>
      </li>
    );
  };

  return (
    <section className="karta ss-bolim" data-ss-muharrir="">
      <div className="ss-bolim-bosh">
        <h3>{uiText('muharrir.sarlavha')}</h3>
        <div className="usullar-qator">
          {tugma({ qadam: 'tekshir', bob: 0 }, uiText(report ? 'muharrir.qayta' : 'muharrir.tugma'))}
          {tugma({ qadam: 'fakt', bob: 0 }, uiText(report?.faktXulosa !== undefined ? 'muharrir.faktQayta' : 'muharrir.faktTugma'))}
        </div>
      </div>
      <p className="izoh">{uiText('muharrir.izoh')}</p>
      {xizmat !== null && xizmat !== 'qolda' && (
        <label className="maydon mh-model">
          <span>{uiText('muharrir.model')}</span>
          <EditorModelField xizmat={xizmat} model={work.sozlama.muharrirModel} band={band} edit={edit} />
          {work.sozlama.muharrirModel.trim() === '' && <span className="izoh">{uiText('muharrir.modelTavsiya')}</span>}
        </label>
      )}
      {broken}
      {toFix > 0 && (
        <div className="usullar-qator">
          <button type="button" className="tugma asosiy-tugma" data-mh-hammasi="" disabled={band} onClick={hammasi}>
            {uiText('muharrir.hammasi')}
          </button>
          <span className="izoh">{uiText('muharrir.hammasiIzoh', { son: toFix })}</span>
        </div>
      )}

      <h4 data-mh-dastur="">{lists.local.length > 0 ? uiText('muharrir.dastur', { son: lists.local.length }) : uiText('muharrir.dasturToza')}</h4>
      {lists.local.length > 0 && <ul className="mh-royxat">{lists.local.map(issueRow)}</ul>}

      {report !== null && (
        <>
          <h4 data-mh-ai="">
            {uiText('muharrir.ai', { son: lists.ai.length })}
            {report.baho !== null && <span className={`mh-baho ${scoreLevel(report.baho)}`}>{uiText('muharrir.baho', { baho: report.baho })}</span>}
          </h4>
          {lists.eskirgan && <p className="ogoh" data-mh-eskirgan="">{uiText('muharrir.eskirgan')}</p>}
          {report.xulosa !== '' && <p>{report.xulosa}</p>}
          {report.faktXulosa !== undefined && <p className="izoh">{uiText('muharrir.faktXulosa', { matn: report.faktXulosa || uiText('muharrir.faktToza') })}</p>}
          {lists.ai.length > 0 ? <ul className="mh-royxat">{lists.ai.map(issueRow)}</ul> : <p className="izoh">{uiText('muharrir.toza')}</p>}
        </>
      )}

      {lists.yashirin > 0 && (
        <p className="izoh" data-mh-yashirin="">
          {uiText('muharrir.yashirin', { son: lists.yashirin })}{' '}
          <button type="button" className="tugma" disabled={band} onClick={() => edit((w) => ({ ...w, yashirin: [] }))}>
            {uiText('muharrir.qaytar')}
          </button>
        </p>
      )}
    </section>
  );
}

/**
 * The editor's own model: for a service with suggested models a choice of "the script's model", the
 * suggestions and the stored value when it is none of them; otherwise a free field (100 characters).
 */
export function EditorModelField({ xizmat, model, band, edit }: { xizmat: AiTextService; model: string; band: boolean; edit: EditorPanelProps['edit'] }): ReactElement {
  const set = (muharrirModel: string) => edit((w) => ({ ...w, sozlama: { ...w.sozlama, muharrirModel } }));
  const tavsiyalar = aiModelChoices[xizmat];
  if (tavsiyalar.length === 0) {
    return (
      <input
        type="text"
        maxLength={100}
        value={model}
        placeholder={uiText('muharrir.modelBir')}
        disabled={band}
        data-mh-model=""
        onChange={(e) => set(cutUnits(e.target.value, 100))}
        onBlur={() => edit((w) => ({ ...w, sozlama: { ...w.sozlama, muharrirModel: w.sozlama.muharrirModel.trim() } }))}
      />
    );
  }
  const variantlar = model === '' || tavsiyalar.includes(model) ? tavsiyalar : [...tavsiyalar, model];
  return (
    <select value={model} disabled={band} data-mh-model="" onChange={(e) => set(e.target.value)}>
      <option value="">{uiText('muharrir.modelBir')}</option>
      {variantlar.map((m) => (
        <option key={m} value={m}>
          {m}
        </option>
      ))}
    </select>
  );
}
