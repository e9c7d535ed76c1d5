// The export dialog's lines, made from the UI dictionary and the numbers of the estimate.
import { formatDuration } from '../../project/nomlar';
import { uiText } from '../../matnlar';
import type { WatermarkSettings } from '../kompozitor';
import { shortList } from './hisob';
import type { Benchmark, EncoderPath, ExportResult, SpeedTest } from './turlar';

const MiB = 1024 * 1024;

export function pathName(yol: EncoderPath): string {
  return uiText(`eksport.kodlash.${yol}`);
}

export function sizeLine(baytlar: number, jamiMs: number, eni: number, boyi: number, kadrlar: number): string {
  const hajm = uiText('eksport.hajm', { mb: Math.ceil(baytlar / MiB), vaqt: formatDuration(jamiMs) });
  return `${hajm} · ${eni}×${boyi} · ${kadrlar} kadr`;
}

export function speedSummary(s: SpeedTest): string {
  const bir = (fps: number | null, xato: string | null) =>
    fps !== null ? uiText('eksport.sinovFps', { fps: fps.toFixed(1) }) : uiText('eksport.sinovXato', { sabab: xato ?? '' });
  return uiText('eksport.sinovNatija', { karta: bir(s.karta, s.kartaXato), cpu: bir(s.cpu, s.cpuXato) });
}

/** The time line of the configuring view. */
export function timeLine(olchov: Benchmark | null | 'olchanmoqda', taxmin: number | null, tezlik: number | null): string {
  if (olchov === 'olchanmoqda') return uiText('eksport.olchanmoqda');
  if (olchov === null || taxmin === null || tezlik === null) return uiText('eksport.olchovYoq');
  return uiText('eksport.kutish', { vaqt: formatDuration(taxmin), fps: tezlik.toFixed(1) });
}

export function slowLine(olcham: string, taxmin: number, taxmin720: number | null): string {
  return uiText('eksport.sekin', { olcham, vaqt: formatDuration(taxmin), vaqt720: taxmin720 === null ? '?' : formatDuration(taxmin720) });
}

export function spaceLine(kerak: number, bor: number): string {
  return uiText('eksport.joyYoq', { kerak: Math.ceil(kerak / MiB), bor: Math.floor(bor / MiB) });
}

export function missingFilesLine(yorliqlar: readonly string[]): string {
  return uiText('eksport.yoqFayl', { son: yorliqlar.length, royxat: shortList(yorliqlar) });
}

export function smallImagesLine(yorliqlar: readonly string[]): string {
  return uiText('eksport.kichikRasm', { son: yorliqlar.length, royxat: shortList(yorliqlar) });
}

export function watermarkLabel(suv: WatermarkSettings): string {
  return `${uiText('eksport.suv')} — ${suv.tur === 'logo' ? uiText('eksport.suvLogo') : `«${suv.matn ?? ''}»`}`;
}

/** A bottom-corner watermark on a vertical video sits under the Shorts player's buttons. */
export function hidesUnderShorts(suv: WatermarkSettings | null, nisbat: string): boolean {
  return suv !== null && nisbat === '9:16' && (suv.joy === 'chap-past' || suv.joy === 'ong-past');
}

export function progressLine(ulush: number, yol: EncoderPath): string {
  return uiText('eksport.jarayon', { foiz: Math.round(Math.min(1, ulush) * 100), yol: pathName(yol) });
}

export function doneLines(n: ExportResult, yorliq: (id: string) => string): { tayyor: string; izoh: string; oqilmadi: string | null } {
  const oqilmadi = n.oqilmadi.map(yorliq);
  return {
    tayyor: uiText('eksport.tayyor', { fayl: n.fayl }),
    izoh: uiText('eksport.tayyorIzoh', { mb: Math.round(n.baytlar / MiB), vaqt: formatDuration(n.sarfMs), yol: pathName(n.yol) }),
    oqilmadi: oqilmadi.length === 0 ? null : uiText('eksport.oqilmadi', { son: oqilmadi.length, royxat: shortList(oqilmadi) }),
  };
}
