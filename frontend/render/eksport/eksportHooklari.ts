// The export dialog's state: the remembered choices, the target and its free space, the size and
// time estimate (a speed measurement per frame size and rate, and the sizes of the pictures), and
// the running export with its progress, result and failure.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { errorText, toMediaUrl } from '../../kopruk/buyruqlar/asos';
import { invokeEksportDisk, invokeEksportNom } from '../../kopruk/buyruqlar/eksport';
import { uiText } from '../../matnlar';
import type { WatermarkSettings } from '../kompozitor';
import { buildAudioPlan, soundFileName } from '../reja/ovoz';
import { getDuckingSourceUrls } from '../reja/pasayish';
import type { MediaResolver, Oraliq, RenderLayer } from '../reja/turlar';
import { readImageSize } from '../yuklovchi/rasmOlcham';
import { isLowEndDevice, isOutOfMemory, readChoices, remainingTime, sanitizeExportName, settingsKey, type DialogChoices } from './hisob';
import { orderEncoderPaths } from './kodek';
import { exportFolder } from './maqsad';
import { pathName, progressLine, speedSummary } from './matnlar';
import { ExportCancelled, NoEncoderError, runExport, runExportBenchmark, UnreadableSoundError } from './runExport';
import type { Benchmark, EncoderPath, ExportProgressEvent, ExportResult } from './turlar';
import { readStored, writeStored } from '../../ui/xotira';

/** A finished speed measurement: its rates, or null when it failed. */
export type Measurement = Benchmark | null;

export interface Running {
  holat: string;
  ulush: number;
  qoldi: number | null;
  ogoh: string | null;
  xulosa: string | null;
}

export interface Done {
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
  return readChoices(readStored(settingsKey), deviceIsLowEnd());
}

/** The quality, frame rate and encoder, read from storage once and stored on every change. */
export function useExportChoices(): [DialogChoices, (ozgarish: Partial<DialogChoices>) => void] {
  const [tanlov, setTanlov] = useState<DialogChoices>(storedChoices);
  const tanla = useCallback(
    (ozgarish: Partial<DialogChoices>) =>
      setTanlov((eski) => {
        const yangi = { ...eski, ...ozgarish };
        writeStored(settingsKey, JSON.stringify(yangi));
        return yangi;
      }),
    [],
  );
  return [tanlov, tanla];
}

/**
 * The target file, first a free name in the project's export folder (a failure goes to `xatoda`),
 * and the free bytes on its volume (null while unknown or unmeasurable).
 */
export function useExportTarget(papka: string, nom: string, xatoda: (matn: string) => void) {
  const [maqsad, setMaqsad] = useState<string | null>(null);
  const [bosh, setBosh] = useState<number | null>(null);
  const xatodaRef = useRef(xatoda);
  xatodaRef.current = xatoda;

  useEffect(() => {
    let bekor = false;
    invokeEksportNom(exportFolder(papka), sanitizeExportName(nom)).then(
      (yol) => !bekor && setMaqsad((joriy) => joriy ?? yol),
      (e) => !bekor && xatodaRef.current(errorText(e)),
    );
    return () => {
      bekor = true;
    };
  }, [papka, nom]);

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

  return { maqsad, setMaqsad, bosh };
}

/** The labels of the pictures smaller than the frame, read from the first 64 KiB of each image a picture clip shows. */
export function useSmallImages(loyiha: ProjectDoc, resolve: MediaResolver, klipNomi: (klip: Clip) => string, eni: number, boyi: number): string[] {
  const [rasmOlchamlari, setRasmOlchamlari] = useState<{ yorliq: string; eni: number; boyi: number }[]>([]);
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
  return rasmOlchamlari.filter((r) => r.eni < eni && r.boyi < boyi).map((r) => r.yorliq);
}

export interface EstimateSource {
  eni: number;
  boyi: number;
  fps: 30 | 60;
  reja: RenderLayer[];
  jami: number;
  suv: WatermarkSettings | null;
}

/**
 * A speed measurement for each frame size and rate, 400 ms after the choice settles; a newer
 * choice, `toxtagan` (the export started or finished) or closing the dialog aborts the one waiting
 * or running, and only a measurement that finished is kept. The plan it draws is the one of the
 * moment it starts. `olchov` is undefined while the current size and rate are not measured yet, and
 * null when their measurement failed: `xato` is then the cause's own sentence (a logo that cannot
 * be read), never worded as a failed export, since the export may still run. A failure is not kept: the size and rate are measured again when chosen again
 * or after an export, and a failure belongs to the watermark it drew: with another watermark its
 * line goes and the size and rate are measured again (a watermark changed while a measurement
 * runs does not restart it). `saqla` keeps a measurement made elsewhere (the export's own speed test) for
 * its size and rate.
 */
export function useSpeedMeasurement(
  manba: EstimateSource,
  toxtagan: boolean,
): { olchov: Measurement | undefined; xato: string | null; saqla: (eni: number, boyi: number, fps: number, olchov: Benchmark) => void } {
  const [olchovlar, setOlchovlar] = useState<ReadonlyMap<string, Benchmark>>(new Map());
  const [buzildi, setBuzildi] = useState<{ kalit: string; suv: string; matn: string } | null>(null);
  const { eni, boyi, fps } = manba;
  const olchovKaliti = `${eni}x${boyi}@${fps}`;
  const suvKaliti = JSON.stringify(manba.suv);
  // The current size and rate failed with another watermark: they are measured again with this one.
  const qaytaOlchov = buzildi?.kalit === olchovKaliti && buzildi.suv !== suvKaliti ? suvKaliti : null;
  const olchovlarRef = useRef(olchovlar);
  olchovlarRef.current = olchovlar;
  const olchovManbasi = useRef(manba);
  olchovManbasi.current = manba;
  useEffect(() => {
    if (toxtagan || olchovlarRef.current.has(olchovKaliti)) return;
    const ac = new AbortController();
    const taymer = setTimeout(() => {
      const m = olchovManbasi.current;
      const suv = JSON.stringify(m.suv);
      runExportBenchmark({ eni, boyi, fps, jamiMs: m.jami, kodlash: 'avto', reja: m.reja, ovoz: [], suv: m.suv }, ac.signal).then(
        (natija) => {
          if (ac.signal.aborted || natija === null) return;
          setOlchovlar((eski) => new Map(eski).set(olchovKaliti, natija));
          setBuzildi((b) => (b?.kalit === olchovKaliti ? null : b));
        },
        (e: unknown) => {
          // The measurement draws no sound, so a sound file is never what failed.
          if (!ac.signal.aborted) setBuzildi({ kalit: olchovKaliti, suv, matn: causeText(e, (klip) => klip) ?? errorText(e) });
        },
      );
    }, 400);
    return () => {
      clearTimeout(taymer);
      ac.abort();
    };
  }, [olchovKaliti, eni, boyi, fps, toxtagan, qaytaOlchov]);
  const saqla = useCallback(
    (e: number, b: number, f: number, olchov: Benchmark) => setOlchovlar((eski) => new Map(eski).set(`${e}x${b}@${f}`, olchov)),
    [],
  );
  const xato = buzildi?.kalit === olchovKaliti && buzildi.suv === suvKaliti ? buzildi.matn : null;
  return { olchov: olchovlar.get(olchovKaliti) ?? (xato === null ? undefined : null), xato, saqla };
}

/**
 * The sentence of a failed export or speed measurement, by its cause (`ovozFayli`: the file of the
 * clip whose sound cannot be read).
 */
function failureText(e: unknown, ovozFayli: (klip: string) => string): string {
  return causeText(e, ovozFayli) ?? uiText('eksport.xato', { xato: errorText(e) });
}

/** The sentence of a failure's known cause, else null. */
function causeText(e: unknown, ovozFayli: (klip: string) => string): string | null {
  if (e instanceof ExportCancelled) return uiText('eksport.bekor');
  if (e instanceof NoEncoderError) return uiText('eksport.yolYoq');
  if (e instanceof UnreadableSoundError) return uiText(e.kanallarKop ? 'eksport.kanallarKop' : 'eksport.ovozOqilmadi', { fayl: ovozFayli(e.klip) });
  return null;
}

export interface RunSource {
  maqsad: string | null;
  /** The project has nothing to export: the run does not start. */
  hechNarsa: boolean;
  /** The speed measurement of the chosen size and rate at the start, if there is one. */
  olchov: () => Measurement | undefined;
  tanlov: DialogChoices;
  loyiha: ProjectDoc;
  resolve: MediaResolver;
  nutqOraliqlari: (url: string) => Promise<Oraliq[] | null>;
  eni: number;
  boyi: number;
  jami: number;
  reja: RenderLayer[];
  suv: WatermarkSettings | null;
  /** The channel's watermark read as it is when the run starts (it replaces `suv`; a failed read keeps `suv`). */
  suvOqi?: () => Promise<WatermarkSettings | null>;
  papka: string;
  arxivgaYoz: (papka: string) => void;
  /** Shows a failure's sentence (null clears it). */
  xatoda: (matn: string | null) => void;
  /** The export's own speed test of its size and rate, when it made one. */
  olchovda: (eni: number, boyi: number, fps: number, olchov: Benchmark) => void;
}

/**
 * The export run: its progress while it runs, the finished file, the stop, and the offer to try
 * again at 720p after the memory ran out (`qayta720` starts the run once the choice is 720p).
 */
export function useExportRun(m: RunSource) {
  const [ish, setIsh] = useState<Running | null>(null);
  const [tayyor, setTayyor] = useState<Done | null>(null);
  const [xotiraYoq, setXotiraYoq] = useState(false);
  const [qayta720, setQayta720] = useState(false);
  const toxtatish = useRef<AbortController | null>(null);
  const { maqsad, hechNarsa, olchov, tanlov, loyiha, resolve, nutqOraliqlari, eni, boyi, jami, reja, suv, suvOqi, papka, arxivgaYoz, xatoda, olchovda } = m;

  const boshla = useCallback(async () => {
    if (maqsad === null || hechNarsa) return;
    const ac = new AbortController();
    toxtatish.current = ac;
    const olchovNatija = olchov() ?? null;
    const yollar: EncoderPath[] = tanlov.kodlash === 'avto' && olchovNatija ? orderEncoderPaths(olchovNatija) : [];
    let xulosa = tanlov.kodlash === 'avto' && olchovNatija ? speedSummary(olchovNatija) : null;
    let ogoh: string | null = null;
    let yol: EncoderPath = yollar[0] ?? (tanlov.kodlash === 'avto' ? 'karta' : tanlov.kodlash);
    // The remaining time counts from the start of the current encoding pass, not of the preparation.
    let kodlashBoshi = performance.now();
    xatoda(null);
    setXotiraYoq(false);
    setIsh({ holat: uiText('eksport.tayyorlanmoqda'), ulush: 0, qoldi: null, ogoh, xulosa });
    try {
      const oraliqlar = new Map<string, Oraliq[] | null>();
      for (const url of getDuckingSourceUrls(loyiha, resolve, toMediaUrl)) {
        oraliqlar.set(url, await nutqOraliqlari(url));
        if (ac.signal.aborted) throw new ExportCancelled();
      }
      const ovoz = buildAudioPlan(loyiha, resolve, toMediaUrl, (url) => oraliqlar.get(url) ?? null);
      // The project's channel as it is now: a channel changed since the editor read it gives its own mark.
      const suvHozir = !loyiha.suv || suvOqi === undefined ? suv : await suvOqi().catch(() => suv);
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
          const { tur: _, ...olchovi } = x;
          olchovda(eni, boyi, tanlov.fps, olchovi);
          xulosa = speedSummary(x);
          setIsh((i) => i && { ...i, xulosa });
        } else if (x.tur === 'jarayon') {
          const ulush = x.jami > 0 ? x.kadr / x.jami : 0;
          setIsh((i) => i && { ...i, holat: progressLine(ulush, yol), ulush, qoldi: remainingTime(ulush, performance.now() - kodlashBoshi) });
        }
      };
      const natija = await runExport(
        maqsad,
        { eni, boyi, fps: tanlov.fps, jamiMs: jami, kodlash: tanlov.kodlash, reja, ovoz, suv: suvHozir, yollar },
        hodisa,
        ac.signal,
      );
      setIsh(null);
      setTayyor({ natija, ogoh, xulosa });
      arxivgaYoz(papka);
    } catch (e) {
      setIsh(null);
      xatoda(failureText(e, (klip) => soundFileName(loyiha, resolve, klip)));
      setXotiraYoq(isOutOfMemory(errorText(e)) && tanlov.olcham !== '720p');
    } finally {
      toxtatish.current = null;
    }
  }, [maqsad, hechNarsa, olchov, tanlov, loyiha, resolve, nutqOraliqlari, eni, boyi, jami, reja, suv, suvOqi, papka, arxivgaYoz, xatoda, olchovda]);

  // "Try again at 720p" starts once the switch has taken effect.
  useEffect(() => {
    if (qayta720 && tanlov.olcham === '720p') {
      setQayta720(false);
      void boshla();
    }
  }, [qayta720, tanlov.olcham, boshla]);

  return {
    ish,
    tayyor,
    /** Leaves the finished view (after its folder could not be shown). */
    tayyorniYop: () => setTayyor(null),
    xotiraYoq,
    boshla,
    toxtat: () => toxtatish.current?.abort(),
    qayta720: () => setQayta720(true),
  };
}
