// The story cast picker's edits: which characters a template offers, the next role to add with its
// character and name, and the cast filled from the plan's people.
import {
  builtinCharacters,
  castFromStory,
  castRoles,
  charactersForGenre,
  charactersOfKind,
  defaultCharacterByGenre,
  type CastRole,
  type RecurringCharacter,
  type StoryCastEntry,
} from '../kutubxona';
import type { ScenePlan, ScriptPlan } from './ish';

/** The built-in and the user's characters usable with the template, the genre's default first. */
export function castChoices(templateId: string, userCharacters: readonly RecurringCharacter[]): RecurringCharacter[] {
  return charactersForGenre([...builtinCharacters, ...userCharacters], templateId);
}

/** The first of MAIN, A, B not yet in the cast, or null when all three are taken. */
export function nextCastRole(cast: readonly StoryCastEntry[]): CastRole | null {
  return castRoles.find((r) => !cast.some((e) => e.rol === r)) ?? null;
}

const sortCast = (cast: StoryCastEntry[]) => cast.sort((a, b) => castRoles.indexOf(a.rol) - castRoles.indexOf(b.rol));

/**
 * The cast with the next free role added: MAIN takes the genre's default character while the cast
 * does not use it; otherwise the first unused character that is not the default, else the first
 * unused one, else the first. The name is the first of the plan's people not named in the cast yet.
 */
export function addCastMember(
  cast: readonly StoryCastEntry[],
  plan: ScriptPlan | null,
  templateId: string,
  characters: readonly RecurringCharacter[],
): StoryCastEntry[] {
  const rol = nextCastRole(cast);
  if (rol === null || characters.length === 0) return [...cast];
  const used = new Set(cast.map((e) => e.personajId));
  const fallback = defaultCharacterByGenre(templateId);
  const free = characters.filter((c) => !used.has(c.id));
  const picked =
    (rol === 'MAIN' && fallback !== null && !used.has(fallback) ? characters.find((c) => c.id === fallback) : undefined) ??
    free.find((c) => c.id !== fallback) ??
    free[0] ??
    characters[0];
  const names = new Set(cast.map((e) => e.ism.trim().toLowerCase()).filter((n) => n !== ''));
  const ism = (plan?.personajlar ?? []).map((p) => p.ism.trim()).find((n) => n !== '' && !names.has(n.toLowerCase())) ?? '';
  return sortCast([...cast, { rol, personajId: picked.id, ism: ism.slice(0, 60) }]);
}

/**
 * The cast filled anew from the plan's people; a chosen main character is kept. Without people in the
 * plan the cast stays as it is.
 */
export function castFromPlan(
  cast: readonly StoryCastEntry[],
  plan: ScriptPlan | null,
  templateId: string,
  userCharacters: readonly RecurringCharacter[],
): StoryCastEntry[] {
  if ((plan?.personajlar ?? []).length === 0) return [...cast];
  const main = cast.find((e) => e.rol === 'MAIN');
  const filled = castFromStory(main ? [{ ...main, ism: '' }] : [], plan, templateId, charactersOfKind([...builtinCharacters, ...userCharacters], templateId));
  return filled.length === 0 ? [...cast] : filled;
}

/** One entry changed; the role order stays. */
export function updateCastEntry(cast: readonly StoryCastEntry[], rol: CastRole, fields: Partial<Pick<StoryCastEntry, 'personajId' | 'ism'>>): StoryCastEntry[] {
  return cast.map((e) => (e.rol === rol ? { ...e, ...fields, ism: (fields.ism ?? e.ism).slice(0, 60) } : e));
}

/** The cast roles in a scene's picture: its own list, else MAIN when the main character is in it. */
export function sceneRoles(scene: Pick<ScenePlan, 'qahramonlar' | 'main'>): CastRole[] {
  return scene.qahramonlar && scene.qahramonlar.length > 0 ? [...scene.qahramonlar] : scene.main ? ['MAIN'] : [];
}

export const rolesPerPicture = 2;

/**
 * The scene fields after a role is put into or taken out of the picture, or null when a third role
 * would join. The list is kept only when it holds a role other than MAIN, as the stored form does.
 */
export function toggleSceneRole(scene: Pick<ScenePlan, 'qahramonlar' | 'main'>, rol: CastRole): Pick<ScenePlan, 'qahramonlar' | 'main'> | null {
  const now = sceneRoles(scene);
  const on = now.includes(rol);
  if (!on && now.length >= rolesPerPicture) return null;
  const roles = castRoles.filter((r) => (r === rol ? !on : now.includes(r)));
  return { main: roles.includes('MAIN'), qahramonlar: roles.some((r) => r !== 'MAIN') ? roles : undefined };
}
