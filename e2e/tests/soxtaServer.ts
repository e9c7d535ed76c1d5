// A loopback HTTP fake of an outside service for the end-to-end tests.
import http from 'node:http';
import type { AddressInfo } from 'node:net';

export interface LoopbackFake {
  /** http://127.0.0.1:<port> */
  origin: string;
  /** Stops listening and ends the connections still open. */
  close(): Promise<void>;
}

/** Serves `handler` on 127.0.0.1 at a free port. */
export async function startLoopbackFake(handler: http.RequestListener): Promise<LoopbackFake> {
  const server = http.createServer(handler);
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    origin: `http://127.0.0.1:${(server.address() as AddressInfo).port}`,
    close: () =>
      new Promise<void>((resolve) => {
        server.closeAllConnections();
        server.close(() => resolve());
      }),
  };
}

/** One request to the fake AI service's interactions endpoint. */
export interface GeminiRequest {
  /** The request body as sent. */
  body: string;
  /** The body parsed. */
  json: { input: unknown; response_format?: { type: string }; [key: string]: unknown };
  /** Input parts: a string input is one text part. */
  parts: { type: string; text?: string; [key: string]: unknown }[];
  /** The input when it is a string, else its first text part's text. */
  prompt: string;
  /** How many pictures the input carries. */
  images: number;
}

/** The model's output: a text, or one content part such as `{ type: 'image', … }`. */
export type GeminiOutput = string | { type: string; [key: string]: unknown };

/**
 * A loopback fake of the AI service's interactions endpoint (other paths answer 404). `answer` gives
 * the output of each request; it may wait, or return null when the test keeps the response to end
 * (or destroy) itself.
 */
export function startFakeGemini(
  answer: (request: GeminiRequest, res: http.ServerResponse) => GeminiOutput | null | Promise<GeminiOutput | null>,
): Promise<LoopbackFake> {
  return startLoopbackFake((req, res) => {
    let body = '';
    req.setEncoding('utf8').on('data', (s: string) => (body += s));
    req.on('end', async () => {
      res.setHeader('Content-Type', 'application/json');
      if (req.url !== '/v1beta/interactions') return void res.writeHead(404).end('{}');
      const json = JSON.parse(body) as GeminiRequest['json'];
      const parts = Array.isArray(json.input) ? (json.input as GeminiRequest['parts']) : [{ type: 'text', text: String(json.input) }];
      const prompt = typeof json.input === 'string' ? json.input : parts.find((p) => p.type === 'text')?.text ?? '';
      const output = await answer({ body, json, parts, prompt, images: parts.filter((p) => p.type === 'image').length }, res);
      if (output === null) return;
      const content = typeof output === 'string' ? { type: 'text', text: output } : output;
      res.end(JSON.stringify({ status: 'completed', steps: [{ type: 'model_output', content: [content] }] }));
    });
  });
}

/** One speech request to the fake ElevenLabs service. */
export interface ElevenLabsSpeechRequest {
  /** The voice id in the path. */
  ovoz: string;
  /** The body parsed: `text`, `model_id` and the optional fields. */
  json: { text: string; model_id: string; [key: string]: unknown };
}

/**
 * A loopback fake of the ElevenLabs API: its voice list answers `ovozlar`, and text-to-speech with
 * timestamps answers the MP3 that `speak` gives, with each character's times spread evenly over the
 * `soniya` it gives. Other paths answer 404.
 */
export function startFakeElevenLabs(
  ovozlar: { voice_id: string; name: string; category: string }[],
  speak: (request: ElevenLabsSpeechRequest) => { mp3: Buffer; soniya: number } | Promise<{ mp3: Buffer; soniya: number }>,
): Promise<LoopbackFake> {
  return startLoopbackFake((req, res) => {
    let body = '';
    req.setEncoding('utf8').on('data', (s: string) => (body += s));
    req.on('end', async () => {
      res.setHeader('Content-Type', 'application/json');
      const url = new URL(req.url ?? '/', 'http://x');
      if (req.method === 'GET' && url.pathname === '/v2/voices') return void res.end(JSON.stringify({ voices: ovozlar, has_more: false }));
      const m = /^\/v1\/text-to-speech\/([^/]+)\/with-timestamps$/.exec(url.pathname);
      if (req.method !== 'POST' || !m) return void res.writeHead(404).end(JSON.stringify({ detail: { status: 'not_found', message: 'Not found' } }));
      const json = JSON.parse(body) as ElevenLabsSpeechRequest['json'];
      const { mp3, soniya } = await speak({ ovoz: decodeURIComponent(m[1]), json });
      const characters = [...json.text];
      const t = (i: number) => Math.round(((i * soniya) / characters.length) * 1000) / 1000;
      res.end(
        JSON.stringify({
          audio_base64: mp3.toString('base64'),
          alignment: { characters, character_start_times_seconds: characters.map((_, i) => t(i)), character_end_times_seconds: characters.map((_, i) => t(i + 1)) },
        }),
      );
    });
  });
}
