import { existsSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { basename, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

// The stylesheet is read as text: each style rule with its selectors, the at-rule conditions around it
// and its declarations. The sheet uses no nesting, so a brace walker that skips comments and strings is
// enough to see it the way the browser does.

interface Rule {
  file: string;
  selectors: string[];
  /** The enclosing at-rule preludes, outermost first, with blanks removed: "@media(width<=767px)". */
  media: string;
  decls: Map<string, string>;
  body: string;
}

const folder = fileURLToPath(new URL('.', import.meta.url));

function squeeze(text: string): string {
  return text.replace(/\s+/g, ' ').trim();
}

function parseDeclarations(body: string): Map<string, string> {
  const decls = new Map<string, string>();
  for (const part of body.split(/;(?=(?:[^"']|"[^"]*"|'[^']*')*$)/)) {
    const colon = part.indexOf(':');
    if (colon < 0) continue;
    decls.set(part.slice(0, colon).trim(), squeeze(part.slice(colon + 1)));
  }
  return decls;
}

function parseRules(css: string, file: string): Rule[] {
  const text = css.replace(/\/\*[\s\S]*?\*\//g, '');
  const rules: Rule[] = [];
  const stack: string[] = [];
  let start = 0;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (c === '"' || c === "'") {
      i = text.indexOf(c, i + 1);
      continue;
    }
    if (c === ';' && stack.length === 0) start = i + 1;
    if (c === '{') {
      stack.push(squeeze(text.slice(start, i)));
      start = i + 1;
    } else if (c === '}') {
      const prelude = stack.pop() ?? '';
      const body = text.slice(start, i);
      const inKeyframes = stack.some((p) => p.startsWith('@keyframes'));
      if (!prelude.startsWith('@') && !inKeyframes && !body.includes('{')) {
        rules.push({
          file,
          selectors: prelude.split(/,(?![^(]*\))/).map(squeeze),
          media: stack.map((p) => p.replace(/\s+/g, '')).join(' '),
          decls: parseDeclarations(body),
          body,
        });
      }
      start = i + 1;
    }
  }
  return rules;
}

// The sheet is index.css's imports in cascade order; each stylesheet lives beside its screens.
const indexText = readFileSync(folder + 'index.css', 'utf8').replace(/\/\*[\s\S]*?\*\//g, '');
const imports = [...indexText.matchAll(/@import "(\.[^"]+\.css)";/g)].map((m) => m[1]);
const sheet = imports.flatMap((yol) => parseRules(readFileSync(join(folder, yol), 'utf8'), basename(yol)));
const allSelectors = sheet.flatMap((rule) => rule.selectors).join('\n');

/** The declarations of the rules that list exactly this selector under exactly this condition, later rules winning. */
function declared(selector: string, media = ''): Map<string, string> {
  const found = new Map<string, string>();
  for (const rule of sheet) {
    if (rule.media !== media || !rule.selectors.includes(selector)) continue;
    for (const [name, value] of rule.decls) found.set(name, value);
  }
  return found;
}

const light = ':root[data-mavzu=yorug]';
const systemLight = ':root[data-mavzu=tizim]';
const systemLightMedia = '@media(prefers-color-scheme:light)';

// Token, dark value, light value (null: the light themes keep the dark value), and whether "tizim" takes the light value.
const tokens: [string, string, string | null, boolean][] = [
  ['--asosiy', '#22c3d3', null, true],
  ['--asosiy-matn', '#03191c', null, true],
  ['--urgu-matn', 'var(--asosiy)', 'color-mix(in srgb, var(--asosiy) 58%, #000)', true],
  ['--urgu-fon', 'color-mix(in srgb, var(--asosiy) 16%, transparent)', 'color-mix(in srgb, var(--asosiy) 14%, transparent)', true],
  ['--fon', '#0e0f12', '#f3f4f6', true],
  ['--yuza', '#17181c', '#fff', true],
  ['--yuza-2', '#202126', '#f0f1f4', true],
  ['--yuza-3', '#2a2b31', '#e5e7eb', true],
  ['--chiziq', '#2a2c32', '#e1e4e9', true],
  ['--chiziq-kuchli', '#3a3c44', '#cdd1d8', true],
  ['--matn', '#e8e9ed', '#16181d', true],
  ['--xira', '#8e929d', '#646b78', true],
  ['--qizil', '#f06a6c', '#c62828', true],
  ['--yashil', '#3ecf8e', '#1b7f4b', true],
  ['--sariq', '#e8b04b', '#a15c00', true],
  ['--tanlov', '#fff', '#111827', true],
  ['--tanlov-ichki', '#0000008c', '#ffffffe6', true],
  ['--oqcha', '#fff', '#111827', true],
  ['--ekran-fon', '#000', '#101114', true],
  ['--fon-qoplama', '#0009', '#00000073', true],
  ['--soya', '0 16px 40px #00000080, 0 0 0 1px #ffffff0a', '0 16px 40px #1012182e, 0 0 0 1px #1012180f', true],
  ['--klip-media', '#17666e', null, true],
  ['--klip-matn', '#a35a26', null, true],
  ['--klip-shakl', '#9c3f5c', null, true],
  ['--klip-ovoz', '#2b5cab', null, true],
  ['--klip-sfx', '#6a4bb0', null, true],
  ['--klip-musiqa', '#2d7a4d', null, true],
  ['--r-kichik', '5px', null, true],
  ['--r', '9px', null, true],
  ['--r-katta', '16px', null, true],
  ['--otish-vaqti', '.14s', null, true],
  ['--binafsha-gradient', 'linear-gradient(135deg, #7b6dff 0%, #635bff 55%, #5146e6 100%)', null, true],
  ['--nur', '0 6px 22px #635bff59', '0 6px 18px #635bff40', false],
  ['--shisha', 'color-mix(in srgb, var(--yuza) 72%, transparent)', 'var(--yuza)', false],
  ['--shisha-chiziq', '#ffffff12', 'var(--chiziq)', false],
];

describe('design tokens', () => {
  const dark = declared(':root');
  const yorug = declared(light);
  const tizim = declared(systemLight, systemLightMedia);

  it.each(tokens)('%s holds its dark value on the root and its light value in the light themes', (name, darkValue, lightValue, followsSystem) => {
    expect(dark.get(name)).toBe(darkValue);
    expect(yorug.get(name)).toBe(lightValue ?? undefined);
    expect(tizim.get(name)).toBe(followsSystem ? (lightValue ?? undefined) : undefined);
  });

  it('declares no token outside the table, and the light themes switch native controls to light', () => {
    const known = new Set(tokens.map(([name]) => name));
    for (const block of [dark, yorug, tizim]) {
      const custom = [...block.keys()].filter((name) => name.startsWith('--'));
      expect(custom.filter((name) => !known.has(name))).toEqual([]);
    }
    expect(dark.get('color-scheme')).toBe('dark');
    expect(yorug.get('color-scheme')).toBe('light');
    expect(tizim.get('color-scheme')).toBe('light');
    expect(dark.get('font-family')).toBe('"Onest Variable", "Segoe UI", system-ui, sans-serif');
    expect(dark.get('font-size')).toBe('14px');
  });

  it('leaves a missing or "qorongi" theme without a rule of its own', () => {
    expect(allSelectors).not.toMatch(/data-mavzu=["']?qorongi/);
  });
});

describe('typeface', () => {
  const fontCss = readFileSync(
    createRequire(import.meta.url).resolve('@fontsource-variable/onest/wght.css'),
    'utf8',
  );
  const faces = [...fontCss.matchAll(/@font-face\s*{([^}]*)}/g)].map((m) => parseDeclarations(m[1]));

  it('imports the variable face before any rule of the sheet', () => {
    expect(indexText.trim().split('\n')[0]).toBe('@import "@fontsource-variable/onest/wght.css";');
    // Every other line of the index imports one stylesheet of the page, each once, and it exists.
    const lines = indexText.trim().split('\n').slice(1).filter((l) => l.trim() !== '');
    expect(lines).toEqual(imports.map((yol) => `@import "${yol}";`));
    expect(new Set(imports.map((yol) => basename(yol))).size).toBe(imports.length);
    expect(imports.filter((yol) => !existsSync(join(folder, yol)))).toEqual([]);
  });

  // Ranges as the font package writes them (with leading zeros); the math and symbols subsets are its own.
  it.each<[string, string | null]>([
    ['onest-cyrillic-ext-wght-normal', 'U+0460-052F,U+1C80-1C8A,U+20B4,U+2DE0-2DFF,U+A640-A69F,U+FE2E-FE2F'],
    ['onest-cyrillic-wght-normal', 'U+0301,U+0400-045F,U+0490-0491,U+04B0-04B1,U+2116'],
    ['onest-math-wght-normal', null],
    ['onest-symbols-wght-normal', null],
    [
      'onest-vietnamese-wght-normal',
      'U+0102-0103,U+0110-0111,U+0128-0129,U+0168-0169,U+01A0-01A1,U+01AF-01B0,U+0300-0301,U+0303-0304,U+0308-0309,U+0323,U+0329,U+1EA0-1EF9,U+20AB',
    ],
    [
      'onest-latin-ext-wght-normal',
      'U+0100-02BA,U+02BD-02C5,U+02C7-02CC,U+02CE-02D7,U+02DD-02FF,U+0304,U+0308,U+0329,U+1D00-1DBF,U+1E00-1E9F,U+1EF2-1EFF,U+2020,U+20A0-20AB,U+20AD-20C0,U+2113,U+2C60-2C7F,U+A720-A7FF',
    ],
    [
      'onest-latin-wght-normal',
      'U+0000-00FF,U+0131,U+0152-0153,U+02BB-02BC,U+02C6,U+02DA,U+02DC,U+0304,U+0308,U+0329,U+2000-206F,U+20AC,U+2122,U+2191,U+2193,U+2212,U+2215,U+FEFF,U+FFFD',
    ],
  ])('declares %s in its place as one variable swap face', (file, range) => {
    const order = faces.findIndex((face) => face.get('src')?.includes(`/${file}.woff2`));
    expect(faces).toHaveLength(7);
    expect(order).toBeGreaterThanOrEqual(0);
    const face = faces[order];
    expect(file).toBe(
      [
        'onest-cyrillic-ext-wght-normal',
        'onest-cyrillic-wght-normal',
        'onest-math-wght-normal',
        'onest-symbols-wght-normal',
        'onest-vietnamese-wght-normal',
        'onest-latin-ext-wght-normal',
        'onest-latin-wght-normal',
      ][order],
    );
    expect(face.get('font-family')).toBe("'Onest Variable'");
    expect(face.get('font-style')).toBe('normal');
    expect(face.get('font-weight')).toBe('100 900');
    expect(face.get('font-display')).toBe('swap');
    expect(face.get('src')).toContain("format('woff2-variations')");
    if (range) expect(face.get('unicode-range')).toBe(range);
  });

  it('publishes a math subset of 79 ranges from U+302-303 to the Arabic mathematical block', () => {
    const ranges = faces[2].get('unicode-range')!.split(',');
    expect(ranges).toHaveLength(79);
    expect([ranges[0], ranges.at(-2), ranges.at(-1)]).toEqual(['U+0302-0303', 'U+1D400-1D7FF', 'U+1EE00-1EEFF']);
  });
});

// Every class that a screen emits must have its rule; a family that goes missing shows here by name.
const families: Record<string, string> = {
  'buttons': 'tugma asosiy-tugma xavfli tasdiq yoqilgan ss-kichik ik-tugma matn-havola hammasi segment aylan',
  'cards, layout and text':
    'karta muqova-rasm royxat kanal sarlavha amallar ek-amallar ustun panjara joy maydon hisob bolim-sarlavha bolim-bosh bosh-holat izoh xabar xato ogoh ogoh-matn ek-ogoh belgi yashil xato-belgi namuna toza yol yol-qism boblar vaqt qidiruv ek-chiziq',
  'dialog': 'm-yordam-fon oyna oyna-bosh oyna-tana ek-oyna dk-oyna aq-oyna yg-oyna seo-oyna keng sh-oyna mg-oyna rn-oyna re-oyna tn-oyna video-oyna pk-oyna usta-qahramon-oyna kalit-otdi tiklandi',
  'app shell':
    'ilova tola yon yon-yigish yon-fon brend-blok brend-belgi logo ikonka brend-matn brend-nomi nav-guruh nav-sarlavha nav faol nav-yorliq nav-yigiq ochiq nav-admin lt-eslatma yangi-versiya yc-yon api-karta asosiy bolim-qobiq pastki-menyu pm-tugma',
  'root hooks': 'mavzu-almashmoqda shishasiz ajrat-eni ajrat-boyi varaq-media varaq-xususiyat',
  'home page':
    'bosh-tepa tezkor tezkor-tugma tezkor-harf uzun tezkor-xato kun-goya kun-goya-ikonka kun-goya-matn kun-goya-boshqa kun-goya-yarat tepa-amallar tepa-xabar tepa-qongiroq tepa-nuqta tepa-royxat muhim hero hero-chap hero-belgi hero-nuqta hero-sarlavha hero-urgu hero-izoh hero-forma hero-maydon hero-matnlar hero-pastki hero-tugma format-tanlov hero-kiritish hero-olchov hero-kursor hero-oxirgi hero-oxirgi-harf muqovasiz hero-oxirgi-ijro hero-oxirgi-vaqt hero-oxirgi-belgi hero-oxirgi-past hero-video yt-kichik video-pleyer video-yt video-kutish video-past jarayon-qator jarayon-strelka jarayon-qadam jarayon-ikonka jarayon-eslatma hero-bezak',
  'first-run tour': 'tn tn-ikonka tn-nuqtalar tn-otkaz',
  'update and About panels': 'yangilanish-izoh lt-royxat lt-nom lt-litsenziya lt-tur lt-matn haqida-jamoa',
  'projects home':
    'bosh bosh-loyihalar bosh-loyihalar-bosh loyiha-tor loyiha-karta loyiha-karta-och loyiha-muqova loyiha-muqova-harf loyiha-belgi loyiha-ijro loyiha-karta-nom loyiha-karta-meta loyiha-karta-olib loyiha-yangi loyiha-yangi-ikonka usullar usullar-qator usul usul-ikonka tor',
  'project style and channel': 'm-uslub m-uslub-panel m-kanal',
  'preview player': 'm-ekran-joy m-ekran n16 n9 m-ekran-ust m-zona m-vaqt m-vaqt-joriy m-vaqt-jami p-boshqaruv p-ijro p-ong p-sifat p-maslahat m-kadr butun',
  'on-frame handles': 'ku ku-ramka ku-tutqich cn cs ce cw ku-burish ku-chiziq tik yotiq',
  'export dialog': 'ek-panjara ek-fayl ek-qator ek-yol ek-suv',
  'editor frame':
    'montaj m-asboblar m-chap m-ong m-orqaga m-nom m-saqlash tayyor m-guruh m-ai m-eksport m-ajratgich yorliq m-kop m-kop-fon m-kop-menyu m-kop-amallar m-yuqori m-ajrat eni boyi m-kadr m-panel-bosh m-kadr-ichi m-xususiyat chat m-xus-tablar m-xus-ichi m-taymlayn m-tasboblar m-yolak-qosh m-oxiri m-klaviatura m-faqat-tor m-xato m-xabar m-sudrov m-qadam m-qadam-son m-qadam-izoh m-qadam-tugmalar m-yorit ai-suzuvchi yordam-oyna',
  'editor sheets': 'm-varaq m-varaq-bosh m-varaq-tutqich m-varaq-fon m-varaq-tugmalar m-varaq-ajratgich m-varaq-media m-varaq-xususiyat',
  'media panel':
    'mp mp-tablar mp-tab mp-qosh mp-sarlavha mp-amal mp-amal-ikonka mp-amal-matn mp-shakllar mp-shakl mp-shakl-rang mp-bosh mp-bosh-matn mp-turlar mp-tur mp-avto mp-avto-sarlavha mp-avto-balandlik mp-kutubxona-filtr mp-kutubxona-ichi mp-kutubxona mp-band mp-band-nom mp-royxat mp-guruhlar mp-guruh-nom mp-karta tanlangan yoq mp-rasm mp-belgi mp-ishlatilgan mp-uzunlik mp-otish mp-tasodifiy mp-nom mp-yetishmaydi mp-amallar mp-musiqa-tanlov mp-rasm-chiz mp-qosh-tugma',
  'ready-made looks and sound controls': 'hk-guruhlar hk-royxat hk-karta st-guruhlar st-royxat st-belgi m-tayyorlar m-matn-korinish m-ovoz m-musiqa-tolqin m-diktor',
  'inspector controls': 'u-panel u-bolimlar u-bolim u-ikki u-qator u-nuqta',
  'timeline':
    't t-qobiq t-siljitish t-surgich t-siljitish-oqcha t-ichki t-olchagich-qator t-burchak t-olchagich t-belgi t-bob t-bosh-izoh t-qator yashirin tur-video tur-sfx tur-musiqa t-lane t-yolak-bosh t-yolak-tur t-yolak-nom t-ikonka t-klip matn shakl ovoz bor-rasm qulf t-klip-lenta t-klip-nom t-tolqin t-pasayish t-fade kirish chiqish t-nuqta t-klip-harakat t-klip-ovoz t-chet chap ong t-otish t-oqcha t-yopish t-ramka',
  'smart montage': 'aq-sozlama aq-turlar aq-son aq-tugmalar aq-qolda aq-bob aq-javob aq-royxat aq-qator aq-belgi aq-vaqt aq-matn aq-kutish',
  'assembly and scene matching': 'yg-reja yg-bolim yg-royxat yg-ovoz yg-nom yg-til yg-holat fm-bolim fm-royxat fm-qator fm-rasm fm-manba dk-jimlik',
  'API keys': 'kalit kalit-bosh kalit-qator kalit-royxat kalit-raqam kalit-sinov',
  'chat panel':
    'ch-panel ch-bosh ch-korsatmalar ch-korsatma ch-x ch-xabarlar ch-xabar men ai ch-natija ch-qaytar ch-taklif ch-taklif-narx ch-maslahatlar ch-maslahat tugagan ch-tekshiruv ch-tekshiruv-qator ch-yozish ch-qolda ch-tugmalar',
  'usage card': 'api-bosh api-belgi api-yangila api-olchov api-qator api-nom api-qiymat api-bar xavf api-xato',
  'template and character cards': 'sh-tor sh-karta sh-karta-och sh-muqova kichik sh-muqova-ikonka sh-yarat sh-karta-tana sh-karta-nom sh-karta-tavsif sh-karta-meta sh-karta-amallar sh-tanlangan tur-kadr',
  'channel logo, characters, styles': 'kanal-logo kanal-logo-rasm qh-turlar uslub-namuna',
  'script screen':
    'ss-qator ss-amal ss-kutish ss-qidiruv ss-mavzu ss-oddiy ss-oddiy-amal ss-goyalar ss-goya ss-joylash ss-buzuq ss-sarlavha ss-boblar ss-bob ss-hikoya ss-hikoya-qism ss-personaj ss-joylar ss-joy ss-skript ss-jadval ss-yoq ss-manbalar ss-sahna-bolim ss-sahnalar ss-tur hero ss-sahna-matn ss-sahna-tahrir ss-sozlar ss-soz ss-kichik-sarlavha ss-prompt ss-prevyu ss-prevyu-matn katta',
  'check results': 'mh-bolim mh-model mh-royxat mh-kamchilik jiddiy mh-bosh mh-iqtibos mh-taklif mh-xulosa mh-tuzat',
  'repetition check and studio voice': 'takror-royxat takror-foiz takror-belgi takror-ai takror-ai-yoq dk-studio dk-vaqt',
  'publishing texts': 'seo-bolim seo-sarlavha seo-sabab seo-son seo-qisqa seo-tayyor seo-boblar seo-ogoh seo-nusxa',
  'thumbnails': 'pv-variantlar pv-shablonlar pv-bolim pv-canvas pv-matn pv-surgich pv-eksport pv-prompt pv-prompt-matn pv-ball pv-takliflar pv-taklif pv-baho',
  'video-service mock-up':
    'yt-bolim yt-ajratgich yt-juft yt-juft-ogoh yt-sahna yt-royxat yt-kartochka bizniki yt-shorts yt-rasm-joy yt-rasm yt-belgi yt-tana yt-avatar yt-matn yt-sarlavha bir yt-meta yt-kul-qator qisqa oq yt-kanal-qator yt-tavsif yt-ustki pleyer yt-uch yt-obuna yt-tugmalar yt-bosh yt-telefon yt-yon yt-qidiruv yt-shortsQator yt-shortsTelefon yt-shortsPleyer yt-qorongi',
  'automatic mode': 'av-qadamlar av-qadam av-tayyor av-xato av-ish av-keyin av-holat av-korish-belgi av-batafsil av-hisob av-chiziq av-usul av-chiz-royxat',
  'copies in other languages': 'nx-tillar nx-qator nx-til nx-tayyor nx-songgi nx-moslash',
  'image-making method': 're-kartalar re-karta re-karta-bosh re-belgi re-sabab re-panel re-qadamlar re-kengaytma',
  'first-project wizard':
    'usta usta-ai usta-ai-tanlov usta-ai-royxat usta-ai-mavzu usta-qadamlar usta-savollar usta-tayyorlik usta-raqam usta-mavzu usta-goya usta-chiplar usta-chip usta-qator usta-sozlamalar usta-qolda-uzunlik usta-format-til usta-til qz-usta-til usta-shablonlar usta-oilalar usta-shablon usta-qahramon-kartalar usta-yangi-qahramon usta-shablon-nom usta-shablon-tavsif usta-belgi usta-qoshimcha usta-standart usta-pastki usta-boshla usta-shart usta-shart-bosh usta-belgi-holat usta-shart-forma usta-shart-yordam usta-boshqa-davom',
  'road map and progress':
    'yx yx-qadamlar yx-qadam yx-tayyor yx-jarayonda yx-kutmoqda joriy yx-belgi yx-ikonka yx-matn yx-tugmalar yx-izoh yx-almash yx-menyu yx-menyu-ichi yc yc-qadamlar yc-q jarayonda otkazildi yc-belgi yc-pastki yc-joriy',
  'topic gallery':
    'mg mg-boshqaruv mg-qidiruv mg-toifalar mg-toifa mg-son mg-ai mg-tor mg-karta ishlatilgan oz mg-karta-och mg-muqova mg-muqova-ikonka mg-toifa-belgi mg-karta-tana mg-karta-nom mg-karta-ilgak mg-shablon mg-oz-holat',
  'story cast': 'qh-qator qh-rol qh-muqova qh-flow qh-sahna',
  'voices page': 'ovozlar ov-namuna ov-namuna-bosh ov-xizmat ov-tor ov-karta ov-karta-bosh ov-belgi ov-matn ov-kanallar ov-kanal-belgi ov-audio ov-amallar ov-kalitsiz ov-kanal-royxat',
  'narration panels': 'dk-tinglash dk-subtitr dk-til dk-sarlavha dk-tugmalar dk-tanlov dk-royxat dk-qator dk-raqam dk-nom dk-holat dk-skript dk-tayyor dk-zaxira dk-zaxira-taklif',
  'assistant window':
    'fy fy-bosh fy-ustida fy-chiziq fy-amallar fy-maslahat fy-joriy fy-joriy-bosh fy-prompt fy-xabar fy-tanlov fy-royxat fy-qator ustida fy-belgi fy-qisqa fy-id fy-namunalar fy-namuna fy-toplam fy-toplamlar fy-toplam-karta fy-toplam-idlar fy-toplam-qadamlar fy-papkasiz fy-tz-eski fy-moslash fy-m-royxat fy-m-qator shubhali sahnasiz fy-m-matn fy-m-nom fy-qadamlar fy-qadam fy-boshqa',
  'image queue': 'rn-royxat rn-chizilmoqda rn-tekshirilmoqda rn-tayyor rn-tekshiring rn-xato rn-bor rn-promptsiz',
  'quiz and size studios':
    'qz-turlar qz-tur qz-yonal qz-yonal-bosh qz-yonal-matn qz-shablonlar qz-shablon qz-belgilar qz-sorov qz-royxat qz-savol qz-bosh qz-amallar qz-matn qz-variantlar qz-variant togri qz-rasm qz-panel qz-mavzu-tanlov qz-kartalar qz-korish qz-korish-royxat qz-bosqichlar qz-bosqich qz-sozlama-qisqa qz-batafsil',
  'size comparison': 'ol-obyekt ol-tasdiq ol-qator ol-olcham-ichi ol-chiziq ol-kesiklar ol-kesik eski ol-kesik-bosh ol-kesik-rasmlar ol-sezgirlik ol-kesik-amallar ol-kesik-fon katak soya-fon',
  'Shorts dialog':
    'sh-ai sh-gaplar-bosh sh-gap-royxat sh-gap hook sh-gap-belgi sh-gap-vaqt sh-gap-matn sh-hook-belgi sh-boshiga sh-royxat sh-kadr sh-namuna sh-namuna-fon sh-namuna-rasm',
  'format covers': 'tur-muqova tur-muqova-belgi tur-muqova-variantlar tur-muqova-ustunlar',
  'package dialogs': 'pk-tanlov pk-jarayon pk-royxat',
};

describe('class families', () => {
  it.each(Object.entries(families))('every class of the %s family has a rule', (_family, classes) => {
    const missing = classes.split(' ').filter((name) => !new RegExp(`\\.${name}(?![\\w-])`).test(allSelectors));
    expect(missing).toEqual([]);
  });
});

describe('colours come from the tokens', () => {
  const literal = /#[0-9a-f]{3,8}\b|\b(?:rgba?|hsla?)\(|(?<![\w-])(?:white|black)(?![\w-])/gi;

  // The shell's own rules that the visual system gives a fixed colour: white on the violet gradient or
  // on red, the contact button's colour, the section area's faint glows and the toast's shadow.
  const fixed: [string, string[]][] = [
    ['.tugma.asosiy-tugma', ['#fff']],
    ['.tugma.tasdiq', ['#fff']],
    ['.nav.faol', ['#fff']],
    ['.nav.nav-admin', ['#26a5e4', '#26a5e41f', '#26a5e438']],
    ['.asosiy', ['#635bff24', '#0000', '#a5f3fc0d']],
    ['.kalit-otdi', ['#00000040']],
  ];

  it.each(['asos.css', 'komponentlar.css', 'dialog.css', 'qobiq.css', 'tanishuv.css', 'litsenziya.css'])(
    'the rules of %s write no colour of their own',
    (file) => {
      const strays: string[] = [];
      for (const rule of sheet.filter((r) => r.file === file && !r.selectors.some((s) => s.startsWith(':root')))) {
        const allowed = fixed.filter(([sel]) => rule.selectors.some((s) => s.startsWith(sel))).flatMap(([, c]) => c);
        for (const found of [...rule.decls.values()].join(';').match(literal) ?? []) {
          if (!allowed.includes(found.toLowerCase())) strays.push(`${rule.selectors.join(', ')}: ${found}`);
        }
      }
      expect(strays).toEqual([]);
    },
  );
});

describe('layout, touch, motion and layers', () => {
  const phone = '@media(width<=767px)';
  const rail = '@media(768px<=width<=1099px)';
  const coarse = '@media(pointer:coarse)';
  const reduced = '@media(prefers-reduced-motion:reduce)';

  it.each<[string, string, string, string]>([
    // widths of the shell
    ['.yon', 'width', '224px', ''],
    ['.yon:not(.ochiq)', 'width', '64px', rail],
    ['.yon.ochiq', 'width', '260px', rail],
    ['.yon', 'width', 'min(300px, 86vw)', phone],
    ['.yon', 'transform', 'translateX(-105%)', phone],
    ['.yon.ochiq', 'transform', 'none', phone],
    ['.pastki-menyu', 'display', 'none', ''],
    ['.pastki-menyu', 'display', 'flex', phone],
    ['body:has(.m-yordam-fon) .pastki-menyu', 'display', 'none', phone],
    ['.asosiy', 'padding', '14px 12px calc(76px + env(safe-area-inset-bottom))', phone],
    ['.ilova', 'height', '100dvh', phone],
    ['.oyna', 'width', '100vw !important', phone],
    ['.oyna', 'height', '100dvh', phone],
    ['.u-ikki', 'grid-template-columns', '1fr', phone],
    ['.m-varaq-media', 'width', 'min(360px, 82vw)', '@media(width<=1099px)'],
    ['.m-varaq-media', 'transition', 'transform .18s ease-out, visibility 0s linear .18s', '@media(width<=1099px)'],
    ['.jarayon-eslatma', 'display', 'none', '@media(width<=1150px)'],
    ['.hero', 'grid-template-columns', 'minmax(0, 1fr)', '@media(width<=900px)'],
    // 44px targets for coarse pointers
    ['.tugma', 'min-height', '44px', coarse],
    ['.ik-tugma', 'width', '44px', coarse],
    ['.nav', 'min-height', '44px', coarse],
    ['select', 'min-height', '44px', coarse],
    ['.usta-chip', 'padding', '10px 16px', coarse],
    // motion
    ['.mavzu-almashmoqda *::after', 'transition', 'none !important', ''],
    ['.oyna', 'animation', 'oyna-kir .14s ease-out', ''],
    ['.oyna', 'animation', 'none', reduced],
    ['.hero-kursor', 'animation', 'none', reduced],
    ['.aylan', 'animation', 'aylan .9s linear infinite', ''],
    // stacking layers
    ['.kalit-otdi', 'z-index', '50', ''],
    ['.m-kadr.butun', 'z-index', '50', ''],
    ['.tepa-royxat', 'z-index', '40', ''],
    ['.yon.ochiq', 'z-index', '30', rail],
    ['.m-kop-menyu', 'z-index', '30', ''],
    ['.m-kop-fon', 'z-index', '29', ''],
    ['.pastki-menyu', 'z-index', '25', phone],
    ['.m-yordam-fon', 'z-index', '20', ''],
    ['.m-uslub-panel', 'z-index', '20', ''],
    ['.yx-menyu-ichi', 'z-index', '20', ''],
    ['.m-varaq-media', 'z-index', '16', '@media(width<=1099px)'],
    ['.m-sudrov', 'z-index', '15', ''],
    ['.ai-suzuvchi', 'z-index', '12', ''],
  ])('%s sets %s to %s %s', (selector, property, value, media) => {
    expect(declared(selector, media).get(property)).toBe(value);
  });

  it('animates only colours, borders, opacity and transforms, besides progress fills and sheet visibility', () => {
    const cheap = ['background-color', 'border-color', 'color', 'outline-color', 'opacity', 'transform', 'none'];
    const fills = ['.ek-chiziq i', '.ol-chiziq > span', '.av-chiziq i'];
    const sheets = ['.m-varaq-media', '.m-varaq-xususiyat', '.montaj.varaq-media .m-varaq-media', '.montaj.varaq-xususiyat .m-varaq-xususiyat'];
    const costly: string[] = [];
    for (const rule of sheet) {
      const value = rule.decls.get('transition');
      if (!value) continue;
      for (const part of value.replace(/ !important$/, '').split(/,(?![^(]*\))/)) {
        const property = part.trim().split(' ')[0];
        const allowed =
          cheap.includes(property) ||
          (property === 'width' && rule.selectors.every((s) => fills.includes(s))) ||
          (property === 'visibility' && rule.selectors.every((s) => sheets.includes(s)));
        if (!allowed) costly.push(`${rule.selectors.join(', ')}: ${property}`);
      }
    }
    expect(costly).toEqual([]);
  });

  it('breaks only at the page-wide widths and the named screen widths', () => {
    const conditions = new Set(sheet.map((rule) => rule.media).filter(Boolean));
    const allowed = new Set([
      phone,
      rail,
      coarse,
      reduced,
      systemLightMedia,
      '@media(width>=768px)',
      ...[1360, 1180, 1150, 1100, 1099, 1023, 900, 760, 720, 640].map((px) => `@media(width<=${px}px)`),
    ]);
    expect([...conditions].filter((c) => !allowed.has(c))).toEqual([]);
  });
});
