// Tests only (node): a temporary folder of media files made by ffmpeg, served over loopback HTTP with
// byte ranges, as the program serves local media to the page.
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';

/** Runs ffmpeg quietly; answers what it writes to standard output (for `pipe:1`). */
export const ffmpeg = (...args: string[]): Buffer =>
  execFileSync('ffmpeg', ['-v', 'error', '-y', ...args], { stdio: ['ignore', 'pipe', 'inherit'], maxBuffer: 1 << 26 });

export interface MediaFolder {
  papka: string;
  /** The folder's address, ending in "/": a file is `${manzil}${name}`. */
  manzil: string;
  close(): void;
}

/** A new temporary folder, filled by `fill`, then served; `close` stops the server and removes the folder. */
export async function serveMediaFolder(prefix: string, fill: (papka: string) => void): Promise<MediaFolder> {
  const papka = mkdtempSync(path.join(tmpdir(), prefix));
  fill(papka);
  const server = createServer((req, res) => {
    try {
      const data = readFileSync(path.join(papka, path.basename(req.url ?? '')));
      const oraliq = /bytes=(\d+)-(\d*)/.exec(req.headers.range ?? '');
      if (!oraliq) return void res.writeHead(200, { 'Content-Length': data.length }).end(data);
      const bosh = Number(oraliq[1]);
      const oxir = oraliq[2] ? Math.min(Number(oraliq[2]), data.length - 1) : data.length - 1;
      res.writeHead(206, { 'Content-Range': `bytes ${bosh}-${oxir}/${data.length}`, 'Content-Length': oxir - bosh + 1 }).end(data.subarray(bosh, oxir + 1));
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise<void>((r) => server.listen(0, '127.0.0.1', r));
  return {
    papka,
    manzil: `http://127.0.0.1:${(server.address() as AddressInfo).port}/`,
    close: () => {
      server.close();
      rmSync(papka, { recursive: true, force: true });
    },
  };
}
