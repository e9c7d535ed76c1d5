// Display texts of the assistant: actions, rejections, checks and the applied summary.
import { uiText } from '../../matnlar';
import type { AssistantResult, MontageSummary } from './amallar';
import type { AssistantAction, Rejection } from './javob';
import type { AutomaticCheck, StyleChoice } from './kontekst';
import type { CharacterProblem } from './qahramon';
import { isObjectMark } from '../aqlli/natija';
import { findSoundEffect } from '../../katalog/sfx';
import { getBaseName } from '../../project/nomlar';
import { elementCatalogue } from '../../render/katalog';

/** Up to two decimals, without trailing zeros. */
const n2 = (x: number) => String(Math.round(x * 100) / 100);

export function sceneList(sahnalar: readonly string[], hammasi = false): string {
  if (hammasi) return uiText('chat.t.hamma');
  return sahnalar.length > 4 ? `${sahnalar.slice(0, 4).join(', ')} +${sahnalar.length - 4}` : sahnalar.join(', ');
}

export const styleName = (id: string | null, uslublar: readonly StyleChoice[]) =>
  id === null ? uiText('shakl.uslubsiz') : (uslublar.find((u) => u.id === id)?.nom ?? id);

function body(a: AssistantAction, korsatmalar: readonly string[], jamiSahna: number, uslublar: readonly StyleChoice[]): string {
  const royxat = (s: readonly string[]) => sceneList(s, s.length > 0 && s.length === jamiSahna && jamiSahna > 4);
  const markText = (n: { tur: Parameters<typeof isObjectMark>[0]; yozuv: string; obyekt: string }) => (isObjectMark(n.tur) ? n.obyekt : n.yozuv.replace(/\n/g, ' / '));
  switch (a.do) {
    case 'delete':
      return uiText('chat.t.ochir', { belgi: a.belgi });
    case 'add':
      return uiText('chat.t.qosh', { sahna: a.nomzod.sahna, tur: uiText(`aqlli.tur.${a.nomzod.tur}`), matn: markText(a.nomzod) });
    case 'edit':
      return uiText('chat.t.ozgartir', { belgi: a.belgi, tur: uiText(`aqlli.tur.${a.nomzod.tur}`), matn: markText(a.nomzod) });
    case 'refind':
      return uiText('chat.t.qidir', { belgi: a.belgi, obyekt: a.obyekt });
    case 'settings':
      return uiText('chat.t.sozlama');
    case 'style':
      return uiText('chat.t.uslub', { nom: styleName(a.uslub, uslublar) });
    case 'redo':
      return uiText('chat.t.qayta', { sahnalar: royxat(a.sahnalar) }) + (a.korsatma ? ` (${a.korsatma})` : '');
    case 'redo_all':
      return uiText('chat.t.toliq') + (a.korsatma ? ` (${a.korsatma})` : '');
    case 'filter': {
      if (a.filtr === null) return uiText('chat.t.filtr', { sahnalar: royxat(a.sahnalar), filtr: uiText('chat.t.filtrsiz') });
      const qiymatlar = Object.values(a.qiymatlar).map(n2);
      const nom = elementCatalogue.filtr.get(a.filtr)?.nom ?? a.filtr;
      return uiText('chat.t.filtr', { sahnalar: royxat(a.sahnalar), filtr: qiymatlar.length ? `${nom} ${qiymatlar.join(', ')}` : nom });
    }
    case 'add_sfx': {
      const t = a.tovush;
      const nom = t.tur === 'kutubxona' ? (findSoundEffect(t.id)?.nom ?? t.id) : getBaseName(t.yol ?? t.id);
      return uiText('chat.t.sfxQosh', { tovush: nom, vaqt: (a.ms / 1000).toFixed(1) });
    }
    case 'subtitles':
      return uiText('chat.t.subtitr', { qiymat: subtitleChanges(a) });
    case 'image':
      return uiText('chat.t.chiz', { sahna: a.sahna }) + (a.izoh ? ` (${a.izoh})` : '');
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

const lower = (t: string) => t.toLowerCase();
const pct = (x: number) => `${n2(x * 100)}%`;

/** The changed subtitle items, each "label: value". */
function subtitleChanges(a: Extract<AssistantAction, { do: 'subtitles' }>): string {
  const q: string[] = [];
  const f = a.maydonlar;
  const rang = (x: unknown) => (typeof x === 'string' ? x : uiText('chat.t.shablonniki'));
  if (a.element !== undefined) q.push(uiText(`chat.s.${a.element}`));
  if (a.uzunlik !== undefined) q.push(`${uiText('chat.t.qator')}: ${lower(uiText(`subtitr.uzunlik.${a.uzunlik}`))}`);
  if (f.olcham !== undefined) q.push(`${uiText('chat.t.olcham')}: ×${n2(Number(f.olcham))}`);
  if (f.balandlik !== undefined) q.push(`${uiText('chat.t.balandlik')}: ${pct(Number(f.balandlik))}`);
  if (f.kenglik !== undefined) q.push(`${uiText('chat.t.kenglik')}: ${pct(Number(f.kenglik))}`);
  if (f.chegara !== undefined) q.push(`${uiText('chat.t.chegara')}: ×${n2(Number(f.chegara))}`);
  if (f.rang !== undefined) q.push(`${uiText('chat.t.sozRang')}: ${rang(f.rang)}`);
  if (f.matnRang !== undefined) q.push(`${lower(uiText('yozuv.matnRang'))}: ${rang(f.matnRang)}`);
  if (f.chegaraRang !== undefined) q.push(`${lower(uiText('yozuv.chegaraRang'))}: ${rang(f.chegaraRang)}`);
  if (f.fon !== undefined) q.push(f.fon === null ? uiText('chat.t.fonsiz') : `${uiText('chat.t.fon')}: ${rang(f.fon)}`);
  if (f.fonShaffof !== undefined) q.push(`${lower(uiText('yozuv.fonShaffof'))}: ${pct(Number(f.fonShaffof))}`);
  if (f.kattaHarf !== undefined) q.push(uiText(f.kattaHarf === 1 ? 'chat.t.kattaHarf' : 'chat.t.oddiyHarf'));
  if (f.soya !== undefined) q.push(`${lower(uiText('yozuv.soya'))}: ${pct(Number(f.soya ?? 0))}`);
  if (f.paydo !== undefined) q.push(`${lower(uiText('yozuv.paydo'))}: ${lower(uiText(`yozuv.paydo.${f.paydo ?? 'yoq'}`))}`);
  if (f.matnShrift !== undefined) q.push(`${lower(uiText('yozuv.shrift'))}: ${f.matnShrift ?? uiText('chat.t.shablonniki')}`);
  return q.join(', ');
}

export function describeAssistantAction(a: AssistantAction, korsatmalar: readonly string[] = [], jamiSahna = 0, uslublar: readonly StyleChoice[] = []): string {
  const matn = body(a, korsatmalar, jamiSahna, uslublar);
  return a.vaqt ? `${a.vaqt}: ${matn}` : matn;
}

export function rejectionText(r: Rejection): string {
  return uiText('chat.x.rad', { amal: r.amal, belgi: r.belgi ?? '', sabab: uiText(`chat.rad.${r.sabab}`) }).replace(' ()', '');
}

function characterText(q: CharacterProblem): string {
  return q.tur === 'ism'
    ? uiText('chat.k.qahramonIsm', { sahna: q.sahna, aytilgan: q.ismlar.join(', '), rasmda: q.rasmda.join(', ') })
    : uiText('chat.k.qahramonJins', { sahna: q.sahna, jins: q.jins, rasmda: q.rasmJins });
}

const whole = (ms: number | undefined) => Math.round((ms ?? 0) / 1000);

export function describeAutomaticCheck(c: AutomaticCheck): string {
  switch (c.tur) {
    case 'belgisiz':
      return uiText('chat.k.belgisiz', { bosh: whole(c.vaqt), oxir: whole(c.oxir), soniya: whole((c.oxir ?? 0) - (c.vaqt ?? 0)) });
    case 'zich':
      return uiText('chat.k.zich', { bosh: whole(c.vaqt), oxir: whole(c.oxir), soni: c.soni ?? 0 });
    case 'topilmadi':
      return uiText('chat.k.topilmadi', { belgilar: sceneList(c.belgilar ?? []) });
    case 'sfxYoq':
      return uiText('chat.k.sfxYoq', { soni: c.soni ?? 0, sahnalar: sceneList(c.sahnalar) });
    case 'harakatsiz':
      return uiText('chat.k.harakatsiz', { sahnalar: sceneList(c.sahnalar) });
    case 'otishsiz':
      return uiText('chat.k.otishsiz', { sahnalar: sceneList(c.sahnalar) });
    case 'ustmaUst':
      return uiText('chat.k.ustmaUst', { soni: c.soni ?? 0 });
    case 'qahramon':
      return uiText('chat.k.qahramon', { royxat: (c.qahramonlar ?? []).map(characterText).join('; ') });
    default:
      return uiText(`chat.k.${c.tur}`);
  }
}

const summaryKeys: [keyof MontageSummary, string][] = [
  ['kamera', 'chat.x.kamera'],
  ['bolish', 'chat.x.bolish'],
  ['filtr', 'chat.x.filtr'],
  ['otish', 'chat.x.otish'],
  ['musiqa', 'chat.x.musiqa'],
  ['avtoSfx', 'chat.x.avtoSfx'],
  ['sfxQoshildi', 'chat.x.sfxQoshildi'],
  ['sfxOchdi', 'chat.x.sfxOchdi'],
  ['caption', 'chat.x.caption'],
  ['subtitr', 'chat.x.subtitr'],
];

/** What applying did besides the montage counts. */
export interface AppliedNotes {
  uslublar?: readonly StyleChoice[];
  /** Rebuilt subtitle lines, or null. */
  subtitr?: number | null;
  /** Arrow and circle marks still waiting for their object. */
  kutilmoqda?: number;
  ogoh?: readonly string[];
}

export function assistantResultSummary(natija: AssistantResult, xulosa: MontageSummary, rad: readonly Rejection[], n: AppliedNotes = {}): string {
  const q: string[] = [];
  if (natija.vaqtlar.length) q.push(uiText('chat.x.vaqt', { royxat: natija.vaqtlar.join(', ') }));
  const b = natija.xulosa;
  if (b.ochdi) q.push(uiText('chat.x.ochdi', { soni: b.ochdi }));
  if (b.qoshildi) q.push(uiText('chat.x.qoshdi', { soni: b.qoshildi }));
  if (b.ozgardi) q.push(uiText('chat.x.ozgardi', { soni: b.ozgardi }));
  if (b.sozlama) q.push(uiText('chat.x.sozlama'));
  if (natija.uslub !== undefined) q.push(uiText('chat.x.uslub', { nom: styleName(natija.uslub, n.uslublar ?? []) }));
  for (const [k, matn] of summaryKeys) if (xulosa[k]) q.push(uiText(matn, { soni: xulosa[k] }));
  if (n.subtitr) q.push(uiText('chat.x.subtitrQayta', { soni: n.subtitr }));
  if (natija.eslandi) q.push(uiText('chat.x.eslandi', { soni: natija.eslandi }));
  if (natija.unutildi) q.push(uiText('chat.x.unutildi', { soni: natija.unutildi }));
  if (n.kutilmoqda) q.push(uiText('chat.x.rasmKerak', { soni: n.kutilmoqda }));
  q.push(...(n.ogoh ?? []).map((k) => uiText(`chat.ogoh.${k}`)));
  q.push(...rad.map(rejectionText));
  return q.join(' ');
}
