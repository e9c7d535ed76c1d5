// Asking the marks of chosen scenes again: only the sections that hold them, with only those scenes,
// the current marks to differ from, and the answer merged as the user's own (assistant) candidates.
import { uiText } from '../../matnlar';
import { buildMarksPrompt, narrationLanguage, type MarkSection } from './bolimlar';
import { askSectionMarks, type MarksInput, type MarksReport, type Progress, type SmartIo } from './ish';
import { allCandidates, assignCandidateIds, isNewerSmartMarks, parseSmartMarks, serializeSmartMarks, type MarkGroup } from './natija';

const sceneOfKey = (kalit: string) => kalit.split('|')[1] ?? '';

export async function regenerateSmartMarks(o: {
  io: SmartIo;
  kirish: MarksInput;
  xizmat: string;
  model: string;
  sahnalar: readonly string[];
  qoshimcha?: readonly string[];
  holat: (p: Progress) => void;
  toxtadimi: () => boolean;
}): Promise<MarksReport> {
  const matn = await o.io.oqi();
  if (isNewerSmartMarks(matn)) throw new Error(uiText('aqlli.yangiroq'));
  let doc = { ...parseSmartMarks(matn), sozlama: o.kirish.sozlama };
  const r: MarksReport = { fayl: doc, soralgan: 0, keshdan: 0, tashlandi: 0, xatolar: [], toxtadi: false };
  const tanlangan = new Set(o.sahnalar);
  const nomlar = o.kirish.bolimlar.map((b) => b.nom);
  const til = narrationLanguage(o.kirish.bolimlar, o.kirish.til);
  const korsatmalar = [...o.kirish.korsatmalar, ...(o.qoshimcha ?? [])];
  const kerak = o.kirish.bolimlar.flatMap((b, indeks): { bolim: MarkSection; indeks: number }[] => {
    const sahnalar = b.sahnalar.filter((s) => tanlangan.has(s.id) && s.matn !== '');
    return sahnalar.length ? [{ bolim: { nom: b.nom, sahnalar, ms: sahnalar.reduce((n, s) => n + s.ms, 0) }, indeks }] : [];
  });

  for (const [n, x] of kerak.entries()) {
    if (o.toxtadimi()) {
      r.toxtadi = true;
      break;
    }
    const ids = new Set(x.bolim.sahnalar.map((s) => s.id));
    const joriy = allCandidates(doc).filter((c) => ids.has(c.sahna));
    const sorov = buildMarksPrompt({ sarlavha: o.kirish.sarlavha, bolimNomlari: nomlar, indeks: x.indeks, bolim: x.bolim, sozlama: o.kirish.sozlama, korsatmalar, til, qayta: joriy });
    const bob = { bob: n + 1, jami: kerak.length, nom: x.bolim.nom };
    o.holat({ ...bob, soniya: 0 });
    const javob = await askSectionMarks(o, r, bob, x.bolim, sorov, til, true);
    if (javob === 'toxtadi') {
      r.toxtadi = true;
      break;
    }
    if (javob === null) continue;
    if ('muammo' in javob) {
      r.xatolar.push({ nom: x.bolim.nom, muammo: javob.muammo });
      continue;
    }
    r.tashlandi += javob.tayyor.tashlandi;
    // The scenes' candidates are replaced (wherever they were kept) and their deleted keys forgotten.
    const tozalangan = doc.guruhlar.map((g) => {
      const q: MarkGroup = { ...g, nomzodlar: g.nomzodlar.filter((c) => !ids.has(c.sahna)) };
      const ochirilgan = (g.ochirilgan ?? []).filter((k) => !ids.has(sceneOfKey(k)));
      if (ochirilgan.length) q.ochirilgan = ochirilgan;
      else delete q.ochirilgan;
      return q;
    });
    const yangi = javob.tayyor.nomzodlar.map((c) => ({ ...c, manba: 'chat' as const }));
    const i = tozalangan.findIndex((g) => g.nom === x.bolim.nom);
    const guruhlar = i >= 0 ? tozalangan.map((g, j) => (j === i ? { ...g, nomzodlar: [...g.nomzodlar, ...yangi] } : g)) : [...tozalangan, { nom: x.bolim.nom, izi: '', nomzodlar: yangi }];
    const tartib = new Map(nomlar.map((nom, j) => [nom, j]));
    guruhlar.sort((a, b) => (tartib.get(a.nom) ?? nomlar.length) - (tartib.get(b.nom) ?? nomlar.length));
    doc = assignCandidateIds({ ...doc, guruhlar });
    await o.io.yoz(serializeSmartMarks(doc));
  }
  r.fayl = doc;
  return r;
}
