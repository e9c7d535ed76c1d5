// Video templates (`shablonlar.json`): the user's own templates.
import { clampNumber, clampRound, cutText, isRecord, newTemplateId, readListDoc, sameName, upsertById, firstOfEachId } from './qiymat';

export const templatesVersion = 2;

export interface VideoTemplate {
  id: string;
  nom: string;
  tavsif: string;
  systemPrompt: string;
  ohang: string;
  davomiylik: number;
  sahnaMin: number;
  sahnaMax: number;
  videoUlush: number;
  rasmPrefiks: string;
  rasmSuffiks: string;
  videoSuffiks: string;
  bobFonlari: string[];
  personaj: string;
}

function chapterBackgrounds(value: unknown): string[] {
  if (!Array.isArray(value)) return [];
  return value.map((b) => cutText(b, 60)).filter((b) => b !== '').slice(0, 12);
}

export function normalizeTemplate(value: unknown): VideoTemplate {
  const v = isRecord(value) ? value : {};
  const id = typeof v.id === 'string' && v.id.startsWith('o-') && v.id.length <= 60 ? v.id : newTemplateId();
  const sahnaMin = clampRound(v.sahnaMin, 2, 20, 4);
  return {
    id,
    nom: cutText(v.nom, 60),
    tavsif: cutText(v.tavsif, 200),
    systemPrompt: cutText(v.systemPrompt, 8000),
    ohang: cutText(v.ohang, 300),
    davomiylik: clampRound(v.davomiylik, 1, 20, 10),
    sahnaMin,
    sahnaMax: clampRound(v.sahnaMax, sahnaMin, 20, Math.max(sahnaMin, 8)),
    videoUlush: clampNumber(v.videoUlush, 0, 100, 20),
    rasmPrefiks: cutText(v.rasmPrefiks, 3000),
    rasmSuffiks: cutText(v.rasmSuffiks, 1500),
    videoSuffiks: cutText(v.videoSuffiks, 2000),
    bobFonlari: chapterBackgrounds(v.bobFonlari),
    personaj: cutText(v.personaj, 600),
  };
}

export function newTemplate(): VideoTemplate {
  return normalizeTemplate({});
}

export function normalizeTemplatesDoc(stored: unknown): { shablonlar: VideoTemplate[]; yangiroq: boolean } {
  const { list, newer } = readListDoc(stored, 'shablonlar', templatesVersion);
  return { shablonlar: firstOfEachId(list.filter(isRecord).map(normalizeTemplate)), yangiroq: newer };
}

export function templatesDoc(shablonlar: readonly VideoTemplate[]): { versiya: number; shablonlar: VideoTemplate[] } {
  return { versiya: templatesVersion, shablonlar: [...shablonlar] };
}

export function upsertTemplate(list: readonly VideoTemplate[], value: unknown): VideoTemplate[] {
  return upsertById(list, normalizeTemplate(value));
}

/** `all` holds the built-in templates as well as the user's. */
export function checkTemplate(template: VideoTemplate, all: readonly VideoTemplate[]): string | null {
  if (template.nom.trim() === '') return 'shablon.nomKerak';
  if (all.some((t) => t.id !== template.id && sameName(t.nom, template.nom))) return 'shablon.nomBand';
  if (template.systemPrompt.trim() === '') return 'shablon.promptKerak';
  return null;
}

/** A copy named "<name> (<suffix>)", then "(<suffix> 2)", ... while the name is taken. */
export function copyTemplate(template: VideoTemplate, all: readonly VideoTemplate[], suffix: string, newId: string): VideoTemplate {
  const stem = Array.from(template.nom).slice(0, Math.max(0, 60 - suffix.length - 6)).join('');
  const taken = (name: string) => all.some((t) => sameName(t.nom, name));
  let nom = `${stem} (${suffix})`;
  for (let n = 2; taken(nom); n++) nom = `${stem} (${suffix} ${n})`;
  return { ...template, id: newId, nom, bobFonlari: [...template.bobFonlari] };
}
