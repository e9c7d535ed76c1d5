// The page's one video-archive keeper, and what it reads to build a project's entry: the project,
// its folder, and the publishing, script, quiz and size-comparison documents and the channel list,
// each read for the few fields an entry takes; anything that cannot be read counts as absent.
import { createArchiveKeeper, type ArchiveKeeper } from '../../project/arxiv-navbat';
import { buildArchiveEntry, type ArchiveDraft, type ArchiveFacts, type ArchiveSeo } from '../../project/arxiv';
import { parseProject } from '../../project/hujjat';
import { isRecord } from '../../project/qiymat';
import { parseRecentProjects } from '../../project/songgilar';
import {
  invokeAqlliOqi,
  invokeArxivOqiVersiya,
  invokeArxivYozAsos,
  invokeLoyihaOqi,
  invokePapkaHolati,
  invokeSonggilarOqi,
} from '../../kopruk/buyruqlar/loyiha';
import { listDocuments, readListDocument } from '../../kopruk/buyruqlar/royxatlar';
import { invokeSeoOqi, invokeSsenariyOqi } from '../../kopruk/buyruqlar/ssenariy';

type Obj = Record<string, unknown>;

const text = (q: unknown): string => (typeof q === 'string' ? q : '');
const texts = (q: unknown): string[] => (Array.isArray(q) ? q.filter((x): x is string => typeof x === 'string') : []);

function parseJson(matn: string | null): unknown {
  if (matn === null) return null;
  try {
    return JSON.parse(matn.replace(/^\uFEFF/, ''));
  } catch {
    return null;
  }
}

/** A work document of the given version at most, or null (absent, unreadable or newer). */
function document(qiymat: unknown, versiya: number): Obj | null {
  if (!isRecord(qiymat)) return null;
  return typeof qiymat.versiya === 'number' && qiymat.versiya <= versiya ? qiymat : null;
}

/** The SEO fields of `seo/seo.json`: the chosen title option, tags, hashtags, texts and language. */
export function seoFacts(qiymat: unknown): ArchiveSeo | null {
  const seo = document(qiymat, 1);
  if (!seo) return null;
  const variantlar = Array.isArray(seo.sarlavhalar) ? seo.sarlavhalar.filter(isRecord) : [];
  const tanlangan = typeof seo.tanlangan === 'number' ? Math.min(Math.max(0, Math.round(seo.tanlangan)), Math.max(0, variantlar.length - 1)) : 0;
  return {
    sarlavha: text(variantlar[tanlangan]?.matn),
    teglar: texts(seo.teglar),
    xeshteglar: texts(seo.xeshteglar),
    bosh: text(seo.bosh),
    mazmun: text(seo.mazmun),
    til: typeof seo.til === 'string' && seo.til !== '' ? seo.til : null,
  };
}

/** The channel of a project in the channel list: its name and language. */
export function channelFacts(royxat: unknown, kanalId: string | null): { nom: string; til: string } | null {
  if (kanalId === null || !isRecord(royxat) || !Array.isArray(royxat.kanallar)) return null;
  const kanal = royxat.kanallar.find((k): k is Obj => isRecord(k) && k.id === kanalId);
  return kanal ? { nom: text(kanal.nom), til: text(kanal.til) || 'en' } : null;
}

async function optional<T>(ish: () => Promise<T>): Promise<T | null> {
  try {
    return await ish();
  } catch {
    return null;
  }
}

async function readFacts(papka: string): Promise<ArchiveFacts> {
  const [loyihaQiymati, holat, seo, ish, quiz, olcham, kanallar] = await Promise.all([
    optional(() => invokeLoyihaOqi(papka)),
    optional(() => invokePapkaHolati(papka)),
    optional(() => invokeSeoOqi(papka, 'seo.json')),
    optional(() => invokeSsenariyOqi(papka)),
    optional(() => invokeAqlliOqi(papka, 'quiz.json')),
    optional(() => invokeAqlliOqi(papka, 'olcham.json')),
    optional(() => readListDocument(listDocuments.kanallar)),
  ]);
  const loyiha = parseProject(loyihaQiymati).loyiha;
  const quizHujjat = document(parseJson(quiz), 1);
  const olchamHujjat = document(parseJson(olcham), 1);
  const ishHujjat = isRecord(ish) ? ish : null;
  return {
    loyiha,
    holat,
    seo: seoFacts(parseJson(seo)),
    skriptMavzu: ishHujjat ? text(ishHujjat.mavzu) : null,
    quiz: quizHujjat ? { mavzu: text(quizHujjat.mavzu) } : null,
    olcham: olchamHujjat && Array.isArray(olchamHujjat.obyektlar) && olchamHujjat.obyektlar.length > 0 ? { mavzu: text(olchamHujjat.mavzu) } : null,
    kanal: channelFacts(kanallar, loyiha?.kanalId ?? null),
  };
}

let keeper: ArchiveKeeper | undefined;

/** The keeper shared by every screen of the page. */
export function archiveKeeper(): ArchiveKeeper {
  keeper ??= createArchiveKeeper({
    oqi: invokeArxivOqiVersiya,
    yoz: invokeArxivYozAsos,
    yozuvQur: async (papka, eksport): Promise<ArchiveDraft | null> => buildArchiveEntry(papka, eksport, await readFacts(papka)),
    songgilar: async () => parseRecentProjects(await invokeSonggilarOqi()),
    log: (xabar, xato) => console.error(xabar, xato),
  });
  return keeper;
}

/** Marks a project as exported; its archive entry is rebuilt 2.5 s after the last such call. */
export function scheduleExportArchiveUpdate(papka: string): void {
  archiveKeeper().scheduleArchiveUpdate(papka, true);
}
