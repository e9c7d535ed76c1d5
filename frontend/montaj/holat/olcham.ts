// The editor's panel sizes: the media panel's and inspector's widths and the timeline's height,
// kept in local storage and always clamped to the window.
import { parseJsonRecord } from '../../project/qiymat';
import { readStored, writeStored } from '../../ui/xotira';

export interface EditorPanelSizes {
  chap: number;
  ong: number;
  taymlayn: number;
}

export const panelSizesKey = 'zentovira:montaj-olcham';
export const defaultPanelSizes: EditorPanelSizes = { chap: 320, ong: 320, taymlayn: 320 };

function clampSize(qiymat: number, past: number, yuqori: number): number {
  return Math.round(Math.min(Math.max(qiymat, past), Math.max(past, yuqori)));
}

export function clampPanelSizes(o: EditorPanelSizes, oynaEni: number, oynaBoyi: number): EditorPanelSizes {
  const chap = clampSize(o.chap, 220, Math.min(640, oynaEni - 320 - 260));
  const ong = clampSize(o.ong, 260, Math.min(640, oynaEni - 320 - chap));
  const taymlayn = clampSize(o.taymlayn, 120, oynaBoyi - 48 - 40 - 180);
  return { chap, ong, taymlayn };
}

/** The stored sizes; a missing, broken or non-numeric value takes its default. */
export function parsePanelSizes(matn: string | null): EditorPanelSizes {
  const yozuv = parseJsonRecord(matn) ?? {};
  const son = (k: keyof EditorPanelSizes) => {
    const v = yozuv[k];
    return typeof v === 'number' && Number.isFinite(v) ? v : defaultPanelSizes[k];
  };
  return { chap: son('chap'), ong: son('ong'), taymlayn: son('taymlayn') };
}

export function readPanelSizes(): EditorPanelSizes {
  return parsePanelSizes(readStored(panelSizesKey));
}

export function storePanelSizes(o: EditorPanelSizes): void {
  writeStored(panelSizesKey, JSON.stringify(o));
}

export type Separator = 'chap' | 'ong' | 'taymlayn';

/** A separator drag: the left adds the x movement, the right subtracts it, the lower subtracts the y movement. */
export function dragSeparator(o: EditorPanelSizes, qaysi: Separator, dx: number, dy: number): EditorPanelSizes {
  if (qaysi === 'chap') return { ...o, chap: o.chap + dx };
  if (qaysi === 'ong') return { ...o, ong: o.ong - dx };
  return { ...o, taymlayn: o.taymlayn - dy };
}
