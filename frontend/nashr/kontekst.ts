// What the publishing screens read besides their own documents: the script work, the keys and AI
// settings, the project's channel and its resolved template, and the AI service the user picks.
import { useEffect, useMemo, useState } from 'react';
import { isAiServiceReady, pickAiService } from '../ai/sozlamaModeli';
import { invokeAiSozlamaOqi, invokeKalitHolati } from '../kopruk/buyruqlar/ai';
import { invokeSsenariyOqi } from '../kopruk/buyruqlar/ssenariy';
import type { AiSettings, KeyPresence } from '../kopruk/buyruqlar/turlar';
import { allTemplates, channelsDocument, findTemplate, templatesDocument, type ChannelProfile, type VideoTemplate } from '../kutubxona';
import type { ProjectDoc } from '../project';
import { readScriptWork, workServices, type ScriptWork, type WorkService } from '../ssenariy';
import { entriesOf, settled, useFollowedDocument } from '../ui/useFollowedDocument';
import { useTirik } from '../ui/useTirik';

export interface PublishContext {
  ish: ScriptWork | null;
  kalitlar: KeyPresence | null;
  sozlama: AiSettings | null;
  kanallar: ChannelProfile[];
  kanal: ChannelProfile | null;
  shablon: VideoTemplate | null;
  shablonlar: VideoTemplate[];
}

const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

async function optional<T>(read: () => Promise<T>): Promise<T | null> {
  try {
    return await read();
  } catch {
    return null;
  }
}

/** What the publishing screens read once: the script work, the keys and the AI settings. */
type PublishBasics = Pick<PublishContext, 'ish' | 'kalitlar' | 'sozlama'>;

async function loadPublishBasics(papka: string): Promise<PublishBasics> {
  const [ishQiymat, kalitlar, sozlama] = await Promise.all([optional(() => invokeSsenariyOqi(papka)), optional(invokeKalitHolati), optional(invokeAiSozlamaOqi)]);
  return { ish: readScriptWork(ishQiymat).ish, kalitlar, sozlama };
}

/** The context of a project of channel `kanalId` over the channel list and the user's templates. */
function publishContext(asos: PublishBasics, kanallar: ChannelProfile[], ozShablonlar: readonly VideoTemplate[], kanalId: string | null): PublishContext {
  const kanal = kanallar.find((k) => k.id === kanalId) ?? null;
  const hammasi = allTemplates(ozShablonlar);
  const shablonId = asos.ish?.sozlama.shablon || kanal?.shablon || '';
  return { ...asos, kanallar, kanal, shablon: shablonId ? findTemplate(shablonId, hammasi) : null, shablonlar: hammasi };
}

/**
 * The publishing context, null until read. The channel and template lists are followed: a channel
 * made or a template edited in another page is used without reopening the window.
 */
export function usePublishContext(papka: string, loyiha: ProjectDoc): PublishContext | null {
  const [asos, setAsos] = useState<{ papka: string; qiymat: PublishBasics } | null>(null);
  const kanallar = useFollowedDocument(channelsDocument);
  const shablonlar = useFollowedDocument(templatesDocument);
  const tirik = useTirik();
  useEffect(() => {
    void loadPublishBasics(papka).then((qiymat) => tirik.current && setAsos({ papka, qiymat }));
  }, [papka]);
  return useMemo(
    () => (asos?.papka !== papka || !settled(kanallar) || !settled(shablonlar) ? null : publishContext(asos.qiymat, entriesOf(kanallar), entriesOf(shablonlar), loyiha.kanalId)),
    [asos, papka, kanallar, shablonlar, loyiha.kanalId],
  );
}

/** Whether a service can take a request now ("qolda" always can). */
export function serviceReady(ctx: PublishContext, xizmat: WorkService): boolean {
  if (xizmat === 'qolda') return true;
  return ctx.sozlama !== null && isAiServiceReady(xizmat, (ctx.kalitlar ?? noKeys)[xizmat], ctx.sozlama);
}

/** The work's service when ready, else the default ready one, else "qolda". */
export function defaultService(ctx: PublishContext): WorkService {
  const own = ctx.ish?.sozlama.xizmat;
  if (own && own !== 'qolda' && serviceReady(ctx, own)) return own;
  return (ctx.sozlama && pickAiService(ctx.kalitlar ?? noKeys, ctx.sozlama)) || 'qolda';
}

/** The model the AI settings hold for a service. */
export function serviceModel(ctx: PublishContext, xizmat: WorkService): string | undefined {
  if (xizmat === 'qolda' || !ctx.sozlama) return undefined;
  return ctx.sozlama[xizmat] || undefined;
}

export { workServices };
