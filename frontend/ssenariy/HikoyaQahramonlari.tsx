// The story cast picker: which recurring character stands for each of the story's people (MAIN, A,
// B), so that every picture of a person shows the same character.
import { PersonStanding, X } from 'lucide-react';
import { useId, type ReactElement } from 'react';
import { characterCard, type RecurringCharacter, type StoryCastEntry } from '../kutubxona';
import { uiText } from '../matnlar';
import type { ScriptWork } from './ish';
import { addCastMember, castChoices, castFromPlan, nextCastRole, updateCastEntry } from './qahramonTanlash';

export interface StoryCastPickerProps {
  work: ScriptWork;
  /** The user's own characters. */
  personajlar: readonly RecurringCharacter[];
  band: boolean;
  edit: (f: (w: ScriptWork) => ScriptWork) => void;
}

function CastPicture({ character }: { character: RecurringCharacter | undefined }): ReactElement {
  const card = character ? characterCard(character.id, character.tur) : null;
  return (
    <span className="qh-muqova" style={card ? { background: card.fon } : undefined} aria-hidden="true">
      {card?.rasm ? <img src={card.rasm} alt="" /> : <PersonStanding size={18} />}
    </span>
  );
}

export function StoryCastPicker({ work, personajlar, band, edit }: StoryCastPickerProps): ReactElement {
  const listId = useId();
  const shablon = work.sozlama.shablon;
  const choices = castChoices(shablon, personajlar);
  const cast = work.qahramonlar;
  const next = nextCastRole(cast);
  const people = (work.reja?.personajlar ?? []).map((p) => p.ism).filter((n) => n.trim() !== '');
  const setCast = (f: (c: StoryCastEntry[]) => StoryCastEntry[]) => edit((w) => ({ ...w, qahramonlar: f(w.qahramonlar) }));

  return (
    <section className="karta ss-bolim" data-ss-qahramonlar="">
      <div className="ss-bolim-bosh">
        <h3>{uiText('qahramon.sarlavha')}</h3>
        <div className="usullar-qator">
          {next !== null && (
            <button
              type="button"
              className="tugma"
              data-qahramon-qosh={next}
              disabled={band || choices.length === 0}
              onClick={() => setCast((c) => addCastMember(c, work.reja, shablon, choices))}
            >
              {uiText('qahramon.qosh', { rol: next })}
            </button>
          )}
          {people.length > 0 && (
            <button type="button" className="tugma" data-qahramon-toldir="" disabled={band} onClick={() => setCast((c) => castFromPlan(c, work.reja, shablon, personajlar))}>
              {uiText('qahramon.toldir')}
            </button>
          )}
        </div>
      </div>
      <p className="izoh">{uiText('qahramon.izoh')}</p>
      {cast.length === 0 ? (
        <p className="izoh" data-qahramon-bosh="">
          {uiText('qahramon.bosh')}
        </p>
      ) : (
        <div className="ss-royxat">
          {cast.map((e) => {
            const character = choices.find((c) => c.id === e.personajId);
            return (
              <div key={e.rol} className="qh-qator" data-qahramon={e.rol}>
                <span className="qh-rol">{e.rol}</span>
                <CastPicture character={character} />
                <input
                  type="text"
                  list={listId}
                  maxLength={60}
                  value={e.ism}
                  aria-label={uiText('qahramon.ism')}
                  placeholder={e.rol === 'MAIN' ? uiText('qahramon.ismMain') : uiText('qahramon.ism')}
                  disabled={band}
                  data-qahramon-ism=""
                  onChange={(ev) => setCast((c) => updateCastEntry(c, e.rol, { ism: ev.target.value }))}
                />
                <select
                  value={e.personajId}
                  aria-label={uiText('qahramon.personaj')}
                  disabled={band}
                  data-qahramon-personaj=""
                  onChange={(ev) => setCast((c) => updateCastEntry(c, e.rol, { personajId: ev.target.value }))}
                >
                  {character === undefined && <option value={e.personajId}>{uiText('qahramon.topilmadi')}</option>}
                  {choices.map((c) => (
                    <option key={c.id} value={c.id}>
                      {c.nom}
                    </option>
                  ))}
                </select>
                <span className="izoh qh-flow" title={character?.referensNomi}>
                  {character ? uiText('personaj.flowNomi', { nom: character.referensNomi }) : ''}
                </span>
                <button
                  type="button"
                  className="ik-tugma"
                  title={uiText('umumiy.ochirish')}
                  aria-label={uiText('umumiy.ochirish')}
                  disabled={band}
                  onClick={() => setCast((c) => c.filter((x) => x.rol !== e.rol))}
                >
                  <X size={16} aria-hidden="true" />
                </button>
              </div>
            );
          })}
        </div>
      )}
      <datalist id={listId}>
        {people.map((n) => (
          <option key={n} value={n} />
        ))}
      </datalist>
    </section>
  );
}
