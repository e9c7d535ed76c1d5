// Small form fields shared by the library screens: a labelled text, number, long text and choice.
import { Plus } from 'lucide-react';
import type { ReactElement, ReactNode } from 'react';
import { uiText, type TextKey } from '../matnlar';
import type { LibraryDocName } from '../kutubxona';
import { LimitedInput, LimitedTextarea } from '../ui/LimitedText';
import type { TypingSettled } from '../ui/useTypingSettled';
import { docStateText, type DocState, type Notice } from './hujjat';

interface Base {
  yorliq: string;
  nom: string;
  izoh?: ReactNode;
  ochiq?: boolean;
}

/** A one-line text cut to its limit as the user types. */
export function TextField({ yorliq, nom, izoh, qiymat, max, ozgar, ochiq = true, joy }: Base & { qiymat: string; max: number; ozgar: (v: string) => void; joy?: string }): ReactElement {
  return (
    <label className="maydon">
      <span>{uiText(yorliq)}</span>
      <LimitedInput type="text" name={nom} value={qiymat} limit={max} placeholder={joy} disabled={!ochiq} onText={ozgar} />
      {izoh !== undefined && <small className="izoh">{izoh}</small>}
    </label>
  );
}

export function NumberField({ yorliq, nom, izoh, qiymat, min, max, ozgar, ochiq = true }: Base & { qiymat: number; min: number; max: number; ozgar: (v: number) => void }): ReactElement {
  return (
    <label className="maydon">
      <span>{uiText(yorliq)}</span>
      <input
        type="number"
        name={nom}
        value={qiymat}
        min={min}
        max={max}
        disabled={!ochiq}
        onChange={(e) => {
          const v = Number(e.target.value);
          if (Number.isFinite(v)) ozgar(Math.min(max, Math.max(min, Math.round(v))));
        }}
      />
      {izoh !== undefined && <small className="izoh">{izoh}</small>}
    </label>
  );
}

/** A long text with its length against its limit. */
export function LongTextField({ yorliq, nom, izoh, qiymat, max, ozgar, ochiq = true, qatorlar = 4 }: Base & { qiymat: string; max: number; ozgar: (v: string) => void; qatorlar?: number }): ReactElement {
  return (
    <label className="maydon kx-uzun">
      <span>
        {uiText(yorliq)} <small className="kx-hisob">{uiText('shablon.belgilar', { soni: [...qiymat].length, max })}</small>
      </span>
      <LimitedTextarea name={nom} value={qiymat} limit={max} rows={qatorlar} readOnly={!ochiq} onText={ozgar} />
      {izoh !== undefined && <small className="izoh">{izoh}</small>}
    </label>
  );
}

export interface Option {
  qiymat: string;
  matn: string;
}

export function ChoiceField({ yorliq, nom, izoh, qiymat, variantlar, guruhlar, ozgar, ochiq = true }: Base & { qiymat: string; variantlar?: Option[]; guruhlar?: { sarlavha: string; variantlar: Option[] }[]; ozgar: (v: string) => void }): ReactElement {
  return (
    <label className="maydon">
      <span>{uiText(yorliq)}</span>
      <select name={nom} value={qiymat} disabled={!ochiq} onChange={(e) => ozgar(e.target.value)}>
        {variantlar?.map((v) => (
          <option key={v.qiymat} value={v.qiymat}>
            {v.matn}
          </option>
        ))}
        {guruhlar?.map((g) => (
          <optgroup key={g.sarlavha} label={g.sarlavha}>
            {g.variantlar.map((v) => (
              <option key={v.qiymat} value={v.qiymat}>
                {v.matn}
              </option>
            ))}
          </optgroup>
        ))}
      </select>
      {izoh !== undefined && <small className="izoh">{izoh}</small>}
    </label>
  );
}

/**
 * The options of an enumeration, each labelled by its dictionary key (a prefix, a dot and the value).
 * The keys of a closed set of values must be in the dictionary.
 */
export function optionsOf<V extends string>(values: readonly V[], kalit: (qiymat: V) => string extends V ? string : TextKey): Option[] {
  return values.map((v) => ({ qiymat: v, matn: uiText<string>(kalit(v)) }));
}

export function NoticeLine({ xabar }: { xabar: Notice | null }): ReactElement | null {
  if (!xabar) return null;
  return (
    <p className={xabar.xato ? 'xabar xato' : 'xabar'} role="status" data-kx-xabar="">
      {xabar.matn}
    </p>
  );
}

/** Why a library document could not be read (broken or from a newer version); nothing when it was. */
export function DocStateLine({ doc, state }: { doc: LibraryDocName; state: DocState<unknown> }): ReactElement | null {
  const holatMatni = docStateText(doc, state);
  if (!holatMatni) return null;
  return (
    <p className="xabar xato" role="status" data-hujjat-holati="">
      {uiText(...holatMatni)}
    </p>
  );
}

/** A test hook on a button: `data-<belgi>-<amal>`. */
const hook = (belgi: string, amal: string) => ({ [`data-${belgi}-${amal}`]: '' });

interface ListHeadProps {
  sarlavha: string;
  izoh?: string;
  /** The create button's text, its hook prefix and its action; the button shows only while entries may be written. */
  yangi: string;
  belgi: string;
  yarat: (() => void) | null;
  doc: LibraryDocName;
  state: DocState<unknown>;
  xabar: Notice | null;
}

/** A library list's title with its create button, then the document's state line and the screen's message. */
export function ListHead({ sarlavha, izoh, yangi, belgi, yarat, doc, state, xabar }: ListHeadProps): ReactElement {
  const nom = <h1>{uiText(sarlavha)}</h1>;
  return (
    <>
      <div className="sarlavha">
        {izoh === undefined ? (
          nom
        ) : (
          <div>
            {nom}
            <p className="izoh">{uiText(izoh)}</p>
          </div>
        )}
        {yarat && (
          <button type="button" className="tugma asosiy-tugma" onClick={yarat} {...hook(belgi, 'yangi')}>
            <Plus /> {uiText(yangi)}
          </button>
        )}
      </div>
      <DocStateLine doc={doc} state={state} />
      <NoticeLine xabar={xabar} />
    </>
  );
}

/** An entry form's title with its actions, an optional note, and why the last save was refused. */
export function FormHead({
  sarlavha,
  izoh,
  xato,
  saqlanmagan = false,
  children,
}: {
  sarlavha: string;
  izoh?: ReactNode;
  xato: string | null;
  /** The form holds an entry typed on a page that went, not saved. */
  saqlanmagan?: boolean;
  children: ReactNode;
}): ReactElement {
  return (
    <>
      <div className="sarlavha">
        <h1>{sarlavha}</h1>
        <div className="amallar">{children}</div>
      </div>
      {saqlanmagan && (
        <p className="xabar ogoh" data-saqlanmagan="">
          {uiText('qoralama.saqlanmagan')}
        </p>
      )}
      {izoh}
      {xato !== null && (
        <p className="xabar xato" role="status" data-kx-xato="">
          {xato}
        </p>
      )}
    </>
  );
}

interface SaveProps {
  belgi: string;
  /** The typing guard of the form, whose keydown is on the form around its fields. */
  tinch: TypingSettled;
  /** Saves what the form holds; a press while it works does nothing. */
  saqla: () => Promise<unknown>;
}

/** An entry form's save: it reads the form once the fields' last keys are in, and keeps the focus in the field. */
export function SaveButton({ belgi, tinch, saqla }: SaveProps): ReactElement {
  return (
    <button type="button" className="tugma asosiy-tugma" onMouseDown={tinch.onMouseDown} onClick={tinch.harakat('saqla', saqla)} {...hook(belgi, 'saqla')}>
      {uiText('umumiy.saqlash')}
    </button>
  );
}

/** An entry form's cancel and save buttons. */
export function CancelSave({ bekor, ...save }: SaveProps & { bekor: () => void }): ReactElement {
  return (
    <>
      <button type="button" className="tugma" onClick={bekor}>
        {uiText('umumiy.bekor')}
      </button>
      <SaveButton {...save} />
    </>
  );
}
