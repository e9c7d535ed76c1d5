import { describe, expect, it } from 'vitest';
import type { KeyPresence, SpeechRequest } from '../kopruk/buyruqlar/turlar';
import { normalizeChannel, type ChannelProfile } from '../kutubxona';
import { newProject, type ProjectDoc } from '../project';
import { emptyAvtoDoc } from './hujjat';
import { avtoVoiceSettings, defaultVoiceMode, planApiNarration, voiceStep, type VoiceAction, type VoiceStepDeps } from './ovozQadam';
import { UserChoice } from './qadamlar';
import type { StepContext } from './yurgizuvchi';

const keys = (k: Partial<KeyPresence> = {}): KeyPresence => ({ gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false, ...k });
const channel = (v: Record<string, unknown>): ChannelProfile => normalizeChannel({ id: 'c1', nom: 'Kanal', til: 'en', shablon: 'tarixiy', ...v });
const tick = () => new Promise((r) => setTimeout(r, 0));

describe('automatic voice settings', () => {
  it.each<[string, ChannelProfile | null, KeyPresence, Record<string, unknown>]>([
    ['no channel: Gemini with its default voice, no style, no backup', null, keys({ gemini: true }), { xizmat: 'gemini', ovoz: 'Kore', til: 'uz', uslub: null, zaxira: null, zaxiraAvto: false }],
    [
      'a Gemini channel: its voice, its backup voice with the other service, its language, the template style',
      channel({ ovozManba: 'gemini', ovozNomi: 'Puck', zaxiraOvoz: 'el-voice-1', ovozUslubi: null, zaxiraAvto: true }),
      keys({ gemini: true, elevenlabs: true }),
      { xizmat: 'gemini', ovoz: 'Puck', til: 'en', uslub: 'hujjatli', zaxira: { xizmat: 'elevenlabs', ovoz: 'el-voice-1' }, zaxiraAvto: true },
    ],
    [
      'an ElevenLabs channel without a voice: the backup is Gemini\'s default voice when it has a key',
      channel({ ovozManba: 'elevenlabs', ovozNomi: '', ovozUslubi: 'sirli' }),
      keys({ gemini: true }),
      { xizmat: 'elevenlabs', ovoz: '', uslub: 'sirli', zaxira: { xizmat: 'gemini', ovoz: 'Kore' } },
    ],
    ['a backup service without a key is no backup', channel({ ovozManba: 'gemini', zaxiraOvoz: 'x1' }), keys({ gemini: true }), { zaxira: null }],
  ])('%s', (_n, kanal, kalitlar, kutilgan) => {
    expect(avtoVoiceSettings(kanal, kalitlar, 'uz')).toMatchObject(kutilgan);
  });

  it.each<[string | null, ChannelProfile | null, KeyPresence, string]>([
    ['fayl', null, keys(), 'fayl'],
    ['nonsense', channel({ ovozManba: 'elevenlabs' }), keys({ elevenlabs: true }), 'api'],
    [null, channel({ ovozManba: 'elevenlabs' }), keys({ gemini: true }), 'studio'],
    [null, channel({ ovozManba: 'fayl' }), keys({ gemini: true }), 'studio'],
  ])('mode from %s', (stored, kanal, kalitlar, mode) => expect(defaultVoiceMode(stored, kanal, kalitlar)).toBe(mode));

  it('an invalid voice id makes no requests', () => {
    const s = avtoVoiceSettings(channel({ ovozManba: 'elevenlabs', ovozNomi: '' }), keys({ elevenlabs: true }), 'uz');
    expect(planApiNarration('Salom dunyo.', s)).toMatchObject({ sorovlar: [], ovozYoq: true, belgi: 12 });
  });
});

describe('voice step', () => {
  const withScript = (l: ProjectDoc): ProjectDoc => ({ ...l, skript: 'Birinchi gap. '.repeat(150).trim() });
  const ctx = (signal: AbortSignal, progress: string[] = []): StepContext => ({ signal, hujjat: emptyAvtoDoc(), jarayon: (m) => progress.push(m) });

  function setup(o: { kanal: ChannelProfile | null; kalitlar: KeyPresence; yarat: (s: SpeechRequest) => Promise<{ yol: string }> }) {
    const amal = new UserChoice<VoiceAction>();
    const offers: (string | null)[] = [];
    let cancels = 0;
    const deps: VoiceStepDeps = {
      loyiha: () => withScript(newProject('x')),
      amal,
      api: () => {
        const sozlama = avtoVoiceSettings(o.kanal, o.kalitlar, 'uz');
        return { sozlama, reja: planApiNarration(withScript(newProject('x')).skript, sozlama) };
      },
      io: { yarat: (s) => o.yarat(s), ruxsat: async () => {}, uzunlik: async () => 60_000 },
      taklif: (x) => offers.push(x),
      toxtat: () => cancels++,
    };
    return { step: voiceStep(deps), amal, offers, cancels: () => cancels };
  }

  it('passes at once when the timeline has narration, and needs the project script otherwise', async () => {
    const base = withScript(newProject('x'));
    const track = base.yolaklar.find((y) => y.tur === 'ovoz')!;
    const clip = { id: 'k1', yolakId: track.id } as ProjectDoc['kliplar'][number];
    const amal = new UserChoice<VoiceAction>();
    const d = { amal, api: () => { throw new Error('unused'); }, io: { yarat: async () => ({ yol: '' }), ruxsat: async () => {}, uzunlik: async () => 1 }, taklif: () => {}, toxtat: () => {} };
    expect(await voiceStep({ ...d, loyiha: () => ({ ...base, kliplar: [clip] }) })(ctx(new AbortController().signal))).toEqual({
      holat: 'tayyor', izoh: "Loyihada diktor ovozi bor: qadam o'tkazildi.", ovozlar: [],
    });
    expect(await voiceStep({ ...d, loyiha: () => newProject('x') })(ctx(new AbortController().signal))).toMatchObject({ holat: 'xato' });
  });

  it('keeps the user\'s files in natural name order and the studio blocks in block order; a stop leaves it waiting', async () => {
    const { step, amal } = setup({ kanal: null, kalitlar: keys(), yarat: async () => ({ yol: '' }) });
    const running = step(ctx(new AbortController().signal));
    await tick();
    amal.give({ tur: 'fayl', yollar: ['/a/qism10.wav', '/b/qism2.wav', '/a/Qism1.wav'] });
    expect(await running).toEqual({ holat: 'tayyor', izoh: "3 ta ovoz fayli qo'shildi.", ovozlar: ['/a/Qism1.wav', '/b/qism2.wav', '/a/qism10.wav'] });

    const studio = step(ctx(new AbortController().signal));
    await tick();
    amal.give({ tur: 'studio', yollar: ['/d/z.wav', '/d/a.wav'] });
    expect(await studio).toMatchObject({ holat: 'tayyor', ovozlar: ['/d/z.wav', '/d/a.wav'] });

    const c = new AbortController();
    const stopped = step(ctx(c.signal));
    c.abort();
    expect(await stopped).toMatchObject({ holat: 'kutmoqda', izoh: "To'xtatildi." });
  });

  it('synthesises every chunk, reports each, and finishes with the files', async () => {
    const asked: SpeechRequest[] = [];
    const { step, amal } = setup({ kanal: null, kalitlar: keys({ gemini: true }), yarat: async (s) => (asked.push(s), { yol: `/p/ovoz/tts/${asked.length}.wav` }) });
    const progress: string[] = [];
    const running = step(ctx(new AbortController().signal, progress));
    await tick();
    amal.give({ tur: 'api', zaxira: false });
    const r = await running;
    expect(asked.map((s) => [s.xizmat, s.ovoz])).toEqual([['gemini', 'Kore'], ['gemini', 'Kore']]);
    expect(r).toMatchObject({ holat: 'tayyor', ovozlar: ['/p/ovoz/tts/1.wav', '/p/ovoz/tts/2.wav'] });
    expect(r.izoh).toContain('2 ta bo\'lak');
    expect(r.izoh).toContain('Gemini · Kore');
    expect(progress).toEqual(['1 / 2 bo\'lak yaratilmoqda…', '2 / 2 bo\'lak yaratilmoqda…']);
  });

  it('a spent quota offers the backup, whose run reads the whole text again with its voice', async () => {
    const kanal = channel({ ovozManba: 'gemini', ovozNomi: 'Puck', zaxiraOvoz: 'el-1' });
    const asked: string[] = [];
    const { step, amal, offers } = setup({
      kanal,
      kalitlar: keys({ gemini: true, elevenlabs: true }),
      yarat: async (s) => {
        asked.push(`${s.xizmat}:${s.ovoz}`);
        if (s.xizmat === 'gemini' && asked.length === 2) throw new Error('[limit] Kvota tugadi');
        return { yol: `/t/${asked.length}.mp3` };
      },
    });
    const first = step(ctx(new AbortController().signal));
    await tick();
    amal.give({ tur: 'api', zaxira: false });
    expect(await first).toEqual({ holat: 'xato', izoh: 'Kvota tugadi' });
    expect(offers).toEqual([null, 'elevenlabs']);

    amal.giveNext({ tur: 'api', zaxira: true });
    const second = await step(ctx(new AbortController().signal));
    expect(asked).toEqual(['gemini:Puck', 'gemini:Puck', 'elevenlabs:el-1', 'elevenlabs:el-1']);
    expect(second).toMatchObject({ holat: 'tayyor', ovozlar: ['/t/3.mp3', '/t/4.mp3'] });
    expect(second.izoh).toContain('ElevenLabs · el-1');
  });

  it('with the automatic backup the text is read again at once', async () => {
    const kanal = channel({ ovozManba: 'gemini', zaxiraOvoz: 'el-1', zaxiraAvto: true });
    const asked: string[] = [];
    const { step, amal, offers } = setup({
      kanal,
      kalitlar: keys({ gemini: true, elevenlabs: true }),
      yarat: async (s) => {
        asked.push(s.xizmat);
        if (s.xizmat === 'gemini') throw new Error('[limit] Kvota tugadi');
        return { yol: `/t/${asked.length}.mp3` };
      },
    });
    const running = step(ctx(new AbortController().signal));
    await tick();
    amal.give({ tur: 'api', zaxira: false });
    expect(await running).toMatchObject({ holat: 'tayyor', ovozlar: ['/t/2.mp3', '/t/3.mp3'] });
    expect(asked).toEqual(['gemini', 'elevenlabs', 'elevenlabs']);
    expect(offers).toEqual([null]);
  });

  it('a stop during synthesis cancels the service and leaves the step waiting with what was made', async () => {
    const c = new AbortController();
    let n = 0;
    const { step, amal, cancels } = setup({
      kanal: null,
      kalitlar: keys({ gemini: true }),
      yarat: async () => {
        n++;
        if (n === 1) c.abort();
        return { yol: `/t/${n}.wav` };
      },
    });
    const running = step(ctx(c.signal));
    await tick();
    amal.give({ tur: 'api', zaxira: false });
    expect(await running).toEqual({ holat: 'kutmoqda', izoh: "To'xtadi: 1 / 2 bo'lak tayyor. Qayta bossangiz, qolganidan davom etadi." });
    expect(cancels()).toBe(1);
  });
});
