// Narration recorded in an outside speech studio: the script cut into blocks of at most 2500
// characters named D01, D02, …, the reading instruction and the voice to pick there.
import { languageInfo } from '../katalog/tillar';
import { findTemplate, type ChannelProfile, type VideoTemplate } from '../kutubxona';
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

/**
 * The voice, tone and language the panel starts from: the channel's Gemini voice when it names one,
 * the tone of the channel's template (else the work's), the channel's language (else the work's, else
 * Uzbek).
 */
export function studioSettings(
  kanal: Pick<ChannelProfile, 'til' | 'shablon' | 'ovozManba' | 'ovozNomi'> | null,
  ish: { til: string; shablon: string } | null,
  shablonlar: readonly VideoTemplate[],
): { ovoz: string; ohang: string; til: string } {
  const ovoz = kanal?.ovozManba === 'gemini' && (geminiVoices as readonly string[]).includes(kanal.ovozNomi) ? kanal.ovozNomi : geminiVoices[0];
  const shablon = (kanal !== null ? findTemplate(kanal.shablon, shablonlar) : null) ?? (ish !== null ? findTemplate(ish.shablon, shablonlar) : null);
  return { ovoz, ohang: shablon?.ohang ?? '', til: kanal?.til || ish?.til || 'uz' };
}

/** Each block's file when it was matched to the block's present text (block name → file). */
export type StudioFiles = Record<string, { yol: string; matn: string }>;

/** The files in block order when every block has a current one, else null. */
export function currentStudioFiles(bloklar: readonly StudioBlock[], fayllar: StudioFiles): string[] | null {
  if (bloklar.length === 0) return null;
  const yollar: string[] = [];
  for (const b of bloklar) {
    const f = fayllar[b.nom];
    if (f === undefined || f.matn !== b.matn) return null;
    yollar.push(f.yol);
  }
  return yollar;
}
