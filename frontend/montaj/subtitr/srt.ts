// SRT subtitle files: decoding, cue parsing, and overlapping cues put right.

export interface SrtCue {
  boshlanish: number;
  davomiylik: number;
  matn: string;
}

export interface ParsedSrt {
  bandlar: SrtCue[];
  /** Broken or empty blocks left out. */
  tashlandi: number;
  /** Cues cut because they ran into the next one. */
  togrilandi: number;
  kodlash: 'utf-16' | 'utf-8' | 'windows-1251';
}

const shortestCue = 100;

function decode(b: Uint8Array): { matn: string; kodlash: ParsedSrt['kodlash'] } {
  if (b[0] === 0xff && b[1] === 0xfe) return { matn: new TextDecoder('utf-16le').decode(b), kodlash: 'utf-16' };
  if (b[0] === 0xfe && b[1] === 0xff) return { matn: new TextDecoder('utf-16be').decode(b), kodlash: 'utf-16' };
  try {
    return { matn: new TextDecoder('utf-8', { fatal: true }).decode(b), kodlash: 'utf-8' };
  } catch {
    return { matn: new TextDecoder('windows-1251').decode(b), kodlash: 'windows-1251' };
  }
}

const time = String.raw`(\d{1,3}):(\d{1,2}):(\d{1,2})(?:[,.](\d{1,3}))?`;
const timeLine = new RegExp(String.raw`^\s*${time}\s*-->\s*${time}`);
const bareNumber = /^\s*\d+\s*$/;

function ms(h: string, m: string, s: string, f: string | undefined): number | null {
  const daq = Number(m);
  const son = Number(s);
  if (daq > 59 || son > 59) return null;
  return ((Number(h) * 60 + daq) * 60 + son) * 1000 + Number((f ?? '').padEnd(3, '0'));
}

const entities: Record<string, string> = { '&amp;': '&', '&lt;': '<', '&gt;': '>', '&quot;': '"', '&nbsp;': '\u00a0', '&#39;': "'" };

function cleanText(qatorlar: readonly string[]): string {
  return qatorlar
    .map((q) =>
      q
        .replace(/<[a-zA-Z/][^>]*>/g, '')
        .replace(/\{\\[^}]*\}/g, '')
        .replace(/&(amp|lt|gt|quot|nbsp|#39);/g, (e) => entities[e]),
    )
    .join('\n')
    .trim();
}

export function parseSrtBytes(baytlar: Uint8Array): ParsedSrt {
  const { matn, kodlash } = decode(baytlar);
  const qatorlar = matn.replace(/^\ufeff/, '').split(/\r\n|\r|\n/);
  const xom: { boshlanish: number; oxir: number; qatorlar: string[] }[] = [];
  let ochiq: (typeof xom)[number] | null = null;
  let tashlandi = 0;
  let buzuqVaqt = false;
  let tashqiMatn = false;
  for (const q of qatorlar) {
    if (q.includes('-->')) {
      const m = timeLine.exec(q);
      const a = m && ms(m[1], m[2], m[3], m[4]);
      const b = m && ms(m[5], m[6], m[7], m[8]);
      if (a === null || b === null || a === undefined || b === undefined) {
        ochiq = null;
        if (!buzuqVaqt) tashlandi++;
        buzuqVaqt = true;
        // The broken block's own text lines are not counted again.
        tashqiMatn = true;
        continue;
      }
      buzuqVaqt = false;
      if (ochiq && ochiq.qatorlar.length > 0 && bareNumber.test(ochiq.qatorlar[ochiq.qatorlar.length - 1])) ochiq.qatorlar.pop();
      ochiq = { boshlanish: a, oxir: b, qatorlar: [] };
      xom.push(ochiq);
      continue;
    }
    buzuqVaqt = false;
    if (q.trim() === '') {
      ochiq = null;
      tashqiMatn = false;
      continue;
    }
    if (ochiq) {
      ochiq.qatorlar.push(q);
      continue;
    }
    if (bareNumber.test(q)) {
      tashqiMatn = false;
      continue;
    }
    if (!tashqiMatn) tashlandi++;
    tashqiMatn = true;
  }

  const bandlar: SrtCue[] = [];
  for (const c of xom) {
    const matn = cleanText(c.qatorlar);
    if (matn === '' || c.oxir <= c.boshlanish) {
      tashlandi++;
      continue;
    }
    bandlar.push({ boshlanish: c.boshlanish, davomiylik: Math.max(shortestCue, c.oxir - c.boshlanish), matn });
  }
  bandlar.sort((a, b) => a.boshlanish - b.boshlanish);

  let togrilandi = 0;
  const natija: SrtCue[] = [];
  for (let i = 0; i < bandlar.length; i++) {
    const c = bandlar[i];
    const keyingi = bandlar[i + 1];
    if (keyingi && c.boshlanish + c.davomiylik > keyingi.boshlanish) {
      togrilandi++;
      const oxir = c.boshlanish + c.davomiylik;
      c.davomiylik = keyingi.boshlanish - c.boshlanish;
      if (c.davomiylik < shortestCue) {
        keyingi.matn = `${c.matn}\n${keyingi.matn}`;
        keyingi.davomiylik = Math.max(keyingi.davomiylik, oxir - keyingi.boshlanish);
        continue;
      }
    }
    natija.push(c);
  }
  return { bandlar: natija, tashlandi, togrilandi, kodlash };
}
