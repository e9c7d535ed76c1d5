// The open-source notices as the About panel reads them: the generated module's shape, an entry's
// identity and the search over names and licences.

export interface NoticeEntry {
  tur: string;
  nom: string;
  versiya: string;
  litsenziya: string;
  manba: string;
  /** Keys into the module's `matnlar`, in the order the package's files were read. */
  matnlar: string[];
}

export interface NoticesData {
  izoh: string;
  paketlar: NoticeEntry[];
  matnlar: Record<string, string>;
}

/** Kind, name and version joined with "|": unique within the data. */
export function noticeId(p: NoticeEntry): string {
  return `${p.tur}|${p.nom}|${p.versiya}`;
}

/** The entries whose name or licence contains the trimmed, lower-cased query, in the data's order. */
export function filterNotices(paketlar: readonly NoticeEntry[], qidiruv: string): readonly NoticeEntry[] {
  const soz = qidiruv.trim().toLowerCase();
  if (soz === '') return paketlar;
  return paketlar.filter((p) => p.nom.toLowerCase().includes(soz) || p.litsenziya.toLowerCase().includes(soz));
}
