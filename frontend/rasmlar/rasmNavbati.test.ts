import { describe, expect, it, vi } from 'vitest';
import { replyJsonCases } from '../project/replyJsonCases';
import { makeClip, newProject, type ProjectDoc } from '../project';
import {
  drawSceneImage,
  estimateCost,
  formatUsd,
  imageQueueRows,
  pendingImageRows,
  readCheckAnswer,
  readImageChecks,
  runImageQueue,
  runPool,
  scenePromptsFromQueue,
  scenesWithPicture,
  setSceneImageVariant,
  withChangeRequest,
  type DrawIo,
  type DrawOptions,
  type DrawResult,
  type QueueRow,
  layImageChecks,
  type CheckNotes,
} from './rasmNavbati';

describe('prices', () => {
  it.each([
    [0.0336, '$0.034'],
    [0.05, '$0.05'],
    [0.134, '$0.13'],
    [null, '?'],
  ])('formatUsd(%s) is %s', (v, text) => expect(formatUsd(v)).toBe(text));

  it('estimates by model and size, none for an unknown one', () => {
    expect(estimateCost(3, 'gemini-nano-banana-2.1', '2K')).toBe(0.15);
    expect(estimateCost(3, 'gemini-3-pro-image', '4K')).toBe(0.72);
    expect(estimateCost(3, 'other', '2K')).toBeNull();
  });
});

describe('queue rows', () => {
  const queue = ['#TIZMOR 1', '', '[S001]', 'a cat', '', '[s2 video]', 'a dog', '>> video: runs', '', '[T1]', 'thumb'].join('\n');

  it('takes scene prompts from the queue; rows by scene with the only-missing option', () => {
    const prompts = scenePromptsFromQueue(queue);
    expect([...prompts.keys()]).toEqual(['S001', 'S002']);
    expect(scenePromptsFromQueue('#TIZMOR 9\n[S001]\nx').size).toBe(0);
    const withPicture = scenesWithPicture(['S001.png', 'S003-2.jpg', 'notes.png']);
    expect([...withPicture]).toEqual(['S001', 'S003']);
    const scenes = [{ id: 'S001' }, { id: 's002' }, { id: 'S003' }];
    const only = imageQueueRows(scenes, prompts, withPicture, true);
    expect(only.map((r) => [r.id, r.holat])).toEqual([
      ['S001', 'bor'],
      ['S002', 'kutmoqda'],
      ['S003', 'promptsiz'],
    ]);
    // Off: scenes with a picture are drawn again (as new variants).
    expect(pendingImageRows(imageQueueRows(scenes, prompts, withPicture, false)).map((r) => r.id)).toEqual(['S001', 'S002']);
  });

  it('points every picture clip of the scene at the new file, and nothing else', () => {
    const p: ProjectDoc = {
      ...newProject('p'),
      kliplar: [
        makeClip({ id: 'k1', yolakId: 'y-video', turi: 'rasm', boshlanish: 0, davomiylik: 1000, manba: { tur: 'sahna', sahnaId: 's001' } }),
        makeClip({ id: 'k2', yolakId: 'y-video', turi: 'video', boshlanish: 0, davomiylik: 1000, manba: { tur: 'sahna', sahnaId: 'S001' } }),
        makeClip({ id: 'k3', yolakId: 'y-video', turi: 'rasm', boshlanish: 0, davomiylik: 1000, manba: { tur: 'sahna', sahnaId: 'S002' } }),
      ],
    };
    const q = setSceneImageVariant(p, 'S001', 'S001-2.png');
    expect(q.kliplar.map((k) => k.manba)).toEqual([
      { tur: 'sahna', sahnaId: 's001', variant: 'S001-2.png' },
      { tur: 'sahna', sahnaId: 'S001' },
      { tur: 'sahna', sahnaId: 'S002' },
    ]);
    expect(setSceneImageVariant(q, 'S001', 'S001-2.png')).toBe(q);
  });

  it('reads stored check notes: scene keys with texts only, cut to 300', () => {
    expect(readImageChecks(JSON.stringify({ S001: 'x'.repeat(400), T1: 'no', S2: 5, S12345: 'ok', S123456: 'no', 'S1-2': 'no' }))).toEqual({ S001: 'x'.repeat(300), S12345: 'ok' });
    expect(readImageChecks('[1]')).toEqual({});
    expect(readImageChecks('{broken')).toEqual({});
  });

  it('adds a change request only when one is given', () => {
    expect(withChangeRequest(' a cat ', '  ')).toBe(' a cat ');
    expect(withChangeRequest(' a cat ', ' blue ')).toBe('a cat\n\nChange for this version (follow it even where it differs from the description above): blue');
  });
});

describe('the AI check reply', () => {
  it.each([
    ['no problems', '{"ok": true, "serious": [], "fix": ""}', { mos: true, jiddiy: [], tuzatish: '' }],
    ['problems, fenced', '```json\n{"ok": false, "serious": [" text in sky ", "", 3], "fix": "remove the text"}\n```', { mos: false, jiddiy: ['text in sky'], tuzatish: 'remove the text' }],
    ['not ok with only a fix: the fix is the problem', '{"ok": false, "serious": [], "fix": "fix hands"}', { mos: false, jiddiy: ['fix hands'], tuzatish: 'fix hands' }],
    ['at most five problems', JSON.stringify({ ok: false, serious: ['1', '2', '3', '4', '5', '6'] }), { mos: false, jiddiy: ['1', '2', '3', '4', '5'], tuzatish: '' }],
  ])('%s', (_n, reply, result) => expect(readCheckAnswer(reply)).toEqual(result));

  it.each([['{"serious": ["x"]}'], ['{"ok": "no"}'], ['nothing here']])('no boolean ok gives no result: %s', (reply) => expect(readCheckAnswer(reply)).toBeNull());
});

function fakeIo(checks: string[]): DrawIo & { prompts: string[] } {
  const prompts: string[] = [];
  let n = 0;
  return {
    prompts,
    rasmYarat: vi.fn(async (_p, sahna, sorov) => {
      prompts.push(sorov.matn);
      n += 1;
      return `/p/rasm/${sahna}-${n}.png`;
    }),
    aiYoz: vi.fn(async () => {
      const reply = checks.shift();
      if (reply === undefined) throw new Error('no more replies');
      return { matn: reply, manbalar: [], kesildi: false, keshdan: false, zaxira: '', qidiruvsiz: false };
    }),
    rasmYukla: vi.fn(async () => ({ tur: 'image/jpeg' as const, data: 'AA==' })),
  };
}

const bad = '{"ok": false, "serious": ["a watermark"], "fix": "remove it"}';
const good = '{"ok": true}';

describe('drawing one scene', () => {
  const options = (io: DrawIo, tekshir = true): DrawOptions => ({ papka: '/p', sahna: 'S001', sorov: 'a cat', nisbat: '16:9', tekshir, holat: () => {}, kutish: () => {}, io });

  it('draws once without the check, with the no-text rule and empty model and size', async () => {
    const io = fakeIo([]);
    await expect(drawSceneImage(options(io, false))).resolves.toEqual({ yol: '/p/rasm/S001-1.png', tekshiruv: null, urinish: 1 });
    expect(io.rasmYarat).toHaveBeenCalledWith('/p', 'S001', { model: '', olcham: '', matn: 'a cat\n\nDo not render any text, letters, captions or watermarks in the image.', nisbat: '16:9' }, expect.any(Function));
    expect(io.aiYoz).not.toHaveBeenCalled();
  });

  it('redraws with the problems named, and keeps the third picture whatever the check says', async () => {
    const io = fakeIo([bad, bad, bad]);
    const r = await drawSceneImage(options(io));
    expect(r.urinish).toBe(3);
    expect(r.tekshiruv?.jiddiy).toEqual(['a watermark']);
    expect(io.rasmYarat).toHaveBeenCalledTimes(3);
    expect(io.prompts[1]).toContain('a cat\n\nIMPORTANT — the previous attempt had these problems, avoid them:\n- a watermark\nFix: remove it');
    // Each redraw starts from the scene's own prompt, not from the previous redraw's.
    expect(io.prompts[2].match(/IMPORTANT/g)).toHaveLength(1);
  });

  it('stops redrawing once a check passes', async () => {
    const io = fakeIo([bad, good]);
    await expect(drawSceneImage(options(io))).resolves.toEqual({ yol: '/p/rasm/S001-2.png', tekshiruv: { mos: true, jiddiy: [], tuzatish: '' }, urinish: 2 });
  });

  it('a failed or unreadable check keeps the picture', async () => {
    const io = fakeIo(['not json']);
    await expect(drawSceneImage(options(io))).resolves.toMatchObject({ urinish: 1, tekshiruv: null });
    const failing = fakeIo([]);
    await expect(drawSceneImage(options(failing))).resolves.toMatchObject({ urinish: 1, tekshiruv: null });
    const cancelled = fakeIo([]);
    cancelled.aiYoz = vi.fn(async () => Promise.reject(new Error('bekor')));
    await expect(drawSceneImage(options(cancelled))).resolves.toMatchObject({ yol: '/p/rasm/S001-1.png', urinish: 1, tekshiruv: null });
  });
});

describe('runPool', () => {
  it('runs at most two at once and takes no new task once stopped', async () => {
    let running = 0;
    let most = 0;
    const done: number[] = [];
    let stop = false;
    await runPool([1, 2, 3, 4, 5, 6], 2, async (n) => {
      running += 1;
      most = Math.max(most, running);
      await new Promise((r) => setTimeout(r, 5));
      running -= 1;
      done.push(n);
      if (n === 3) stop = true;
    }, () => stop);
    expect(most).toBe(2);
    expect(done.sort()).toEqual([1, 2, 3, 4]);
  });

  it('uses one worker for zero or fewer', async () => {
    const seen: number[] = [];
    await runPool([1, 2], 0, async (n) => void seen.push(n), () => false);
    expect(seen).toEqual([1, 2]);
  });
});

describe('laying a writer\'s check notes onto the stored ones', () => {
  const stored = JSON.stringify({ S001: 'written elsewhere meanwhile', S002: 'old note', S003: 'kept' });
  it.each([
    ['a note set and one cleared go in; a note written elsewhere meanwhile stays', stored, { S002: null, S004: 'text; hands' }, { S001: 'written elsewhere meanwhile', S003: 'kept', S004: 'text; hands' }],
    ['a note cleared elsewhere is not brought back by a writer that never touched it', JSON.stringify({ S003: 'kept' }), { S004: 'x' }, { S003: 'kept', S004: 'x' }],
    ['no stored notes yet', null, { S001: 'x', S002: null }, { S001: 'x' }],
  ])('%s', (_name, text, own, expected) => {
    expect(JSON.parse(layImageChecks(text, own)!)).toEqual(expected);
  });

  it('answers the stored text itself when the writer changes nothing, so nothing is written', () => {
    expect(layImageChecks(stored, {})).toBe(stored);
    expect(layImageChecks(stored, { S003: 'kept', S009: null })).toBe(stored);
    expect(layImageChecks(null, { S001: null })).toBeNull();
  });
});

describe('running the queue', () => {
  const rows = (ids: string[]): QueueRow[] => ids.map((id) => ({ id, sorov: `prompt ${id}`, holat: 'kutmoqda', izoh: '', urinish: 0 }));

  function harness(draw: (o: DrawOptions) => Promise<DrawResult>, ids: string[]) {
    const state = new Map(rows(ids).map((r) => [r.id, r]));
    let stop = false;
    const placed: string[] = [];
    const checks: CheckNotes = {};
    const run = runImageQueue({
      vazifalar: [...state.values()],
      papka: '/p',
      nisbat: '16:9',
      tekshir: true,
      tekshiruvlar: checks,
      ozgar: (id, qism) => state.set(id, { ...state.get(id)!, ...qism }),
      tayyor: (id) => void placed.push(id),
      toxtadimi: () => stop,
      toxtat: () => (stop = true),
      io: fakeIo([]),
      tayyorla: draw,
    });
    return { run, state, placed, checks, stopNow: () => (stop = true) };
  }

  it('marks each row ready or to check, and records the notes it sets and the ones it clears', async () => {
    const h = harness(async (o) => {
      o.holat({ holat: 'chizilmoqda', urinish: 2 });
      const problem = o.sahna === 'S002';
      return { yol: `/p/rasm/${o.sahna}.png`, urinish: 2, tekshiruv: { mos: !problem, jiddiy: problem ? ['text', 'hands'] : [], tuzatish: '' } };
    }, ['S001', 'S002']);
    await expect(h.run).resolves.toBeNull();
    expect(h.placed.sort()).toEqual(['S001', 'S002']);
    expect(h.state.get('S001')).toMatchObject({ holat: 'tayyor', izoh: '', urinish: 2 });
    expect(h.state.get('S002')).toMatchObject({ holat: 'tekshiring', izoh: 'text; hands' });
    expect(h.checks).toEqual({ S001: null, S002: 'text; hands' });
  });

  it('a failure never stops the others; three in a row stop the run with the last error', async () => {
    const h = harness(async (o) => {
      if (o.sahna === 'S001') return { yol: '/p/rasm/S001.png', urinish: 1, tekshiruv: null };
      throw new Error(`Error: kvota tugadi ${o.sahna}`);
    }, ['S001', 'S002', 'S003', 'S004', 'S005', 'S006', 'S007']);
    const error = await h.run;
    expect(error).toMatch(/^kvota tugadi S00\d$/);
    expect(h.state.get('S002')).toMatchObject({ holat: 'xato', izoh: 'kvota tugadi S002' });
    const drawn = [...h.state.values()].filter((r) => r.holat !== 'kutmoqda').length;
    expect(drawn).toBeLessThanOrEqual(5);
    expect(h.state.get('S007')?.holat).toBe('kutmoqda');
  });

  it('a cancelled picture or a stop puts the row back to waiting without a note', async () => {
    const h = harness(async () => {
      throw new Error('bekor');
    }, ['S001', 'S002', 'S003', 'S004']);
    await expect(h.run).resolves.toBeNull();
    expect([...h.state.values()].map((r) => r.holat)).toEqual(['kutmoqda', 'kutmoqda', 'kutmoqda', 'kutmoqda']);
  });

  it('stop lets the running rows finish and takes no more', async () => {
    let stopNow = () => {};
    const h = harness(async (o) => {
      await Promise.resolve();
      stopNow();
      await new Promise((r) => setTimeout(r, 1));
      return { yol: `/p/rasm/${o.sahna}.png`, urinish: 1, tekshiruv: null };
    }, ['S001', 'S002', 'S003']);
    stopNow = h.stopNow;
    await h.run;
    expect(h.placed.sort()).toEqual(['S001', 'S002']);
    expect(h.state.get('S003')?.holat).toBe('kutmoqda');
  });
});

describe('picture-check replies as services send them', () => {
  it.each(replyJsonCases)('$name', ({ reply, read }) => {
    const answer = JSON.stringify({ ok: false, serious: ['an extra finger on the left hand'], fix: 'draw five fingers' });
    const bare = readCheckAnswer(answer);
    expect(bare?.jiddiy).toEqual(['an extra finger on the left hand']);
    expect(readCheckAnswer(reply(answer, '{"ok": true|false, "serious": ["short description", "..."], "fix": "..."}'))).toEqual(read ? bare : null);
  });
});
