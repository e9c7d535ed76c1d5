// The export dialog: quality, frame rate, encoder and target, with a size and time estimate from a
// quick speed measurement and the warnings that matter, then the running export with its progress,
// and the finished file. The montage editor opens it; it needs only what its props give.
import { useCallback, useMemo, useRef, useState, type ReactElement } from 'react';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { invokeEksportJoyTanla, invokeEksportNom } from '../../kopruk/buyruqlar/eksport';
import { errorText, toMediaUrl } from '../../kopruk/buyruqlar/asos';
import { showFileInExplorer } from '../../kopruk/kopruk';
import { uiText } from '../../matnlar';
import { useEscapeKey } from '../../ui/useEscapeKey';
import type { WatermarkSettings } from '../kompozitor';
import { getFrameSize } from '../reja/kadr';
import { buildAudioPlan } from '../reja/ovoz';
import { buildRenderPlan } from '../reja/reja';
import type { MediaResolver, Oraliq } from '../reja/turlar';
import { scheduleExportArchiveUpdate } from './arxiv';
import { useExportChoices, useExportRun, useExportTarget, useSmallImages, useSpeedMeasurement, type Measurement } from './eksportHooklari';
import type { Benchmark } from './turlar';
import { ExportChoicesView, ExportDoneView, ExportRunningView } from './EksportKorinishlari';
import { isNothingToExport, shortSides } from './hisob';
import { exportFolder, parentFolder, suggestedFileName, targetFromSaveDialog } from './maqsad';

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
  /** Reads the project's channel's watermark as it is now: the export takes it when it starts. */
  suvOqi?: () => Promise<WatermarkSettings | null>;
  yop: () => void;
  /** Switches the project's watermark flag `suv`. */
  /** Switches the project's watermark; null: the project is only shown here. */
  suvAlmashtir: (() => void) | null;
  /** A clip's display label. */
  klipNomi: (klip: Clip) => string;
  /** Speech intervals of a voice file (source ms), for ducking the music under it. */
  nutqOraliqlari: (url: string) => Promise<Oraliq[] | null>;
  /** Marks the project as exported in the video archive. */
  arxivgaYoz?: (papka: string) => void;
}

export function EksportDialog(props: EksportDialogProps): ReactElement {
  const { loyiha, jami, resolve, papka, suv, yop, suvAlmashtir, klipNomi, nutqOraliqlari } = props;
  const arxivgaYoz = props.arxivgaYoz ?? ((p: string) => scheduleExportArchiveUpdate(p));
  const [xato, setXato] = useState<string | null>(null);
  const [tanlov, tanla] = useExportChoices();
  const { maqsad, setMaqsad, bosh } = useExportTarget(papka, loyiha.nom, setXato);

  const { eni, boyi } = getFrameSize(shortSides[tanlov.olcham], loyiha.nisbat);
  const faolSuv = loyiha.suv && suv !== null ? suv : null;
  const reja = useMemo(() => buildRenderPlan(loyiha, resolve, toMediaUrl, klipNomi), [loyiha, resolve, klipNomi]);
  const hechNarsa = useMemo(() => isNothingToExport(jami, reja, buildAudioPlan(loyiha, resolve, toMediaUrl)), [jami, reja, loyiha, resolve]);
  const yoqFayllar = useMemo(() => reja.filter((l) => l.turi === 'yoq').map((l) => l.matn), [reja]);
  const kichikRasmlar = useSmallImages(loyiha, resolve, klipNomi, eni, boyi);

  // The run reads the measurement when it starts; the measurement stops once the run has begun.
  // The export's own speed test is kept as the measurement of its size and rate.
  const olchovRef = useRef<Measurement | undefined>(undefined);
  const saqlaRef = useRef<(eni: number, boyi: number, fps: number, olchov: Benchmark) => void>(() => undefined);
  const olchovda = useCallback((e: number, b: number, f: number, o: Benchmark) => saqlaRef.current(e, b, f, o), []);
  const run = useExportRun({
    maqsad, hechNarsa, olchov: () => olchovRef.current, tanlov, loyiha, resolve, nutqOraliqlari, eni, boyi, jami, reja, suv: faolSuv, suvOqi: props.suvOqi, papka, arxivgaYoz, xatoda: setXato, olchovda,
  });
  const { olchov, xato: olchovXato, saqla } = useSpeedMeasurement({ eni, boyi, fps: tanlov.fps, reja, jami, suv: faolSuv }, run.ish !== null || run.tayyor !== null || hechNarsa);
  olchovRef.current = olchov;
  saqlaRef.current = saqla;

  const yopish = useCallback(() => {
    if (!run.ish) yop();
  }, [run.ish, yop]);

  useEscapeKey(yopish);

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
      run.tayyorniYop();
      setXato(errorText(e));
    }
  }

  if (run.tayyor) {
    const nomi = (id: string) => {
      const klip = loyiha.kliplar.find((k) => k.id === id);
      return klip ? klipNomi(klip) : id;
    };
    return <ExportDoneView tayyor={run.tayyor} klipNomi={nomi} papkaniOch={(fayl) => void papkaniOch(fayl)} yop={yop} />;
  }
  if (run.ish) return <ExportRunningView ish={run.ish} yop={yopish} toxtat={run.toxtat} />;
  return (
    <ExportChoicesView
      loyiha={loyiha}
      jami={jami}
      suv={suv}
      suvAlmashtir={suvAlmashtir}
      tanlov={tanlov}
      tanla={tanla}
      eni={eni}
      boyi={boyi}
      olchov={olchov}
      maqsad={maqsad}
      bosh={bosh}
      hechNarsa={hechNarsa}
      faylTanla={() => void faylTanla()}
      yoqFayllar={yoqFayllar}
      kichikRasmlar={kichikRasmlar}
      xato={xato}
      olchovSabab={olchovXato}
      xotiraYoq={run.xotiraYoq}
      qayta720={run.qayta720}
      boshla={() => void run.boshla()}
      yop={yopish}
    />
  );
}
