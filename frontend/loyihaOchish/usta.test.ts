import { describe, expect, it } from 'vitest';
import { detectLanguage } from '../katalog';
import { allTemplates, newChannel, normalizeTemplate, type ChannelProfile } from '../kutubxona';
import { defaultAiSettings, type FolderStatus, type KeyPresence } from '../kopruk/buyruqlar';
import { scriptWorkDoc, type ScriptWork } from '../ssenariy';
import type { ProjectsBackend } from './ochish';
import {
  createProjectAndScript,
  createProjectFromTopic,
  firstLineTitle,
  initialChannelId,
  pickTopicSamples,
  suggestsZombie,
  typedLength,
  wizardDefaultLength,
  wizardLanguage,
  wizardLengthChoices,
  wizardNotReady,
  wizardProjectName,
  wizardReadiness,
  wizardTemplateId,
  wizardVoiceSource,
  type CreateProjectInput,
} from './usta';

const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
const channel = (o: Partial<ChannelProfile>): ChannelProfile => ({ ...newChannel(), ...o });

describe('wizard readiness', () => {
  it.each([
    ['no key, no channel', noKeys, [], { ai: null, kanal: false, elevenlabs: false }, true],
    ['an AI key but no channel opens on readiness', { ...noKeys, claude: true }, [], { ai: 'claude', kanal: false, elevenlabs: false }, true],
    ['gemini is preferred over claude', { ...noKeys, claude: true, gemini: true, elevenlabs: true }, [channel({ nom: 'A' })], { ai: 'gemini', kanal: true, elevenlabs: true }, false],
    ['claude is preferred over chatgpt', { ...noKeys, chatgpt: true, claude: true }, [channel({ nom: 'A' })], { ai: 'claude', kanal: true, elevenlabs: false }, false],
  ] as const)('%s', (_n, kalitlar, kanallar, kutilgan, tayyorEmas) => {
    const r = wizardReadiness(kalitlar, { ...defaultAiSettings, asosiyXizmat: '' as never }, kanallar);
    expect(r).toEqual(kutilgan);
    expect(wizardNotReady(r)).toBe(tayyorEmas);
  });

  it.each([
    ['a Gemini key reads the narration with Gemini', { ai: 'gemini', kanal: false, elevenlabs: true }, 'gemini'],
    ['an ElevenLabs key beside another AI service', { ai: 'claude', kanal: false, elevenlabs: true }, 'elevenlabs'],
    ['no speech service leaves recorded files', { ai: 'claude', kanal: false, elevenlabs: false }, 'fayl'],
  ] as const)('a channel made in the wizard narrates with the service found: %s', (_n, r, kutilgan) => {
    expect(wizardVoiceSource(r)).toBe(kutilgan);
  });

  it('starts from the remembered channel while it exists, else the first', () => {
    const k = [channel({ id: 'k-1', nom: 'A' }), channel({ id: 'k-2', nom: 'B' })];
    expect(initialChannelId(k, 'k-2')).toBe('k-2');
    expect(initialChannelId(k, 'k-9')).toBe('k-1');
    expect(initialChannelId([], 'k-2')).toBe('');
  });
});

describe('lengths, template and name', () => {
  it('offers the fixed choices with the template and current lengths, clamped, sorted and once', () => {
    expect(wizardLengthChoices(10, 8)).toEqual([3, 5, 8, 10, 12]);
    expect(wizardLengthChoices(30, 0.4)).toEqual([1, 3, 5, 8, 12, 20]);
    expect(wizardLengthChoices(null, 5)).toEqual([3, 5, 8, 12]);
  });

  it('defaults to the template length, 8 without one, and 1 minute for a simple 9:16 project', () => {
    const t = normalizeTemplate({ nom: 'T', davomiylik: 10 });
    expect(wizardDefaultLength(t, '16:9', false)).toBe(10);
    expect(wizardDefaultLength(null, '16:9', false)).toBe(8);
    expect(wizardDefaultLength(t, '9:16', true)).toBe(1);
    expect(wizardDefaultLength(t, '9:16', false)).toBe(10);
  });

  it("takes the channel's template when it exists, else psixologiya", () => {
    const hamma = allTemplates([]);
    const bor = hamma.find((t) => t.id !== 'psixologiya')!.id;
    expect(wizardTemplateId(channel({ shablon: bor }), hamma)).toBe(bor);
    expect(wizardTemplateId(channel({ shablon: 'o-yoq' }), hamma)).toBe('psixologiya');
    expect(wizardTemplateId(null, hamma)).toBe('psixologiya');
  });

  it('names the project by the typed name, else the first topic line, else the default', () => {
    expect(firstLineTitle('\n   Qadimgi   Misr\tsirlari \n ikkinchi')).toBe('Qadimgi Misr sirlari');
    expect(firstLineTitle('a'.repeat(99) + ' b')).toBe('a'.repeat(99));
    expect(wizardProjectName('  Mening videom ', 'Mavzu')).toBe('Mening videom');
    expect(wizardProjectName('', '\nMavzu matni')).toBe('Mavzu matni');
    expect(wizardProjectName(' ', ' ')).toBe('Yangi video');
  });

  it('cuts a name at its limit by characters, so an emoji at the limit stays whole', () => {
    const topic = 'Qadimgi Misr sirlari va ularning bugungi hayotimizga taʼsiri haqida bilmaganlaringiz '.padEnd(99, '.') + '🏛️ davomi';
    expect(firstLineTitle(topic)).toBe(topic.slice(0, 99) + '🏛');
    expect(wizardProjectName('x'.repeat(99) + '😀😀', '')).toBe('x'.repeat(99) + '😀');
    // The name goes to the back end inside a JSON text, which refuses half of a surrogate pair.
    expect(JSON.stringify(firstLineTitle(topic))).not.toMatch(/\\ud[89ab]/i);
  });

  it('suggests the zombie look for a zombie topic outside the zombie and own families', () => {
    expect(suggestsZombie('ZOMBI apokalipsis', '2d')).toBe(true);
    expect(suggestsZombie('Зомби в городе', 'blok')).toBe(true);
    expect(suggestsZombie('zombi', 'zombi')).toBe(false);
    expect(suggestsZombie('zombi', 'oz')).toBe(false);
    expect(suggestsZombie('Misr', '2d')).toBe(false);
  });
});

describe('language', () => {
  it.each([
    ['mostly Cyrillic with ў or қ is Uzbek', 'Қадимги Миср ва унинг ўлмас сирлари', 'uz'],
    ['plain Cyrillic is Russian', 'Тайны древнего Египта', 'ru'],
    ["an o' word start is Uzbek", "O'zbekiston tarixi haqida", 'uz'],
    ['English stop words', 'Why the world forgets history', 'en'],
    ['Turkish letters', 'Dünyanın en gizemli şehri', 'tr'],
    ['one word gives nothing', 'Misr', null],
    ['a tie gives nothing', 'Lumivar Zentovira', null],
  ])('%s', (_n, matn, kutilgan) => {
    expect(detectLanguage(matn)).toBe(kutilgan);
  });

  it("prefers the user's choice, then the topic, then the channel, then English", () => {
    const k = channel({ til: 'tr' });
    expect(wizardLanguage({ tanlangan: 'es', mavzu: 'Тайны Египта древнего', katalogSarlavha: null, kanal: k })).toEqual({ til: 'es', manba: 'tanlov' });
    expect(wizardLanguage({ tanlangan: null, mavzu: 'Қадимги Миср ва ўлмас сирлар', katalogSarlavha: null, kanal: k })).toEqual({ til: 'uz', manba: 'mavzu' });
    expect(wizardLanguage({ tanlangan: null, mavzu: 'Misr', katalogSarlavha: null, kanal: k })).toEqual({ til: 'tr', manba: 'kanal' });
    expect(wizardLanguage({ tanlangan: null, mavzu: 'Misr', katalogSarlavha: null, kanal: null })).toEqual({ til: 'en', manba: 'standart' });
  });

  it('skips detection while the topic is the chosen catalogue idea', () => {
    const t = 'Why the world forgets history';
    expect(wizardLanguage({ tanlangan: null, mavzu: t, katalogSarlavha: t, kanal: channel({ til: 'uz' }) })).toEqual({ til: 'uz', manba: 'kanal' });
  });
});

describe('pickTopicSamples', () => {
  const t = (id: string, ...shablonlar: string[]) => ({ id, sarlavha: id, shablonlar });
  const katalog = [t('a', 'tarix'), t('b', 'tarix'), t('c', 'psixologiya'), t('d', 'tarix'), t('e', 'tarix')];

  it("walks the genre's topics three at a time from counter × 3, wrapping", () => {
    expect(pickTopicSamples(katalog, 'tarix', 3, 0).map((x) => x.id)).toEqual(['a', 'b', 'd']);
    expect(pickTopicSamples(katalog, 'tarix--3d', 3, 1).map((x) => x.id)).toEqual(['e', 'a', 'b']);
  });

  it('uses the whole catalogue for a genre no topic lists, and all of a short list', () => {
    expect(pickTopicSamples(katalog, 'o-mine', 3, 1).map((x) => x.id)).toEqual(['d', 'e', 'a']);
    expect(pickTopicSamples(katalog, 'psixologiya', 3, 7).map((x) => x.id)).toEqual(['c']);
  });
});

/** A projects back end over documents held in memory: new folders, no package, no recent list. */
function memoryProjects() {
  const loyihalar: Record<string, unknown> = {};
  const b: ProjectsBackend = {
    loyihaOqi: async (p) => loyihalar[p] ?? null,
    loyihaYarat: async (p, m) => {
      loyihalar[p] = m;
      return null;
    },
    papkaHolati: async (p): Promise<FolderStatus> => ({ bor: false, loyihaBor: p in loyihalar, promptlar: null, rasm: [], video: [], ovoz: [], eksport: [], prevyu: [] }),
    paketOqi: async () => {
      throw new Error('yoq');
    },
    promptlarYoz: async () => true,
    standartJoy: async () => '/uy',
    songgilarOzgartir: async () => {},
    now: () => new Date('2026-12-14T03:00:00Z'),
  };
  return { loyihalar, b };
}

describe('createProjectAndScript', () => {
  function fakes(yozishXato: string | null = null) {
    const { loyihalar, b } = memoryProjects();
    const ishlar: Record<string, unknown> = {};
    return {
      loyihalar,
      ishlar,
      deps: {
        loyihalar: b,
        sozlamalar: async () => ({ kalitlar: { ...noKeys, gemini: true }, sozlama: defaultAiSettings }),
        ishYoz: async (papka: string, ish: ScriptWork) => {
          if (yozishXato !== null) throw new Error(yozishXato);
          ishlar[papka] = JSON.parse(JSON.stringify(scriptWorkDoc(ish)));
        },
      },
    };
  }
  const hamma = allTemplates([]);
  const base: CreateProjectInput = {
    nom: 'Qadimgi Misr',
    ota: '/uy',
    kanal: channel({ id: 'k-1', nom: 'Tarix', til: 'uz', madaniyat: 'uz', format: '9:16' }),
    nisbat: '9:16',
    shablon: 'psixologiya',
    hammaShablon: hamma,
    katalogMavzu: null,
    mavzu: '  Qadimgi Misr sirlari  ',
    davomiylik: 5,
    ssenariyKerak: true,
    ozUslublar: [],
    qahramonlar: null,
    til: 'uz',
  };

  it('writes the project and its ish.json with the topic, template, language, culture and length', async () => {
    const f = fakes();
    const o = await createProjectAndScript(base, f.deps);
    expect(o.papka).toBe('/uy/qadimgi-misr');
    expect(f.loyihalar['/uy/qadimgi-misr']).toMatchObject({ nom: 'Qadimgi Misr', kanalId: 'k-1', nisbat: '9:16' });
    expect(f.ishlar['/uy/qadimgi-misr']).toMatchObject({
      mavzu: 'Qadimgi Misr sirlari',
      katalogId: '',
      qahramonlar: [],
      sozlama: { shablon: 'psixologiya', til: 'uz', davomiylik: 5, xizmat: 'gemini', madaniyat: 'uz' },
    });
    expect(o.xabarlar.some((x) => x.includes('shabloni qo'))).toBe(true);
  });

  it("takes the catalogue idea's title and id, the given cast, and the channel culture only in the channel language", async () => {
    const f = fakes();
    const cast = [{ rol: 'MAIN' as const, personajId: 'p-1', ism: '' }];
    await createProjectAndScript({ ...base, til: 'en', katalogMavzu: { id: 'tarix-01', sarlavha: 'Lost cities' }, qahramonlar: cast }, f.deps);
    const ish = f.ishlar['/uy/qadimgi-misr'] as ScriptWork;
    expect(ish).toMatchObject({ mavzu: 'Lost cities', katalogId: 'tarix-01', qahramonlar: cast });
    expect(ish.sozlama.til).toBe('en');
    expect(ish.sozlama.madaniyat).not.toBe('uz');
  });

  it('keeps the created project when the script document cannot be written, and says why', async () => {
    const f = fakes('disk to‘la');
    const o = await createProjectAndScript(base, f.deps);
    expect(f.loyihalar[o.papka]).toBeDefined();
    expect(o.xabarlar.at(-1)).toContain('disk to‘la');
  });

  it('writes no script document when neither template, catalogue topic nor script is wanted', async () => {
    const f = fakes();
    await createProjectAndScript({ ...base, shablon: null, ssenariyKerak: false }, f.deps);
    expect(Object.keys(f.ishlar)).toEqual([]);
  });
});

describe('createProjectFromTopic', () => {
  function deps() {
    const { loyihalar, b } = memoryProjects();
    const ishlar: Record<string, ScriptWork> = {};
    const kanallar = [channel({ id: 'k-1', nom: 'Tarix', til: 'ru', format: '9:16', shablon: 'tarixiy--3d' })];
    return {
      loyihalar,
      ishlar,
      d: {
        loyihalar: b,
        sozlamalar: async () => ({ kalitlar: { ...noKeys, gemini: true }, sozlama: defaultAiSettings }),
        ishYoz: async (papka: string, ish: ScriptWork) => void (ishlar[papka] = ish),
        kutubxona: async () => ({ kanallar, hammaShablon: allTemplates([]), uslublar: [] }),
        joy: async () => '/uy',
      },
    };
  }

  it('starts a catalogue topic in the channel: its id, format and language, and says the topic was set', async () => {
    const f = deps();
    const o = await createProjectFromTopic({ sarlavha: 'Agar sen Amir Temur davrida yashaganingda', katalogId: 'tar-01', shablon: 'tarixiy--3d', kanalId: 'k-1' }, f.d);
    expect(f.loyihalar[o.papka]).toMatchObject({ nom: 'Agar sen Amir Temur davrida yashaganingda', kanalId: 'k-1', nisbat: '9:16' });
    expect(f.ishlar[o.papka]).toMatchObject({ mavzu: 'Agar sen Amir Temur davrida yashaganingda', katalogId: 'tar-01', sozlama: { shablon: 'tarixiy--3d', til: 'ru' } });
    expect(o.xabarlar.filter((x) => x.includes('Amir Temur'))).toHaveLength(1);
  });

  it('starts an own topic without channel as a 16:9 project without a catalogue id; an unknown template falls back', async () => {
    const f = deps();
    const o = await createProjectFromTopic({ sarlavha: 'Why octopuses dream', katalogId: null, shablon: 'yoq-shablon', kanalId: null }, f.d);
    expect(f.loyihalar[o.papka]).toMatchObject({ kanalId: null, nisbat: '16:9' });
    expect(f.ishlar[o.papka]).toMatchObject({ mavzu: 'Why octopuses dream', katalogId: '', sozlama: { shablon: 'psixologiya', til: 'en' } });
    expect(o.xabarlar.some((x) => x.includes('Why octopuses dream'))).toBe(true);
  });
});

describe('the custom length box', () => {
  it.each([
    ['', null],
    ['  ', null],
    ['abc', null],
    ['7', 7],
    ['6.6', 7],
    ['0', 1],
    ['45', 20],
  ])('%j gives %j', (matn, n) => {
    expect(typedLength(matn)).toBe(n);
  });
});
