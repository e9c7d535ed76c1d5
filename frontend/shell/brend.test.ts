// @vitest-environment happy-dom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyBrand, brandConfig, brandThemeCss, brandTokenDeclarations, type BrandConfig } from './brend';
import { setUiTextDefaults, uiText, uiTextDefaults } from '../matnlar';

const compiledCss =
  ':root { --fon: #060c18; --yuza: #121a2b; --yuza-2: #182233; --yuza-3: #222d40; --chiziq: #243049; ' +
  '--chiziq-kuchli: #3a4766; --matn: #f5f7ff; --xira: #94a0bd; --urgu-matn: #8f89ff; ' +
  '--urgu-fon: rgb(99 91 255 / 0.16); --urgu-2: #a5f3fc; }';

describe('brand colour tokens', () => {
  it('compile to one dark block with the eleven tokens in order and nothing rejected', () => {
    expect(brandThemeCss(brandConfig.ranglar)).toEqual({ css: compiledCss, tashlandi: [] });
  });

  it.each<[string, string, unknown, string | null]>([
    ['a key with its leading hyphens', '--yuza', '#121a2b', '--yuza: #121a2b;'],
    ['a key with a capital letter', 'Yuza', '#121a2b', null],
    ['a name of 41 characters', 'a'.repeat(41), '#fff', `--${'a'.repeat(41)}: #fff;`],
    ['a name of 42 characters', 'a'.repeat(42), '#fff', null],
    ['a name beginning with a digit', '2fon', '#fff', null],
    ['a name beginning with a hyphen', '-fon', '#fff', null],
    ['a key with three hyphens', '---fon', '#fff', null],
    ['three hexadecimal digits', 'fon', '#abc', '--fon: #abc;'],
    ['five hexadecimal digits', 'fon', '#12345', '--fon: #12345;'],
    ['eight hexadecimal digits', 'fon', '#0011AAff', '--fon: #0011AAff;'],
    ['two hexadecimal digits', 'fon', '#ab', null],
    ['nine hexadecimal digits', 'fon', '#123456789', null],
    ['a colour name', 'fon', 'red', null],
    ['a variable', 'fon', 'var(--x)', null],
    ['rgb with blanks around it', 'fon', '  rgb(1 2 3 / 50%) ', '--fon: rgb(1 2 3 / 50%);'],
    ['a function name in capitals', 'fon', 'HSLA(10, 20%, 30%, 0.5)', '--fon: HSLA(10, 20%, 30%, 0.5);'],
    ['rgb holding a letter', 'fon', 'rgb(1 2 e)', null],
    ['a colour mix in srgb', 'fon', 'color-mix(in srgb, #635bff 16%, transparent)', '--fon: color-mix(in srgb, #635bff 16%, transparent);'],
    ['a colour mix in capitals', 'fon', 'COLOR-MIX(IN SRGB, red, blue)', '--fon: COLOR-MIX(IN SRGB, red, blue);'],
    ['a colour mix in another space', 'fon', 'color-mix(in oklab, red, blue)', null],
    ['a colour mix holding a semicolon', 'fon', 'color-mix(in srgb, red; x, blue)', null],
    ['a number', 'fon', 6, null],
    ['null', 'fon', null, null],
  ])('%s', (_nom, kalit, qiymat, kutilgan) => {
    const tashlandi: string[] = [];
    expect(brandTokenDeclarations({ [kalit]: qiymat }, tashlandi)).toBe(kutilgan ?? '');
    expect(tashlandi).toEqual(kutilgan === null ? [kalit] : []);
  });

  it('give only the light and the system-light blocks when only light tokens are given', () => {
    expect(brandThemeCss({ asosiy: '#000', asosiyMatn: '#fff', yorug: { fon: '#ffffff', matn: '#111' } })).toEqual({
      css:
        ':root[data-mavzu="yorug"] { --fon: #ffffff; --matn: #111; }\n' +
        '@media (prefers-color-scheme: light) { :root[data-mavzu="tizim"] { --fon: #ffffff; --matn: #111; } }',
      tashlandi: [],
    });
  });

  it('report the rejected keys as written, dark ones first, and treat a missing map as empty', () => {
    const tashlandi: string[] = [];
    expect(brandTokenDeclarations(undefined, tashlandi)).toBe('');
    expect(
      brandThemeCss({ asosiy: '#000', asosiyMatn: '#fff', qorongi: { Fon: '#000', yuza: '#111' }, yorug: { '--X': '#fff' } }).tashlandi,
    ).toEqual(['Fon', '--X']);
  });
});

describe('applyBrand', () => {
  beforeEach(() => {
    document.head.innerHTML = '<title>Lumivar</title><meta name="viewport" content="width=device-width">';
    document.documentElement.removeAttribute('style');
  });

  afterEach(() => {
    setUiTextDefaults('Lumivar', 'Tizmor');
    vi.restoreAllMocks();
  });

  it('sets the title, the text names, the primary colours and a token style at the end of the head', () => {
    const ogohlantirish = vi.spyOn(console, 'warn').mockImplementation(() => {});
    applyBrand();
    expect(document.title).toBe('Lumivar');
    expect(uiTextDefaults).toEqual({ dastur: 'Lumivar', kengaytma: 'Flow yordamchisi' });
    expect(uiText('loyiha.tizmor')).toBe("Rasmlar yetishmayapti: promptlar.txt ni Flow yordamchisi'da oching, rasmlar shu papkaga tushadi.");
    expect(uiText('tn.salom.nom')).toBe('Lumivarga xush kelibsiz');
    const ildiz = document.documentElement.style;
    expect(ildiz.getPropertyValue('--asosiy')).toBe('#635bff');
    expect(ildiz.getPropertyValue('--asosiy-matn')).toBe('#ffffff');
    const oxirgi = document.head.lastElementChild as HTMLStyleElement;
    expect(oxirgi.tagName).toBe('STYLE');
    expect(oxirgi.getAttribute('data-brend-tokenlar')).toBe('');
    expect(oxirgi.textContent).toBe(compiledCss);
    expect(ogohlantirish).not.toHaveBeenCalled();
  });

  it('falls back to "Tizmor" for the extension, and warns without adding a style when no token is valid', () => {
    const ogohlantirish = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const brend: BrandConfig = {
      ...brandConfig,
      nom: 'Sinov',
      kengaytmaNomi: undefined,
      ranglar: { asosiy: 'not checked', asosiyMatn: '#000', qorongi: { Fon: '#000' } },
    };
    applyBrand(brend);
    expect(document.title).toBe('Sinov');
    expect(uiTextDefaults).toEqual({ dastur: 'Sinov', kengaytma: 'Tizmor' });
    expect(document.documentElement.style.getPropertyValue('--asosiy')).toBe('not checked');
    expect(document.head.querySelector('style')).toBeNull();
    expect(ogohlantirish).toHaveBeenCalledWith("brend.json: noto'g'ri tokenlar tashlandi:", ['Fon']);
  });
});
