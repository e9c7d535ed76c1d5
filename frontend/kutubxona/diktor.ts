// Making a voice a channel's narrator.
import type { ChannelProfile } from './kanal';

/**
 * The channel with the voice as its narrator. The previous voice becomes the fallback when it was a
 * voice of the other speech service; otherwise the fallback stays.
 */
export function assignChannelVoice(channel: ChannelProfile, xizmat: 'gemini' | 'elevenlabs', ovoz: string): ChannelProfile {
  const oldSource = channel.ovozManba;
  const keepsOld = oldSource !== 'fayl' && oldSource !== xizmat && channel.ovozNomi.trim() !== '';
  return {
    ...channel,
    ovozManba: xizmat,
    ovozNomi: ovoz,
    zaxiraOvoz: keepsOld ? channel.ovozNomi : channel.zaxiraOvoz,
  };
}
