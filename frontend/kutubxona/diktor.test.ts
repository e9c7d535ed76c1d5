import { describe, expect, it } from 'vitest';
import { assignChannelVoice } from './diktor';
import { newChannel, type ChannelProfile } from './kanal';

const channel = (over: Partial<ChannelProfile>): ChannelProfile => ({ ...newChannel(), ...over });

describe('assignChannelVoice', () => {
  it.each([
    ['a Gemini voice stays as the fallback of an ElevenLabs narrator', { ovozManba: 'gemini', ovozNomi: 'Kore', zaxiraOvoz: '' }, 'elevenlabs', 'el-1', 'Kore'],
    ['a file channel keeps its old fallback', { ovozManba: 'fayl', ovozNomi: 'x', zaxiraOvoz: 'Puck' }, 'elevenlabs', 'el-1', 'Puck'],
    ['the same service keeps the fallback', { ovozManba: 'gemini', ovozNomi: 'Kore', zaxiraOvoz: 'el-9' }, 'gemini', 'Puck', 'el-9'],
    ['an empty voice is no fallback', { ovozManba: 'gemini', ovozNomi: '', zaxiraOvoz: 'el-9' }, 'elevenlabs', 'el-1', 'el-9'],
  ] as const)('%s', (_, over, xizmat, ovoz, zaxira) => {
    const r = assignChannelVoice(channel(over), xizmat, ovoz);
    expect([r.ovozManba, r.ovozNomi, r.zaxiraOvoz]).toEqual([xizmat, ovoz, zaxira]);
  });
});
