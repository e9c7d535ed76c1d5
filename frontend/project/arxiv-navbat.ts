// Keeping the video archive up to date without interrupting the user: changes run one after
// another, each project's update waits for a quiet moment, and recent projects are backfilled once.
// An entry is built from the archive as read, then laid onto the archive as it is when written, based
// on the version read, so that an entry another page wrote meanwhile stays.
import { changeDocument, readDocument, type DocumentAccess } from '../kopruk/hujjatlar';
import { archiveMarkdown, parseArchive, upsertArchiveEntry, type ArchiveDraft, type VideoArchive } from './arxiv';
import { folderKey } from './nomlar';
import type { RecentProject } from './songgilar';
import { sameContent } from './tenglik';

export interface ArchiveKeeperDeps {
  /** The stored archive value (null when there is none) with its version: {qiymat, versiya, yol}. */
  oqi: () => Promise<unknown>;
  /** Stores the archive and its Markdown text based on the version `asos`; answers {qiymat, versiya, yol}. */
  yoz: (malumot: VideoArchive, md: string, asos: string) => Promise<unknown>;
  /** The entry of a project folder (exported or not yet known to be), or null when it has none. */
  yozuvQur: (papka: string, eksport: boolean) => Promise<ArchiveDraft | null>;
  /** The recent projects, most recent first. */
  songgilar: () => Promise<RecentProject[]>;
  log: (xabar: string, xato: unknown) => void;
  hozir?: () => Date;
  /** Quiet time before a project's entry is rebuilt, ms. */
  kutish?: number;
}

export interface ArchiveKeeper {
  /** Rebuilds the folder's entry 2.5 s after the last call for it; an exported mark sticks until then. */
  scheduleArchiveUpdate: (papka: string, eksport?: boolean) => void;
  /** Once per page life: recent projects with an exported video that the archive lacks get an entry. */
  backfillArchive: () => Promise<void>;
  /** The number of entries after the backfill; rejects when the archive cannot be read. */
  countArchiveEntries: () => Promise<number>;
  /** Resolves when every change already under way (not those still waiting on their timer) has run. */
  whenIdle: () => Promise<void>;
}

export function createArchiveKeeper(deps: ArchiveKeeperDeps): ArchiveKeeper {
  const hozir = deps.hozir ?? (() => new Date());
  const kutish = deps.kutish ?? 2500;
  let navbat: Promise<void> = Promise.resolve();
  const taymerlar = new Map<string, { taymer: ReturnType<typeof setTimeout>; eksport: boolean }>();
  let toldirish: Promise<void> | null = null;

  const hujjat: DocumentAccess<{ arxiv: VideoArchive; yangiroq: boolean }> = {
    kalit: 'video-arxiv',
    readRaw: deps.oqi,
    writeRaw: ({ arxiv }, asos) => deps.yoz({ versiya: arxiv.versiya, keyingiId: arxiv.keyingiId, yozuvlar: arxiv.yozuvlar }, archiveMarkdown(arxiv, hozir()), asos),
    parse: parseArchive,
  };

  /**
   * Reads the archive, builds its change from it (`ozgartir` answers the change), and lays the change
   * onto the archive as it is then, writing only when it changed; strictly after the previous change.
   * A newer program's archive is left alone.
   */
  function change(ozgartir: (arxiv: VideoArchive) => Promise<(now: VideoArchive) => VideoArchive>): Promise<void> {
    const ish = navbat.then(async () => {
      const oqilgan = await readDocument(hujjat);
      if (oqilgan.qiymat.yangiroq) return;
      const lay = await ozgartir(oqilgan.qiymat.arxiv);
      await changeDocument(hujjat, (now) => {
        if (now.yangiroq) return now;
        const yangi = lay(now.arxiv);
        return sameContent(yangi, now.arxiv) ? now : { arxiv: yangi, yangiroq: false };
      });
    });
    navbat = ish.catch(() => undefined);
    return ish;
  }

  const hasFolder = (arxiv: VideoArchive, papka: string) => arxiv.yozuvlar.some((y) => folderKey(y.loyiha) === folderKey(papka));

  function scheduleArchiveUpdate(papka: string, eksport = false): void {
    const kalit = folderKey(papka);
    const oldingi = taymerlar.get(kalit);
    if (oldingi) clearTimeout(oldingi.taymer);
    const belgi = eksport || (oldingi?.eksport ?? false);
    const taymer = setTimeout(() => {
      taymerlar.delete(kalit);
      change(async (arxiv) => {
        const yozuv = await deps.yozuvQur(papka, belgi || hasFolder(arxiv, papka));
        return (now) => (yozuv ? upsertArchiveEntry(now, yozuv, hozir()) : now);
      }).catch((xato) => deps.log('video arxivi yozilmadi', xato));
    }, kutish);
    taymerlar.set(kalit, { taymer, eksport: belgi });
  }

  /** The change that gives the archive an entry for each of the projects it lacks, dated by the project's opening day. */
  async function withProjects(arxiv: VideoArchive, loyihalar: readonly RecentProject[]): Promise<(now: VideoArchive) => VideoArchive> {
    const qoralamalar: [string, ArchiveDraft][] = [];
    for (const loyiha of loyihalar) {
      if (hasFolder(arxiv, loyiha.yol) || qoralamalar.some(([yol]) => folderKey(yol) === folderKey(loyiha.yol))) continue;
      try {
        const yozuv = await deps.yozuvQur(loyiha.yol, false);
        const sana = /^\d{4}-\d{2}-\d{2}/.test(loyiha.ochilgan) ? loyiha.ochilgan.slice(0, 10) : '';
        if (yozuv) qoralamalar.push([loyiha.yol, { ...yozuv, sana }]);
      } catch {
        // A project that cannot be read is left out; the others still go in.
      }
    }
    return (now) => qoralamalar.reduce((a, [yol, yozuv]) => (hasFolder(a, yol) ? a : upsertArchiveEntry(a, yozuv, hozir())), now);
  }

  function backfillArchive(): Promise<void> {
    toldirish ??= (async () => {
      const songgilar = [...(await deps.songgilar())].reverse();
      await change((arxiv) => withProjects(arxiv, songgilar));
    })().catch((xato) => deps.log("video arxivi to'ldirilmadi", xato));
    return toldirish;
  }

  async function countArchiveEntries(): Promise<number> {
    await backfillArchive();
    return (await readDocument(hujjat)).qiymat.arxiv.yozuvlar.length;
  }

  return { scheduleArchiveUpdate, backfillArchive, countArchiveEntries, whenIdle: () => navbat };
}
