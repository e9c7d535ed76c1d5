// The channel the first-project wizard remembered, offered first by the format wizards.
import type { ChannelProfile } from '../kutubxona/kanal';

const rememberedChannelKey = 'zentovira:usta-kanal';

export function rememberedChannel(kanallar: readonly ChannelProfile[]): ChannelProfile | null {
  let id: string | null = null;
  try {
    id = localStorage.getItem(rememberedChannelKey);
  } catch {
    // no stored choice
  }
  return kanallar.find((k) => k.id === id) ?? null;
}
