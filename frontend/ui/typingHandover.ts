// A topic typed into one screen's field and carried to the next screen's field. WebKitGTK hands keys
// to the page one at a time, and a click may come before keys typed ahead of it, however long the
// action waits: the first field keeps the focus while the next screen opens, so those keys land
// there, and the next screen's field, when it takes the focus, starts from the first field's text as
// it then stands (its caret at the end, where any key still on its way lands). A field whose action
// reads it later (the automatic mode's start) stays open until then and takes its own text back.

interface Handover {
  maydon: HTMLInputElement | HTMLTextAreaElement;
  /** The text the action carried on. */
  matn: string;
}

let kutilgan: Handover | null = null;

/** `maydon`'s action carries `matn` (its text as read) to the next screen; keys landing in `maydon` later go with it. */
export function handTypingOver(maydon: HTMLInputElement | HTMLTextAreaElement, matn: string): void {
  kutilgan = { maydon, matn };
}

/**
 * The text for the next screen's field that starts with `matn`: when `matn` is what a field handed
 * over, that field's text as it stands now (without leading space), else `matn`. Ends the handover.
 */
export function takeHandedTyping(matn: string): string {
  return takeHandedField(matn)?.trimStart() ?? matn;
}

/** When `matn` is what a field handed over, that field's text as it stands now, else null. Ends the handover. */
export function takeHandedField(matn: string): string | null {
  const h = kutilgan;
  kutilgan = null;
  return h === null || h.matn !== matn ? null : h.maydon.value;
}
