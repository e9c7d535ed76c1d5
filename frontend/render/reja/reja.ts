// The picture plan: one layer per visible clip, media resolved to URLs, transitions linked between
// neighbours, ordered bottom to top.
import type { Clip, ProjectDoc } from '../../project/turlar';
import { findTransitions } from '../../project/tahrir/otish';
import type { MediaResolver, PlaceholderMaker, RenderLayer, UrlMaker } from './turlar';

function baseLayer(klip: Clip): Omit<RenderLayer, 'turi' | 'url' | 'matn'> {
  // Copies, so that the plan shares nothing with the document it was built from.
  const asos: Omit<RenderLayer, 'turi' | 'url' | 'matn'> = {
    id: klip.id,
    boshlanish: klip.boshlanish,
    davomiylik: klip.davomiylik,
    kesim: klip.kesim,
    tezlik: klip.tezlik,
    kadr: { ...klip.kadr },
    kesish: { ...klip.kesish },
    nuqtalar: klip.nuqtalar.map((n) => ({ ...n })),
    harakat: klip.harakat ? { ...klip.harakat } : null,
    element: klip.element,
    sozlama: { ...klip.sozlama },
  };
  if (klip.sozVaqt) asos.sozVaqt = [...klip.sozVaqt];
  return asos;
}

function layerOf(klip: Clip, resolve: MediaResolver, toUrl: UrlMaker, placeholder: PlaceholderMaker): RenderLayer | null {
  const { id, ...asos } = baseLayer(klip);
  if (klip.turi === 'matn') {
    if (klip.matn.trim() === '') return null;
    return { id, turi: 'matn', url: null, matn: klip.matn, ...asos };
  }
  if (klip.turi === 'shakl') return { id, turi: 'shakl', url: null, matn: '', ...asos };
  const media = resolve(klip);
  if (media?.turi === 'ovoz') return null;
  const url = media ? toUrl(media.yol) : null;
  if (media && url) return { id, turi: media.turi, url, matn: '', ...asos };
  return { id, turi: 'yoq', url: null, matn: placeholder(klip), ...asos };
}

/**
 * Layers of the open tracks' picture clips, drawn in order: the last track first, so the first
 * track lies on top; within a track by start, equal starts in document order.
 */
export function buildRenderPlan(
  loyiha: ProjectDoc,
  resolve: MediaResolver,
  toUrl: UrlMaker,
  placeholder: PlaceholderMaker,
): RenderLayer[] {
  const tartib = new Map(loyiha.yolaklar.map((y, i) => [y.id, i]));
  const ochiq = new Set(loyiha.yolaklar.filter((y) => y.ochiq).map((y) => y.id));

  const tartiblangan: { qatlam: RenderLayer; yolak: number }[] = [];
  const qatlamlar = new Map<string, RenderLayer>();
  const kliplar: Clip[] = [];
  for (const klip of loyiha.kliplar) {
    if (!ochiq.has(klip.yolakId) || klip.turi === 'ovoz') continue;
    // A scene caption switched off by the captions' mode keeps its text but is not drawn.
    if (klip.turi === 'matn' && klip.sozlama.yashirin === 1) continue;
    const qatlam = layerOf(klip, resolve, toUrl, placeholder);
    if (!qatlam) continue;
    tartiblangan.push({ qatlam, yolak: tartib.get(klip.yolakId) ?? 0 });
    qatlamlar.set(klip.id, qatlam);
    kliplar.push(klip);
  }

  // Pairs come from the clips' own kinds, so a clip drawn as a placeholder keeps its transitions.
  for (const juft of findTransitions(kliplar)) {
    const oldingi = qatlamlar.get(juft.oldingiId);
    const keyingi = qatlamlar.get(juft.klipId);
    if (!oldingi || !keyingi) continue;
    oldingi.chiqish = { id: juft.id, qoshni: keyingi.id, vaqt: juft.vaqt, davomiylik: juft.davomiylik };
    keyingi.kirish = { id: juft.id, qoshni: oldingi.id, vaqt: juft.vaqt, davomiylik: juft.davomiylik };
  }

  return tartiblangan
    .sort((a, b) => b.yolak - a.yolak || a.qatlam.boshlanish - b.qatlam.boshlanish)
    .map((t) => t.qatlam);
}
