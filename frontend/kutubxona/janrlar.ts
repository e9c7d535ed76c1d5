/// <reference types="vite/client" />
// The built-in genre templates: one module per genre, checked on load, and the template lookups.
import type { GenreLook } from './janrTurlari';
import { isRecord } from './qiymat';
import { type VideoTemplate, normalizeTemplate } from './shablon';
import { type DerivedVariant, type TemplateVariant, deriveVariant, splitVariantId, variantIdSuffix } from './variantlar';

export const fallbackTemplateId = 'psixologiya';

export interface LoadedGenres {
  templates: VideoTemplate[];
  looks: Map<string, GenreLook>;
  errors: string[];
}

const nonBlank = (v: unknown): v is string => typeof v === 'string' && v.trim() !== '';

const lookKeys = ['nom', 'tavsif', 'muhit', 'avoid', 'qahramon', 'blokTavsif', 'blokMuhit', 'blokQahramon'] as const;

function readLook(value: unknown): GenreLook | null {
  if (!isRecord(value) || !lookKeys.every((k) => nonBlank(value[k]))) return null;
  const part = (v: unknown) => isRecord(v) && nonBlank(v.tavsif) && nonBlank(v.muhit) && nonBlank(v.qahramon);
  if (!part(value.stiker) || !part(value.zombi)) return null;
  return value as unknown as GenreLook;
}

/**
 * Checks each genre module (its file name, e.g. "tarixiy.ts", and its default export): a module
 * without its fields, whose id is not its file name, or whose id repeats is left out with a message.
 * The good ones are normalised with their own ids and sorted by `tartib`.
 */
export function loadGenreModules(modules: readonly (readonly [string, unknown])[]): LoadedGenres {
  const errors: string[] = [];
  const good: { tartib: number; template: VideoTemplate; look: GenreLook | null }[] = [];
  const seen = new Set<string>();
  for (const [file, value] of modules) {
    const m = isRecord(value) ? value : {};
    if (typeof m.id !== 'string' || !nonBlank(m.nom) || !nonBlank(m.systemPrompt) || !nonBlank(m.rasmPrefiks) || typeof m.tartib !== 'number' || !Number.isFinite(m.tartib)) {
      errors.push(`${file}: id, nom, system prompt, prefiks yoki tartib yo'q`);
      continue;
    }
    if (m.id !== file.replace(/\.[^.]*$/, '') || m.id.startsWith('o-')) {
      errors.push(`${file}: id fayl nomiga mos emas`);
      continue;
    }
    if (seen.has(m.id)) {
      errors.push(`${file}: ${m.id} takrorlangan`);
      continue;
    }
    seen.add(m.id);
    good.push({ tartib: m.tartib, template: { ...normalizeTemplate({ ...m, id: undefined }), id: m.id }, look: readLook(m.korinish) });
  }
  good.sort((a, b) => a.tartib - b.tartib);
  const looks = new Map<string, GenreLook>();
  for (const g of good) if (g.look) looks.set(g.template.id, g.look);
  return { templates: good.map((g) => g.template), looks, errors };
}

const sources = import.meta.glob(['./shablonlar/*.ts', '!./shablonlar/*.test.ts'], { eager: true, import: 'default' });
const loaded = loadGenreModules(Object.entries(sources).map(([path, m]) => [path.slice(path.lastIndexOf('/') + 1), m] as const));
if (loaded.errors.length > 0) console.error('Shablon xatolari:', loaded.errors);

/** The built-in genre templates (their 2D looks), in their order. */
export const genreTemplates: readonly VideoTemplate[] = loaded.templates;

/** The derived template of a genre's look, or null when the template has no such look. */
export function templateVariant(base: VideoTemplate, variant: TemplateVariant): VideoTemplate | null {
  if (variant === '2d') return base;
  const look = loaded.looks.get(base.id);
  return look ? deriveVariant(base, look, variant) : null;
}

/** Every derived look of every genre template. */
export const genreVariantTemplates: readonly VideoTemplate[] = genreTemplates.flatMap((t) =>
  (Object.keys(variantIdSuffix) as DerivedVariant[]).map((v) => templateVariant(t, v)).filter((v) => v !== null),
);

/** The built-in templates followed by the user's. */
export function allTemplates(user: readonly VideoTemplate[]): VideoTemplate[] {
  return [...genreTemplates, ...user];
}

/** The template with an id, or null when no template or derivable look has it. */
export function findTemplate(id: string, all: readonly VideoTemplate[]): VideoTemplate | null {
  const exact = all.find((t) => t.id === id);
  if (exact) return exact;
  const split = splitVariantId(id);
  if (!split) return null;
  const base = all.find((t) => t.id === split.base);
  return base ? templateVariant(base, split.variant) : null;
}

/**
 * The template with an id; a derived look's id gives that look of its base. An unknown id gives the
 * fallback genre (in the same look when it asked for one), else the first template.
 */
export function templateById(id: string, all: readonly VideoTemplate[] = genreTemplates): VideoTemplate {
  const found = findTemplate(id, all);
  if (found) return found;
  const fallback = all.find((t) => t.id === fallbackTemplateId);
  if (fallback) {
    const split = splitVariantId(id);
    return (split && templateVariant(fallback, split.variant)) || fallback;
  }
  return all[0] ?? genreTemplates[0] ?? normalizeTemplate({});
}

/** The id of a template's look: a derived look of the genre when it exists, else the id unchanged. */
export function templateWithStyle(templateId: string, variant: TemplateVariant): string {
  const base = splitVariantId(templateId)?.base ?? templateId;
  if (variant === '2d') return genreTemplates.some((t) => t.id === base) ? base : templateId;
  return loaded.looks.has(base) ? base + variantIdSuffix[variant] : templateId;
}

/** The look a template id names: a derived look, or "2d" for everything else. */
export function variantOfTemplate(templateId: string): TemplateVariant {
  return splitVariantId(templateId)?.variant ?? '2d';
}
