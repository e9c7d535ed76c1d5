import { describe, expect, it } from 'vitest';
import { doc, rasm } from '../project/namuna';
import type { ProjectDoc, Scene } from '../project/turlar';
import type { AiAnswer, AiRequest } from '../kopruk/buyruqlar/turlar';
import { isSmartMark } from '../montaj/aqlli/joylash';
import { parseSmartMarks } from '../montaj/aqlli/natija';
import type { SmartIo } from '../montaj/aqlli/ish';
import { smartStep, type SmartStepDeps } from './aqlliQadam';
import { emptyAvtoDoc, readAvtoDoc, serializeAvtoDoc, setAvtoStep } from './hujjat';
import { AvtoRunner } from './yurgizuvchi';

const scene = (id: string, bob: string, matn: string): Scene => ({ id, bob, tur: 'still', davomiylik: 4000, caption: '', harakat: '', sfx: [], fayl: '', matn });
const project = (): ProjectDoc =>
  doc({
    nom: 'Newton',
    sahnalar: [scene('S001', 'Boshi', 'Isaac Newton sat under an apple tree.'), scene('S002', 'Oxiri', 'Gravity changed physics forever.')],
    kliplar: [rasm('k1', 0, 4000, { manba: { tur: 'sahna', sahnaId: 'S001' } }), rasm('k2', 4000, 4000, { manba: { tur: 'sahna', sahnaId: 'S002' } })],
  });

const answer = (matn: string): AiAnswer => ({ matn, manbalar: [], kesildi: false, keshdan: false });

function marksReply(prompt: string): string {
  // A 4 s section takes one mark: the emoji after the arrow is dropped.
  if (prompt.includes('S001 (')) return JSON.stringify({ marks: [{ type: 'arrow', scene: 'S001', words: 'apple tree', object: 'tree' }, { type: 'emoji', scene: 'S001', words: 'Newton', text: '🍎' }] });
  return JSON.stringify({ marks: [{ type: 'big_word', scene: 'S002', words: 'Gravity', text: 'GRAVITY' }] });
}

/** The step over an in-memory marks document and project; `ai` answers each request. */
function setup(o: { ai?: (s: AiRequest) => Promise<AiAnswer>; fayl?: string | null; xizmat?: SmartStepDeps['xizmat']; loyiha?: ProjectDoc } = {}) {
  let loyiha = o.loyiha ?? project();
  const t = { saved: [] as ProjectDoc[], asked: [] as AiRequest[], bekor: 0, qollandi: 0, fayl: o.fayl ?? null };
  const io: SmartIo = {
    oqi: async () => t.fayl,
    ozgartir: async (f) => (t.fayl = f(t.fayl)),
    ai: async (s) => {
      t.asked.push(s);
      if (s.rasmlar?.length) return answer(JSON.stringify({ objects: [{ name: 'tree', box_2d: [100, 500, 600, 800], free_side: 'left' }] }));
      return o.ai ? o.ai(s) : answer(marksReply(s.matn));
    },
    rasm: async () => ({ rasm: { tur: 'image/jpeg', data: 'AA==' }, w: 1000, h: 1000 }),
  };
  const deps: SmartStepDeps = {
    loyiha: () => loyiha,
    saqla: async (l) => {
      loyiha = l;
      t.saved.push(l);
    },
    xizmat: o.xizmat === undefined ? { xizmat: 'gemini', model: '' } : o.xizmat,
    rasm: { xizmat: 'gemini', model: '', format: 'box2d' },
    kamera: 'kuchli',
    io,
    kirish: async () => ({ vaqt: null, tavsiflar: new Map([['S001', 'a man under an apple tree']]), korsatmalar: [], til: 'en' }),
    olchash: async () => ({ rasmmi: () => false, uzunliklar: new Map(), nutq: () => null }),
    qollandi: async () => void t.qollandi++,
    bekor: () => void t.bekor++,
  };
  return { t, step: smartStep(deps), project: () => loyiha };
}

const run = (step: ReturnType<typeof smartStep>, signal = new AbortController().signal, progress: string[] = []) =>
  step({ signal, hujjat: emptyAvtoDoc(), jarayon: (m) => progress.push(m) });

describe('the automatic smart-montage step', () => {
  it('asks every section, looks the arrow object up, lays the marks and records itself in avto.json', async () => {
    const s = setup();
    const written: string[] = [];
    const before = ['skript', 'rasmlar', 'ovoz', 'yigish'] as const;
    const hujjat = before.reduce((d, q) => setAvtoStep(d, q, 'tayyor', ''), { ...emptyAvtoDoc(), korildi: true });
    const runner = new AvtoRunner({ hujjat, yangiroq: false, jadval: { aqlli: s.step }, korish: true, ozgartir: async (f) => {
        const d = f(written.length === 0 ? hujjat : readAvtoDoc(written.at(-1)!).hujjat);
        written.push(serializeAvtoDoc(d));
        return d;
      } });
    await runner.start();

    const aqlli = readAvtoDoc(written.at(-1)!).hujjat.qadamlar.aqlli;
    expect(aqlli.holat).toBe('tayyor');
    expect(aqlli.izoh).toContain("2 ta belgi qo'yildi.");
    expect(aqlli.izoh).toContain("AI'ga 2 ta bob so'rovi ketdi, 0 tasi avvalgi javobdan olindi.");
    expect(aqlli.izoh).toContain("1 ta rasm ko'rib chiqildi: 1 ta obyekt topildi, 0 tasi topilmadi.");
    // Two mark requests without pictures, then one locate request with the scene picture.
    expect(s.t.asked.map((a) => a.rasmlar?.length ?? 0)).toEqual([0, 0, 1]);
    const fayl = parseSmartMarks(s.t.fayl);
    expect(fayl.sozlama.kamera).toBe('kuchli');
    expect(fayl.guruhlar.flatMap((g) => g.nomzodlar).find((c) => c.tur === 'strelka')?.quti).toEqual({ x0: 0.5, y0: 0.1, x1: 0.8, y1: 0.6 });
    const placed = s.project().kliplar.filter(isSmartMark);
    expect(placed.map((k) => k.sozlama.aqlliTur).sort()).toEqual(['katta', 'strelka']);
    expect(s.t.qollandi).toBe(1);
  });

  it('a second run asks nothing again and replaces its own marks', async () => {
    const s = setup();
    await run(s.step);
    const asked = s.t.asked.length;
    const again = await run(s.step);
    expect(again.holat).toBe('tayyor');
    expect(again.izoh).toContain("AI'ga 0 ta bob so'rovi ketdi");
    expect(s.t.asked).toHaveLength(asked);
    expect(s.project().kliplar.filter(isSmartMark)).toHaveLength(2);
  });

  it('when the AI offers no arrow or circle, the done card names the window whose button asks again', async () => {
    const s = setup({ ai: async () => answer(JSON.stringify({ marks: [{ type: 'big_word', scene: 'S002', words: 'Gravity', text: 'GRAVITY' }] })) });
    const natija = await run(s.step);
    expect(natija.holat).toBe('tayyor');
    expect(natija.izoh.split('\n')).toContain(
      "Strelka va doira yoqilgan, lekin AI birorta ham obyekt taklif qilmadi: «Aqlli montaj» oynasida «Hammasini yangidan so'rash» ni bosib ko'ring.",
    );
  });

  it('a stop ends the step at once, cancels the request and lays nothing; a late answer is kept for the next start', async () => {
    let release: () => void = () => {};
    let first = true;
    const s = setup({
      ai: (q) => {
        if (first && q.matn.includes('S002 (')) {
          first = false;
          return new Promise((resolve) => (release = () => resolve(answer(marksReply(q.matn)))));
        }
        return Promise.resolve(answer(marksReply(q.matn)));
      },
    });
    const c = new AbortController();
    const running = run(s.step, c.signal);
    await new Promise((r) => setTimeout(r, 0));
    c.abort();
    expect(await running).toEqual({ holat: 'kutmoqda', izoh: "To'xtatildi." });
    expect(s.t.bekor).toBe(1);
    release();
    await new Promise((r) => setTimeout(r, 0));
    expect(s.t.saved).toEqual([]);
    expect(s.t.qollandi).toBe(0);
    // Both sections' answers are saved: the next start asks no section again and lays the marks.
    expect(parseSmartMarks(s.t.fayl).guruhlar.map((g) => g.nom)).toEqual(['Boshi', 'Oxiri']);
    const again = await run(s.step);
    expect([again.holat, again.izoh]).toEqual(['tayyor', expect.stringContaining("AI'ga 0 ta bob so'rovi ketdi")]);
    expect(s.project().kliplar.filter(isSmartMark)).toHaveLength(2);
  });

  it.each([
    ['no AI service', { xizmat: null }, "AI xizmati yo'q: bu qadamni o'tkazib yuborish mumkin."],
    ['every section failing', { ai: () => Promise.reject(new Error('Gemini xatosi: 500')) }, '«Boshi»: Gemini xatosi: 500\n«Oxiri»: Gemini xatosi: 500'],
    ['a newer marks document', { fayl: JSON.stringify({ versiya: 2, guruhlar: [] }) }, 'Xato: Aqlli montaj fayli dasturning yangiroq versiyasida yozilgan. Dasturni yangilang.'],
    ['no narration', { loyiha: doc({ sahnalar: [scene('S001', '', '')] }) }, "Loyihada diktor matni bor sahna yo'q: avval ssenariyni sahnalarga bo'ling yoki stickman paketini oching."],
  ])('%s fails the step with its reason and changes nothing', async (_, o, izoh) => {
    const s = setup(o);
    expect(await run(s.step)).toEqual({ holat: 'xato', izoh });
    expect(s.t.saved).toEqual([]);
    expect(s.t.qollandi).toBe(0);
  });
});
