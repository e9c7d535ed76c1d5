// The editor that takes a project's hold from a page that went starts after that page's last edit.
// A model of the holder's page (its edits, its autosave's writes landing or refused, a write in flight
// when it goes, its last write landing before or after that one or never) against a fake host of
// versioned writes, with the real drafts and the project's merge: whatever the interleaving, the taker's
// first document holds the gone holder's last edit, or a line says it was not laid; another writer's
// change is never replaced.
import fc from 'fast-check';
import { describe, expect, it } from 'vitest';
import { staleBaseRejection, type DocumentAccess } from '../../kopruk/hujjatlar';
import { makeClip, newProject } from '../../project/hujjat';
import { sameContent } from '../../project/tenglik';
import type { Clip, ProjectDoc } from '../../project/turlar';
import { ownChanges, projectDraftKind } from '../../project/yozuv';
import { draftPrefix, putDraft, thisPage, type DraftKind, type DraftStorage } from '../../ui/qoralama';
import { goingHolderWaitMs, lastDraftWaitMs, layGoneHoldersEdit } from './ketganTutuvchi';

class MemoryStorage implements DraftStorage {
  m = new Map<string, string>();
  get length() {
    return this.m.size;
  }
  key(i: number) {
    return [...this.m.keys()][i] ?? null;
  }
  getItem(k: string) {
    return this.m.get(k) ?? null;
  }
  setItem(k: string, v: string) {
    this.m.set(k, v);
  }
  removeItem(k: string) {
    this.m.delete(k);
  }
}

/** The same storage as another page sees it: what this test's page puts is that page's. */
function asPage(s: MemoryStorage, page: string): DraftStorage {
  const own = `${draftPrefix}${thisPage()}.`;
  const as = (k: string) => (k.startsWith(own) ? `${draftPrefix}${page}.${k.slice(own.length)}` : k);
  return {
    get length() {
      return s.length;
    },
    key: (i) => s.key(i),
    getItem: (k) => s.getItem(as(k)),
    setItem: (k, v) => s.setItem(as(k), v),
    removeItem: (k) => s.removeItem(as(k)),
  };
}

const papka = '/uy/Loyihalar/Tush';
const mark = (m: object) => JSON.stringify({ sahifa: 'sahifaA', tutuvchi: 'muharrirA1', ...m });
const markKey = `lumivar.tutuvchi.${papka}`;

/** `loyiha.json` on a host that refuses a write based on a version it no longer holds. */
class FakeHost {
  v = 1;
  constructor(public doc: ProjectDoc) {}
  write(l: ProjectDoc, asos: string): boolean {
    if (asos !== String(this.v)) return false;
    this.doc = structuredClone(l);
    this.v++;
    return true;
  }
  kind(kalit: string): DraftKind {
    const access: DocumentAccess<ProjectDoc> = {
      kalit,
      readRaw: async () => ({ qiymat: structuredClone(this.doc), versiya: String(this.v), yol: `${papka}/loyiha.json` }),
      writeRaw: async (l, asos) => {
        if (!this.write(l, asos)) throw staleBaseRejection;
        return { qiymat: null, versiya: String(this.v), yol: `${papka}/loyiha.json` };
      },
      parse: (q) => q as ProjectDoc,
    };
    return { access: () => access as DocumentAccess<unknown>, lay: projectDraftKind.lay };
  }
}

const rasm = (id: string, boshlanish: number): Clip =>
  makeClip({ id, yolakId: 'y-video', turi: 'rasm', boshlanish, davomiylik: 5000, manba: { tur: 'sahna', sahnaId: `s-${id}` } });
const yozuv = (boshlanish: number): Clip => makeClip({ id: 'k9', yolakId: 'y-matn', turi: 'matn', boshlanish, davomiylik: 2000, matn: 'Salom' });
const start = (): ProjectDoc =>
  newProject('Tush', { kliplar: [rasm('k1', 0), rasm('k2', 5000), rasm('k3', 10000), rasm('k4', 15000), yozuv(0)], keyingiId: 10 }, new Date('2026-01-01T00:00:00Z'));
const timeline = (l: ProjectDoc) => [l.kliplar, l.yolaklar];

// The holder's steps. `tahrir`: an edit of its own (a scene deleted, the name changed, undone);
// `yubor`: its autosave sends the present project; `yetdi`: the write in flight reaches the host;
// `javob`: its answer reaches the page; `eshit`: the page hears the stored project; `kanal` / `yozuv`:
// another writer changes the channel, or moves the text clip on the timeline.
type Step = { t: 'tahrir'; n: number } | { t: 'yubor' } | { t: 'yetdi' } | { t: 'javob' } | { t: 'eshit' } | { t: 'kanal'; n: number } | { t: 'yozuv'; n: number };

const step: fc.Arbitrary<Step> = fc.oneof(
  { weight: 4, arbitrary: fc.nat(9).map((n) => ({ t: 'tahrir' as const, n })) },
  { weight: 2, arbitrary: fc.constant({ t: 'yubor' as const }) },
  { weight: 2, arbitrary: fc.constant({ t: 'yetdi' as const }) },
  { weight: 2, arbitrary: fc.constant({ t: 'javob' as const }) },
  { weight: 1, arbitrary: fc.constant({ t: 'eshit' as const }) },
  { weight: 1, arbitrary: fc.nat(9).map((n) => ({ t: 'kanal' as const, n })) },
);

let run = 0;

/**
 * Runs the holder's steps, lets its page go (its last write and the one in flight reaching the host
 * in the order given, or not at all), then lets another editor take the hold. Answers the taker's first
 * document, whether a line was told, the holder's last project and the other writer's last values.
 */
async function takeOver(steps: Step[], last: 'once' | 'keyin' | 'yoq', inFlightLands: boolean) {
  const s = new MemoryStorage();
  const a = asPage(s, 'sahifaA');
  const host = new FakeHost(start());
  // The holder's page: what it last saw stored and its version, its project and its history, the write in flight.
  let korilgan = structuredClone(host.doc);
  let known = String(host.v);
  let joriy = korilgan;
  const tarix: ProjectDoc[] = [];
  let uchmoqda: { l: ProjectDoc; asos: string; yetdi: null | string | false } | null = null;
  let kanal = host.doc.kanalId;
  let yozuvJoyi: number | null = null;
  const keep = () =>
    putDraft({ tur: 'loyiha', args: { papka }, nom: 'Tush/loyiha.json', asos: known, base: korilgan, mine: joriy, ...(uchmoqda ? { yuborilgan: uchmoqda.l } : {}) }, a);
  // A change heard from elsewhere is laid through the whole history, as the editor does.
  const eshit = () => {
    const tashqi = ownChanges(korilgan, host.doc);
    joriy = tashqi(joriy);
    tarix.splice(0, tarix.length, ...tarix.map(tashqi));
    korilgan = structuredClone(host.doc);
    known = String(host.v);
  };
  for (const q of steps) {
    if (q.t === 'tahrir') {
      const bor = joriy.kliplar.filter((k) => k.id !== 'k9');
      if (q.n < 2 && tarix.length > 0) joriy = tarix.pop()!;
      else {
        tarix.push(joriy);
        joriy = q.n < 6 && bor.length > 0 ? { ...joriy, kliplar: joriy.kliplar.filter((k) => k.id !== bor[q.n % bor.length]!.id) } : { ...joriy, nom: `Tush ${q.n}-${tarix.length}` };
      }
      keep();
    } else if (q.t === 'yubor') {
      if (uchmoqda === null && !sameContent(joriy, korilgan)) uchmoqda = { l: joriy, asos: known, yetdi: null };
    } else if (q.t === 'yetdi') {
      if (uchmoqda?.yetdi === null) uchmoqda.yetdi = host.write(uchmoqda.l, uchmoqda.asos) ? String(host.v) : false;
    } else if (q.t === 'javob') {
      if (uchmoqda === null || uchmoqda.yetdi === null) continue;
      if (uchmoqda.yetdi !== false) {
        korilgan = uchmoqda.l;
        known = uchmoqda.yetdi;
      }
      uchmoqda = null;
      if (known !== String(host.v)) eshit();
      keep();
    } else if (q.t === 'eshit') {
      if (uchmoqda !== null || known === String(host.v)) continue;
      eshit();
      keep();
    } else if (q.t === 'kanal') {
      kanal = `kanal-${q.n}`;
      host.write({ ...host.doc, kanalId: kanal }, String(host.v));
    } else {
      yozuvJoyi = 1000 * (q.n + 1);
      host.write({ ...host.doc, kliplar: host.doc.kliplar.map((k) => (k.id === 'k9' ? { ...k, boshlanish: yozuvJoyi! } : k)) }, String(host.v));
    }
  }
  // The page goes: its draft, then its last write based on what it last saw (may be refused, or lost).
  keep();
  s.setItem(markKey, mark({ ketdi: true }));
  const oxirgi = !sameContent(joriy, korilgan) || (uchmoqda !== null && !sameContent(joriy, uchmoqda.l)) ? { l: joriy, asos: known } : null;
  const uchdi = uchmoqda?.yetdi === null && inFlightLands ? uchmoqda : null;
  if (last === 'once' && oxirgi) host.write(oxirgi.l, oxirgi.asos);
  if (uchdi) host.write(uchdi.l, uchdi.asos);
  if (last === 'keyin' && oxirgi) host.write(oxirgi.l, oxirgi.asos);
  const natija = await layGoneHoldersEdit(papka, 'muharrirB1', () => Promise.resolve(host.kind(`loyiha:takeover${run++}`)), {
    s,
    lives: () => Promise.resolve(false),
    sleep: () => Promise.resolve(),
  });
  return { first: host.doc, line: natija.some((n) => n.tur === 'qoyilmadi'), joriy, kanal, yozuvJoyi, s };
}

describe('the editor that takes the hold from a page that went', () => {
  it("starts from the gone holder's last edit, whatever its writes did as it went; another writer's channel stays", async () => {
    await fc.assert(
      fc.asyncProperty(fc.array(step, { maxLength: 25 }), fc.constantFrom('once', 'keyin', 'yoq' as const), fc.boolean(), async (steps, last, lands) => {
        const r = await takeOver(steps, last, lands);
        // Only the channel changed elsewhere, a field the holder never edits: its edit is always laid.
        expect(r.line).toBe(false);
        expect(sameContent(timeline(r.first), timeline(r.joriy))).toBe(true);
        expect(r.first.nom).toBe(r.joriy.nom);
        expect(r.first.kanalId).toBe(r.kanal);
        expect([...r.s.m.keys()].filter((k) => k.startsWith(draftPrefix))).toEqual([]);
      }),
      { numRuns: 400 },
    );
  });

  it("with the timeline changed elsewhere too: the holder's edit is laid beside it, or a line says it was not; the other change stays", async () => {
    const withTimeline = fc.oneof({ weight: 6, arbitrary: step }, { weight: 1, arbitrary: fc.nat(9).map((n): Step => ({ t: 'yozuv', n })) });
    await fc.assert(
      fc.asyncProperty(fc.array(withTimeline, { maxLength: 25 }), fc.constantFrom('once', 'keyin', 'yoq' as const), fc.boolean(), async (steps, last, lands) => {
        const r = await takeOver(steps, last, lands);
        if (r.yozuvJoyi !== null) expect(r.first.kliplar.find((k) => k.id === 'k9')!.boshlanish).toBe(r.yozuvJoyi);
        if (!r.line) {
          expect(r.first.kliplar.map((k) => k.id).sort()).toEqual(r.joriy.kliplar.map((k) => k.id).sort());
          expect(r.first.nom).toBe(r.joriy.nom);
        }
        expect(r.first.kanalId).toBe(r.kanal);
      }),
      { numRuns: 300 },
    );
  });

  // The in-flight case by hand: a save of the deletion in flight, one more deletion, the page gone within
  // the round trip; its last write is refused, the one in flight landed.
  it('lays the edit made while a write was in flight, the page gone before its answer came', async () => {
    const r = await takeOver([{ t: 'tahrir', n: 2 }, { t: 'yubor' }, { t: 'tahrir', n: 3 }, { t: 'yetdi' }], 'keyin', true);
    expect(r.line).toBe(false);
    expect(r.first.kliplar.map((k) => k.id)).toEqual(['k2', 'k4', 'k9']);
    expect(sameContent(r.first, r.joriy)).toBe(true);
  });
});

// Each row: the gone holder's mark as the taker first finds it, how it changes while the taker waits
// (by the number of waits), whether its page lives, and whether the taker lays the draft it left.
describe('how long the taker waits for the gone holder', () => {
  it.each<[string, string | null, (waits: number) => string | null | undefined, (waits: number) => boolean, boolean, number]>([
    ['the mark says the page went: laid at once', mark({ ketdi: true }), () => undefined, () => true, true, 0],
    ['the page is going: laid once the mark says it went', mark({}), (w) => (w === 5 ? mark({ ketdi: true }) : undefined), () => true, true, 5],
    ['the holder let go while its page lives (the mark taken away): nothing laid', mark({}), (w) => (w === 3 ? null : undefined), () => true, false, 3],
    ['the page gone without a word (a crash): its draft laid after a moment', mark({}), () => undefined, () => false, true, lastDraftWaitMs / 100],
    ['the page still alive after the bound: a live page\'s draft is its own', mark({}), () => undefined, () => true, false, goingHolderWaitMs / 100],
    ['no mark: nothing waited for', null, () => undefined, () => true, false, 0],
    ["the mark is this taker's own", JSON.stringify({ sahifa: 'sahifaA', tutuvchi: 'muharrirB1' }), () => undefined, () => false, false, 0],
  ])('%s', async (_nom, first, later, lives, laid, waits) => {
    const s = new MemoryStorage();
    const host = new FakeHost(start());
    const mine = { ...host.doc, kliplar: host.doc.kliplar.filter((k) => k.id !== 'k2') };
    putDraft({ tur: 'loyiha', args: { papka }, nom: 'Tush/loyiha.json', asos: String(host.v), base: host.doc, mine }, asPage(s, 'sahifaA'));
    if (first !== null) s.setItem(markKey, first);
    let w = 0;
    const natija = await layGoneHoldersEdit(papka, 'muharrirB1', () => Promise.resolve(host.kind(`loyiha:wait${run++}`)), {
      s,
      lives: async () => lives(w),
      sleep: async () => {
        w++;
        const m = later(w);
        if (m === null) s.removeItem(markKey);
        else if (m !== undefined) s.setItem(markKey, m);
      },
    });
    expect(w).toBe(waits);
    expect(natija).toEqual(laid ? [{ tur: 'yozildi', nom: 'Tush/loyiha.json' }] : []);
    expect(host.doc.kliplar.some((k) => k.id === 'k2')).toBe(!laid);
  });
});
