// Time units of the documents. A plain number goes into either; a value typed in one unit does not
// go into a field of the other, so a crossing needs a visible conversion.

/** Milliseconds (project times and lengths). */
export type Ms = number & { readonly birlik?: 'ms' };
/** Seconds (media element times, whole-second marks). */
export type Seconds = number & { readonly birlik?: 's' };

/** Milliseconds of a time in seconds. */
export const sekunddan = (s: Seconds): Ms => s * 1000;
/** Seconds of a time in milliseconds. */
export const msdan = (ms: Ms): Seconds => ms / 1000;
