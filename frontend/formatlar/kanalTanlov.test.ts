// @vitest-environment happy-dom
import { beforeEach, describe, expect, it } from 'vitest';
import { newChannel, rememberChannel, rememberedChannelId } from '../kutubxona/kanal';
import { rememberedChannel } from './kanalTanlov';

describe('the channel the new-project wizard remembers', () => {
  beforeEach(() => localStorage.clear());

  it('is offered first by the format wizards; an empty choice keeps the one remembered', () => {
    const kanallar = [{ ...newChannel(), id: 'k1' }, { ...newChannel(), id: 'k2' }];
    expect(rememberedChannel(kanallar)).toBeNull();
    rememberChannel('k2');
    rememberChannel('');
    expect(rememberedChannelId()).toBe('k2');
    expect(rememberedChannel(kanallar)?.id).toBe('k2');
    rememberChannel('yoq');
    expect(rememberedChannel(kanallar)).toBeNull();
  });
});
