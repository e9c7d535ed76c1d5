// Every write the bridge offers of a JSON document names the version it was based on (`asos`): the
// test calls every exported function of the command modules, records what reaches the host and
// fails on a document write without a base, so a whole-copy write cannot be added again unseen.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { beforeEach, describe, expect, it, vi } from 'vitest';

const sent: { buyruq: string; args: unknown }[] = [];

vi.mock('../kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(async (buyruq: string, args?: unknown) => {
    sent.push({ buyruq, args });
    return null;
  }),
  listenEvent: vi.fn(async () => () => {}),
}));

const modules = import.meta.glob<Record<string, unknown>>(['./*.ts', '!./*.test.ts'], { eager: true });

/** The host's commands that write something other than a JSON document the page reads back, and what they write. */
const notDocuments: Record<string, string> = {
  montaj_qoy: 'lets go of the editing hold',
  ai_yoz: 'an AI request',
  eksport_yoz: 'bytes of a video being exported',
  karta_yoz: 'the video card choice flag',
  kalit_saqla: 'a secret key',
  kalit_qosh: 'a secret key',
  kalit_ochir: 'deletes a secret key',
  kalit_ochir_n: 'deletes a secret key',
  logo_saqla: 'copies a logo picture',
  musiqa_yoz: 'bytes of a music file',
  nusxa_yoz: 'the clipboard',
  olcham_rasm_yoz: 'bytes of a picture',
  paket_yoz: 'a package archive',
  prevyu_rasm_yoz: 'bytes of a picture',
  prevyu_yoz: 'a thumbnail text',
  promptlar_yoz: 'the prompt queue text, never over an existing one without `ustiga`',
  quiz_ovoz_qoy: 'copies a voice file',
  quiz_ovoz_papka: "the voice folder's texts file for the recording",
  rasm_yarat: 'an image request',
  sahna_rasm_saqla: 'bytes of a picture',
  seo_yoz: 'a publishing text',
  tts_matn_yoz: 'the narration text',
  tts_yarat: 'a speech request',
  // Created only where none is: the host refuses a folder that holds a project already.
  loyiha_yarat: 'a new project, only where there is none',
};

/** Whether the host command writes: its name says so, or it carries a document. */
const writes = (buyruq: string, args: unknown) =>
  /_(yoz|saqla|yarat|qosh|qoy|ochir|ochir_n)$/.test(buyruq) || (typeof args === 'object' && args !== null && ('malumot' in args || 'matn' in args));

const placeholder = ['/p', 'nom.json', 'matn', 'v1', 'x', 'y'];

/** Every exported function of the command modules with the commands it sent, called with placeholder arguments. */
async function exercised(): Promise<{ nom: string; calls: { buyruq: string; args: unknown }[] }[]> {
  const out: { nom: string; calls: { buyruq: string; args: unknown }[] }[] = [];
  const seen = new Set<unknown>();
  for (const [fayl, m] of Object.entries(modules)) {
    for (const [nom, f] of Object.entries(m)) {
      // The index re-exports the modules' functions: each is called once.
      if (typeof f !== 'function' || /^[A-Z]/.test(nom) || seen.has(f)) continue;
      seen.add(f);
      const argsList: unknown[][] = [placeholder];
      sent.length = 0;
      for (const args of argsList) {
        try {
          await (f as (...a: unknown[]) => unknown)(...args);
        } catch {
          // A placeholder a function cannot use: only what it sent counts.
        }
      }
      out.push({ nom: `${fayl}:${nom}`, calls: [...sent] });
    }
  }
  return out;
}

const withoutBase = (c: { buyruq: string; args: unknown }) =>
  writes(c.buyruq, c.args) && notDocuments[c.buyruq] === undefined && typeof (c.args as { asos?: unknown } | undefined)?.asos !== 'string';

describe("the bridge's document writes", () => {
  beforeEach(() => {
    sent.length = 0;
  });

  it('name their base: every exported write of a JSON document sends `asos`', async () => {
    const all = await exercised();
    // The net is wide enough to see the bridge's writes at all.
    expect(all.filter((e) => e.calls.some((c) => writes(c.buyruq, c.args))).length).toBeGreaterThan(20);
    const offenders = all.filter((e) => e.calls.some(withoutBase)).map((e) => e.nom.replace(/^.*:/, ''));
    expect(offenders).toEqual([]);
  });
});

describe('the rest of the page', () => {
  const root = join(__dirname, '..', '..');
  const sources = (dir: string): string[] =>
    readdirSync(dir).flatMap((n) => {
      const p = join(dir, n);
      if (n === 'node_modules' || n.startsWith('.') || n === 'dist') return [];
      if (statSync(p).isDirectory()) return sources(p);
      return /\.tsx?$/.test(n) && !/\.test\.tsx?$/.test(n) ? [p] : [];
    });

  it('sends no document write of its own past the bridge', () => {
    const direct: string[] = [];
    for (const p of sources(root)) {
      const yol = relative(root, p).replace(/\\/g, '/');
      const matn = readFileSync(p, 'utf8');
      if (!yol.startsWith('kopruk/')) {
        for (const m of matn.matchAll(/invokeCommand(?:<[^>]*>)?\(\s*'([a-z_:]+)'/g)) if (writes(m[1]!, null) && notDocuments[m[1]!] === undefined) direct.push(`${yol}: ${m[1]}`);
      }
    }
    expect(direct).toEqual([]);
  });
});
