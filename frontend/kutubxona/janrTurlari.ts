// The shape of a built-in genre module and its looks for the derived variants.
import type { VideoTemplate } from './shablon';

/** One derived look's own texts: description (Uzbek), setting and hero (English). */
export interface LookTexts {
  tavsif: string;
  muhit: string;
  qahramon: string;
}

/** A genre's texts for its four derived looks; 3D and block share the name and the avoid text. */
export interface GenreLook {
  nom: string;
  tavsif: string;
  muhit: string;
  avoid: string;
  qahramon: string;
  blokTavsif: string;
  blokMuhit: string;
  blokQahramon: string;
  stiker: LookTexts;
  zombi: LookTexts;
}

/** A genre template as its module exports it: a template with its sort key and its look. */
export interface GenreModule extends VideoTemplate {
  tartib: number;
  korinish: GenreLook;
}
