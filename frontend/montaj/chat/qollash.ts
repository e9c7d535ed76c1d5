// Laying an assistant result on the project in one go: style, timeline actions, then the automatic
// passes the change calls for (camera, marks, transitions, sounds).
import { applySmartCamera, applySmartTransitions, type StillPredicate } from '../../project/tahrir/aqlliKamera';
import { applyProjectStyle } from '../../project/tahrir/uslublar';
import type { ProjectDoc } from '../../project/turlar';
import type { VisualStyle } from '../../project/turlar';
import { isTimingCurrent, voiceFilePathsInOrder, type WordTimingDoc } from '../../ovoz/sozlarHujjati';
import { placeAutoSubtitles, readAutoSubtitleInfo } from '../subtitr/joylash';
import type { MotionEvaluator } from '../../render/katalog';
import { placeAutoSfx, type AutoSfxOptions } from '../avto/avtoSfx';
import { focusPoints } from '../aqlli/ish';
import { placeSmartMarks } from '../aqlli/joylash';
import { allCandidates } from '../aqlli/natija';
import { applyMontageActions, type AssistantResult, type MontageSummary } from './amallar';
import type { AssistantContext } from './kontekst';

export interface ResultEnv {
  hisob: MotionEvaluator;
  ovozlar: AutoSfxOptions['ovozlar'];
  rasmmi: StillPredicate;
  vaqt: WordTimingDoc | null;
  uslublar: readonly VisualStyle[];
  yolaklar: { belgi: string; sfx: string; subtitr: string };
}

export type ResultWarning = 'belgiQulf' | 'sfxQulf' | 'subtitrSoz' | 'subtitrQulf';

export interface AppliedResult {
  loyiha: ProjectDoc;
  montaj: MontageSummary;
  belgilar: { qoyildi: number; kutilmoqda: number; tashlandi: number } | null;
  kamera: boolean;
  otish: boolean;
  sfx: number | null;
  subtitr: number | null;
  ogoh: ResultWarning[];
}

export function applyAssistantResult(loyiha: ProjectDoc, ctx: AssistantContext, natija: AssistantResult, env: ResultEnv): AppliedResult {
  const ogoh: ResultWarning[] = [];
  const s = natija.sozlama;
  let l = loyiha;

  if (natija.uslub !== undefined) {
    const uslub = natija.uslub === null ? null : env.uslublar.find((u) => u.id === natija.uslub);
    if (uslub !== undefined) l = applyProjectStyle(l, uslub, false).loyiha;
  }

  const m = applyMontageActions(l, natija.montaj);
  l = m.loyiha;

  let subtitr: number | null = null;
  const info = readAutoSubtitleInfo(l);
  if (m.subtitrUzunlik !== null && info !== null) {
    const vaqt = env.vaqt?.natija ?? null;
    if (vaqt === null || !isTimingCurrent(vaqt, l.skript, voiceFilePathsInOrder(l))) ogoh.push('subtitrSoz');
    else {
      const nutq = (yol: string) => env.vaqt?.tahlil.find((t) => t.yol === yol)?.oraliq;
      const r = placeAutoSubtitles(l, vaqt, nutq, { uzunlik: m.subtitrUzunlik, element: info.element, nom: env.yolaklar.subtitr });
      if (r.xato === 'qulf') ogoh.push('subtitrQulf');
      else if (r.xato === 'bosh') ogoh.push('subtitrSoz');
      else {
        l = r.loyiha;
        subtitr = r.son;
      }
    }
  }

  const kamera = m.qayta.kamera || natija.yangila.kamera;
  if (kamera) l = applySmartCamera(l, s.kamera, { bolish: s.bolish ? s.kadrMax : null, nuqtalar: focusPoints(natija.fayl), rasmmi: env.rasmmi }).loyiha;

  let belgilar: AppliedResult['belgilar'] = null;
  if (natija.fayl !== ctx.fayl || kamera || m.xulosa.kamera > 0 || m.xulosa.bolish > 0) {
    const vaqt = env.vaqt?.natija ? { natija: env.vaqt.natija, tahlil: env.vaqt.tahlil } : null;
    const b = placeSmartMarks(l, allCandidates(natija.fayl).filter((c) => s.turlar[c.tur]), vaqt, env.yolaklar.belgi, { hisob: env.hisob });
    if (b.xato === 'qulf') ogoh.push('belgiQulf');
    else {
      l = b.loyiha;
      belgilar = { qoyildi: b.qoyildi, kutilmoqda: b.kutilmoqda, tashlandi: b.tashlandi.length };
    }
  }

  const otish = m.qayta.otish || natija.yangila.otish;
  if (otish) l = applySmartTransitions(l, !s.otish ? 'yoq' : s.kamera === 'yoq' ? 'sokin' : s.kamera, l.uslub?.asos ?? null, env.rasmmi).loyiha;

  let sfx: number | null = null;
  const qayta = m.qayta.sfx || natija.yangila.sfx || belgilar !== null || otish;
  const kerak = natija.yangila.sfx || m.xulosa.avtoSfx > 0 || s.avtoSfx;
  if (qayta && kerak) {
    const rejim = s.avtoSfx && l.avtoSfx.rejim === 'yoq' && natija.yangila.sfx ? 'aqlli' : l.avtoSfx.rejim;
    const r = placeAutoSfx(l, { rejim, yolakNomi: env.yolaklar.sfx, ovozlar: env.ovozlar });
    if (r.qulf) ogoh.push('sfxQulf');
    else {
      l = r.loyiha;
      sfx = r.son;
    }
  }
  return { loyiha: l, montaj: m.xulosa, belgilar, kamera, otish, sfx, subtitr, ogoh };
}
