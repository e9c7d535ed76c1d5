import { describe, expect, it, vi } from 'vitest';
import { normalizeTemplate, type RecurringCharacter } from '../kutubxona';
import { newProject, parsePromptQueue, type ProjectDoc } from '../project';
import { emptyScriptWork, type ScenePlan, type ScriptWork, type SectionScenes } from './ish';
import {
  buildProjectFromScenes,
  finishScriptRun,
  mergeWithNext,
  promptQueueText,
  sceneId,
  sceneRows,
  sceneStatus,
  sceneSummary,
  scriptState,
  splitScene,
  spokenSplits,
} from './sahnaPromptlari';
import { spokenSections } from './bolimlar';

const template = normalizeTemplate({
  id: 'o-psix',
  sahnaMin: 4,
  sahnaMax: 8,
  videoUlush: 25,
  rasmPrefiks: 'Flat vector art on {{BG}}.',
  bobFonlari: ['white', 'blue', 'green'],
  videoSuffiks: 'Smooth motion. Negative: text.',
});

const characters: RecurringCharacter[] = [
  { id: 'c-1', nom: 'Ali', rol: '', tur: 'stickman', qulf: 'a stick man with a red scarf', referensNomi: 'Ali ref' },
  { id: 'c-2', nom: 'Lola', rol: '', tur: 'stickman', qulf: 'a nurse in blue', referensNomi: 'Lola (nurse)' },
];

function scene(over: Partial<ScenePlan> = {}): ScenePlan {
  return {
    matn: 'one two three four five six seven eight nine ten eleven twelve thirteen fourteen fifteen',
    tur: 'still',
    main: true,
    scene: 'a desk with a lamp',
    framing: 'medium shot',
    avoid: '',
    harakat: '',
    tovush: '',
    montaj: 'slow push-in',
    caption: '',
    sfx: '',
    ...over,
  };
}

const script = ['## Hook', '', 'Why do we dream?', '', '## The sleeping brain', '', 'The brain works at night.', '', '## Xulosa', '', 'Sleep well.'].join('\n');

function work(splits: (ScenePlan[] | null)[]): ScriptWork {
  const w = emptyScriptWork({ til: 'en', davomiylik: 5 });
  w.skript = script;
  const sections = spokenSections(script);
  w.sahnalar = splits.map((s, i): SectionScenes | null => (s ? { sarlavha: sections[i]?.sarlavha ?? 'Removed', izi: sections[i]?.matn ?? '', tuzatildi: false, sahnalar: s } : null));
  return w;
}

describe('scene rows', () => {
  it('numbers scenes across sections, measures narration and marks lengths against the template', () => {
    const long = Array(40).fill('word').join(' '); // 40 words at 175/min = 13.7 s
    const rows = sceneRows(
      [{ sarlavha: 'Hook', izi: '', tuzatildi: false, sahnalar: [scene({ matn: long, tur: 'hero' }), scene({ matn: 'two words' })] }, null, { sarlavha: 'X', izi: '', tuzatildi: false, sahnalar: [scene({ matn: '  ' })] }],
      'en',
      template,
    );
    expect(rows.map((r) => [r.id, r.bolim, r.i, r.uzunlik])).toEqual([
      ['S001', 0, 0, 'uzun'],
      ['S002', 0, 1, 'qisqa'],
      ['S003', 2, 0, ''],
    ]);
    expect(rows[2].soniya).toBe(2);
    expect(sceneSummary(rows)).toMatchObject({ hero: 33, boshHeroEmas: false, ketmaKet: [] });
  });

  it.each([
    [1, 'S001'],
    [999, 'S999'],
    [1000, 'S1000'],
  ])('scene %i is %s', (n, id) => expect(sceneId(n)).toBe(id));

  it('reports runs of more than four scenes of one type by their first id', () => {
    const tur = ['hero', 'still', 'still', 'still', 'still', 'still', 'hero', 'hero', 'hero', 'hero'] as const;
    const rows = sceneRows([{ sarlavha: '', izi: '', tuzatildi: false, sahnalar: tur.map((t) => scene({ tur: t })) }], 'en', template);
    expect(sceneSummary(rows)).toEqual({ soniya: expect.any(Number), hero: 50, boshHeroEmas: false, ketmaKet: ['S002'] });
    expect(sceneSummary([])).toEqual({ soniya: 0, hero: 0, boshHeroEmas: false, ketmaKet: [] });
  });
});

describe('the prompt queue of a work', () => {
  function storyWork(): ScriptWork {
    const w = work([
      [scene({ tur: 'hero', harakat: 'the lamp flickers', tovush: 'a soft hum', qahramonlar: ['MAIN', 'A'] })],
      [scene({ main: false, scene: 'an empty street' }), scene({ scene: '' })],
      [scene({ qahramonlar: ['A'], avoid: 'clocks' })],
    ]);
    w.qahramonlar = [
      { rol: 'MAIN', personajId: 'c-1', ism: '' },
      { rol: 'A', personajId: 'c-2', ism: 'Lola' },
    ];
    w.prevyular = [
      { scene: 'a glowing brain', framing: 'close-up', avoid: '', matn: 'DREAMS', main: true },
      { scene: 'a moon', framing: 'wide', avoid: '', matn: 'NIGHT', main: false },
    ];
    return w;
  }

  it('writes scene, video and thumbnail entries with their references and the sheets they use', async () => {
    const project = newProject('Why we\r\ndream');
    const text = promptQueueText(storyWork(), template, project, characters);
    await expect(text).toMatchFileSnapshot('golden/promptlar-hikoya.txt');
    const q = parsePromptQueue(text);
    expect(q.xatolar).toEqual([]);
    expect(q.loyiha).toBe('Why we dream');
    expect(q.sorovlar.map((e) => [e.id, e.video, e.ref ?? []])).toEqual([
      ['S001', true, ['Ali ref', 'Lola nurse']],
      ['S002', false, []],
      ['S003', false, ['Ali ref']],
      ['S004', false, ['Lola nurse']],
      ['T1', false, ['Ali ref']],
      ['T2', false, []],
    ]);
    expect(q.qahramonlar.map((c) => c.nom)).toEqual(['Ali ref', 'Lola nurse']);
    // The section's chapter picks its background: the hook 0, the first real chapter 1, "Xulosa" 0.
    expect(q.sorovlar[0].sorov).toContain('on white');
    expect(q.sorovlar[1].sorov).toContain('on blue');
    expect(q.sorovlar[3].sorov).toContain('on white');
  });

  it('a work without locked looks writes no character blocks; a thumbnail without the main character no references', () => {
    const w = storyWork();
    w.qahramonlar = [];
    const q = parsePromptQueue(promptQueueText(w, template, newProject('x'), characters));
    expect(q.qahramonlar).toEqual([]);
    expect(q.sorovlar.every((e) => e.ref === undefined)).toBe(true);
    expect(promptQueueText(w, template, newProject('x'), characters).split('\n')[0]).toBe('#TIZMOR 1');
  });

  it('uses only the splits of the spoken sections and reports missing, stale and blank ones', () => {
    const w = work([[scene({ tur: 'hero' })], null, [scene({ scene: ' ' })], [scene()]]);
    w.sahnalar[0] = { ...w.sahnalar[0]!, izi: 'older text' };
    expect(spokenSplits(w)).toHaveLength(3);
    const rows = sceneRows(spokenSplits(w), 'en', template);
    expect(sceneStatus(w, rows)).toEqual({ bolimlar: 3, sahnasiz: ['The sleeping brain'], eski: ['Hook'], bosh: ['S002'], videoBosh: ['S001'] });
  });
});

describe('scene edits', () => {
  const split: SectionScenes = {
    sarlavha: 'Hook',
    izi: '',
    tuzatildi: false,
    sahnalar: [scene({ matn: 'a b c d', caption: 'Cap', sfx: 'whoosh' }), scene({ matn: ' ', sfx: 'x'.repeat(299) })],
  };

  it('splits a scene at a word; the second part has no caption; out-of-range words change nothing', () => {
    const two = splitScene(split, 0, 1);
    expect(two.sahnalar.map((s) => [s.matn, s.caption])).toEqual([
      ['a', 'Cap'],
      ['b c d', ''],
      [' ', ''],
    ]);
    expect(splitScene(split, 0, 0)).toBe(split);
    expect(splitScene(split, 0, 4)).toBe(split);
  });

  it('merges with the next scene: blank narrations left out, sound cues cut to 300', () => {
    const one = mergeWithNext(split, 0);
    expect(one.sahnalar).toHaveLength(1);
    expect(one.sahnalar[0].matn).toBe('a b c d');
    expect(one.sahnalar[0].sfx).toHaveLength(300);
    expect(mergeWithNext(split, 1)).toBe(split);
  });
});

describe('the project built from the scenes', () => {
  const w = work([[scene({ tur: 'hero', caption: 'Hi', sfx: ' boom, , whoosh ' })], [scene({ matn: 'short' }), scene()], [scene()]]);

  it('adds scenes, chapters and clips after the existing ids', () => {
    const project: ProjectDoc = { ...newProject('p'), keyingiId: 7 };
    const r = buildProjectFromScenes(project, w, template, 'en');
    expect(r).toMatchObject({ sahnalar: 4, boblar: 3, kliplar: 4, captionsiz: false });
    expect(r.loyiha.sahnalar[0]).toMatchObject({ id: 'S001', bob: 'Hook', tur: 'hero', harakat: '', sfx: ['boom', 'whoosh'], fayl: 'video/S001.mp4' });
    expect(r.loyiha.sahnalar[1]).toMatchObject({ id: 'S002', tur: 'still', davomiylik: 500, harakat: 'slow push-in', fayl: 'rasm/S002.png' });
    expect(r.loyiha.boblar.map((b) => b.nom)).toEqual(['Hook', 'The sleeping brain', 'Xulosa']);
    expect(r.loyiha.boblar[1].boshlanish).toBe(r.loyiha.sahnalar[0].davomiylik);
    expect(r.loyiha.kliplar.map((k) => [k.id, k.yolakId, k.guruh])).toEqual([
      ['k8', 'y-video', 'g7'],
      ['k9', 'y-matn', 'g7'],
      ['k10', 'y-video', null],
      ['k11', 'y-video', null],
      ['k12', 'y-video', null],
    ]);
    expect(r.loyiha.keyingiId).toBe(13);
  });

  it.each([
    ['a video track with clips: scenes and chapters only', (p: ProjectDoc) => ({ ...p, kliplar: [buildProjectFromScenes(p, w, template, 'en').loyiha.kliplar[0]] }), { kliplar: 0, captionsiz: false }],
    ['a text track with clips: captions dropped', (p: ProjectDoc) => ({ ...p, kliplar: [buildProjectFromScenes(p, w, template, 'en').loyiha.kliplar[1]] }), { kliplar: 4, captionsiz: true }],
    ['no text track: captions dropped silently', (p: ProjectDoc) => ({ ...p, yolaklar: p.yolaklar.filter((y) => y.id !== 'y-matn') }), { kliplar: 4, captionsiz: false }],
  ])('%s', (_name, shape, expected) => {
    const before = shape(newProject('p'));
    const r = buildProjectFromScenes(before, w, template, 'en');
    expect(r).toMatchObject({ sahnalar: 4, boblar: 3, ...expected });
    // No new caption clip and no new group in any of these cases.
    const added = r.loyiha.kliplar.slice(before.kliplar.length);
    expect(added.filter((k) => k.yolakId === 'y-matn' || k.guruh !== null)).toEqual([]);
  });
});

describe('script state and the step after a run', () => {
  const spoken = 'Why do we dream?\n\nThe brain works at night.\n\nSleep well.';

  it.each([
    ['no script, no plan', (w: ScriptWork) => ({ ...w, skript: '' }), { skript: '', sahnalar: [] }, 'bosh'],
    ['a script that differs from the project', (w: ScriptWork) => w, { skript: 'old', sahnalar: [] }, 'yangilash'],
    ['a new script, project empty', (w: ScriptWork) => w, { skript: '', sahnalar: [] }, 'davom'],
  ] as const)('%s', (_n, shape, project, state) => {
    const w = shape(work([[scene()], [scene()], [scene()]]));
    expect(scriptState(w, { skript: project.skript, sahnalar: [] })).toBe(state);
  });

  it('is ready when the project holds the spoken script and scenes and nothing is missing', () => {
    const w = work([[scene()], [scene()], [scene()]]);
    w.reja = { sarlavhalar: ['x'], tanlangan: 0 } as unknown as ScriptWork['reja'];
    w.sozlama = { ...w.sozlama, muharrirAvto: false };
    const built = buildProjectFromScenes({ ...newProject('p'), skript: spoken }, w, template, 'en').loyiha;
    expect(scriptState(w, built)).toBe('tayyor');
  });

  it('keeps an existing queue and existing scenes unless overwriting, and says so', async () => {
    const w = work([[scene()], [scene()], [scene()]]);
    const project = buildProjectFromScenes({ ...newProject('p'), skript: 'hand-written' }, w, template, 'en').loyiha;
    const io = { promptlarYoz: vi.fn(async () => false), loyihaSaqla: vi.fn(async (_l: ProjectDoc) => {}), loyihaOzgartir: async (f: (l: ProjectDoc) => ProjectDoc) => {
      const l = f(project);
      if (l !== project) await io.loyihaSaqla(l);
      return { oldin: project, loyiha: l };
    } };
    const kept = await finishScriptRun({ ish: w, loyiha: project, shablon: template, personajlar: [], ustiga: false, io });
    expect(kept.xabarlar).toEqual(['av.promptlarBor', 'av.sahnalarBor']);
    expect(kept.oldingi).toBeNull();
    expect(io.loyihaSaqla).not.toHaveBeenCalled();
    expect(io.promptlarYoz).toHaveBeenCalledWith(expect.stringMatching(/^#TIZMOR 1\n/), false);

    io.promptlarYoz.mockResolvedValue(true);
    const fresh = await finishScriptRun({ ish: w, loyiha: project, shablon: template, personajlar: [], ustiga: true, io });
    expect(fresh.xabarlar).toEqual(['ss.oddiy.promptlar']);
    expect(fresh.loyiha.skript).toBe(spoken);
    expect(fresh.oldingi).toBe(project);
    expect(io.loyihaSaqla).toHaveBeenCalledWith(fresh.loyiha);
  });

  it('writes nothing when the queue writer refuses the content', async () => {
    const w = work([[scene({ scene: 'line one\n[S002]\nline two' })], [scene()], [scene()]]);
    const io = { promptlarYoz: vi.fn(async () => true), loyihaSaqla: vi.fn(async () => {}), loyihaOzgartir: vi.fn(async (f: (l: ProjectDoc) => ProjectDoc) => ({ oldin: newProject('p'), loyiha: f(newProject('p')) })) };
    await expect(finishScriptRun({ ish: w, loyiha: newProject('p'), shablon: template, personajlar: [], ustiga: true, io })).rejects.toThrow(/maxsus qator/);
    expect(io.promptlarYoz).not.toHaveBeenCalled();
    expect(io.loyihaOzgartir).not.toHaveBeenCalled();
  });
});
