// The script pipeline inside the program: the page's engine (loaded into the program's own page
// beside the command client) turns a topic into a plan, a script, an editor and fact-check report and
// a scene split through `ai_yoz` against a loopback Gemini, saving `ssenariy/ish.json` after every
// answer; a second run finds nothing missing and asks nothing.
// The keyring is shared by the whole test session: the test holds the session's key lock while a
// key is stored and leaves none behind.
import type { Page } from '@playwright/test';
import type http from 'node:http';
import { mkdir, readFile, readdir } from 'node:fs/promises';
import { createRequire } from 'node:module';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { expect, startLumivar, test, type Lumivar } from './lumivar';
import { quietServices } from './qobiq-sahifa';
import { frontend, openWithClient } from './sahifa-modul';
import { takeKeyringLock, releaseKeyringLock, clearKeys } from './kalitOmbori';
import { startLoopbackFake } from './soxtaServer';

declare global {
  const ssenariy: typeof import('../../frontend/ssenariy/index');
  const kutubxona: typeof import('../../frontend/kutubxona/index');
}

type Vite = { build(config: object): Promise<{ output: { code?: string }[] }[] | { output: { code?: string }[] }> };

/**
 * Evaluates frontend/<entry> in the page as globalThis[name], bundled with the page's own Vite (the
 * library's built-in templates are gathered by the bundler at build time).
 */
async function loadWithVite(page: Page, entry: string, name: string): Promise<void> {
  const require = createRequire(path.join(frontend, 'package.json'));
  const { build } = (await import(pathToFileURL(require.resolve('vite')).href)) as Vite;
  const result = await build({
    configFile: false,
    root: frontend,
    logLevel: 'error',
    publicDir: false,
    define: { 'process.env.NODE_ENV': '"production"' },
    build: { write: false, minify: false, lib: { entry: path.join(frontend, entry), name, formats: ['iife'] } },
  });
  const output = (Array.isArray(result) ? result[0] : result).output;
  const code = output.find((o) => typeof o.code === 'string')!.code!;
  await page.evaluate(`${code}; globalThis.${name} = ${name}; true`);
}

const plan = {
  titles: ['Nega tush koramiz', 'Tungi ish'],
  hook: 'Nega har kecha tush koramiz?',
  promise: 'Tushlaringizni tushunasiz.',
  characters: [{ name: 'Lola', gender: 'female', age: 'adult', description: 'hamshira' }],
  places: ['yotoqxona'],
  twist: 'Tush xotirani mashq qiladi.',
  chapters: [
    { name: 'Uxlayotgan miya', idea: 'Miya kechasi ishlaydi', place: 'yotoqxona' },
    { name: 'Xotira', idea: 'Tush xotirani saralaydi' },
  ],
  conclusion: 'Yaxshi uxlang.',
  cta: 'Obuna boling.',
};

const script = [
  '## Hook',
  'Nega har kecha tush koramiz? Bu savol hammani qiziqtiradi.',
  '## Chapter 1: Uxlayotgan miya',
  'Lola kechasi ishlaydi. Uning miyasi ham tinim bilmaydi.',
  '## Xotira',
  'Tushlar kun davomida korganlarimizni saralaydi.',
  '## Xulosa',
  'Yaxshi uxlang. Obuna boling.',
].join('\n');

/** The reply to each stage, recognised from the prompt's opening words. */
function replyTo(prompt: string): { stage: string; text: string } {
  if (prompt.startsWith('Plan a YouTube video')) return { stage: 'reja', text: '```json\n' + JSON.stringify(plan) + '\n```' };
  if (prompt.startsWith('Write the full narration script')) return { stage: 'skript', text: `Mana skript:\n\n${script}` };
  if (prompt.startsWith('You are a strict script editor')) {
    return {
      stage: 'tekshir',
      text: JSON.stringify({
        score: 8,
        summary: 'Yaxshi.',
        issues: [{ section: 'Xotira', type: 'transition', severity: 'minor', quote: 'Tushlar', problem: 'Otish keskin.', fix: 'Bog\'lang.' }],
      }),
    };
  }
  if (prompt.startsWith('You are a careful fact-checker')) {
    return { stage: 'fakt', text: JSON.stringify({ summary: 'Faktlar joyida.', claims: [{ verdict: 'true', problem: 'x' }] }) };
  }
  if (prompt.startsWith('Split one section')) {
    const text = /<<<\n([\s\S]*?)\n>>>/.exec(prompt)![1];
    const sentences = text.split(/(?<=[.?!])\s+/);
    return {
      stage: 'sahna',
      text: JSON.stringify({
        scenes: sentences.map((narration, i) => ({
          narration,
          type: i === 0 ? 'hero' : 'still',
          characters: i === 0 ? ['MAIN'] : [],
          scene: `moment ${i + 1}`,
          framing: '16:9 horizontal — wide',
          edit_move: i === 0 ? '' : 'slow push-in',
        })),
      }),
    };
  }
  return { stage: 'nomalum', text: 'nothing' };
}

test('a topic becomes a plan, a checked script and a scene split in ish.json; a second run asks nothing', async ({ page }) => {
  test.setTimeout(120_000);
  const asked: { stage: string; body: Record<string, unknown> }[] = [];
  const fake = await startLoopbackFake((req: http.IncomingMessage, res: http.ServerResponse) => {
    let body = '';
    req.setEncoding('utf8').on('data', (s: string) => (body += s));
    req.on('end', () => {
      res.setHeader('Content-Type', 'application/json');
      if (req.url !== '/v1beta/interactions') return void res.writeHead(404).end('{}');
      const json = JSON.parse(body) as Record<string, unknown>;
      const { stage, text } = replyTo(String(json.input));
      asked.push({ stage, body: json });
      res.end(JSON.stringify({ status: 'completed', steps: [{ type: 'model_output', content: [{ type: 'text', text }] }] }));
    });
  });
  await takeKeyringLock();
  const program = await startLumivar({ env: { ...quietServices.env, LUMIVAR_URL_GEMINI: fake.origin } });
  try {
    await clearKeys(program, 'gemini');
    expect((await program.invoke('kalit_saqla', { xizmat: 'gemini', qiymat: 'AIzaSy-ssenariy-sinovi-123456' })).status).toBe(200);
    const papka = path.join(program.home, 'Loyihalar', 'Tushlar');
    await mkdir(papka, { recursive: true });

    await openWithClient(page, program.manzil);
    await loadWithVite(page, 'ssenariy/index.ts', 'ssenariy');
    await loadWithVite(page, 'kutubxona/index.ts', 'kutubxona');

    const run = (p: string) =>
      page.evaluate(async (papka) => {
        const stored = ssenariy.readScriptWork(await buyruqlar.invokeSsenariyOqi(papka)).ish;
        let ish = stored;
        if (!ish) {
          ish = ssenariy.newScriptWork({ shablon: { id: 'o-sinov', davomiylik: 2 }, til: 'uz', xizmat: 'gemini' });
          ish.mavzu = 'Nega tush koramiz';
        }
        const progress: string[] = [];
        const result = await ssenariy.runScriptPipeline({
          ish,
          muhit: { nisbat: '16:9', shablon: kutubxona.normalizeTemplate({ id: 'o-sinov', sahnaMin: 3, sahnaMax: 6 }), tarix: () => [] },
          ai: { xizmat: 'gemini', tizim: 'You write YouTube narration.', qidiruv: false },
          io: {
            aiYoz: (sorov, kutishda) => buyruqlar.invokeAiYoz(papka, sorov, kutishda),
            ishYoz: (w) =>
              buyruqlar.invokeSsenariyYoz(
                papka,
                ssenariy.scriptWorkDoc(w),
                ssenariy.sourcesMarkdown(w, { goyalar: "G'oyalar", reja: 'Reja', skript: 'Skript' }),
              ).then(() => undefined),
          },
          holat: (stage, soniya) => progress.push(`${stage.qadam}:${stage.bob}:${soniya}`),
          toxtadimi: () => false,
        });
        return { ok: result.ok, sabab: result.ok ? null : result.sabab, progress };
      }, p);

    const first = await run(papka);
    expect(first).toMatchObject({ ok: true, sabab: null });
    expect(asked.map((a) => a.stage)).toEqual(['reja', 'skript', 'tekshir', 'fakt', 'sahna', 'sahna', 'sahna', 'sahna']);
    expect(first.progress[0]).toBe('reja:0:0');
    expect(asked[0].body.system_instruction).toBe('You write YouTube narration.');

    const stored = JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8'));
    expect(stored.versiya).toBe(3);
    expect(stored.mavzu).toBe('Nega tush koramiz');
    expect(stored.reja).toMatchObject({ sarlavhalar: ['Nega tush koramiz', 'Tungi ish'], hook: plan.hook, boblar: [{ nom: 'Uxlayotgan miya' }, { nom: 'Xotira' }] });
    expect(stored.skript).toBe(
      '## Hook\n\nNega har kecha tush koramiz? Bu savol hammani qiziqtiradi.\n\n## Chapter 1: Uxlayotgan miya\n\n' +
        'Lola kechasi ishlaydi. Uning miyasi ham tinim bilmaydi.\n\n## Xotira\n\nTushlar kun davomida korganlarimizni saralaydi.\n\n' +
        '## Xulosa\n\nYaxshi uxlang. Obuna boling.',
    );
    expect(stored.skriptRejasi).not.toBe('');
    expect(stored.tekshiruv).toMatchObject({
      baho: 8,
      xulosa: 'Yaxshi.',
      faktXulosa: 'Faktlar joyida.',
      kamchiliklar: [{ bolim: 'Xotira', tur: 'otish', jiddiy: false, iqtibos: 'Tushlar', muammo: 'Otish keskin.' }],
    });
    expect(stored.buzuq).toBeNull();
    expect(stored.sahnalar.map((s: { sarlavha: string }) => s.sarlavha)).toEqual(['Hook', 'Chapter 1: Uxlayotgan miya', 'Xotira', 'Xulosa']);
    expect(stored.sahnalar[0]).toMatchObject({ izi: 'Nega har kecha tush koramiz? Bu savol hammani qiziqtiradi.', tuzatildi: false });
    expect(stored.sahnalar[0].sahnalar).toMatchObject([
      { matn: 'Nega har kecha tush koramiz?', tur: 'hero', main: true, scene: 'moment 1' },
      { matn: 'Bu savol hammani qiziqtiradi.', tur: 'still', main: false, montaj: 'slow push-in' },
    ]);
    // The answers were cached in the project, so a repeated request would not cost a call.
    expect((await readdir(path.join(papka, 'ssenariy', 'kesh'))).length).toBe(8);

    const again = await run(papka);
    expect(again).toMatchObject({ ok: true });
    expect(asked).toHaveLength(8);
    expect(JSON.parse(await readFile(path.join(papka, 'ssenariy', 'ish.json'), 'utf8'))).toEqual(stored);
  } finally {
    await clearKeys(program, 'gemini').catch(() => {});
    await program.stop();
    await fake.close();
    await releaseKeyringLock();
  }
});
