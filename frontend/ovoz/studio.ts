// Narration recorded in an outside speech studio: the script cut into blocks of at most 2500
// characters named D01, D02, …, the reading instruction and the voice to pick there.
import { languageInfo } from '../katalog/tillar';
import { splitTextForTts } from './sintez';

/** Gemini's speech voices, the default first. */
export const geminiVoices = [
  'Kore', 'Zephyr', 'Puck', 'Charon', 'Fenrir', 'Leda', 'Orus', 'Aoede', 'Callirrhoe', 'Autonoe', 'Enceladus', 'Iapetus', 'Umbriel', 'Algieba', 'Despina',
  'Erinome', 'Algenib', 'Rasalgethi', 'Laomedeia', 'Achernar', 'Alnilam', 'Schedar', 'Gacrux', 'Pulcherrima', 'Achird', 'Zubenelgenubi', 'Vindemiatrix', 'Sadachbia', 'Sadaltager', 'Sulafat',
] as const;

export const studioBlockLimit = 2500;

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
