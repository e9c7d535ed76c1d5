// Display texts of the assistant: actions, rejections, checks and the applied summary.
import { uiText } from '../../matnlar';
import type { AssistantResult, MontageSummary } from './amallar';
import type { AssistantAction, Rejection } from './javob';
import type { AutomaticCheck } from './kontekst';

/** Up to two decimals, without trailing zeros. */
const n2 = (x: number) => String(Math.round(x * 100) / 100);

export function sceneList(sahnalar: readonly string[], hammasi = false): string {
  if (hammasi) return uiText('chat.t.hamma');
  return sahnalar.length > 4 ? `${sahnalar.slice(0, 4).join(', ')} +${sahnalar.length - 4}` : sahnalar.join(', ');
}

function body(a: AssistantAction, korsatmalar: readonly string[], jamiSahna: number): string {
  const royxat = (s: readonly string[]) => sceneList(s, s.length > 0 && s.length === jamiSahna && jamiSahna > 4);
  switch (a.do) {
    case 'remember':
      return uiText('chat.t.esla', { matn: a.korsatma });
    case 'forget':
      return uiText('chat.t.unut', { n: a.indeks + 1 }) + (korsatmalar[a.indeks] ? ` («${korsatmalar[a.indeks]}»)` : '');
    case 'camera':
      return uiText('chat.t.kamera', {
        sahnalar: royxat(a.sahnalar),
        harakat: a.harakat === 'none' ? uiText('chat.t.harakatsiz') : a.harakat === 'auto' ? uiText('chat.t.avto') : uiText(`chat.h.${a.harakat}`) + (a.kuch !== null ? ` ×${n2(a.kuch)}` : ''),
      });
    case 'split':
      return uiText(a.yoq ? 'chat.t.bolma' : 'chat.t.bolish', { sahnalar: royxat(a.sahnalar) });
    case 'transition':
      return uiText('chat.t.otish', {
        sahnalar: royxat(a.sahnalar),
        otish: a.otish === 'none' ? uiText('chat.t.otishsiz') : a.otish === 'auto' ? uiText('chat.t.avto') : `${uiText(`chat.o.${a.otish}`)} ${n2(a.soniya)} s`,
      });
    case 'music': {
      const q: string[] = [];
      if (a.balandlik !== undefined) q.push(`${n2(a.balandlik * 100)}%`);
      if (a.pasayish !== undefined) q.push(uiText(a.pasayish ? 'chat.t.pasayadi' : 'chat.t.pasaymaydi'));
      if (a.daraja !== undefined) q.push(`${n2(a.daraja * 100)}%`);
      return uiText('chat.t.musiqa', { qiymat: q.join(', ') });
    }
    case 'auto_sfx': {
      const q: string[] = [];
      if (a.rejim !== undefined) q.push(uiText(`chat.r.${a.rejim}`));
      if (a.balandlik !== undefined) q.push(`${n2(a.balandlik * 100)}%`);
      return uiText('chat.t.avtoSfx', { qiymat: q.join(', ') });
    }
    case 'delete_sfx':
      return uiText('chat.t.sfxOchir', { soni: a.kliplar.length });
    case 'caption':
      return a.matn === '' ? uiText('chat.t.captionOchir', { sahna: a.sahna }) : uiText('chat.t.caption', { sahna: a.sahna, matn: a.matn });
  }
}

export function describeAssistantAction(a: AssistantAction, korsatmalar: readonly string[] = [], jamiSahna = 0): string {
  const matn = body(a, korsatmalar, jamiSahna);
  return a.vaqt ? `${a.vaqt}: ${matn}` : matn;
}

export function rejectionText(r: Rejection): string {
  return uiText('chat.x.rad', { amal: r.amal, belgi: r.belgi ?? '', sabab: uiText(`chat.rad.${r.sabab}`) }).replace(' ()', '');
}

export function describeAutomaticCheck(c: AutomaticCheck): string {
  switch (c.tur) {
    case 'harakatsiz':
      return uiText('chat.k.harakatsiz', { sahnalar: sceneList(c.sahnalar) });
    case 'otishsiz':
      return uiText('chat.k.otishsiz', { sahnalar: sceneList(c.sahnalar) });
    case 'ustmaUst':
      return uiText('chat.k.ustmaUst', { soni: c.soni ?? 0 });
    default:
      return uiText(`chat.k.${c.tur}`);
  }
}

const summaryKeys: [keyof MontageSummary, string][] = [
  ['kamera', 'chat.x.kamera'],
  ['bolish', 'chat.x.bolish'],
  ['otish', 'chat.x.otish'],
  ['sfxOchdi', 'chat.x.sfxOchdi'],
  ['caption', 'chat.x.caption'],
];

export function assistantResultSummary(natija: AssistantResult, xulosa: MontageSummary, rad: readonly Rejection[]): string {
  const q: string[] = [];
  if (natija.vaqtlar.length) q.push(uiText('chat.x.vaqt', { royxat: natija.vaqtlar.join(', ') }));
  for (const [k, matn] of summaryKeys) {
    if (k === 'sfxOchdi') {
      if (xulosa.musiqa) q.push(uiText('chat.x.musiqa'));
      if (xulosa.avtoSfx) q.push(uiText('chat.x.avtoSfx'));
    }
    if (xulosa[k]) q.push(uiText(matn, { soni: xulosa[k] }));
  }
  if (natija.eslandi) q.push(uiText('chat.x.eslandi', { soni: natija.eslandi }));
  if (natija.unutildi) q.push(uiText('chat.x.unutildi', { soni: natija.unutildi }));
  q.push(...rad.map(rejectionText));
  return q.join(' ');
}
