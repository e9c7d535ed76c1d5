// The brand compiled into the page: names, the makers' addresses and colours. Applied once at start.
import { setUiTextDefaults } from '../matnlar';

export interface BrandColours {
  asosiy: string;
  asosiyMatn: string;
  /** Colour tokens of the dark theme: token name to CSS colour. */
  qorongi?: Record<string, unknown>;
  /** Colour tokens of the light theme (and of "tizim" while the system prefers light). */
  yorug?: Record<string, unknown>;
}

export interface BrandConfig {
  id: string;
  nom: string;
  identifikator: string;
  kdp: boolean;
  kengaytmaNomi?: string | null;
  kengaytmaIkonkasi: boolean;
  papka: string;
  fonRangi: string;
  vebSayt: string;
  /** Empty: no update check and no update panel. */
  yangilanishUrl: string;
  yangilanishKaliti: string;
  /** Empty: no news. */
  yangilikManba: string;
  ranglar: BrandColours;
}

export const brandConfig: BrandConfig = {
  id: 'lumivar',
  nom: 'Lumivar',
  identifikator: 'uz.lumivar.app',
  kdp: false,
  // The tool that opens a project's promptlar.txt beside the generation site: the assistant window.
  kengaytmaNomi: 'Flow yordamchisi',
  kengaytmaIkonkasi: true,
  papka: 'Lumivar',
  fonRangi: '#060c18',
  vebSayt: 'https://lumivar.uz',
  yangilanishUrl: 'https://yangilanish.lumivar.uz/yangilanish',
  // The same key as the updater settings of the program.
  yangilanishKaliti:
    'dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgQkZFNkNBMzRDRUVENDNDMApSV1RBUSszT05Ncm12ekIzVjViTEFi' +
    'VXhKSTV6S1MrYnQvRUxmUzlOUGREVFltVXI1dXprT1ZKLwo=',
  yangilikManba: 'https://lumivar.uz/yangilik.json',
  ranglar: {
    asosiy: '#635bff',
    asosiyMatn: '#ffffff',
    qorongi: {
      fon: '#060c18',
      yuza: '#121a2b',
      'yuza-2': '#182233',
      'yuza-3': '#222d40',
      chiziq: '#243049',
      'chiziq-kuchli': '#3a4766',
      matn: '#f5f7ff',
      xira: '#94a0bd',
      'urgu-matn': '#8f89ff',
      'urgu-fon': 'rgb(99 91 255 / 0.16)',
      'urgu-2': '#a5f3fc',
    },
  },
};

const tokenName = /^[a-z][a-z0-9-]{0,40}$/;
const tokenValues = [
  /^#[0-9a-f]{3,8}$/i,
  /^(rgb|rgba|hsl|hsla)\([0-9.,% /]+\)$/i,
  /^color-mix\(in srgb, [#a-z0-9.,% ()/-]+\)$/i,
];

function acceptedToken(kalit: string, qiymat: unknown): string | null {
  const nom = kalit.startsWith('--') ? kalit.slice(2) : kalit;
  if (!tokenName.test(nom) || typeof qiymat !== 'string') return null;
  const toza = qiymat.trim();
  return tokenValues.some((shakl) => shakl.test(toza)) ? `--${nom}: ${toza};` : null;
}

/** The accepted tokens as declarations joined by one blank; the key of every rejected one is appended to `tashlandi`. */
export function brandTokenDeclarations(tokenlar: Record<string, unknown> | undefined, tashlandi: string[]): string {
  const qatorlar: string[] = [];
  for (const [kalit, qiymat] of Object.entries(tokenlar ?? {})) {
    const qator = acceptedToken(kalit, qiymat);
    if (qator === null) tashlandi.push(kalit);
    else qatorlar.push(qator);
  }
  return qatorlar.join(' ');
}

/** The brand's theme style text, and the rejected token keys (dark ones first). */
export function brandThemeCss(ranglar: BrandColours): { css: string; tashlandi: string[] } {
  const tashlandi: string[] = [];
  const qorongi = brandTokenDeclarations(ranglar.qorongi, tashlandi);
  const yorug = brandTokenDeclarations(ranglar.yorug, tashlandi);
  const bloklar: string[] = [];
  if (qorongi !== '') bloklar.push(`:root { ${qorongi} }`);
  if (yorug !== '') {
    bloklar.push(`:root[data-mavzu="yorug"] { ${yorug} }`);
    bloklar.push(`@media (prefers-color-scheme: light) { :root[data-mavzu="tizim"] { ${yorug} } }`);
  }
  return { css: bloklar.join('\n'), tashlandi };
}

/** Puts the brand in place: the title, the two app-wide text names, the primary colours and the colour tokens. */
export function applyBrand(brend: BrandConfig = brandConfig): void {
  document.title = brend.nom;
  setUiTextDefaults(brend.nom, brend.kengaytmaNomi ?? 'Tizmor');
  const ildiz = document.documentElement.style;
  ildiz.setProperty('--asosiy', brend.ranglar.asosiy);
  ildiz.setProperty('--asosiy-matn', brend.ranglar.asosiyMatn);
  const { css, tashlandi } = brandThemeCss(brend.ranglar);
  if (tashlandi.length > 0) console.warn("brend.json: noto'g'ri tokenlar tashlandi:", tashlandi);
  if (css === '') return;
  const uslub = document.createElement('style');
  uslub.dataset.brendTokenlar = '';
  uslub.textContent = css;
  document.head.append(uslub);
}
