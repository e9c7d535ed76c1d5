// The export dialog: quality, frame rate, encoder and target, with a size and time estimate from a
// quick speed measurement and the warnings that matter, then the running export with its progress,
// and the finished file. The montage editor opens it; it needs only what its props give.
import { useCallback, useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { formatDuration } from '../../project/nomlar';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { invokeEksportDisk, invokeEksportJoyTanla, invokeEksportNom } from '../../kopruk/buyruqlar/eksport';
import { errorText, toMediaUrl } from '../../kopruk/buyruqlar/asos';
import { showFileInExplorer } from '../../kopruk/kopruk';
import { uiText } from '../../matnlar';
import { ModalDialog } from '../../ui/ModalDialog';
import type { WatermarkSettings } from '../kompozitor';
import { getFrameSize } from '../reja/kadr';
import { buildAudioPlan } from '../reja/ovoz';
import { getDuckingSourceUrls } from '../reja/pasayish';
import { buildRenderPlan } from '../reja/reja';
import type { MediaResolver, Oraliq } from '../reja/turlar';
import { readImageSize } from '../yuklovchi/rasmOlcham';
import { scheduleExportArchiveUpdate } from './arxiv';
import {
  estimateAt720,
  estimateBytes,
  expectedRate,
  frameCount,
  isHeavyForProcessor,
  isLowEndDevice,
  isOutOfMemory,
  isSlow,
  isSpaceShort,
  qualities,
  readChoices,
  remainingTime,
  sanitizeExportName,
  settingsKey,
  shortSides,
  spaceNeeded,
  timeEstimate,
  type DialogChoices,
} from './hisob';
import { orderEncoderPaths } from './kodek';
import { exportFolder, parentFolder, suggestedFileName, targetFromSaveDialog } from './maqsad';
import {
  doneLines,
  hidesUnderShorts,
  missingFilesLine,
  pathName,
  progressLine,
  sizeLine,
  slowLine,
  smallImagesLine,
  spaceLine,
  speedSummary,
  timeLine,
  watermarkLabel,
} from './matnlar';
import { ExportCancelled, NoEncoderError, runExport, runExportBenchmark } from './runExport';
import type { Benchmark, EncoderChoice, EncoderPath, ExportProgressEvent, ExportResult } from './turlar';

export interface EksportDialogProps {
  loyiha: ProjectDoc;
  /** The project's length, ms. */
  jami: number;
  /** Where each clip's media is (the clip-source resolution with the folder listings bound). */
  resolve: MediaResolver;
  /** The project folder. */
  papka: string;
  /** The channel's watermark, or null when the channel has none. */
  suv: WatermarkSettings | null;
  yop: () => void;
  /** Switches the project's watermark flag `suv`. */
  suvAlmashtir: () => void;
  /** A clip's display label. */
  klipNomi: (klip: Clip) => string;
  /** Speech intervals of a voice file (source ms), for ducking the music under it. */
  nutqOraliqlari: (url: string) => Promise<Oraliq[] | null>;
  /** Marks the project as exported in the video archive. */
  arxivgaYoz?: (papka: string) => void;
}

/** A finished speed measurement: its rates, or null when it failed. */
type Measurement = Benchmark | null;

interface Running {
  holat: string;
  ulush: number;
  qoldi: number | null;
  ogoh: string | null;
  xulosa: string | null;
}

interface Done {
  natija: ExportResult;
  ogoh: string | null;
  xulosa: string | null;
}

function deviceIsLowEnd(): boolean {
  const nav = globalThis.navigator as (Navigator & { deviceMemory?: number }) | undefined;
  return isLowEndDevice({
    xotira: nav?.deviceMemory,
    qopolKorsatkich: globalThis.matchMedia?.('(pointer: coarse)').matches ?? false,
    teginishNuqtalari: nav?.maxTouchPoints ?? 0,
    oynaEni: globalThis.innerWidth ?? 1920,
  });
}

function storedChoices(): DialogChoices {
  let matn: string | null = null;
  try {
    matn = globalThis.localStorage?.getItem(settingsKey) ?? null;
  } catch {
    // Storage that cannot be read gives the defaults.
  }
  return readChoices(matn, deviceIsLowEnd());
}

export function EksportDialog(props: EksportDialogProps): ReactElement {
  const { loyiha, jami, resolve, papka, suv, yop, suvAlmashtir, klipNomi, nutqOraliqlari } = props;
  const arxivgaYoz = props.arxivgaYoz ?? ((p: string) => scheduleExportArchiveUpdate(p));
  const [tanlov, setTanlov] = useState<DialogChoices>(storedChoices);
  const [maqsad, setMaqsad] = useState<string | null>(null);
  const [bosh, setBosh] = useState<number | null>(null);
  const [xato, setXato] = useState<string | null>(null);
  const [xotiraYoq, setXotiraYoq] = useState(false);
  const [olchovlar, setOlchovlar] = useState<ReadonlyMap<string, Measurement>>(new Map());
  const [rasmOlchamlari, setRasmOlchamlari] = useState<{ yorliq: string; eni: number; boyi: number }[]>([]);
  const [ish, setIsh] = useState<Running | null>(null);
  const [tayyor, setTayyor] = useState<Done | null>(null);
  const [qayta720, setQayta720] = useState(false);
  const toxtatish = useRef<AbortController | null>(null);

  const { eni, boyi } = getFrameSize(shortSides[tanlov.olcham], loyiha.nisbat);
  const olchovKaliti = `${eni}x${boyi}@${tanlov.fps}`;
  const olchov = olchovlar.get(olchovKaliti);
  const suvYoqilgan = loyiha.suv && suv !== null;

  const reja = useMemo(() => buildRenderPlan(loyiha, resolve, toMediaUrl, klipNomi), [loyiha, resolve, klipNomi]);
  const yoqFayllar = useMemo(() => reja.filter((l) => l.turi === 'yoq').map((l) => l.matn), [reja]);

  const tanla = (ozgarish: Partial<DialogChoices>) =>
    setTanlov((eski) => {
      const yangi = { ...eski, ...ozgarish };
      try {
        globalThis.localStorage?.setItem(settingsKey, JSON.stringify(yangi));
      } catch {
        // A full or missing storage only loses the remembered choice.
      }
      return yangi;
    });

  // The proposed target: a free name in the project's export folder.
  useEffect(() => {
    let bekor = false;
    invokeEksportNom(exportFolder(papka), sanitizeExportName(loyiha.nom)).then(
      (yol) => !bekor && setMaqsad((joriy) => joriy ?? yol),
      (e) => !bekor && setXato(errorText(e)),
    );
    return () => {
      bekor = true;
    };
  }, [papka, loyiha.nom]);

  useEffect(() => {
    if (maqsad === null) return;
    let bekor = false;
    setBosh(null);
    invokeEksportDisk(maqsad).then(
      (b) => !bekor && setBosh(typeof b === 'number' ? b : null),
      () => !bekor && setBosh(null),
    );
    return () => {
      bekor = true;
    };
  }, [maqsad]);

  // Picture sizes, read from the first 64 KiB of each image a picture clip shows.
  useEffect(() => {
    const ac = new AbortController();
    const kliplar = loyiha.kliplar.filter((k) => k.turi === 'rasm' || k.turi === 'video');
    void Promise.all(
      kliplar.map(async (klip) => {
        const media = resolve(klip);
        const url = media?.turi === 'rasm' ? toMediaUrl(media.yol) : null;
        if (!url) return null;
        try {
          const javob = await fetch(url, { headers: { Range: 'bytes=0-65535' }, signal: ac.signal });
          if (!javob.ok) return null;
          const olcham = readImageSize(new Uint8Array((await javob.arrayBuffer()).slice(0, 65536)));
          return olcham ? { yorliq: klipNomi(klip), ...olcham } : null;
        } catch {
          return null;
        }
      }),
    ).then((r) => !ac.signal.aborted && setRasmOlchamlari(r.filter((x) => x !== null)));
    return () => ac.abort();
  }, [loyiha, resolve, klipNomi]);
  const kichikRasmlar = rasmOlchamlari.filter((r) => r.eni < eni && r.boyi < boyi).map((r) => r.yorliq);

  // A speed measurement for each frame size and rate, 400 ms after the choice settles; a newer
  // choice, the start of the export or closing the dialog aborts the one waiting or running, and
  // only a measurement that finished is kept. The plan it draws is the one of the moment it starts.
  const olchovlarRef = useRef(olchovlar);
  olchovlarRef.current = olchovlar;
  const olchovManbasi = useRef({ reja, jami, suv: suvYoqilgan ? suv : null });
  olchovManbasi.current = { reja, jami, suv: suvYoqilgan ? suv : null };
  const ishlayapti = ish !== null || tayyor !== null;
  useEffect(() => {
    if (ishlayapti || olchovlarRef.current.has(olchovKaliti)) return;
    const ac = new AbortController();
    const taymer = setTimeout(() => {
      const m = olchovManbasi.current;
      void runExportBenchmark({ eni, boyi, fps: tanlov.fps, jamiMs: m.jami, kodlash: 'avto', reja: m.reja, ovoz: [], suv: m.suv }, ac.signal).then(
        (natija) => {
          if (!ac.signal.aborted) setOlchovlar((eski) => new Map(eski).set(olchovKaliti, natija));
        },
      );
    }, 400);
    return () => {
      clearTimeout(taymer);
      ac.abort();
    };
  }, [olchovKaliti, eni, boyi, tanlov.fps, ishlayapti]);

  const boshla = useCallback(async () => {
    if (maqsad === null) return;
    const ac = new AbortController();
    toxtatish.current = ac;
    const olchovNatija = olchov ?? null;
    const yollar: EncoderPath[] = tanlov.kodlash === 'avto' && olchovNatija ? orderEncoderPaths(olchovNatija) : [];
    let xulosa = tanlov.kodlash === 'avto' && olchovNatija ? speedSummary(olchovNatija) : null;
    let ogoh: string | null = null;
    let yol: EncoderPath = yollar[0] ?? (tanlov.kodlash === 'avto' ? 'karta' : tanlov.kodlash);
    // The remaining time counts from the start of the current encoding pass, not of the preparation.
    let kodlashBoshi = performance.now();
    setXato(null);
    setXotiraYoq(false);
    setIsh({ holat: uiText('eksport.tayyorlanmoqda'), ulush: 0, qoldi: null, ogoh, xulosa });
    try {
      const oraliqlar = new Map<string, Oraliq[] | null>();
      for (const url of getDuckingSourceUrls(loyiha, resolve, toMediaUrl)) {
        oraliqlar.set(url, await nutqOraliqlari(url));
        if (ac.signal.aborted) throw new ExportCancelled();
      }
      const ovoz = buildAudioPlan(loyiha, resolve, toMediaUrl, (url) => oraliqlar.get(url) ?? null);
      const hodisa = (x: ExportProgressEvent) => {
        if (x.tur === 'bosqich' && x.bosqich === 'sinov') {
          setIsh((i) => i && { ...i, holat: uiText('eksport.sinov') });
        } else if (x.tur === 'bosqich') {
          yol = x.yol;
          kodlashBoshi = performance.now();
          setIsh((i) => i && { ...i, holat: progressLine(0, yol), ulush: 0, qoldi: null });
        } else if (x.tur === 'almashdi') {
          ogoh = uiText('eksport.almashdi', { yol: pathName(x.yol), sabab: x.sabab });
          setIsh((i) => i && { ...i, ogoh });
        } else if (x.tur === 'sinov') {
          xulosa = speedSummary(x);
          setIsh((i) => i && { ...i, xulosa });
        } else if (x.tur === 'jarayon') {
          const ulush = x.jami > 0 ? x.kadr / x.jami : 0;
          setIsh((i) => i && { ...i, holat: progressLine(ulush, yol), ulush, qoldi: remainingTime(ulush, performance.now() - kodlashBoshi) });
        }
      };
      const natija = await runExport(
        maqsad,
        { eni, boyi, fps: tanlov.fps, jamiMs: jami, kodlash: tanlov.kodlash, reja, ovoz, suv: suvYoqilgan ? suv : null, yollar },
        hodisa,
        ac.signal,
      );
      setIsh(null);
      setTayyor({ natija, ogoh, xulosa });
      arxivgaYoz(papka);
    } catch (e) {
      setIsh(null);
      if (e instanceof ExportCancelled) {
        setXato(uiText('eksport.bekor'));
      } else if (e instanceof NoEncoderError) {
        setXato(uiText('eksport.yolYoq'));
      } else {
        const matn = errorText(e);
        setXato(uiText('eksport.xato', { xato: matn }));
        setXotiraYoq(isOutOfMemory(matn) && tanlov.olcham !== '720p');
      }
    } finally {
      toxtatish.current = null;
    }
  }, [maqsad, olchov, tanlov, loyiha, resolve, nutqOraliqlari, eni, boyi, jami, reja, suv, suvYoqilgan, papka, arxivgaYoz]);

  // "Try again at 720p" starts once the switch has taken effect.
  useEffect(() => {
    if (qayta720 && tanlov.olcham === '720p') {
      setQayta720(false);
      void boshla();
    }
  }, [qayta720, tanlov.olcham, boshla]);

  const yopish = useCallback(() => {
    if (!ish) yop();
  }, [ish, yop]);

  useEffect(() => {
    const tugma = (e: KeyboardEvent) => {
      if (e.key === 'Escape') yopish();
    };
    document.addEventListener('keydown', tugma);
    return () => document.removeEventListener('keydown', tugma);
  }, [yopish]);

  async function faylTanla() {
    try {
      const tanlangan = await invokeEksportJoyTanla(
        uiText('eksport.tanlashSarlavha'),
        maqsad ? parentFolder(maqsad) : exportFolder(papka),
        suggestedFileName(maqsad, loyiha.nom),
      );
      if (tanlangan === null) return;
      setMaqsad(await targetFromSaveDialog(tanlangan, invokeEksportNom));
    } catch (e) {
      setXato(errorText(e));
    }
  }

  async function papkaniOch(fayl: string) {
    try {
      await showFileInExplorer(fayl);
    } catch (e) {
      setTayyor(null);
      setXato(errorText(e));
    }
  }

  if (tayyor) {
    const qatorlar = doneLines(tayyor.natija, (id) => {
      const klip = loyiha.kliplar.find((k) => k.id === id);
      return klip ? klipNomi(klip) : id;
    });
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
          <button type="button" className="tugma" onClick={() => void papkaniOch(tayyor.natija.fayl)}>
            {uiText('eksport.papka')}
          </button>
          <button type="button" className="tugma asosiy-tugma" onClick={yop}>
            {uiText('eksport.yop')}
          </button>
        </div>
      </ModalDialog>
    );
  }

  if (ish) {
    return (
      <ModalDialog sarlavha={uiText('eksport.sarlavha')} klass="ek-oyna" yop={yopish} yopiq>
        <p data-eksport="holat">{ish.holat}</p>
        <div className="ek-chiziq" role="progressbar" aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(ish.ulush * 100)}>
          <i style={{ width: `${Math.min(100, ish.ulush * 100)}%` }} />
        </div>
        {ish.qoldi !== null && <p className="izoh">{uiText('eksport.qoldi', { vaqt: formatDuration(ish.qoldi) })}</p>}
        {ish.ogoh && <p className="ek-ogoh ogoh-matn">{ish.ogoh}</p>}
        {ish.xulosa && <p className="izoh">{ish.xulosa}</p>}
        <div className="ek-amallar">
          <button type="button" className="tugma" onClick={() => toxtatish.current?.abort()}>
            {uiText('eksport.toxtat')}
          </button>
        </div>
      </ModalDialog>
    );
  }

  const kadrlar = frameCount(jami, tanlov.fps);
  const baytlar = estimateBytes(eni, boyi, tanlov.fps, jami);
  const olchovNatija = olchov ?? null;
  const tezlik = expectedRate(tanlov.kodlash, olchovNatija);
  const taxmin = timeEstimate(kadrlar, tezlik);
  const qisqa = shortSides[tanlov.olcham];
  const joyYetmaydi = isSpaceShort(baytlar, bosh);

  return (
    <ModalDialog sarlavha={uiText('eksport.sarlavha')} klass="ek-oyna" yop={yopish}>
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
              <input type="checkbox" checked={loyiha.suv} onChange={suvAlmashtir} />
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
          <button type="button" className="tugma" onClick={() => void faylTanla()} data-eksport="tanlash">
            {uiText('eksport.tanlash')}
          </button>
        </div>

        <div>
          <p className="izoh" data-eksport="hajm">
            {sizeLine(baytlar, jami, eni, boyi, kadrlar)}
          </p>
          <p className="izoh" data-eksport="vaqt">
            {timeLine(olchov ?? 'olchanmoqda', taxmin, tezlik)}
          </p>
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
                setQayta720(true);
              }}
            >
              {uiText('eksport.qayta720')}
            </button>
          </p>
        )}
      </div>

      <div className="ek-amallar">
        <button type="button" className="tugma" onClick={yopish}>
          {uiText('eksport.yop')}
        </button>
        <button
          type="button"
          className="tugma asosiy-tugma"
          disabled={maqsad === null || joyYetmaydi}
          onClick={() => void boshla()}
          data-eksport="boshlash"
        >
          {uiText('eksport.boshlash')}
        </button>
      </div>
    </ModalDialog>
  );
}
