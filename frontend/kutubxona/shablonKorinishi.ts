// How a template's card looks: its genre's background and icon (a colour pair hashed from the id for
// templates of no built-in genre) and the sample picture of its default main character.
import { BriefcaseBusiness, Brain, FlaskConical, Landmark, LayoutTemplate, PersonStanding, ScrollText, Search, type LucideIcon } from 'lucide-react';
import { characterPicture, defaultCharacterByGenre } from './tayyorPersonajlar';
import { splitVariantId } from './variantlar';

export interface CardLook {
  /** A CSS background image. */
  fon: string;
  ikonka: LucideIcon;
  /** The sample picture's address, or null. */
  rasm: string | null;
}

/** A soft light in the top right corner over a 135° blend of two colours. */
export function highlightedGradient(a: string, b: string): string {
  return `radial-gradient(120% 100% at 85% 0%, #ffffff29, #0000 55%), linear-gradient(135deg, ${a}, ${b})`;
}

const genreLooks: Readonly<Record<string, { ranglar: readonly [string, string]; ikonka: LucideIcon }>> = {
  stickman: { ranglar: ['#1f3b3a', '#7fb7b0'], ikonka: PersonStanding },
  psixologiya: { ranglar: ['#3a3160', '#a99ad6'], ikonka: Brain },
  sirli: { ranglar: ['#071423', '#2b6c82'], ikonka: Search },
  tarixiy: { ranglar: ['#3b2412', '#c98b4f'], ikonka: ScrollText },
  sivilizatsiya: { ranglar: ['#3a2c0c', '#d4a742'], ikonka: Landmark },
  ilmiy: { ranglar: ['#0b2a3a', '#22c3d3'], ikonka: FlaskConical },
  biznes: { ranglar: ['#10301f', '#4fbf73'], ikonka: BriefcaseBusiness },
};

/** The hue a template id hashes to (0..359). */
export function idHue(id: string): number {
  let h = 0;
  for (let i = 0; i < id.length; i++) h = (h * 31 + id.charCodeAt(i)) % 360;
  return h;
}

export function templateLook(shablonId: string): CardLook {
  const janr = genreLooks[splitVariantId(shablonId)?.base ?? shablonId];
  const personaj = defaultCharacterByGenre(shablonId);
  const rasm = personaj === null ? null : characterPicture(personaj);
  if (janr !== undefined) return { fon: highlightedGradient(janr.ranglar[0], janr.ranglar[1]), ikonka: janr.ikonka, rasm };
  const h = idHue(shablonId);
  return { fon: `linear-gradient(135deg, hsl(${h} 45% 22%), hsl(${(h + 40) % 360} 55% 52%))`, ikonka: LayoutTemplate, rasm };
}
