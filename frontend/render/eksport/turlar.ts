// What the export dialog, its runner and the export worker say to each other. Plain data only, so
// every value here can be posted between the page and the worker as it is.
import type { WatermarkSettings } from '../kompozitor';
import type { AudioLayer, RenderLayer } from '../reja/turlar';

/** An encoder path: the graphics card's encoder or the processor's. */
export type EncoderPath = 'karta' | 'cpu';

/** The user's encoder choice: the fastest measured path, or one path first. */
export type EncoderChoice = 'avto' | EncoderPath;

export interface ExportSettings {
  eni: number;
  boyi: number;
  fps: 30 | 60;
  /** Length of the video, ms. */
  jamiMs: number;
  kodlash: EncoderChoice;
  reja: RenderLayer[];
  /** Empty: the file has no audio track. */
  ovoz: AudioLayer[];
  suv: WatermarkSettings | null;
  /** Path order already measured by the dialog. */
  yollar?: EncoderPath[];
  sinovXato: null;
}

/** Frames per second of each path (null: it did not work) and why a path failed. */
export interface SpeedTest {
  karta: number | null;
  cpu: number | null;
  kartaXato: string | null;
  cpuXato: string | null;
}

export interface Benchmark extends SpeedTest {
  /** Average draw time of one frame, ms. */
  chizishMs: number;
}

/** From the page to the worker. */
export type ExportWorkerMessage =
  | { tur: 'boshla'; sozlama: ExportSettings }
  | { tur: 'olchov'; sozlama: ExportSettings }
  | { tur: 'javob'; id: number };

/** From the worker to the page. */
export type ExportWorkerEvent =
  | { tur: 'bosqich'; bosqich: 'sinov' }
  | ({ tur: 'sinov' } & Benchmark)
  | { tur: 'bosqich'; bosqich: 'kodlash'; yol: EncoderPath }
  | { tur: 'jarayon'; kadr: number; jami: number }
  | { tur: 'yoz'; malumot: Uint8Array<ArrayBuffer>; pozitsiya: number; id: number }
  | { tur: 'qayta'; yol: EncoderPath; sabab: string; id: number }
  | { tur: 'tugadi'; yol: EncoderPath; kodek: string; oqilmadi: string[] }
  | { tur: 'xato'; kod: 'yolYoq' }
  | { tur: 'xato'; matn: string }
  /** The sound of this clip's file cannot be read (`kanallarKop`: it has more channels than this engine hands over). */
  | { tur: 'xato'; ovozOqilmadi: string; kanallarKop: boolean }
  | ({ tur: 'olchov' } & Benchmark);

/** What the runner reports to the dialog while it runs. */
export type ExportProgressEvent =
  | { tur: 'bosqich'; bosqich: 'sinov' }
  | { tur: 'bosqich'; bosqich: 'kodlash'; yol: EncoderPath }
  | ({ tur: 'sinov' } & Benchmark)
  | { tur: 'jarayon'; kadr: number; jami: number }
  | { tur: 'almashdi'; yol: EncoderPath; sabab: string };

/** The file sink's answer to closing the export. */
export interface ExportClosed {
  fayl: string;
  baytlar: number;
}

export interface ExportResult extends ExportClosed {
  yol: EncoderPath;
  kodek: string;
  oqilmadi: string[];
  /** Elapsed ms since the run started. */
  sarfMs: number;
}
