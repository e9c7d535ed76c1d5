// The object-finding test run: every ticked service is sent every plan picture with the locate
// request; each answer is stored and both result files are rewritten after it.
import type { AiAnswer, AiImage, AiRequest } from '../kopruk/buyruqlar/turlar';
import { uiText } from '../matnlar';
import { buildLocatePrompt, parseLocateReply, type BoxFormat } from '../montaj/aqlli/obyekt';
import { buildReport, type FoundBox, type PlanPicture, type TestPicture, type TestResults, type TestService } from './olchov';

export const resultsName = 'olchov.json';
export const reportName = 'olchov.html';
export const pauseChoices = [0, 6, 13, 30] as const;
export const defaultPause = 13;

export interface ObjectTestIo {
  /** The plan picture as JPEG at the size the service is sent, with its own and the sent size. */
  rasm(fayl: string, xizmat: TestService, model: string): Promise<{ rasm: AiImage; w: number; h: number; aslW: number; aslH: number }>;
  ai(sorov: AiRequest, kutish: (soniya: number) => void): Promise<AiAnswer>;
  yoz(nom: string, matn: string): Promise<void>;
  /** Waits a second. */
  soniya(): Promise<void>;
  hozir(): number;
}

export interface TestedService {
  xizmat: TestService;
  model: string;
  format: BoxFormat;
}

export type TestProgress = { xizmat: TestService; n: number; jami: number } | { kutish: number };

export interface TestRunResult {
  natija: TestResults;
  javoblar: number;
  toxtadi: null | 'stop' | { limit: string };
}

const limitPrefixes = ['Xizmat limiti tugadi', "Hisobda mablag'"];
const messageOf = (x: unknown) => (x instanceof Error ? x.message : String(x)).replace(/^Error: /, '');

/** Found boxes as the results keep them: [x, y, width, height] fractions. */
export function foundBoxes(javob: string, obyektlar: readonly string[], format: BoxFormat, olcham: { w: number; h: number }): FoundBox[] | null {
  const m = parseLocateReply(javob, obyektlar, format, olcham);
  if (m === null) return null;
  const r: FoundBox[] = [];
  for (const [nom, t] of m) {
    if (!t.quti) continue;
    const q = t.quti;
    const b: FoundBox = { nom, quti: [q.x0, q.y0, Math.round((q.x1 - q.x0) * 1e5) / 1e5, Math.round((q.y1 - q.y0) * 1e5) / 1e5] };
    if (t.tomon) b.tomon = t.tomon;
    r.push(b);
  }
  return r;
}

export async function runObjectTest(o: {
  io: ObjectTestIo;
  reja: readonly PlanPicture[];
  xizmatlar: readonly TestedService[];
  loyiha: string;
  vaqt: string;
  pauza: number;
  holat: (p: TestProgress) => void;
  toxtadimi: () => boolean;
}): Promise<TestRunResult> {
  const rasmlar: TestPicture[] = o.reja.map((r) => ({ ...r, w: 0, h: 0, javoblar: {} }));
  const natija = (): TestResults => ({
    versiya: 1,
    loyiha: o.loyiha,
    vaqt: o.vaqt,
    xizmatlar: o.xizmatlar.map((x) => x.xizmat),
    rasmlar: rasmlar.filter((r) => Object.keys(r.javoblar).length > 0),
  });
  const yoz = async () => {
    const n = natija();
    await o.io.yoz(resultsName, JSON.stringify(n, null, 1));
    await o.io.yoz(reportName, buildReport(n));
  };
  const jami = o.reja.length * o.xizmatlar.length;
  let javoblar = 0;
  let toxtadi: TestRunResult['toxtadi'] = null;
  let tartib = 0;
  tashqi: for (const x of o.xizmatlar) {
    for (const [i, r] of rasmlar.entries()) {
      if (o.toxtadimi()) {
        toxtadi = 'stop';
        break tashqi;
      }
      tartib++;
      o.holat({ xizmat: x.xizmat, n: i + 1, jami: rasmlar.length });
      const bosh = o.io.hozir();
      let keshdan = false;
      try {
        const p = await o.io.rasm(r.fayl, x.xizmat, x.model);
        r.w = p.aslW;
        r.h = p.aslH;
        const javob = await o.io.ai(
          { xizmat: x.xizmat, model: x.model || undefined, tizim: '', matn: buildLocatePrompt(r.obyektlar, x.format, p, false), qidiruv: false, rasmlar: [p.rasm] },
          () => {},
        );
        keshdan = javob.keshdan;
        const topilgan = foundBoxes(javob.matn, r.obyektlar, x.format, p);
        r.javoblar[x.xizmat] = { model: x.model, topilgan, xato: topilgan === null ? uiText('obyekt.tushunilmadi') : null, ms: o.io.hozir() - bosh, keshdan, olcham: { w: p.w, h: p.h } };
      } catch (e) {
        const xato = messageOf(e);
        if (xato === 'bekor' || o.toxtadimi()) {
          toxtadi = 'stop';
          break tashqi;
        }
        r.javoblar[x.xizmat] = { model: x.model, topilgan: null, xato, ms: o.io.hozir() - bosh, keshdan: false, olcham: { w: 0, h: 0 } };
        if (limitPrefixes.some((b) => xato.startsWith(b))) {
          javoblar++;
          toxtadi = { limit: xato };
          break tashqi;
        }
      }
      javoblar++;
      await yoz();
      if (!keshdan && tartib < jami) {
        for (let s = o.pauza; s > 0; s--) {
          if (o.toxtadimi()) break;
          o.holat({ kutish: s });
          await o.io.soniya();
        }
      }
    }
  }
  await yoz();
  return { natija: natija(), javoblar, toxtadi };
}
