import { describe, expect, it } from 'vitest';
import type { AiSettings, KeyPresence } from '../kopruk/buyruqlar';
import { estimateCost, formatUsd, imagePrice } from './rasmNarxi';
import {
  aiModelChoices,
  defaultAiSettings,
  isAiServiceReady,
  isOpenRouterEndpoint,
  isValidEndpointUrl,
  isValidExtraParams,
  openRouterDefaults,
  pickAiService,
  pickAiServicePreferOther,
  pickSearchCapableService,
  serviceForSearch,
  supportsWebSearch,
} from './sozlamaModeli';

const settings = (s: Partial<AiSettings> = {}): AiSettings => ({ ...defaultAiSettings, ...s });
const keys = (...bor: Array<keyof KeyPresence>): KeyPresence => ({
  gemini: bor.includes('gemini'),
  elevenlabs: bor.includes('elevenlabs'),
  chatgpt: bor.includes('chatgpt'),
  claude: bor.includes('claude'),
  boshqa: bor.includes('boshqa'),
});
const openRouter = settings({ boshqaUrl: openRouterDefaults.url, boshqa: openRouterDefaults.model, boshqaParam: openRouterDefaults.param });
const local = settings({ boshqaUrl: 'http://127.0.0.1:8080/v1', boshqa: 'qwen3' });

describe('the default settings', () => {
  it('are the first suggested model of each service and the image and coordinate defaults', () => {
    expect(defaultAiSettings).toEqual({
      gemini: aiModelChoices.gemini[0],
      chatgpt: aiModelChoices.chatgpt[0],
      claude: aiModelChoices.claude[0],
      boshqa: '',
      boshqaUrl: '',
      rasmModel: 'gemini-nano-banana-2.1',
      rasmOlcham: '2K',
      boshqaKoordinata: '1000',
      boshqaParam: '',
      asosiyXizmat: '',
    });
  });
});

describe('isValidEndpointUrl mirrors the back end\'s address rule', () => {
  it.each([
    ['https://openrouter.ai/api/v1', true],
    ['https://api.example.com:8443/v1', true],
    ['http://localhost:11434/v1', true],
    ['http://127.0.0.1:8080', true],
    ['http://[::1]:8080/v1', true],
    ['http://192.168.1.5:8080/v1', false],
    ['http://example.com/v1', false],
    ['ftp://example.com', false],
    ['https://user@example.com', false],
    ['https://example.com/v1?x=1', false],
    ['https://example.com/v1#a', false],
    ['https://example.com\\v1', false],
    ['https://example.com/a b', false],
    [' https://example.com', false],
    ['https://example.com/\u0001', false],
    ['https:example.com', false],
    ['https:///example.com', false],
    ['example.com', false],
    ['', false],
    [`https://a.io/${'x'.repeat(300 - 'https://a.io/'.length)}`, true],
    [`https://a.io/${'x'.repeat(301 - 'https://a.io/'.length)}`, false],
  ])('%j → %s', (url, kutilgan) => {
    expect(isValidEndpointUrl(url)).toBe(kutilgan);
  });
});

describe('isValidExtraParams', () => {
  it.each([
    ['', true],
    ['   ', true],
    ['{"max_tokens": 8000, "temperature": 0.7}', true],
    [' {"reasoning":{"enabled":false}} ', true],
    ['{}', true],
    ['{"top_p": 0.9}', false],
    ['[1]', false],
    ['null', false],
    ['8000', false],
    ['{max_tokens: 1}', false],
    [`{"response_format": "${'x'.repeat(1960)}"}`, true],
    [`{"response_format": "${'x'.repeat(1990)}"}`, false],
  ])('%j → %s', (matn, kutilgan) => {
    expect(isValidExtraParams(matn)).toBe(kutilgan);
  });
});

describe('readiness and the OpenRouter address', () => {
  it('knows the OpenRouter address with blanks and trailing slashes, not with another path', () => {
    expect(isOpenRouterEndpoint({ boshqaUrl: ` ${openRouterDefaults.url}// ` })).toBe(true);
    expect(isOpenRouterEndpoint({ boshqaUrl: `${openRouterDefaults.url}/chat` })).toBe(false);
  });

  it.each([
    ['gemini with a key', 'gemini', true, settings(), true],
    ['claude without a key', 'claude', false, settings(), false],
    ['a local other service without a key', 'boshqa', false, local, true],
    ['the other service without a model', 'boshqa', false, settings({ boshqaUrl: 'http://localhost:1/v1' }), false],
    ['the other service on a bad address', 'boshqa', true, settings({ boshqaUrl: 'http://example.com', boshqa: 'm' }), false],
    ['OpenRouter without a key', 'boshqa', false, openRouter, false],
    ['OpenRouter with a key', 'boshqa', true, openRouter, true],
  ] as const)('%s', (_, xizmat, kalit, sozlama, kutilgan) => {
    expect(isAiServiceReady(xizmat, kalit, sozlama)).toBe(kutilgan);
  });
});

describe('the service choice', () => {
  it.each([
    ['automatic tries the ready OpenRouter setup first', keys('gemini', 'boshqa'), openRouter, 'boshqa'],
    ['OpenRouter without its key gives way to Gemini', keys('gemini'), openRouter, 'gemini'],
    ['automatic without the other service: Gemini, ChatGPT, Claude', keys('chatgpt', 'claude'), settings(), 'chatgpt'],
    ['the main service first', keys('gemini', 'claude'), settings({ asosiyXizmat: 'claude' }), 'claude'],
    ['a main service that is not ready is skipped', keys('gemini'), settings({ asosiyXizmat: 'claude' }), 'gemini'],
    ['nothing ready', keys('elevenlabs'), settings(), null],
  ] as const)('pickAiService: %s', (_, kalitlar, sozlama, kutilgan) => {
    expect(pickAiService(kalitlar, sozlama)).toBe(kutilgan);
  });

  it('pickAiService keeps to the given list, taking the main service only from it', () => {
    expect(pickAiService(keys('gemini', 'claude'), settings({ asosiyXizmat: 'gemini' }), ['claude', 'chatgpt'])).toBe('claude');
  });

  it.each([
    [keys('gemini', 'chatgpt', 'claude'), 'gemini'],
    [keys('chatgpt', 'claude'), 'chatgpt'],
    [keys('claude'), 'claude'],
    [keys(), null],
  ] as const)('pickSearchCapableService with the main service "boshqa": %j → %s', (kalitlar, kutilgan) => {
    expect(pickSearchCapableService(kalitlar, { ...local, asosiyXizmat: 'boshqa' })).toBe(kutilgan);
  });

  it('pickSearchCapableService starts from a capable main service', () => {
    expect(pickSearchCapableService(keys('gemini', 'claude'), settings({ asosiyXizmat: 'claude' }))).toBe('claude');
  });

  it('serviceForSearch replaces only the other service', () => {
    expect(serviceForSearch('chatgpt', keys('gemini'), settings())).toBe('chatgpt');
    expect(serviceForSearch('boshqa', keys('claude'), local)).toBe('claude');
    expect(supportsWebSearch('boshqa')).toBe(false);
    expect(supportsWebSearch('claude')).toBe(true);
  });

  it('pickAiServicePreferOther takes a ready other service over the main one', () => {
    expect(pickAiServicePreferOther(keys('gemini'), { ...local, asosiyXizmat: 'gemini' })).toBe('boshqa');
    expect(pickAiServicePreferOther(keys('gemini'), settings({ asosiyXizmat: 'gemini' }))).toBe('gemini');
  });
});

describe('the image price', () => {
  it.each([
    ['gemini-nano-banana-2.1', '1K', '$0.034'],
    ['gemini-nano-banana-2.1', '2K', '$0.05'],
    ['gemini-nano-banana-2.1', '4K', '$0.11'],
    ['gemini-3-pro-image', '2K', '$0.13'],
    ['gemini-3-pro-image', '4K', '$0.24'],
    ['gemini-3-pro-image', '8K', '?'],
    ['constructor', '1K', '?'],
  ])('%s at %s costs %s', (model, olcham, matn) => {
    expect(formatUsd(imagePrice(model, olcham))).toBe(matn);
  });

  it('estimates a count to the cent', () => {
    expect(estimateCost(3, 0.0336)).toBe(0.1);
    expect(estimateCost(3, null)).toBeNull();
  });
});
