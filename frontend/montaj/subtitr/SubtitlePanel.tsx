// The media panel's subtitle tab: how many automatic subtitle lines the project has, automatic
// subtitles from the stored word timing in a line length and a ready look, and the import of an SRT file.
import { Captions, FileText } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { getBaseName } from '../../project/nomlar';
import type { ProjectDoc } from '../../project/turlar';
import { errorText } from '../../kopruk/buyruqlar/asos';
import { invokeSrtOqi, invokeSrtTanla } from '../../kopruk/buyruqlar/montaj';
import { invokeSozlarOqi } from '../../kopruk/buyruqlar/ovoz';
import { uiText } from '../../matnlar';
import { readWordTimingDoc } from '../../ovoz/sozlarHujjati';
import type { Edit, Operation } from '../useEditorState';
import { isAutoSubtitle, placeAutoSubtitles, readAutoSubtitleInfo, type AutoSubtitleResult } from './joylash';
import { defaultSubtitlePreset, findLook, lookGroups, lookSettings, subtitlePresets } from './korinishlar';
import { LineLengthSelect } from '../../ui/SatrUzunligi';
import type { LineLength } from './satrlar';
import { parseSrtBytes } from './srt';
import { importSrtCues } from './srtImport';
import { MediaAction } from '../MediaAmal';

export interface SubtitlePanelProps {
  papka: string;
  loyiha: ProjectDoc;
  tahrir: (f: Edit) => boolean | void;
  /** Runs an operation on the project as it is then, as one edit, and answers its report. */
  amal: <R extends { loyiha: ProjectDoc }>(f: Operation<R>) => R;
  xabar: (matn: string) => void;
  /** The channel's subtitle element. */
  kanalSubtitr: string;
  /** Null outside the desktop window. */
  yoqiq: boolean;
}

/** Reads an SRT file and adds its cues as one edit; the report goes to the editor's message line. */
export async function importSrtFile(yol: string, loyiha: ProjectDoc, element: string, tahrir: (f: Edit) => boolean | void, xabar: (m: string) => void): Promise<void> {
  try {
    const srt = parseSrtBytes(await invokeSrtOqi(yol));
    const r = importSrtCues(loyiha, srt, element, getBaseName(yol));
    // The file was read after the editor stopped holding its project: nothing was added.
    if (r.loyiha !== loyiha && tahrir((l) => importSrtCues(l, srt, element, getBaseName(yol)).loyiha) === false) return xabar(uiText('montaj.tutishOyna'));
    xabar(r.xabar);
  } catch (x) {
    xabar(errorText(x));
  }
}

export function subtitleReport(r: AutoSubtitleResult): string {
  if (r.xato === 'qulf') return uiText('subtitr.qulf');
  if (r.xato === 'bosh') return uiText('subtitr.bosh');
  const q = [uiText('subtitr.natija', { son: r.son })];
  if (r.kotarildi > 0) q.push(uiText('subtitr.kotarildi', { son: r.kotarildi }));
  if (r.tushmadi > r.ovozsiz) q.push(uiText('subtitr.tushmadi', { son: r.tushmadi - r.ovozsiz }));
  if (r.ovozsiz > 0) q.push(uiText('subtitr.ovozsiz', { son: r.ovozsiz }));
  if (r.ustma > 0) q.push(uiText('subtitr.ustma', { son: r.ustma }));
  return q.join(' ');
}

/**
 * The narration panel's report of the lines it placed: the panel's own lines, as a warning when
 * words of a deleted voice clip were left out.
 */
export function narrationSubtitleReport(r: AutoSubtitleResult): { matn: string; ogoh: boolean } {
  return { matn: subtitleReport(r), ogoh: r.xato !== null || r.ovozsiz > 0 };
}

/** A choice among the ready looks, grouped, with the recommended one starred. */
export function SubtitleLookSelect({ qiymat, tavsiya, ozgar, disabled = false }: { qiymat: string; tavsiya: string; ozgar: (id: string) => void; disabled?: boolean }): ReactElement {
  return (
    <select value={qiymat} disabled={disabled} onChange={(e) => ozgar(e.target.value)} data-subtitr-korinish="">
      {lookGroups.map((g) => (
        <optgroup key={g} label={uiText(`tayyor.guruh.${g}`)}>
          {subtitlePresets
            .filter((l) => l.guruh === g)
            .map((l) => (
              <option key={l.id} value={l.id} title={l.id === tavsiya ? uiText('tayyor.tavsiyaIzoh') : undefined}>
                {l.id === tavsiya ? '★ ' : ''}
                {uiText(`tayyor.${l.id}`)}
              </option>
            ))}
        </optgroup>
      ))}
    </select>
  );
}

export function SubtitlePanel(p: SubtitlePanelProps): ReactElement {
  const mavjud = readAutoSubtitleInfo(p.loyiha);
  const qatorlar = p.loyiha.kliplar.filter(isAutoSubtitle).length;
  const [uzunlik, setUzunlik] = useState<LineLength>(mavjud?.uzunlik ?? 'orta');
  const tavsiya = defaultSubtitlePreset({ kanalSubtitr: p.kanalSubtitr, nisbat: p.loyiha.nisbat });
  const [korinish, setKorinish] = useState('karaoke-sariq');
  const [band, setBand] = useState(false);

  const yarat = async () => {
    setBand(true);
    try {
      const { hujjat } = readWordTimingDoc(await invokeSozlarOqi(p.papka));
      const natija = hujjat.natija;
      if (!natija) {
        p.xabar(uiText('subtitr.bosh'));
        return;
      }
      const nutq = new Map(hujjat.tahlil.map((f) => [f.yol, f.oraliq]));
      const look = findLook(korinish) ?? findLook('karaoke-sariq')!;
      // The reading above awaited: the lines are laid on, and reported from, the project as it is now.
      const r = p.amal((l) => {
        const variant = { uzunlik, element: look.element, uslub: lookSettings(look, l.nisbat), nom: uiText('srt.yolak') };
        return placeAutoSubtitles(l, natija, (y) => nutq.get(y), variant);
      });
      p.xabar(subtitleReport(r));
    } catch (x) {
      p.xabar(errorText(x));
    } finally {
      setBand(false);
    }
  };

  const srt = async () => {
    const yol = await invokeSrtTanla(uiText('srt.sarlavha')).catch((x) => {
      p.xabar(errorText(x));
      return null;
    });
    if (yol) await importSrtFile(yol, p.loyiha, p.kanalSubtitr, p.tahrir, p.xabar);
  };

  return (
    <div className="mp-subtitr" data-subtitr-panel="">
      <p className="mp-bosh-matn izoh">{uiText('subtitr.izoh')}</p>
      {qatorlar > 0 && (
        <p className="izoh" data-subtitr-tayyor="">
          {uiText('subtitr.tayyor', { son: qatorlar })}
        </p>
      )}
      <label className="mp-maydon">
        <span>{uiText('subtitr.uzunlik')}</span>
        <LineLengthSelect qiymat={uzunlik} ozgar={setUzunlik} />
      </label>
      <label className="mp-maydon">
        <span>{uiText('subtitr.shablon')}</span>
        <SubtitleLookSelect qiymat={korinish} tavsiya={tavsiya} ozgar={setKorinish} />
      </label>
      <MediaAction ikonka={Captions} matn={uiText('subtitr.tugma')} disabled={!p.yoqiq || band} onClick={() => void yarat()} data-subtitr-yarat="" />
      <MediaAction ikonka={FileText} matn={uiText('srt.tugma')} izoh={uiText('srt.izoh')} disabled={!p.yoqiq} onClick={() => void srt()} data-srt="" />
    </div>
  );
}
