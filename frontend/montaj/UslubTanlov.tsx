// The drawing-style choice of a text or shape clip, and the offer to bring the project's clips of a
// user style up to its stored version, with how many clips it changed.
import { useState, type ReactElement } from 'react';
import { builtinStyles, findStyle, resolveProjectStyle, styleIfChanged, userStylesDocument, type VisualStyle } from '../kutubxona';
import { reapplyStyle } from '../project/tahrir/uslublar';
import type { Clip, ProjectDoc, SettingsPatch } from '../project/turlar';
import { styleSettingsOf } from '../project/uslub';
import { uiText } from '../matnlar';
import { useFollowedList } from '../ui/useFollowedDocument';
import type { Edit } from './uskunaTurlari';

export interface StyleChoiceProps {
  klip: Clip;
  tahrir: (f: Edit) => void;
  /** Writes the style fields into this clip. */
  qoy: (loyiha: ProjectDoc, yamoq: SettingsPatch) => ProjectDoc;
}

export function StyleChoice({ klip, tahrir, qoy }: StyleChoiceProps): ReactElement {
  // The user's own styles as stored now (an unreadable list counts as none): one made or edited in
  // the styles section or another page is offered, and its update shown, without reopening the clip.
  const ozlari: readonly VisualStyle[] = useFollowedList(userStylesDocument);
  // The report of the last update, kept while the same clip is shown.
  const [yangilandi, setYangilandi] = useState<{ klip: string; soni: number } | null>(null);
  const id = typeof klip.sozlama.uslub === 'string' ? klip.sozlama.uslub : '';
  const joriy = resolveProjectStyle(klip.sozlama);
  const tanish = id === '' || findStyle(id, ozlari) !== null;
  const eskirgan = styleIfChanged(joriy, ozlari);
  return (
    <>
      <label className="maydon" title={uiText('shakl.uslubIzoh')}>
        <span>{uiText('shakl.uslub')}</span>
        <select
          value={id}
          data-uslub-tanlov=""
          onChange={(e) => {
            const tanlov = e.target.value === '' ? null : findStyle(e.target.value, ozlari);
            if (e.target.value !== '' && tanlov === null) return;
            tahrir((l) => qoy(l, styleSettingsOf(tanlov)));
          }}
        >
          <option value="">{uiText('shakl.uslubsiz')}</option>
          {builtinStyles.map((u) => (
            <option key={u.id} value={u.id}>
              {u.nom}
            </option>
          ))}
          {ozlari.length > 0 && (
            <optgroup label={uiText('uslublar.oz')}>
              {ozlari.map((u) => (
                <option key={u.id} value={u.id}>
                  {u.nom}
                </option>
              ))}
            </optgroup>
          )}
          {!tanish && <option value={id}>{joriy?.nom ?? id}</option>}
        </select>
      </label>
      {eskirgan && (
        <button
          type="button"
          className="tugma"
          data-uslub-yangila=""
          onClick={() => {
            let soni = 0;
            tahrir((l) => {
              const r = reapplyStyle(l, eskirgan);
              soni = r.soni;
              return r.loyiha;
            });
            setYangilandi({ klip: klip.id, soni });
          }}
        >
          {uiText('uslub.eskirgan', { nom: eskirgan.nom })}
        </button>
      )}
      {yangilandi?.klip === klip.id && (
        <small className="izoh" role="status" data-uslub-yangilandi="">
          {uiText('uslub.yangilandi', { soni: yangilandi.soni })}
        </small>
      )}
    </>
  );
}
