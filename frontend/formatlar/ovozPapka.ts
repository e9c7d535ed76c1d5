// Recorded narration for quiz, size-comparison and narrator videos: matching the files of a voice
// folder to the narration pieces, the texts file, and where dropped or downloaded files go.
import { changeWorkJson } from '../kopruk/ishHujjati';
import { textFingerprint } from '../ssenariy/ish';
import { compareNames, getBaseName } from '../project';

export interface VoicePiece {
  id: string;
  matn: string;
}

/** The voice record: piece id -> fingerprint of its text when its file was stored. */
export interface VoiceRecord {
  versiya: 1;
  izlar: Record<string, string>;
}

export interface VoiceMatch {
  bor: Record<string, string>;
  yoq: string[];
  takror: string[];
  ortiqcha: string[];
  eskirgan: string[];
}

export const voiceRecordNames: Record<string, string> = { quiz: 'quiz-ovoz.json', olcham: 'olcham-ovoz.json', diktor: 'diktor-ovoz.json' };

const audioExt = /\.(wav|mp3|m4a|aac|ogg|flac)$/i;

export function isAudioName(nom: string): boolean {
  const i = nom.lastIndexOf('.');
  return i > 0 && audioExt.test(nom);
}

const stemOf = (nom: string) => nom.slice(0, nom.lastIndexOf('.')).trim().toLowerCase();

export function parseVoiceRecord(text: string | null): VoiceRecord {
  try {
    const v = text ? (JSON.parse(text) as unknown) : null;
    if (typeof v === 'object' && v !== null && typeof (v as VoiceRecord).izlar === 'object' && (v as VoiceRecord).izlar !== null) {
      const izlar: Record<string, string> = {};
      for (const [k, iz] of Object.entries((v as VoiceRecord).izlar)) if (typeof iz === 'string') izlar[k] = iz;
      return { versiya: 1, izlar };
    }
  } catch {
    // a broken record reads as empty
  }
  return { versiya: 1, izlar: {} };
}

export const serializeVoiceRecord = (r: VoiceRecord) => JSON.stringify(r, null, 1);

/** Lays a change onto the stored voice record `nom` as it is (another page's fingerprints stay); answers it as stored then. */
export async function changeVoiceRecord(papka: string, nom: string, ozgarish: (now: VoiceRecord) => VoiceRecord): Promise<VoiceRecord> {
  return (await changeWorkJson(papka, nom, { oqi: parseVoiceRecord, yoz: serializeVoiceRecord }, ozgarish)) ?? { versiya: 1, izlar: {} };
}

/** The record with `piece` recorded for its text as it is now. */
export function withRecordedPiece(r: VoiceRecord, piece: VoicePiece): VoiceRecord {
  const iz = textFingerprint(piece.matn);
  return r.izlar[piece.id] === iz ? r : { versiya: 1, izlar: { ...r.izlar, [piece.id]: iz } };
}

export function recordWithPieces(r: VoiceRecord, pieces: readonly VoicePiece[]): VoiceRecord {
  const izlar = { ...r.izlar };
  for (const p of pieces) izlar[p.id] = textFingerprint(p.matn);
  return { versiya: 1, izlar };
}

/** Files in sorted order; a stem equal to a piece id (trimmed, any case) belongs to it, the first one counts. */
export function matchVoiceFiles(pieces: readonly VoicePiece[], fayllar: readonly string[], record: VoiceRecord): VoiceMatch {
  const byStem = new Map(pieces.map((p) => [p.id.toLowerCase(), p]));
  const bor: Record<string, string> = {};
  const takror = new Set<string>();
  const ortiqcha: string[] = [];
  for (const nom of [...fayllar].filter(isAudioName).sort()) {
    const p = byStem.get(stemOf(nom));
    if (!p) ortiqcha.push(nom);
    else if (bor[p.id] !== undefined) takror.add(p.id);
    else bor[p.id] = nom;
  }
  return {
    bor,
    yoq: pieces.filter((p) => bor[p.id] === undefined).map((p) => p.id),
    takror: pieces.filter((p) => takror.has(p.id)).map((p) => p.id),
    ortiqcha,
    eskirgan: pieces.filter((p) => bor[p.id] !== undefined && record.izlar[p.id] !== undefined && record.izlar[p.id] !== textFingerprint(p.matn)).map((p) => p.id),
  };
}

const needsFile = (m: VoiceMatch, id: string) => m.bor[id] === undefined || m.eskirgan.includes(id);

/** The first piece from `start` on, wrapping around, that has no file or an outdated one; -1 when none. */
export function nextPieceToRecord(pieces: readonly VoicePiece[], m: VoiceMatch, start: number): number {
  for (let k = 0; k < pieces.length; k++) {
    const i = (((start + k) % pieces.length) + pieces.length) % pieces.length;
    if (needsFile(m, pieces[i]!.id)) return i;
  }
  return -1;
}

export interface PlannedFile {
  yol: string;
  manba: string;
  id: string;
  nom: string;
  /** Matched by its name rather than by order. */
  nomdan: boolean;
}

const extOf = (nom: string) => {
  const i = nom.lastIndexOf('.');
  return i > 0 ? nom.slice(i + 1).toLowerCase() : 'wav';
};

/** Files named after a piece go to it; the rest, in natural order, to the pieces still to record from the current one. */
export function planDroppedFiles(
  yollar: readonly string[],
  pieces: readonly VoicePiece[],
  m: VoiceMatch,
  joriy: number,
): { reja: PlannedFile[]; ortiqcha: string[] } {
  const audio = yollar.filter((y) => isAudioName(getBaseName(y)));
  const byStem = new Map(pieces.map((p) => [p.id.toLowerCase(), p]));
  const taken = new Set<string>();
  const reja: PlannedFile[] = [];
  const rest: string[] = [];
  for (const yol of audio) {
    const manba = getBaseName(yol);
    const p = byStem.get(stemOf(manba));
    if (p && !taken.has(p.id)) {
      taken.add(p.id);
      reja.push({ yol, manba, id: p.id, nom: `${p.id}.${extOf(manba)}`, nomdan: true });
    } else rest.push(yol);
  }
  rest.sort((a, b) => compareNames(getBaseName(a), getBaseName(b)));
  const ortiqcha: string[] = [];
  const order = pieces.map((_, k) => pieces[(joriy + k) % Math.max(1, pieces.length)]!).filter((p) => needsFile(m, p.id) && !taken.has(p.id));
  rest.forEach((yol, k) => {
    const p = order[k];
    const manba = getBaseName(yol);
    if (!p) ortiqcha.push(manba);
    else reja.push({ yol, manba, id: p.id, nom: `${p.id}.${extOf(manba)}`, nomdan: false });
  });
  const index = new Map(pieces.map((p, i) => [p.id, i]));
  reja.sort((a, b) => index.get(a.id)! - index.get(b.id)!);
  return { reja, ortiqcha };
}

/** The matnlar.txt text: the title, then per piece its number and file name and its text. */
export function voiceTextsFile(sarlavha: string, pieces: readonly VoicePiece[]): string {
  const lines = [sarlavha, ''];
  pieces.forEach((p, i) => lines.push(`${i + 1}. ${p.id}.wav`, p.matn, ''));
  return lines.join('\n');
}

/** "juda qisqa" / "juda uzun" against the expected speech length (15 characters a second), or null. */
export function lengthWarning(ms: number, matn: string): 'qisqa' | 'uzun' | null {
  if (!(ms > 0)) return null;
  const expected = ([...matn].length / 15) * 1000;
  if (ms < expected / 2.5) return 'qisqa';
  if (ms > expected * 2.5 + 2000) return 'uzun';
  return null;
}
