// What the publishing screens read besides their own documents: the script work, the keys and AI
// settings, the project's channel and its resolved template, and the AI service the user picks.
import { useEffect, useState } from 'react';
import { isAiServiceReady, pickAiService } from '../ai/sozlamaModeli';
import { invokeAiSozlamaOqi, invokeKalitHolati } from '../kopruk/buyruqlar/ai';
import { invokeSsenariyOqi } from '../kopruk/buyruqlar/ssenariy';
import type { AiSettings, KeyPresence } from '../kopruk/buyruqlar/turlar';
import { allTemplates, findTemplate, readChannels, readTemplates, type ChannelProfile, type VideoTemplate } from '../kutubxona';
import type { ProjectDoc } from '../project';
import { readScriptWork, workServices, type ScriptWork, type WorkService } from '../ssenariy';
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

export async function loadPublishContext(papka: string, loyiha: ProjectDoc): Promise<PublishContext> {
  const [ishQiymat, kalitlar, sozlama, kanallar, shablonlar] = await Promise.all([
    optional(() => invokeSsenariyOqi(papka)),
    optional(invokeKalitHolati),
    optional(invokeAiSozlamaOqi),
    optional(readChannels),
    optional(readTemplates),
  ]);
  const ish = readScriptWork(ishQiymat).ish;
  const royxat = kanallar?.kanallar ?? [];
  const kanal = royxat.find((k) => k.id === loyiha.kanalId) ?? null;
  const hammasi = allTemplates(shablonlar?.shablonlar ?? []);
  const shablonId = ish?.sozlama.shablon || kanal?.shablon || '';
  return {
    ish,
    kalitlar,
    sozlama,
    kanallar: royxat,
    kanal,
    shablon: shablonId ? findTemplate(shablonId, hammasi) : null,
    shablonlar: hammasi,
  };
}

export function usePublishContext(papka: string, loyiha: ProjectDoc): PublishContext | null {
  const [ctx, setCtx] = useState<PublishContext | null>(null);
  const tirik = useTirik();
  useEffect(() => {
    void loadPublishContext(papka, loyiha).then((c) => tirik.current && setCtx(c));
  }, [papka]);
  return ctx;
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
