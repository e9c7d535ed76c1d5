// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest';
import { must, mount, unmountAll } from '../ui/sinovYordami';
import { BrokenBox } from './KengaytirilganKorinish';
import { emptyScriptWork, type AnswerProblem } from './ish';

afterEach(unmountAll);

describe('the unusable-reply box', () => {
  it.each<[AnswerProblem, string]>([
    [{ kod: 'json' }, "AI javobidan foydalanib bo'lmadi: javob kerakli JSON shaklida emas."],
    [{ kod: 'son', bor: 2, kerak: 4 }, "AI javobidan foydalanib bo'lmadi: skriptda 2 ta sarlavha bor, 4 ta kerak."],
    [{ kod: 'matn', foiz: 71 }, "AI javobidan foydalanib bo'lmadi: sahnalar matni bo'lim matniga faqat 71% mos keldi (90% kerak)."],
  ])('says why the reply of %j was not used in the user\'s language', (muammo, matn) => {
    const work = { ...emptyScriptWork(), buzuq: { qadam: 'sahna' as const, bob: 0, javob: 'nimadir', muammo } };
    mount(<BrokenBox work={work} owner={['sahna']} runner={{ qolda: false, band: false, stage: () => {} }} edit={() => {}} apply={() => {}} />);
    expect(must('[data-ss-buzuq="sahna"] .ogoh').textContent).toBe(matn);
  });
});
