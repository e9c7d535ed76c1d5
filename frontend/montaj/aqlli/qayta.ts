// Asking the marks of chosen scenes again: only the sections that hold them, with only those scenes,
// the current marks to differ from, and the answer merged as the user's own (assistant) candidates.
import { buildMarksPrompt, narrationLanguage, type MarkSection } from './bolimlar';
import { askSectionsInTurn, openSmartMarks, type MarksInput, type MarksReport, type Progress, type SmartIo } from './ish';
import { allCandidates, type MarkGroup, type SmartMarksDoc } from './natija';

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
  const r = await openSmartMarks(o);
  const tanlangan = new Set(o.sahnalar);
  const nomlar = o.kirish.bolimlar.map((b) => b.nom);
  const til = narrationLanguage(o.kirish.bolimlar, o.kirish.til);
  const korsatmalar = [...o.kirish.korsatmalar, ...(o.qoshimcha ?? [])];
  const kerak = o.kirish.bolimlar.flatMap((b, indeks): { bolim: MarkSection; indeks: number }[] => {
    const sahnalar = b.sahnalar.filter((s) => tanlangan.has(s.id) && s.matn !== '');
    return sahnalar.length ? [{ bolim: { nom: b.nom, sahnalar, ms: sahnalar.reduce((n, s) => n + s.ms, 0) }, indeks }] : [];
  });

  const tartib = new Map(nomlar.map((nom, j) => [nom, j]));
  const sorov = (x: (typeof kerak)[number], doc: SmartMarksDoc) => {
    const ids = new Set(x.bolim.sahnalar.map((s) => s.id));
    const joriy = allCandidates(doc).filter((c) => ids.has(c.sahna));
    return { matn: buildMarksPrompt({ sarlavha: o.kirish.sarlavha, bolimNomlari: nomlar, indeks: x.indeks, bolim: x.bolim, sozlama: o.kirish.sozlama, korsatmalar, til, qayta: joriy }), til };
  };
  await askSectionsInTurn(o, r, kerak, sorov, true, (doc, x, nomzodlar) => {
    // The scenes' candidates are replaced (wherever they were kept) and their deleted keys forgotten.
    const ids = new Set(x.bolim.sahnalar.map((s) => s.id));
    const tozalangan = doc.guruhlar.map((g) => {
      const q: MarkGroup = { ...g, nomzodlar: g.nomzodlar.filter((c) => !ids.has(c.sahna)) };
      const ochirilgan = (g.ochirilgan ?? []).filter((k) => !ids.has(sceneOfKey(k)));
      if (ochirilgan.length) q.ochirilgan = ochirilgan;
      else delete q.ochirilgan;
      return q;
    });
    const yangi = nomzodlar.map((c) => ({ ...c, manba: 'chat' as const }));
    const i = tozalangan.findIndex((g) => g.nom === x.bolim.nom);
    const guruhlar = i >= 0 ? tozalangan.map((g, j) => (j === i ? { ...g, nomzodlar: [...g.nomzodlar, ...yangi] } : g)) : [...tozalangan, { nom: x.bolim.nom, izi: '', nomzodlar: yangi }];
    guruhlar.sort((a, b) => (tartib.get(a.nom) ?? nomlar.length) - (tartib.get(b.nom) ?? nomlar.length));
    return { ...doc, guruhlar };
  });
  return r;
}
