// Narration recorded in an outside speech studio: the script cut into blocks of at most 2500
// characters named D01, D02, …, the reading instruction and the voice to pick there.
import { languageInfo } from '../katalog/tillar';

/** Gemini's speech voices, the default first. */
export const geminiVoices = [
  'Kore', 'Zephyr', 'Puck', 'Charon', 'Fenrir', 'Leda', 'Orus', 'Aoede', 'Callirrhoe', 'Autonoe', 'Enceladus', 'Iapetus', 'Umbriel', 'Algieba', 'Despina',
  'Erinome', 'Algenib', 'Rasalgethi', 'Laomedeia', 'Achernar', 'Alnilam', 'Schedar', 'Gacrux', 'Pulcherrima', 'Achird', 'Zubenelgenubi', 'Vindemiatrix', 'Sadachbia', 'Sadaltager', 'Sulafat',
] as const;

export const studioBlockLimit = 2500;

/** Pieces of a text longer than the limit: cut at white space after the marks, packed greedily by one space. */
function packAt(matn: string, chegara: number, bolish: RegExp): string[] {
  const qismlar = matn.split(bolish).filter((q) => q !== '');
  const natija: string[] = [];
  let joriy = '';
  for (const q of qismlar) {
    if (joriy === '') joriy = q;
    else if (joriy.length + 1 + q.length <= chegara) joriy += ' ' + q;
    else {
      natija.push(joriy);
      joriy = q;
    }
  }
  if (joriy !== '') natija.push(joriy);
  return natija;
}

function splitLongSentence(gap: string, chegara: number): string[] {
  const natija: string[] = [];
  for (const qism of packAt(gap, chegara, /(?<=[,;:—])\s+/)) {
    if (qism.length <= chegara) {
      natija.push(qism);
      continue;
    }
    for (const soz of packAt(qism, chegara, /\s+/)) {
      if (soz.length <= chegara) natija.push(soz);
      else for (let i = 0; i < soz.length; i += chegara) natija.push(soz.slice(i, i + chegara));
    }
  }
  return natija;
}

/** Chunks of at most `chegara` UTF-16 code units: sentences packed into paragraphs, a chunk closed after a paragraph once it reached 0.6 of the limit. */
export function splitTextForTts(matn: string, chegara = 1500): string[] {
  const paragraflar = matn.replace(/\r\n?/g, '\n').split(/\n\s*\n/);
  const bolaklar: string[] = [];
  let joriy = '';
  for (const p of paragraflar) {
    const gaplar = p
      .split(/(?<=[.!?…]["'»”’)\]]*)\s+|\n+/)
      .map((g) => g.trim())
      .filter((g) => g !== '')
      .flatMap((g) => (g.length > chegara ? splitLongSentence(g, chegara) : [g]));
    gaplar.forEach((gap, i) => {
      const ajrat = i === 0 && joriy !== '' ? '\n\n' : ' ';
      if (joriy !== '' && joriy.length + ajrat.length + gap.length > chegara) {
        bolaklar.push(joriy);
        joriy = gap;
      } else joriy = joriy === '' ? gap : joriy + ajrat + gap;
    });
    if (joriy.length >= 0.6 * chegara) {
      bolaklar.push(joriy);
      joriy = '';
    }
  }
  if (joriy !== '') bolaklar.push(joriy);
  return bolaklar;
}

export interface StudioBlock {
  nom: string;
  matn: string;
}

export function studioBlocks(skript: string): StudioBlock[] {
  return splitTextForTts(skript.trim(), studioBlockLimit).map((matn, i) => ({ nom: `D${String(i + 1).padStart(2, '0')}`, matn }));
}

export function studioInstruction(ohang: string, til: string): string {
  const toza = ohang.replace(/[.\s]+$/, '');
  const qatorlar = [
    `Read in this tone: ${toza === '' ? 'warm, calm and clear' : toza}. Medium pace, never rushed.`,
    'Natural short pauses at sentence ends and a slightly longer pause at paragraph breaks.',
    'No announcer voice, no dramatic movie-trailer tone.',
  ];
  if (til !== 'en') {
    const nom = languageInfo(til).nom;
    qatorlar.push(`The text is in ${nom}: pronounce every word as a native ${nom} speaker would.`);
  }
  return qatorlar.join('\n');
}
