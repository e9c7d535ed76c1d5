// The export dialog's views: the finished file, the running export, and the choices with the
// estimate and the warnings that matter.
import type { ReactElement } from 'react';
import { formatDuration } from '../../project/nomlar';
import type { ProjectDoc } from '../../project/turlar';
import { uiText } from '../../matnlar';
import { ModalDialog } from '../../ui/ModalDialog';
import type { WatermarkSettings } from '../kompozitor';
import {
  estimateAt720,
  estimateBytes,
  expectedRate,
  frameCount,
  isHeavyForProcessor,
  isSlow,
  isSpaceShort,
  qualities,
  shortSides,
  spaceNeeded,
  timeEstimate,
  type DialogChoices,
} from './hisob';
import type { Done, Measurement, Running } from './eksportHooklari';
import {
  doneLines,
  hidesUnderShorts,
  missingFilesLine,
  sizeLine,
  slowLine,
  smallImagesLine,
  spaceLine,
  timeLine,
  watermarkLabel,
} from './matnlar';
import type { EncoderChoice } from './turlar';
import { TurnButton } from '../../ui/TurnButton';

export function ExportDoneView({ tayyor, klipNomi, papkaniOch, yop }: {
  tayyor: Done;
  /** A clip's display label by its id. */
  klipNomi: (id: string) => string;
  papkaniOch: (fayl: string) => void;
  yop: () => void;
}): ReactElement {
  const qatorlar = doneLines(tayyor.natija, klipNomi);
  return (
    <ModalDialog sarlavha={uiText('eksport.sarlavha')} klass="ek-oyna" yop={yop}>
      <p className="xabar" data-eksport="tayyor">
        {qatorlar.tayyor}
      </p>
      <p className="izoh">{qatorlar.izoh}</p>
      {qatorlar.oqilmadi && <p className="ek-ogoh ogoh-matn">{qatorlar.oqilmadi}</p>}
      {tayyor.ogoh && <p className="ek-ogoh ogoh-matn">{tayyor.ogoh}</p>}
      {tayyor.xulosa && <p className="izoh">{tayyor.xulosa}</p>}
      <div className="ek-amallar">
        <button type="button" className="tugma" onClick={() => papkaniOch(tayyor.natija.fayl)}>
          {uiText('eksport.papka')}
        </button>
        <TurnButton className="tugma asosiy-tugma" onClick={yop}>
          {uiText('eksport.yop')}
        </TurnButton>
      </div>
    </ModalDialog>
  );
}

export function ExportRunningView({ ish, yop, toxtat }: { ish: Running; yop: () => void; toxtat: () => void }): ReactElement {
  return (
    <ModalDialog sarlavha={uiText('eksport.sarlavha')} klass="ek-oyna" yop={yop} yopiq>
      <p data-eksport="holat">{ish.holat}</p>
      <div className="ek-chiziq" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(ish.ulush * 100)}>
        <i style={{ width: `${Math.min(100, ish.ulush * 100)}%` }} />
      </div>
      {ish.qoldi !== null && <p className="izoh">{uiText('eksport.qoldi', { vaqt: formatDuration(ish.qoldi) })}</p>}
      {ish.ogoh && <p className="ek-ogoh ogoh-matn">{ish.ogoh}</p>}
      {ish.xulosa && <p className="izoh">{ish.xulosa}</p>}
      <div className="ek-amallar">
        <TurnButton className="tugma" onClick={toxtat}>
          {uiText('eksport.toxtat')}
        </TurnButton>
      </div>
    </ModalDialog>
  );
}

export interface ChoicesViewProps {
  loyiha: ProjectDoc;
  jami: number;
  suv: WatermarkSettings | null;
  /** Switches the project's watermark; null: the project is only shown here. */
  suvAlmashtir: (() => void) | null;
  tanlov: DialogChoices;
  tanla: (ozgarish: Partial<DialogChoices>) => void;
  eni: number;
  boyi: number;
  olchov: Measurement | undefined;
  maqsad: string | null;
  bosh: number | null;
  /** The project has nothing to export: the dialog says so and does not start. */
  hechNarsa: boolean;
  faylTanla: () => void;
  yoqFayllar: string[];
  kichikRasmlar: string[];
  xato: string | null;
  /** Why the speed measurement failed (the time line then says it could not measure). */
  olchovSabab: string | null;
  xotiraYoq: boolean;
  qayta720: () => void;
  boshla: () => void;
  yop: () => void;
}

export function ExportChoicesView(props: ChoicesViewProps): ReactElement {
  const { loyiha, jami, suv, suvAlmashtir, tanlov, tanla, eni, boyi, olchov, maqsad, bosh, hechNarsa, faylTanla, yoqFayllar, kichikRasmlar, xato, olchovSabab, xotiraYoq, qayta720, boshla, yop } = props;
  const suvYoqilgan = loyiha.suv && suv !== null;
  const kadrlar = frameCount(jami, tanlov.fps);
  const baytlar = estimateBytes(eni, boyi, tanlov.fps, jami);
  const olchovNatija = olchov ?? null;
  const tezlik = expectedRate(tanlov.kodlash, olchovNatija);
  const taxmin = timeEstimate(kadrlar, tezlik);
  const qisqa = shortSides[tanlov.olcham];
  const joyYetmaydi = isSpaceShort(baytlar, bosh);

  return (
    <ModalDialog sarlavha={uiText('eksport.sarlavha')} klass="ek-oyna" yop={yop}>
      <div className="ustun">
        <div className="ek-panjara">
          <label className="maydon">
            <span>{uiText('eksport.olcham')}</span>
            <select value={tanlov.olcham} onChange={(e) => tanla({ olcham: e.target.value as DialogChoices['olcham'] })} data-eksport="olcham">
              {qualities.map((q) => (
                <option key={q} value={q}>
                  {q}
                </option>
              ))}
            </select>
          </label>
          <label className="maydon">
            <span>{uiText('eksport.kadr')}</span>
            <select value={tanlov.fps} onChange={(e) => tanla({ fps: Number(e.target.value) === 60 ? 60 : 30 })} data-eksport="fps">
              {[30, 60].map((f) => (
                <option key={f} value={f}>{`${f} kadr/s`}</option>
              ))}
            </select>
          </label>
          <label className="maydon">
            <span>{uiText('eksport.kodlash')}</span>
            <select value={tanlov.kodlash} onChange={(e) => tanla({ kodlash: e.target.value as EncoderChoice })} data-eksport="kodlash">
              {(['avto', 'karta', 'cpu'] as const).map((k) => (
                <option key={k} value={k}>
                  {uiText(`eksport.kodlash.${k}`)}
                </option>
              ))}
            </select>
          </label>
        </div>

        <div className="ek-suv">
          {suv ? (
            <label className="ek-qator">
              <span>{watermarkLabel(suv)}</span>
              <input type="checkbox" checked={loyiha.suv} disabled={suvAlmashtir === null} onChange={suvAlmashtir ?? undefined} />
            </label>
          ) : (
            <p className="izoh">{uiText('eksport.suvYoqIzoh')}</p>
          )}
          {suvYoqilgan && hidesUnderShorts(suv, loyiha.nisbat) && <p className="ek-ogoh ogoh-matn">{uiText('eksport.suvShorts')}</p>}
        </div>

        <div className="ek-fayl">
          <div className="maydon">
            <span>{uiText('eksport.fayl')}</span>
            <div className="ek-yol" data-eksport="maqsad">
              {maqsad ?? ''}
            </div>
          </div>
          <button type="button" className="tugma" onClick={faylTanla} data-eksport="tanlash">
            {uiText('eksport.tanlash')}
          </button>
        </div>

        <div>
          <p className="izoh" data-eksport="hajm">
            {sizeLine(baytlar, jami, eni, boyi, kadrlar)}
          </p>
          {/* Nothing to export is not measured. A failed measurement says so, with its cause under it. */}
          {!hechNarsa && (
            <p className="izoh" data-eksport="vaqt">
              {timeLine(olchov === undefined ? 'olchanmoqda' : olchov, taxmin, tezlik)}
            </p>
          )}
          {olchov === null && olchovSabab !== null && !hechNarsa && (
            <p className="izoh" data-eksport="olchovSabab">
              {olchovSabab}
            </p>
          )}
        </div>
        {taxmin !== null && isSlow(taxmin, qisqa, jami) && (
          <p className="ek-ogoh ogoh-matn">
            {slowLine(tanlov.olcham, taxmin, estimateAt720(kadrlar, tezlik, qisqa))}{' '}
            <button type="button" className="matn-havola" onClick={() => tanla({ olcham: '720p' })}>
              {uiText('eksport.sekin720')}
            </button>
          </p>
        )}
        {isHeavyForProcessor(tanlov) && <p className="ek-ogoh ogoh-matn">{uiText('eksport.ogirCpu')}</p>}
        {joyYetmaydi && bosh !== null && (
          <p className="ek-ogoh xabar xato" data-eksport="joy">
            {spaceLine(spaceNeeded(baytlar), bosh)}
          </p>
        )}
        {hechNarsa && (
          <p className="ek-ogoh xabar xato" data-eksport="bosh">
            {uiText('eksport.boshLoyiha')}
          </p>
        )}
        {yoqFayllar.length > 0 && <p className="ek-ogoh ogoh-matn">{missingFilesLine(yoqFayllar)}</p>}
        {kichikRasmlar.length > 0 && <p className="ek-ogoh ogoh-matn">{smallImagesLine(kichikRasmlar)}</p>}
        {xato && (
          <p className="xabar xato" data-eksport="xato">
            {xato}
          </p>
        )}
        {xotiraYoq && (
          <p className="ek-ogoh">
            {uiText('eksport.xotiraYoq')}{' '}
            <button
              type="button"
              className="matn-havola"
              onClick={() => {
                tanla({ olcham: '720p' });
                qayta720();
              }}
            >
              {uiText('eksport.qayta720')}
            </button>
          </p>
        )}
      </div>

      <div className="ek-amallar">
        <button type="button" className="tugma" onClick={yop}>
          {uiText('eksport.yop')}
        </button>
        <TurnButton
          className="tugma asosiy-tugma"
          disabled={maqsad === null || joyYetmaydi || hechNarsa}
          onClick={boshla}
          data-eksport="boshlash"
        >
          {uiText('eksport.boshlash')}
        </TurnButton>
      </div>
    </ModalDialog>
  );
}
