import { describe, expect, it } from 'vitest';
import { makeClip, newProject } from './hujjat';
import { sameContent } from './tenglik';
import type { Clip, ProjectDoc } from './turlar';
import { fieldsBackTo, ownChanges, projectDraftKind } from './yozuv';

const rasm = (id: string, boshlanish: number, ustiga: Partial<Clip> = {}): Clip =>
  makeClip({ id, yolakId: 'y-video', turi: 'rasm', boshlanish, davomiylik: 5000, manba: { tur: 'sahna', sahnaId: `s${boshlanish / 5000 + 1}` }, ...ustiga });
const matn = (id: string, boshlanish: number, ustiga: Partial<Clip> = {}): Clip =>
  makeClip({ id, yolakId: 'y-matn', turi: 'matn', boshlanish, davomiylik: 2000, matn: 'Salom', ...ustiga });

const k1 = rasm('k1', 0);
const k2 = rasm('k2', 5000);
const k3 = rasm('k3', 10000);
const loyiha = (kliplar: Clip[], ustiga: Partial<ProjectDoc> = {}): ProjectDoc =>
  newProject('Tush', { kliplar, keyingiId: 4, ...ustiga }, new Date('2026-01-01T00:00:00Z'));
const base = loyiha([k1, k2, k3]);

// Each row: what the job made of `base`, what another writer wrote meanwhile, and the project once
// the job's change is laid onto it.
describe('a job\'s own change laid onto the project as it is', () => {
  it.each<[string, ProjectDoc, ProjectDoc, ProjectDoc]>([
    [
      'a clip added elsewhere stays; the job\'s added clip lands',
      loyiha([k1, k2, k3, rasm('k4', 15000)], { keyingiId: 5 }),
      loyiha([k1, k2, k3, matn('k9', 1000)], { keyingiId: 10 }),
      loyiha([k1, k2, k3, rasm('k4', 15000), matn('k9', 1000)], { keyingiId: 10 }),
    ],
    [
      'a clip changed elsewhere stays changed; the job\'s changed clip lands',
      loyiha([{ ...k1, davomiylik: 8000 }, k2, k3]),
      loyiha([k1, { ...k2, davomiylik: 11000 }, k3]),
      loyiha([{ ...k1, davomiylik: 8000 }, { ...k2, davomiylik: 11000 }, k3]),
    ],
    [
      'a clip removed elsewhere stays removed; the job\'s removed clip goes',
      loyiha([k1, k2]),
      loyiha([k1, k3]),
      loyiha([k1]),
    ],
    [
      'two fields of one clip, one changed on each side: both land',
      loyiha([{ ...k1, davomiylik: 8000 }, k2, k3]),
      loyiha([{ ...k1, jim: true }, k2, k3]),
      loyiha([{ ...k1, davomiylik: 8000, jim: true }, k2, k3]),
    ],
    [
      'one field of one clip changed on both sides: the job\'s value wins, as for a field of the project',
      loyiha([{ ...k1, davomiylik: 8000 }, k2, k3], { kanalId: 'kanal-a' }),
      loyiha([{ ...k1, davomiylik: 11000 }, { ...k2, jim: true }, k3], { kanalId: 'kanal-b' }),
      loyiha([{ ...k1, davomiylik: 8000 }, { ...k2, jim: true }, k3], { kanalId: 'kanal-a' }),
    ],
    [
      'a clip the job changed and another writer removed: the job\'s clip wins',
      loyiha([k1, { ...k2, davomiylik: 8000 }, k3]),
      loyiha([k1, k3]),
      loyiha([k1, { ...k2, davomiylik: 8000 }, k3]),
    ],
    [
      'a clip added on both sides under the same new id: both stay, the job\'s under an id past every other',
      loyiha([k1, k2, k3, rasm('k4', 15000, { guruh: 'g5' }), matn('k6', 15000, { guruh: 'g5' })], { keyingiId: 7 }),
      loyiha([k1, k2, k3, matn('k4', 1000)], { keyingiId: 5 }),
      loyiha([k1, k2, k3, rasm('k7', 15000, { guruh: 'g5' }), matn('k6', 15000, { guruh: 'g5' }), matn('k4', 1000)], { keyingiId: 8 }),
    ],
    [
      'the job\'s change already in the project: nothing to write',
      loyiha([k1, { ...k2, jim: true }, k3]),
      loyiha([k1, { ...k2, jim: true }, k3, matn('k9', 1000)], { keyingiId: 10 }),
      loyiha([k1, { ...k2, jim: true }, k3, matn('k9', 1000)], { keyingiId: 10 }),
    ],
  ])('%s', (_nom, mine, now, kutilgan) => {
    const out = ownChanges(base, mine)(now);
    expect(out).toEqual(kutilgan);
    if (sameContent(now, kutilgan)) expect(out).toBe(now);
  });
});

// Each row: what the job made of `base` (`keyin`), what another writer wrote since, and the project
// once the job is taken back: only what is still as the job left it goes back to `base`.
describe('a job\'s change taken back from the project as it is', () => {
  it.each<[string, ProjectDoc, ProjectDoc, ProjectDoc]>([
    [
      'the job\'s added clips go, but one changed elsewhere since stays',
      loyiha([k1, k2, k3, rasm('k4', 15000), rasm('k5', 20000)], { keyingiId: 6 }),
      loyiha([k1, k2, k3, rasm('k4', 15000, { davomiylik: 11000 }), rasm('k5', 20000)], { keyingiId: 6 }),
      loyiha([k1, k2, k3, rasm('k4', 15000, { davomiylik: 11000 })], { keyingiId: 6 }),
    ],
    [
      'the job\'s removed clip comes back; a clip added elsewhere stays',
      loyiha([k1, k3]),
      loyiha([k1, k3, matn('k9', 1000)], { keyingiId: 10 }),
      loyiha([k1, k2, k3, matn('k9', 1000)], { keyingiId: 10 }),
    ],
    [
      'the job\'s changed clip goes back, keeping another field changed elsewhere',
      loyiha([{ ...k1, davomiylik: 8000 }, k2, k3]),
      loyiha([{ ...k1, davomiylik: 8000, jim: true }, k2, k3]),
      loyiha([{ ...k1, jim: true }, k2, k3]),
    ],
    [
      'one field of one clip changed since on the other side: it keeps the other value, as a field of the project',
      loyiha([{ ...k1, davomiylik: 8000 }, { ...k2, davomiylik: 8000 }, k3], { kanalId: 'kanal-a' }),
      loyiha([{ ...k1, davomiylik: 11000 }, { ...k2, davomiylik: 8000 }, k3], { kanalId: 'kanal-b' }),
      loyiha([{ ...k1, davomiylik: 11000 }, k2, k3], { kanalId: 'kanal-b' }),
    ],
    [
      'a clip the job removed that another writer added again under its id: theirs stays, the job\'s comes back under a new id',
      loyiha([k1, k3], { keyingiId: 4 }),
      loyiha([k1, k3, matn('k2', 1000)], { keyingiId: 4 }),
      loyiha([k1, { ...k2, id: 'k4' }, k3, matn('k2', 1000)], { keyingiId: 5 }),
    ],
  ])('%s', (_nom, keyin, now, kutilgan) => {
    expect(fieldsBackTo(keyin, base)(now)).toEqual(kutilgan);
  });

  it('never takes the id counter back', () => {
    const keyin = loyiha([k1, k2, k3, rasm('k4', 15000)], { keyingiId: 5 });
    expect(fieldsBackTo(keyin, base)(keyin)).toEqual(loyiha([k1, k2, k3], { keyingiId: 5 }));
  });
});

// Each row: the draft left by a page that went, the project as stored when it is laid, what is stored
// then (null: refused, the stored project stays) and whether a place was not laid.
describe("a project's draft laid by another page", () => {
  const deleted = loyiha([k1, k2]);
  const renamed = loyiha([k1, k2, k3], { nom: 'Yangi' });
  it.each<[string, ProjectDoc, ProjectDoc, ProjectDoc | null, boolean]>([
    ['nothing changed elsewhere: the deletion lands', deleted, base, deleted, false],
    ['a name changed elsewhere stays beside the deletion', deleted, loyiha([k1, k2, k3], { nom: 'Boshqa' }), loyiha([k1, k2], { nom: 'Boshqa' }), false],
    ['its own rename renamed again elsewhere: the newer name stays, and the place is told', renamed, loyiha([k1, k2, k3], { nom: 'Keyingi' }), loyiha([k1, k2, k3], { nom: 'Keyingi' }), true],
    ['its write landed as the page went: nothing more is written', deleted, deleted, deleted, false],
    ['the timeline changed elsewhere as well: refused', deleted, loyiha([k1, rasm('k2', 6000), k3]), null, false],
    ['only the name changed here, the timeline elsewhere: laid', renamed, loyiha([k1, rasm('k2', 6000), k3]), loyiha([k1, rasm('k2', 6000), k3], { nom: 'Yangi' }), false],
    ['a clip it added, moved elsewhere since its write landed: refused, never added again', loyiha([k1, k2, k3, rasm('k4', 15000)], { keyingiId: 5 }), loyiha([k1, k2, k3, rasm('k4', 16000)], { keyingiId: 5 }), null, false],
  ])('%s', (_nom, mine, stored, want, told) => {
    const notLaid: unknown[] = [];
    const lay = () => projectDraftKind.lay(base, mine, stored, notLaid, {}) as ProjectDoc;
    if (want === null) expect(lay).toThrow("Sahifa yopilganda yozilmay qolgan o'zgarish saqlangan hujjatga qo'yib bo'lmadi: hujjat boshqa joyda o'zgargan edi.");
    else {
      expect(sameContent(lay(), want)).toBe(true);
      expect(notLaid.length > 0).toBe(told);
    }
  });
});
