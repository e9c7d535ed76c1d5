import { describe, expect, it } from 'vitest';
import type { Span } from '../../render/quiz/yordamchi';
import { decodeOptionSpans } from '../../render/quiz/yordamchi';
import { doc } from '../../project/namuna';
import { quizNarrationParts, type PieceVoice } from './diktor';
import { newQuizDoc } from './hujjat';
import { buildQuizMontage } from './montaj';
import { piecesWithOptionSpans, withPauses } from './pauzalar';
import type { QuizDoc, QuizQuestion } from './turlar';

const q = (n: number, variantlar = ['Bir', 'Ikki', 'Uch', 'To‘rt']): QuizQuestion => ({ id: `Q0${n}`, savol: `Savol ${n}?`, variantlar, togri: 0, izoh: '', rasm: '' });

function quiz(savollar: QuizQuestion[]): QuizDoc {
  const d = newQuizDoc({ tur: 'kulgili', mavzu: 'Koinot', urug: 'urug' });
  return { ...d, savollar };
}

const voicesOf = (d: QuizDoc): Record<string, PieceVoice> =>
  Object.fromEntries(quizNarrationParts(d, null).map((p) => [p.id, { yol: `/p/ovoz/quiz/${p.id}.wav`, uzunlik: 6000 }]));

describe('narration pauses', () => {
  it('are measured only for the question pieces of questions with options', () => {
    const d = quiz([q(1), q(2, ['Bulut']), q(3)]);
    expect(piecesWithOptionSpans(d, quizNarrationParts(d, null)).map((p) => p.id)).toEqual(['Q01-savol', 'Q03-savol']);
  });

  it('are added to the measured pieces; an unreadable file keeps its piece without pauses', async () => {
    const d = quiz([q(1), q(2)]);
    const asked: string[][] = [];
    const r = await withPauses(voicesOf(d), ['Q01-savol', 'Q02-savol', 'Q09-savol'], async (yollar) => {
      asked.push(yollar);
      return [[[900, 1200]], []];
    });
    expect(asked).toEqual([['/p/ovoz/quiz/Q01-savol.wav', '/p/ovoz/quiz/Q02-savol.wav']]);
    expect(r['Q01-savol']!.pauzalar).toEqual([[900, 1200]]);
    expect(r['Q02-savol']!.pauzalar).toBeUndefined();
    expect(r.intro!.pauzalar).toBeUndefined();
  });

  it('a failing decoder leaves the voices as they were, so the montage still builds', async () => {
    const v = voicesOf(quiz([q(1)]));
    expect(await withPauses(v, ['Q01-savol'], () => Promise.reject(new Error('x')))).toBe(v);
  });

  it('move the option highlights of the question card to where the narrator pauses', async () => {
    const d = quiz([q(1)]);
    const pauses: Span[] = [[1500, 1800], [2600, 2900], [3700, 4000], [4800, 5100], [5600, 6000]];
    const ovozlar = await withPauses(voicesOf(d), ['Q01-savol'], async () => [pauses]);
    const build = (v: Record<string, PieceVoice>) => {
      const r = buildQuizMontage(doc(), {
        ish: d, bolaklar: quizNarrationParts(d, null), ovozlar: v, rasmBor: new Map(), sfx: {}, kanal: null,
        nomlar: { subtitr: 's', sarlavha: 't', karta: 'k', taymer: 'm', fon: 'f', introRasm: 'i', ovoz: 'Ovoz', sfx: 'SFX' },
      });
      if (!r.ok) throw new Error(r.sabab);
      return decodeOptionSpans(String(r.loyiha.kliplar.find((k) => k.element === 'quiz-savol')!.sozlama.oqish));
    };
    expect(build(ovozlar)).toEqual([[1800, 2900], [2900, 4000], [4000, 5100], [5100, 5600]]);
    // By reading weight alone the starts fall elsewhere.
    expect(build(voicesOf(d)).map(([a]) => a)).not.toEqual([1800, 2900, 4000, 5100]);
  });
});
