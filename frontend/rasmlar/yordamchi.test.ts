import { describe, expect, it } from 'vitest';
import {
  assistantStateText,
  batchGroups,
  buildBatchRequest,
  currentStep,
  downloadCandidates,
  freshAssistantState,
  presentIds,
  queueItems,
  readAssistantState,
  reminderDue,
  targetFor,
  type QueueItem,
} from './yordamchi';

const item = (id: string, ref: string[] = [], videoPrompt = '', prompt = `SCENE: ${id} scene`): QueueItem => ({ id, tur: id.startsWith('T') ? 'prevyu' : 'sahna', prompt, videoPrompt, ref });
const none = { rasm: new Set<string>(), video: new Set<string>() };

describe('assistant state', () => {
  it.each([
    ['unreadable text', '{nope'],
    ['a newer version', JSON.stringify({ versiya: 2, bajarildi: { S001: 'rasm/S001.png' } })],
    ['no version', JSON.stringify({ bajarildi: { S001: 'rasm/S001.png' } })],
  ])('%s starts fresh', (_n, text) => expect(readAssistantState(text, 5)).toEqual(freshAssistantState(5)));

  it('keeps only valid entries and round-trips with one-space indentation', () => {
    const s = readAssistantState(JSON.stringify({ versiya: 1, boshlandi: 7, bajarildi: { S001: 'rasm/S001.png', X1: 'no', S002: 3 }, otkazildi: ['S003', 'bad'], pauza: 'true', video: true }), 9);
    expect(s).toMatchObject({ boshlandi: 7, bajarildi: { S001: 'rasm/S001.png' }, otkazildi: ['S003'], pauza: false, video: true });
    expect(assistantStateText(s)).toContain('\n "versiya": 1');
    expect(readAssistantState(assistantStateText(s), 0)).toEqual(s);
  });
});

describe('queue items and steps', () => {
  it('reads scene and optional thumbnail items; ids of files present', () => {
    const text = '#TIZMOR 2\n\n[S001 ref=Ali]\nSCENE: a\n\n[S002 video]\nSCENE: b\n>> video: runs\n\n[T1]\nthumb\n';
    expect(queueItems(text, true).items.map((i) => [i.id, i.videoPrompt, i.ref])).toEqual([
      ['S001', '', ['Ali']],
      ['S002', 'runs', []],
      ['T1', '', []],
    ]);
    expect(queueItems(text, false).items).toHaveLength(2);
    expect([...presentIds(['s1.PNG', 'S002-3.jpg', 'T01.png', 'S1-x.png', 'notes.txt'])]).toEqual(['S001', 'S002', 'T1']);
  });

  it('walks pictures first, then a hero clip when the video phase is on; a picked item wins while it waits', () => {
    const items = [item('S001', [], 'moves'), item('S002'), item('S003')];
    const s = { ...freshAssistantState(0), otkazildi: ['S002'] };
    expect(currentStep(items, s, none, null)).toMatchObject({ item: { id: 'S001' }, faza: 'rasm' });
    const done = { ...s, bajarildi: { S001: 'rasm/S001.png' } };
    expect(currentStep(items, done, none, null)).toMatchObject({ item: { id: 'S003' }, faza: 'rasm' });
    expect(currentStep(items, { ...done, video: true }, none, null)).toMatchObject({ item: { id: 'S001' }, faza: 'video' });
    expect(currentStep(items, done, none, 'S002')).toMatchObject({ item: { id: 'S002' } });
    expect(currentStep(items, done, { rasm: new Set(['S003']), video: new Set() }, null)).toBeNull();
  });
});

describe('downloads', () => {
  const entry = (nom: string, hajm: number, vaqt: number) => ({ yol: `/d/${nom}`, nom, hajm, vaqt });

  it('takes a file only once two polls saw the same size, oldest first, never handled ones or older than the start', () => {
    const s = { ...freshAssistantState(100), korilgan: ['/d/old.png'] };
    const now = [entry('b.png', 10, 300), entry('a.png', 10, 200), entry('growing.png', 20, 150), entry('old.png', 5, 120), entry('early.png', 5, 99), entry('empty.png', 0, 200)];
    const before = new Map([['/d/a.png', 10], ['/d/b.png', 10], ['/d/growing.png', 12], ['/d/old.png', 5], ['/d/early.png', 5], ['/d/empty.png', 0]]);
    expect(downloadCandidates(now, before, s).map((e) => e.nom)).toEqual(['a.png', 'b.png']);
  });

  it.each([
    [null, null, 10_000_000, false],
    [0, null, 179_999, false],
    [0, null, 180_000, true],
    [0, 100_000, 279_999, false],
  ])('reminds (copied %s, taken %s, now %s): %s', (copied, taken, now, due) => expect(reminderDue(copied, taken, now)).toBe(due));

  it('names a download after its scene with the next free variant', () => {
    expect(targetFor('S003', 'Flow image.JPEG', ['S003.png'])).toEqual({ ichki: 'rasm', nom: 'S003.jpg' });
    expect(targetFor('S003', 'x.png', ['s003.PNG'])).toEqual({ ichki: 'rasm', nom: 'S003-2.png' });
    expect(targetFor('S003', 'clip.mp4', [])).toEqual({ ichki: 'video', nom: 'S003.mp4' });
  });
});

describe('batch groups', () => {
  it.each([
    [12, [6, 6]],
    [13, [7, 6]],
    [10, [10]],
  ])('%i scenes sharing references form parts of %j', (n, sizes) => {
    const items = Array.from({ length: n }, (_, i) => item(`S${String(i + 1).padStart(3, '0')}`, ['Ali']));
    const groups = batchGroups(items, freshAssistantState(0));
    expect(groups.map((g) => g.items.length)).toEqual(sizes);
    expect(groups[0].kalit).toBe(sizes.length > 1 ? 'Ali#1' : 'Ali');
  });

  it('groups by reference set in order of appearance, the group without references last, skipped items out', () => {
    const items = [item('S001'), item('S002', ['Vali', 'Ali']), item('S003', ['Ali']), item('S004', ['Ali', 'Vali']), item('S005', ['Ali'])];
    const groups = batchGroups(items, { ...freshAssistantState(0), otkazildi: ['S005'] });
    expect(groups.map((g) => [g.kalit, g.items.map((i) => i.id)])).toEqual([
      ['Ali+Vali', ['S002', 'S004']],
      ['Ali', ['S003']],
      ['', ['S001']],
    ]);
  });

  it('writes one request with shared characters, style and avoid lifted out', () => {
    const prompt = (scene: string, avoid: string) =>
      `Generate exactly one image. Aspect ratio 16:9 horizontal.\n\nSTYLE: flat art\n\nCHARACTERS: MAIN — a stick man\n\nSCENE: ${scene}\n\nFRAMING: 16:9 horizontal — wide shot\n\nAVOID: ${avoid}.`;
    const text = buildBatchRequest([item('S001', ['Ali'], '', prompt('a desk', 'text, logos')), item('S002', ['Ali'], '', prompt('a street', 'Text, cars'))], ['Ali']);
    expect(text).toBe(
      [
        'Create 2 separate images, one for each scene below, in this order. Every image is 16:9 horizontal. Do not merge scenes into one picture, do not split a picture into panels, do not skip any scene, do not add extra images and do not rewrite the scenes. Use the attached reference image (Ali) for the character and keep the design exactly the same in every image. Name each image with its scene code (for example S005) if you can.',
        'CHARACTERS: MAIN — a stick man',
        'STYLE (same for every image): flat art',
        'AVOID in every image: text.',
        'S001 — a desk. Framing: wide shot. Also avoid: logos.',
        'S002 — a street. Framing: wide shot. Also avoid: cars.',
      ].join('\n\n'),
    );
    expect(buildBatchRequest([item('S009', [], '', 'just words')], [])).toBe(
      'Create 1 separate image, one for each scene below, in this order. Do not merge scenes into one picture, do not split a picture into panels, do not skip any scene, do not add extra images and do not rewrite the scenes. No reference image is used for these scenes. Name each image with its scene code (for example S005) if you can.\n\nS009 — just words',
    );
  });
});
