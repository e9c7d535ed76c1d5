// A script run that lands while the editor holds an unsaved edit, then the script screen's undo of
// the run: the run's clips start from the same id counter as the editor's own edit.
import { describe, expect, it } from 'vitest';
import { normalizeTemplate } from '../../kutubxona';
import { newProject, type ProjectDoc } from '../../project';
import { fieldsBackTo } from '../../project/yozuv';
import { spokenSections } from '../../ssenariy/bolimlar';
import { emptyScriptWork, type ScenePlan } from '../../ssenariy/ish';
import { finishScriptRun } from '../../ssenariy/sahnaPromptlari';
import { addTextAtPlayhead } from './amallar';
import { layElsewhere, markStored, newEditHistory, pushEditHistory } from './tarix';

const template = normalizeTemplate({ id: 'o-1', sahnaMin: 4, sahnaMax: 8 });
const script = ['## Hook', '', 'Why do we dream?', '', '## The sleeping brain', '', 'The brain works at night.'].join('\n');

function scene(matn: string): ScenePlan {
  return { matn, tur: 'still', main: true, scene: 'a desk with a lamp', framing: 'medium shot', avoid: '', harakat: '', tovush: '', montaj: 'slow push-in', caption: '', sfx: '' };
}

function work() {
  const w = emptyScriptWork({ til: 'en', davomiylik: 5 });
  w.skript = script;
  w.sahnalar = spokenSections(script).map((s) => ({ sarlavha: s.sarlavha, izi: s.matn, tuzatildi: false, sahnalar: [scene('one two three four five six seven eight nine ten')] }));
  return w;
}

/** What the file gives back: a fresh copy. */
const reread = (l: ProjectDoc): ProjectDoc => JSON.parse(JSON.stringify(l)) as ProjectDoc;

describe('a script run landing while the editor holds an unsaved edit', () => {
  it('is taken back whole by the script screen\'s undo, and the editor\'s edit stays', async () => {
    let stored = reread(newProject('p'));
    const opened = stored;
    let tarix = newEditHistory(opened);
    const edit = addTextAtPlayhead(tarix.joriy, 'Salom', 0, '', 'Yozuv');
    tarix = pushEditHistory(tarix, edit.loyiha);

    // The run writes its scenes and first clips onto the stored project.
    const run = await finishScriptRun({
      ish: work(),
      loyiha: stored,
      shablon: template,
      personajlar: [],
      ustiga: true,
      io: {
        promptlarYoz: async () => true,
        loyihaOzgartir: async (f) => {
          const oldin = stored;
          stored = reread(f(stored));
          return { oldin, loyiha: stored };
        },
      },
    });
    const runClips = run.loyiha.kliplar.map((k) => k.id);
    expect(runClips).toContain(edit.id);
    expect(run.oldingi).not.toBeNull();

    // The editor hears the run, then its autosave writes what it holds.
    tarix = layElsewhere(tarix, opened, stored).tarix;
    stored = reread(tarix.joriy);
    tarix = markStored(tarix, stored);
    expect(stored.kliplar.map((k) => k.id)).toEqual(expect.arrayContaining(runClips));

    // The script screen's «Qaytarish».
    const before = stored;
    stored = reread(fieldsBackTo(run.loyiha, run.oldingi!)(stored));
    expect(stored.sahnalar).toEqual([]);
    expect(stored.kliplar.map((k) => [k.turi, k.matn])).toEqual([['matn', 'Salom']]);

    // The editor shows it, and its own undo takes back its text only.
    tarix = layElsewhere(tarix, before, stored).tarix;
    expect(reread(tarix.joriy)).toEqual(stored);
    expect(tarix.oldingi.at(-1)?.kliplar).toEqual([]);
  });
});
