// An SRT file's cues put onto a new subtitle track as one edit, with the report the user reads.
import { getProjectLength } from '../../project/hujjat';
import { formatDuration } from '../../project/nomlar';
import { addSubtitleTrack } from '../../project/tahrir/qoshish';
import type { ProjectDoc } from '../../project/turlar';
import { uiText } from '../../matnlar';
import type { ParsedSrt } from './srt';

export function importSrtCues(loyiha: ProjectDoc, srt: ParsedSrt, element: string, faylNomi: string): { loyiha: ProjectDoc; xabar: string } {
  if (srt.bandlar.length === 0) return { loyiha, xabar: uiText('srt.bosh', { nom: faylNomi }) };
  const jami = getProjectLength(loyiha);
  const natija = addSubtitleTrack(loyiha, srt.bandlar, element, uiText('srt.yolak'));
  const qatorlar = [uiText('srt.natija', { son: srt.bandlar.length })];
  if (srt.togrilandi > 0) qatorlar.push(uiText('srt.togrilandi', { son: srt.togrilandi }));
  if (srt.tashlandi > 0) qatorlar.push(uiText('srt.tashlandi', { son: srt.tashlandi }));
  if (srt.kodlash === 'windows-1251') qatorlar.push(uiText('srt.kodlash'));
  const oxirgi = srt.bandlar[srt.bandlar.length - 1];
  const oxir = oxirgi.boshlanish + oxirgi.davomiylik;
  if (jami > 0 && oxir > jami) qatorlar.push(uiText('srt.uzun', { vaqt: formatDuration(oxir), jami: formatDuration(jami) }));
  return { loyiha: natija.loyiha, xabar: qatorlar.join(' ') };
}
