import { describe, expect, it } from 'vitest';
import type { AiRequest } from '../kopruk/buyruqlar/turlar';
import { normalizeTemplate } from '../kutubxona';
import { uiText } from '../matnlar';
import { newProject, type ProjectDoc } from '../project';
import { emptyScriptWork, type ScriptWork } from './ish';
import { simpleRun } from './oddiyIsh';

const planReply = JSON.stringify({ titles: ['T'], hook: 'Why do we dream?', promise: 'p', chapters: [{ name: 'Brain', idea: 'i' }], conclusion: 'c', cta: 'Sub.' });
const script = '## Hook\n\nWhy do we dream?\n\n## Brain\n\nThe brain sorts memories.\n\n## Xulosa\n\nSleep well.';

function reply(prompt: string, scriptReply: string): string {
  if (prompt.startsWith('Plan a YouTube video')) return planReply;
  if (prompt.startsWith('Write the full narration script')) return scriptReply;
  if (prompt.startsWith('You are a strict script editor')) return '{"score": 9, "summary": "ok", "issues": []}';
  if (prompt.startsWith('You are a careful fact-checker')) return '{"summary": "ok", "claims": []}';
  const text = /<<<\n([\s\S]*?)\n>>>/.exec(prompt)![1];
  return JSON.stringify({ scenes: [{ narration: text, type: 'hero', scene: 'a moment' }] });
}

function harness(start: ScriptWork, o: { scriptReply?: string; stopAt?: string; loyiha?: ProjectDoc; queueExists?: boolean } = {}) {
  const saved: ScriptWork[] = [];
  const asked: AiRequest[] = [];
  const projects: ProjectDoc[] = [];
  const queues: { matn: string; ustiga: boolean }[] = [];
  let stop = false;
  const run = (yangidan: boolean) =>
    simpleRun({
      ish: start,
      yangidan,
      xizmat: 'gemini',
      tizim: 'SYSTEM',
      shablon: normalizeTemplate({ id: 'o-1', sahnaMin: 3, sahnaMax: 6 }),
      loyiha: o.loyiha ?? newProject('Dreams'),
      personajlar: [],
      muhit: { nisbat: '16:9', tarix: () => [] },
      io: {
        aiYoz: async (sorov) => {
          asked.push(sorov);
          if (o.stopAt !== undefined && sorov.matn.startsWith(o.stopAt)) {
            stop = true;
            throw new Error('bekor');
          }
          return { matn: reply(sorov.matn, o.scriptReply ?? script), manbalar: [], kesildi: false, keshdan: false, qidiruvsiz: true };
        },
        ishYoz: async (w) => void saved.push(w),
        promptlarYoz: async (matn, ustiga) => {
          queues.push({ matn, ustiga });
          return ustiga || !o.queueExists;
        },
        loyihaOzgartir: async (f) => {
          const oldin = projects.at(-1) ?? o.loyiha ?? newProject('Dreams');
          const loyiha = f(oldin);
          if (loyiha !== oldin) projects.push(loyiha);
          return { oldin, loyiha };
        },
      },
      toxtadimi: () => stop,
    });
  return { run, saved, asked, projects, queues };
}

function previous(): ScriptWork {
  return { ...emptyScriptWork({ xizmat: 'gemini' }), mavzu: 'Dreams', skript: '## Old\n\nOld words.', oldingiSkript: 'older' };
}

describe('a simple run', () => {
  it('finishes into the prompt queue and the project, and reports words, scenes and answers without web search', async () => {
    const start = { ...emptyScriptWork({ xizmat: 'gemini' }), mavzu: 'Dreams' };
    const h = harness(start);
    const r = await h.run(false);
    expect(r.ok).toBe(true);
    expect(r.xabarlar).toEqual([
      uiText('ss.oddiy.tayyor', { soz: 10, sahna: 3 }),
      uiText('ss.oddiy.promptlar'),
      uiText('av.qidiruvsiz'),
    ]);
    expect(h.queues).toEqual([{ matn: expect.stringMatching(/^#TIZMOR \d/), ustiga: false }]);
    expect(h.projects.at(-1)).toMatchObject({ skript: 'Why do we dream?\n\nThe brain sorts memories.\n\nSleep well.' });
    expect(h.projects.at(-1)!.sahnalar).toHaveLength(3);
    expect(r.oldingi).not.toBeNull();
  });

  it('a fresh run that fails at the script stage restores and saves the previous work and says so', async () => {
    const before = previous();
    const h = harness(before, { scriptReply: 'no headings' });
    const r = await h.run(true);
    expect(r.ok).toBe(false);
    // Saved first with everything cleared, then the previous work written back.
    expect(h.saved[0]).toMatchObject({ skript: '', oldingiSkript: '' });
    expect(h.saved.at(-1)).toBe(before);
    expect(r.ish).toBe(before);
    expect(r.xabarlar).toEqual([`${uiText('ss.oddiy.buzuq', { joy: uiText('av.ish.skript') })} ${uiText('ss.oddiy.eskiQoldi')}`]);
    expect(h.projects).toEqual([]);
    expect(h.queues).toEqual([]);
    // A fresh run skips the answer cache.
    expect(h.asked.every((q) => q.yangidan)).toBe(true);
  });

  it('a stopped fresh run shows only that the previous script stayed', async () => {
    const before = previous();
    const h = harness(before, { stopAt: 'Write the full narration script' });
    const r = await h.run(true);
    expect(r.xabarlar).toEqual([uiText('ss.oddiy.eskiQoldi')]);
    expect(h.saved.at(-1)).toBe(before);
  });

  it('a run that is not fresh keeps an existing queue and the scenes of the project', async () => {
    const loyiha = { ...newProject('Dreams'), skript: 'Some words.', sahnalar: [{ id: 'S001', bob: 'x', tur: 'still' as const, davomiylik: 1000, caption: '', harakat: '', sfx: [], fayl: 'rasm/S001.png', matn: '' }] };
    const h = harness({ ...emptyScriptWork({ xizmat: 'gemini' }), mavzu: 'Dreams' }, { loyiha, queueExists: true });
    const r = await h.run(false);
    expect(r.ok).toBe(true);
    expect(r.xabarlar.slice(1, 3)).toEqual([uiText('av.promptlarBor'), uiText('av.sahnalarBor')]);
    expect(h.projects).toEqual([]);
  });
});
