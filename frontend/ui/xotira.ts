// The page's small preferences in local storage. Storage that is switched off, full or refused never
// stops the page: a read gives null and a write is dropped.

/** The text stored under `kalit`, or null when there is none or storage cannot be read. */
export function readStored(kalit: string): string | null {
  try {
    return localStorage.getItem(kalit);
  } catch {
    return null;
  }
}

/** Stores the text under `kalit` when storage allows it. */
export function writeStored(kalit: string, qiymat: string): void {
  try {
    localStorage.setItem(kalit, qiymat);
  } catch {
    // Not stored: the preference holds for this page only.
  }
}
