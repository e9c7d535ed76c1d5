// @vitest-environment happy-dom
// Every view that lists a library document follows it: a channel, template, style or character that
// another page (or another section) stores while the view is open is offered there at once.
import { act, type ReactElement } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import * as kopruk from '../kopruk/kopruk';
import { FakeStoredDocument } from '../kopruk/sinovHujjat';
import { findTemplate, genreTemplates, newCharacter, templateCharacterKind } from '../kutubxona';
import { FakeLibrary, type LibraryDocKey } from '../kutubxona/sinovKutubxona';
import { newProject, type ProjectDoc } from '../project';
import { clipOf, doc as projectDoc, matn } from '../project/namuna';
import { $, $$, click, mount, unmountAll } from '../ui/sinovYordami';
import { ChannelsScreen } from '../kutubxona-ekran/KanallarEkrani';
import { UstaWizard } from '../loyihaOchish/UstaWizard';
import { TopicsScreen } from '../mavzular/TopicsScreen';
import { SizeWizard } from '../formatlar/olcham/SizeWizard';
import { StyleChoice } from '../montaj/UslubTanlov';
import { PackageExportDialog } from '../paket/PackageExportDialog';
import { StudioVoicePanel } from '../ovoz/StudioVoicePanel';
import { CharacterReferenceOffer } from '../ssenariy/QahramonTaklifi';
import { LanguageCopyWindow } from '../nashr/TilNusxaOynasi';
import { ScriptScreen } from '../ssenariy/ScriptScreen';
import { saveView } from '../ssenariy/ekran';
import { emptyScriptWork, type ScriptWork } from '../ssenariy/ish';
import { spokenSections } from '../ssenariy/bolimlar';
import { promptQueueText } from '../ssenariy/sahnaPromptlari';
import { uiText } from '../matnlar';
import { newQuizDoc, serializeQuizDoc } from '../formatlar/quiz/hujjat';
import { addQuestions } from '../formatlar/quiz/tahrir';
import { useChat } from '../montaj/chat/useChat';
import { LookGallery } from '../montaj/subtitr/Tayyorlar';
import { AssemblyDialog } from '../montaj/yigish/AssemblyDialog';
import { defaultAiSettings } from '../kopruk/buyruqlar/ai';
import { addMediaClips, addMediaFiles } from '../project';
import { setProjectScript } from '../ovoz/diktor';

// The app frame loads the studio on demand; so does this test.
const { QuizStudio } = await import('../formatlar/quiz/QuizStudio');

vi.mock('../kopruk/kopruk', async (asl) => ({
  ...(await asl<typeof import('../kopruk/kopruk')>()),
  isDesktopShell: () => true,
  invokeCommand: vi.fn(),
  listenEvent: vi.fn(),
}));

const papka = '/loyihalar/Tush';
const keys = { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };
let lib: FakeLibrary;
/** The commands other than the library's that the open view asks; any other answers null. */
let more: Record<string, (a: Record<string, unknown>) => unknown>;

beforeEach(() => {
  lib = new FakeLibrary();
  more = {};
  vi.mocked(kopruk.listenEvent).mockImplementation(lib.listen);
  vi.mocked(kopruk.invokeCommand).mockImplementation((async (buyruq: string, args?: unknown) => {
    const a = (args ?? {}) as Record<string, unknown>;
    const kutubxona = lib.answer(buyruq, a);
    if (kutubxona !== null) return kutubxona.javob;
    return more[buyruq]?.(a) ?? null;
  }) as typeof kopruk.invokeCommand);
});

afterEach(() => {
  unmountAll();
  vi.clearAllMocks();
  localStorage.clear();
});

/** Lets the reads, the watches and the renders they cause settle (a few turns of the event loop). */
const settle = () =>
  act(async () => {
    for (let i = 0; i < 5; i += 1) {
      await new Promise((r) => setTimeout(r, 0));
      for (let j = 0; j < 20; j += 1) await Promise.resolve();
    }
  });

const optionValues = (selector: string) => $$(`${selector} option`).map((o) => (o as HTMLOptionElement).value);
const channel = (id: string, over: Record<string, unknown> = {}) => ({ id, nom: `Kanal ${id}`, ...over });
const psixologiya = findTemplate('psixologiya', genreTemplates)!;
const ownTemplate = { ...psixologiya, id: 'o-tush', nom: 'Tush shabloni' };
const kind = templateCharacterKind('psixologiya');
const ali = { ...newCharacter(kind), id: 'o-ali', nom: 'Ali', referensNomi: 'P-o-ali-ref' };
/** A document answered as the host answers a versioned one. */
const stored = (yol: string, qiymat: unknown) => {
  const d = new FakeStoredDocument(yol, qiymat);
  return (a: Record<string, unknown>) => d.read(a);
};

/** A script work of the psychology template whose scenes show `MAIN`, played by `personajId`. */
function storyWork(shablon: string, personajId: string): ScriptWork {
  const w = emptyScriptWork({ til: 'en', shablon });
  w.skript = '## Hook\n\nWhy do we dream?\n\n## Sleep\n\nThe brain works at night.';
  w.sahnalar = spokenSections(w.skript).map((b) => ({
    sarlavha: b.sarlavha,
    izi: b.matn,
    tuzatildi: false,
    sahnalar: [{ matn: 'We all dream.', tur: 'still', main: true, scene: 'a bed by a window', framing: 'wide', avoid: '', harakat: '', tovush: '', montaj: 'slow push-in', caption: '', sfx: '', qahramonlar: ['MAIN'] }],
  }));
  w.qahramonlar = [{ rol: 'MAIN', personajId, ism: '' }];
  return w;
}

interface Row {
  /** The commands the view asks besides the library's. */
  host?: () => typeof more;
  /** The library stored when the view opens. */
  boshi?: Partial<Record<LibraryDocKey, unknown[]>>;
  view: () => ReactElement;
  /** Steps a user takes after opening, before the other page writes. */
  och?: () => void;
  /** What the other page writes. */
  yozadi: [LibraryDocKey, unknown[]];
  /** What the view shows: before the write, then after it. */
  korinadi: () => unknown;
  oldin: unknown;
  keyin: unknown;
}

const project: ProjectDoc = { ...newProject('Tush'), kanalId: 'k-yangi' };

/** The assistant's style names, as its advice cards name a style. */
function AssistantStyles(): ReactElement {
  const c = useChat({
    papka, loyiha: project, tahrir: () => {}, amal: (f) => f(project), hozir: () => project, pleyhedOl: () => 0,
    tanlanganKlip: null, setPleyhed: () => {}, klipYoli: () => null, yangila: () => {},
  });
  return <ul data-chat-uslublar="">{c.uslubTanlov.map((u) => <li key={u.id}>{u.id}</li>)}</ul>;
}

const assistantHost = () => ({
  kalit_holati: () => keys,
  ai_sozlama_oqi: () => defaultAiSettings,
  papka_holati: () => ({ rasm: [], video: [], promptlar: null }),
  aqlli_oqi: stored(`${papka}/aqlli/chat.json`, null),
});

/** The project's look gallery on a text clip. */
const gallery = () => {
  const l = projectDoc({ kanalId: 'k-yangi', kliplar: [matn('t1', 0, 1000)] });
  return <LookGallery loyiha={l} klip={clipOf(l, 't1')} tahrir={() => {}} />;
};
const recommended = () => $('[data-tavsiya]')?.closest('[data-tayyor]')?.getAttribute('data-tayyor');

/** A project of three pictures, a narration file and a typed script, of the channel `k-yangi`. */
function narrated(): ProjectDoc {
  let l = newProject('Tush');
  l = addMediaFiles(l, ['tog.jpg', 'daryo.jpg', 'shahar.jpg'].map((n) => ({ yol: `${papka}/rasm/${n}` }))).loyiha;
  l = addMediaClips(l, l.media.map((m) => ({ yol: m.yol, turi: m.turi })), 'y-video', 0).loyiha;
  return { ...setProjectScript(l, "Tog'lar baland. Daryo oqadi."), kanalId: 'k-yangi' };
}
const assemblyHost = () => ({
  papka_holati: () => ({ bor: true, loyihaBor: true, promptlar: '', rasm: ['tog.jpg', 'daryo.jpg', 'shahar.jpg'], video: [], ovoz: ['diktor.mp3'], eksport: [], prevyu: [] }),
  model_holati: () => ({ bor: true }),
});
const assembly = () => <AssemblyDialog papka={papka} loyiha={narrated()} subtitrElementi="oddiy" klipYoli={() => null} qollash={(f) => f(narrated())} yop={() => {}} />;

const rows: Record<string, Row> = {
  "the first-project wizard's channel choice": {
    host: () => ({ kalit_holati: () => keys, standart_joy: () => '/loyihalar' }),
    boshi: { kanallar: [channel('k-bor')] },
    view: () => <UstaWizard yaratildi={() => {}} yop={() => {}} />,
    yozadi: ['kanallar', [channel('k-bor'), channel('k-yangi')]],
    korinadi: () => optionValues('[data-usta-kanal]'),
    oldin: ['', 'k-bor'],
    keyin: ['', 'k-bor', 'k-yangi'],
  },
  "the first-project wizard's own-templates family": {
    host: () => ({ kalit_holati: () => keys, standart_joy: () => '/loyihalar' }),
    boshi: { kanallar: [channel('k-bor')] },
    view: () => <UstaWizard yaratildi={() => {}} yop={() => {}} />,
    yozadi: ['shablonlar', [ownTemplate]],
    korinadi: () => $('[data-usta-oila="oz"]') !== null,
    oldin: false,
    keyin: true,
  },
  "the channel form's templates": {
    host: () => ({ kalit_holati: () => keys }),
    view: () => <ChannelsScreen />,
    och: () => click('[data-kanal-yangi]'),
    yozadi: ['shablonlar', [ownTemplate]],
    korinadi: () => optionValues('select[name=shablon]').includes('o-tush'),
    oldin: false,
    keyin: true,
  },
  "the channel form's montage styles": {
    host: () => ({ kalit_holati: () => keys }),
    view: () => <ChannelsScreen />,
    och: () => click('[data-kanal-yangi]'),
    yozadi: ['uslublar', [{ id: 'o-kok', nom: "Ko'k", asos: 'marker' }]],
    korinadi: () => optionValues('select[name=montaj]').includes('o-kok'),
    oldin: false,
    keyin: true,
  },
  "the topics screen's channel choice": {
    host: () => ({ mavzular_oqi: stored('/d/mavzular.json', { versiya: 1, oz: [], tarix: [], quiz: [] }) }),
    view: () => <TopicsScreen loyihaYarat={() => {}} />,
    yozadi: ['kanallar', [channel('k-yangi')]],
    korinadi: () => optionValues('[data-mavzular] select').includes('k-yangi'),
    oldin: false,
    keyin: true,
  },
  "the size-comparison wizard's channel choice": {
    host: () => ({ standart_joy: () => '/loyihalar' }),
    view: () => <SizeWizard yarat={async () => papka} ochildi={() => {}} yop={() => {}} />,
    yozadi: ['kanallar', [channel('k-yangi')]],
    korinadi: () => optionValues('[data-kanal]'),
    oldin: [''],
    keyin: ['', 'k-yangi'],
  },
  "the editor's style choice of a text clip": {
    view: () => {
      const l = projectDoc({ kliplar: [matn('t1', 0, 1000)] });
      return <StyleChoice klip={clipOf(l, 't1')} tahrir={() => {}} qoy={(x) => x} />;
    },
    yozadi: ['uslublar', [{ id: 'o-kok', nom: "Ko'k", asos: 'marker' }]],
    korinadi: () => optionValues('[data-uslub-tanlov]').includes('o-kok'),
    oldin: false,
    keyin: true,
  },
  "the package export's library entries": {
    host: () => ({ versiya: () => '1.0', paket_hajm: () => ({ soni: 1, hajm: 1000 }), fayl_izi: () => ({ hajm: 10 }) }),
    view: () => <PackageExportDialog papka={papka} loyiha={project} yop={() => {}} />,
    yozadi: ['kanallar', [channel('k-yangi')]],
    korinadi: () => $('[data-pk=global]')?.textContent,
    oldin: '—',
    keyin: uiText('pk.kanal'),
  },
  "the outside speech studio's voice from the channel": {
    view: () => <StudioVoicePanel loyiha={project} papka={papka} skript="Birinchi gap." qosh={() => {}} bloklar={() => {}} tashlangan={null} />,
    yozadi: ['kanallar', [channel('k-yangi', { ovozManba: 'gemini', ovozNomi: 'Puck' })]],
    korinadi: () => ($('[data-studio-ovoz]') as HTMLSelectElement | null)?.value,
    oldin: 'Kore',
    keyin: 'Puck',
  },
  "the character reference offer's templates": {
    host: () => ({ ssenariy_oqi: () => JSON.parse(JSON.stringify(storyWork('o-tush', 'xudili'))) }),
    view: () => {
      const file = promptQueueText(storyWork('psixologiya', 'xudili'), psixologiya, project, []).replace(/\[P1 nom=[^\]]*\][\s\S]*?(?=\[S001)/, '');
      return <CharacterReferenceOffer papka={papka} loyiha={project} promptlar={file} />;
    },
    yozadi: ['shablonlar', [ownTemplate]],
    korinadi: () => $('[data-qahramon-taklif]') !== null,
    oldin: false,
    keyin: true,
  },
  "the language copy window's channels": {
    host: () => ({ kalit_holati: () => keys }),
    view: () => <LanguageCopyWindow papka={papka} loyiha={{ ...project, kanalId: null }} yop={() => {}} och={() => {}} />,
    yozadi: ['kanallar', [channel('k-yangi', { til: 'en' })]],
    korinadi: () => optionValues('[data-nx-til="en"] select').includes('k-yangi'),
    oldin: false,
    keyin: true,
  },
  "the quiz studio's picture styles": {
    host: () => {
      const start = addQuestions(newQuizDoc({ tur: 'bilim' }), [{ savol: 'Eng katta sayyora qaysi?', variantlar: ['Yupiter', 'Mars', 'Venera', 'Yer'], togri: 0, izoh: '', rasm: '' }]).ish;
      return {
        aqlli_oqi: (a) => (a.nom === 'quiz.json' ? stored(`${papka}/aqlli/quiz.json`, serializeQuizDoc({ ...start, tasdiqlandi: true }))(a) : null),
        kalit_holati: () => keys,
        loyiha_oqi: stored(`${papka}/loyiha.json`, JSON.parse(JSON.stringify(project))),
      };
    },
    view: () => <QuizStudio papka={papka} kanal={null} yozishBilan={false} montajOch={() => {}} orqaga={() => {}} />,
    yozadi: ['shablonlar', [ownTemplate]],
    korinadi: () => optionValues('[data-rasm-uslub]').includes('o-tush'),
    oldin: false,
    keyin: true,
  },
  "the script screen's story cast": {
    host: () => ({
      ssenariy_oqi: stored(`${papka}/ssenariy.json`, JSON.parse(JSON.stringify(storyWork('psixologiya', 'o-ali')))),
      loyiha_oqi: stored(`${papka}/loyiha.json`, JSON.parse(JSON.stringify(project))),
      mavzular_oqi: stored('/d/mavzular.json', { versiya: 1, oz: [], tarix: [], quiz: [] }),
      kalit_holati: () => keys,
    }),
    view: () => {
      saveView('kengaytirilgan');
      return <ScriptScreen papka={papka} loyiha={project} loyihaOzgardi={() => {}} orqaga={() => {}} keyingi={() => {}} />;
    },
    yozadi: ['personajlar', [ali]],
    // The cast's character is found: its reference name shows beside it.
    korinadi: () => $('[data-qahramon="MAIN"] .qh-flow')?.textContent,
    oldin: '',
    keyin: uiText('personaj.flowNomi', { nom: 'P-o-ali-ref' }),
  },
  "the assistant's style list": {
    host: assistantHost,
    view: () => <AssistantStyles />,
    yozadi: ['uslublar', [{ id: 'o-kok', nom: "Ko'k", asos: 'marker' }]],
    korinadi: () => $$('[data-chat-uslublar] li').some((e) => e.textContent === 'o-kok'),
    oldin: false,
    keyin: true,
  },
  "the subtitle gallery's recommendation from the channel": {
    view: gallery,
    yozadi: ['kanallar', [channel('k-yangi', { til: 'en', subtitr: 'ramkali' })]],
    korinadi: recommended,
    oldin: 'youtube',
    keyin: 'qora-plashka',
  },
  "the assembly dialog's language from the channel": {
    host: assemblyHost,
    boshi: { kanallar: [channel('k-yangi', { til: 'ru' })] },
    view: assembly,
    yozadi: ['kanallar', [channel('k-yangi', { til: 'en' })]],
    korinadi: () => ($('[data-yigish-til]') as HTMLSelectElement | null)?.value,
    oldin: 'ru',
    keyin: 'en',
  },
};

describe('a library list another page writes while the view is open', () => {
  it.each(Object.entries(rows))('%s shows it', async (_nom, r) => {
    lib = new FakeLibrary(r.boshi);
    more = r.host?.() ?? {};
    mount(r.view());
    await settle();
    r.och?.();
    await settle();
    expect(r.korinadi()).toEqual(r.oldin);
    lib.writeElsewhere(...r.yozadi);
    await settle();
    expect(r.korinadi()).toEqual(r.keyin);
  });
});

/** A choice the user makes in a select. */
function choose(selector: string, value: string): void {
  const el = $(selector) as HTMLSelectElement;
  act(() => {
    el.value = value;
    el.dispatchEvent(new Event('change', { bubbles: true }));
  });
}

const selected = (selector: string) => ($(selector) as HTMLSelectElement | null)?.value;
/** The wizard's line of what it will use: template, length, language, channel. */
const summary = () => {
  const [oldi, keyin] = uiText('usta.standart', { royxat: '\u0000' }).split('\u0000') as [string, string];
  const matn = $('[data-usta-standart]')?.textContent ?? '';
  return matn.slice(oldi.length, matn.length - keyin.length).split(' · ');
};

interface HeldRow {
  host?: () => typeof more;
  boshi: Partial<Record<LibraryDocKey, unknown[]>>;
  view: () => ReactElement;
  /** The user's choice. */
  tanla: () => void;
  korinadi: () => unknown;
  /** Another page reorders the list and adds to it, then removes the chosen entry; what shows after each. */
  qayta: [LibraryDocKey, unknown[], unknown];
  ochirildi: [LibraryDocKey, unknown[], unknown];
}

const wizardHost = () => ({ kalit_holati: () => keys, standart_joy: () => '/loyihalar' });
const wizard = () => <UstaWizard yaratildi={() => {}} yop={() => {}} />;

const heldRows: Record<string, HeldRow> = {
  "the first-project wizard's channel": {
    host: wizardHost,
    boshi: { kanallar: [channel('k-bor'), channel('k-ikki')] },
    view: wizard,
    tanla: () => choose('[data-usta-kanal]', 'k-ikki'),
    korinadi: () => [selected('[data-usta-kanal]'), summary()[3]],
    qayta: ['kanallar', [channel('k-uch'), channel('k-ikki'), channel('k-bor')], ['k-ikki', 'Kanal k-ikki']],
    ochirildi: ['kanallar', [channel('k-uch'), channel('k-bor')], ['', uiText('loyiha.kanalYoq')]],
  },
  "the first-project wizard's own template": {
    host: wizardHost,
    boshi: { kanallar: [channel('k-bor')], shablonlar: [ownTemplate] },
    view: wizard,
    tanla: () => click('[data-usta-oila="oz"]'),
    korinadi: () => summary()[0],
    qayta: ['shablonlar', [{ ...ownTemplate, id: 'o-boshqa', nom: 'Boshqa' }, ownTemplate], ownTemplate.nom],
    // The channel's template, the default one, takes its place.
    ochirildi: ['shablonlar', [{ ...ownTemplate, id: 'o-boshqa', nom: 'Boshqa' }], psixologiya.nom],
  },
  "the topics screen's channel": {
    host: () => ({ mavzular_oqi: stored('/d/mavzular.json', { versiya: 1, oz: [], tarix: [], quiz: [] }) }),
    boshi: { kanallar: [channel('k-bor'), channel('k-ikki')] },
    view: () => <TopicsScreen loyihaYarat={() => {}} />,
    tanla: () => choose('[data-mavzular] select', 'k-ikki'),
    korinadi: () => selected('[data-mavzular] select'),
    qayta: ['kanallar', [channel('k-uch'), channel('k-ikki'), channel('k-bor')], 'k-ikki'],
    ochirildi: ['kanallar', [channel('k-uch'), channel('k-bor')], ''],
  },
  "the size-comparison wizard's channel": {
    host: () => ({ standart_joy: () => '/loyihalar' }),
    boshi: { kanallar: [channel('k-bor'), channel('k-ikki')] },
    view: () => <SizeWizard yarat={async () => papka} ochildi={() => {}} yop={() => {}} />,
    tanla: () => choose('[data-kanal]', 'k-ikki'),
    korinadi: () => selected('[data-kanal]'),
    qayta: ['kanallar', [channel('k-uch'), channel('k-ikki'), channel('k-bor')], 'k-ikki'],
    ochirildi: ['kanallar', [channel('k-uch'), channel('k-bor')], ''],
  },
  "the script screen's cast character": {
    host: rows["the script screen's story cast"]!.host,
    boshi: { personajlar: [ali] },
    view: rows["the script screen's story cast"]!.view,
    tanla: () => {},
    korinadi: () => [$('[data-qahramon="MAIN"] .qh-flow')?.textContent, ($('[data-qahramon="MAIN"] [data-qahramon-personaj]') as HTMLSelectElement | null)?.selectedOptions[0]?.textContent],
    qayta: ['personajlar', [{ ...ali, id: 'o-vali', nom: 'Vali' }, ali], [uiText('personaj.flowNomi', { nom: 'P-o-ali-ref' }), 'Ali']],
    ochirildi: ['personajlar', [{ ...ali, id: 'o-vali', nom: 'Vali' }], ['', uiText('qahramon.topilmadi')]],
  },
};

describe('a chosen entry of a list another page rewrites', () => {
  it.each(Object.entries(heldRows))('%s stays chosen by its id, and gives way to none once removed', async (_nom, r) => {
    lib = new FakeLibrary(r.boshi);
    more = r.host?.() ?? {};
    mount(r.view());
    await settle();
    r.tanla();
    await settle();
    for (const [k, list, kutiladi] of [r.qayta, r.ochirildi]) {
      lib.writeElsewhere(k, list);
      await settle();
      expect(r.korinadi()).toEqual(kutiladi);
    }
  });
});

describe('a default another page changes while the view is open', () => {
  it("the assembly dialog's language the user picked stays, and one left alone follows the channel", async () => {
    lib = new FakeLibrary({ kanallar: [channel('k-yangi', { til: 'ru' })] });
    more = assemblyHost();
    mount(assembly());
    await settle();
    const til = () => selected('[data-yigish-til]');
    expect(til()).toBe('ru');
    lib.writeElsewhere('kanallar', [channel('k-yangi', { til: 'en' })]);
    await settle();
    expect(til()).toBe('en');
    choose('[data-yigish-til]', 'tr');
    lib.writeElsewhere('kanallar', [channel('k-yangi', { til: 'kk' })]);
    await settle();
    expect(til()).toBe('tr');
  });
});
