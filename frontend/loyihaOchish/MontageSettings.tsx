// The opened project's montage settings: its drawing style (applied to the styled text and shape
// clips as one edit) and its channel. The style and channel lists follow their documents: a channel
// made or a style changed in another section or page shows without reopening the card.
import { useEffect, useState, type ReactElement } from 'react';
import { readDocument } from '../kopruk/hujjatlar';
import { channelsDocument, userStylesDocument, type ChannelProfile } from '../kutubxona';
import { builtinStyles } from '../kutubxona/tayyorUslublar';
import { uiText } from '../matnlar';
import { applyProjectStyle, countStyledClips, type ProjectDoc, type VisualStyle } from '../project';
import { useFollowedDocument, useFollowedList } from '../ui/useFollowedDocument';

export interface MontageSettingsProps {
  loyiha: ProjectDoc;
  band: boolean;
  /** Stores one edit of the project, laid onto the project as it is when written. */
  ozgartir: (f: (now: ProjectDoc) => ProjectDoc) => void;
}

const noStyle = '';

/** The styles to choose from: built-in, then own, then the project's own when it is among neither. */
export function styleChoices(ozlari: readonly VisualStyle[], joriy: VisualStyle | null): VisualStyle[] {
  const royxat: VisualStyle[] = [...(builtinStyles as readonly VisualStyle[]), ...ozlari.filter((u) => !builtinStyles.some((b) => b.id === u.id))];
  if (joriy !== null && !royxat.some((u) => u.id === joriy.id)) royxat.push(joriy);
  return royxat;
}

export function MontageSettings({ loyiha, band, ozgartir }: MontageSettingsProps): ReactElement {
  const ozlari = useFollowedList(userStylesDocument) as VisualStyle[];
  const kanalHujjat = useFollowedDocument(channelsDocument);
  // A channel list that cannot be read leaves the select usable without it.
  const kanallar: ChannelProfile[] | null = kanalHujjat.holat === 'oqildi' ? kanalHujjat.qiymat.list : kanalHujjat.holat === 'xato' ? [] : null;
  const [tanlov, setTanlov] = useState<string>(loyiha.uslub?.id ?? noStyle);
  const [hammasiga, setHammasiga] = useState(false);

  // An own style is applied with its values as stored when the button is pressed.
  const qolla = async () => {
    let uslub = tanlangan;
    if (uslub !== null && !builtinStyles.some((b) => b.id === uslub!.id)) {
      const id = uslub.id;
      const stored = await readDocument(userStylesDocument).then(
        (d) => d.qiymat.list.find((u) => u.id === id) as VisualStyle | undefined,
        () => undefined,
      );
      uslub = stored ?? uslub;
    }
    ozgartir((now) => applyProjectStyle(now, uslub, hammasiga).loyiha);
  };

  useEffect(() => setTanlov(loyiha.uslub?.id ?? noStyle), [loyiha.uslub?.id]);

  const uslublar = styleChoices(ozlari, loyiha.uslub);
  const tanlangan = tanlov === noStyle ? null : (uslublar.find((u) => u.id === tanlov) ?? null);
  const natija = applyProjectStyle(loyiha, tanlangan, hammasiga);
  const soni = countStyledClips(loyiha, hammasiga && tanlangan !== null);
  const kanalYoq = loyiha.kanalId !== null && kanallar !== null && !kanallar.some((k) => k.id === loyiha.kanalId);

  return (
    <section className="montaj-sozlama" data-montaj-sozlama="">
      <div className="ms-qator" data-uslub-sozlama="">
        <label className="ms-maydon" title={uiText('loyiha.uslubIzoh')}>
          <span>{loyiha.uslub === null ? uiText('tts.uslubsiz') : uiText('loyiha.uslub', { nom: loyiha.uslub.nom })}</span>
          <select value={tanlov} disabled={band} data-uslub-tanla="" onChange={(e) => setTanlov(e.target.value)}>
            <option value={noStyle}>{uiText('tts.uslubsiz')}</option>
            {uslublar.map((u) => (
              <option key={u.id} value={u.id}>
                {u.nom}
              </option>
            ))}
          </select>
        </label>
        {tanlangan !== null && (
          <label className="ms-belgi">
            <input type="checkbox" checked={hammasiga} disabled={band} data-uslub-hammasi="" onChange={(e) => setHammasiga(e.target.checked)} />
            {uiText('loyiha.uslubHammasi')}
          </label>
        )}
        {soni > 0 && (
          <small className="izoh" data-uslub-soni="">
            {uiText('loyiha.uslubSoni', { soni })}
          </small>
        )}
        <button type="button" className="tugma" data-uslub-qolla="" disabled={band || natija.loyiha === loyiha} onClick={() => void qolla()}>
          {uiText('loyiha.uslubQolla')}
        </button>
      </div>
      <label className="ms-maydon" title={uiText('loyiha.kanalIzoh')}>
        <span>{uiText('loyiha.kanal')}</span>
        <select
          value={loyiha.kanalId ?? ''}
          disabled={band || kanallar === null}
          data-kanal-tanla=""
          onChange={(e) => {
            const kanalId = e.target.value === '' ? null : e.target.value;
            if (kanalId !== loyiha.kanalId) ozgartir((now) => (now.kanalId === kanalId ? now : { ...now, kanalId }));
          }}
        >
          <option value="">{uiText('loyiha.kanalYoq')}</option>
          {kanalYoq && <option value={loyiha.kanalId!}>{uiText('loyiha.kanalTopilmadi')}</option>}
          {(kanallar ?? []).map((k) => (
            <option key={k.id} value={k.id}>
              {k.nom}
            </option>
          ))}
        </select>
      </label>
    </section>
  );
}
