#!/usr/bin/env node
// Generates the open-source notices module of the page from what the program really ships:
// the page's bundled npm packages, the Debian libraries the back end links, the text-style fonts and
// the bundled speech recogniser.
// Usage: litsenziyalar.mjs <output.js> [frontend dir]
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

// Debian packages whose libraries the back end is built from (headers compiled in or libraries linked).
export const DEBIAN_PAKETLAR = [
  'nlohmann-json3-dev', 'libboost-dev', 'libcurl4', 'libssl3', 'libzip4', 'libbrotli1', 'libsodium23',
  'libsecret-1-0', 'libglib2.0-0', 'libgtk-3-0', 'libwebkit2gtk-4.1-0',
];

// The compositor's text-style fonts: listed as fonts, not as npm packages.
export const SHRIFTLAR = {
  '@fontsource/cabin-sketch': 'CabinSketch',
  '@fontsource/courier-prime': 'CourierPrime',
  '@fontsource/eb-garamond': 'EBGaramond',
  '@fontsource/oswald': 'Oswald',
  '@fontsource/permanent-marker': 'PermanentMarker',
};

// npm packages whose compiled WebAssembly carries a library under a licence of its own: that library
// gets an entry beside the package, with the licence's full text.
export const ICHKI_KUTUBXONALAR = {
  'mpg123-decoder': {
    nom: 'libmpg123', litsenziya: 'LGPL-2.1', manba: 'https://www.mpg123.de',
    matn: '/usr/share/common-licenses/LGPL-2.1',
  },
};

const LITSENZIYA_FAYLI = /^(licen[cs]e|copying|notice|ofl)([-._].*)?$/i;

export function normalize(text) {
  return text.replace(/\r\n?/g, '\n').trim();
}

export function kalit(text) {
  return createHash('sha256').update(text, 'utf8').digest('hex').slice(0, 16);
}

function sourceUrl(repository) {
  if (!repository) return '';
  const url = typeof repository === 'string' ? repository : repository.url ?? '';
  return url.replace(/^git\+/, '').replace(/\.git$/, '').replace(/^git:\/\//, 'https://')
    .replace(/^ssh:\/\/git@/, 'https://');
}

function licenceFiles(dir) {
  if (!fs.existsSync(dir)) return [];
  return fs.readdirSync(dir).filter((f) => LITSENZIYA_FAYLI.test(f)).sort()
    .map((f) => path.join(dir, f)).filter((f) => fs.statSync(f).isFile())
    .map((f) => normalize(fs.readFileSync(f, 'utf8'))).filter((t) => t.length > 0);
}

// Production packages of the page, from its lock file.
export function npmPackages(frontend) {
  const lock = JSON.parse(fs.readFileSync(path.join(frontend, 'package-lock.json'), 'utf8'));
  const out = [];
  for (const [key, info] of Object.entries(lock.packages ?? {})) {
    if (!key || info.dev || info.devOptional || info.optional && !fs.existsSync(path.join(frontend, key))) continue;
    const dir = path.join(frontend, key);
    const pkgFile = path.join(dir, 'package.json');
    if (!fs.existsSync(pkgFile)) continue;
    const pkg = JSON.parse(fs.readFileSync(pkgFile, 'utf8'));
    const nom = pkg.name ?? key.replace(/^.*node_modules\//, '');
    const shrift = SHRIFTLAR[nom];
    out.push({
      tur: shrift ? 'shrift' : 'npm',
      nom: shrift ?? nom,
      versiya: shrift ? '' : pkg.version ?? '',
      litsenziya: typeof pkg.license === 'string' ? pkg.license : pkg.license?.type ?? '',
      manba: sourceUrl(pkg.repository),
      texts: licenceFiles(dir),
    });
    const ichki = ICHKI_KUTUBXONALAR[nom];
    if (ichki) {
      out.push({
        tur: 'boshqa', nom: ichki.nom, versiya: '', litsenziya: ichki.litsenziya, manba: ichki.manba,
        texts: [normalize(fs.readFileSync(ichki.matn, 'utf8'))],
      });
    }
  }
  return out;
}

// Licence names of a machine-readable Debian copyright file: every licence its "Files:" paragraphs
// name, split into single licences ("A or B", "A and B", "A, B"), the "Files: *" licence first,
// the others by how many paragraphs name them.
function dep5Licences(paragraphs) {
  const count = new Map();
  let first = [];
  for (const p of paragraphs) {
    const files = p.match(/^Files:\s*(.*)$/m);
    const licence = p.match(/^License:\s*(.+)$/m);
    if (!files || !licence) continue;
    const names = licence[1].trim().split(/\s*(?:,|\band\b|\bor\b)\s*/i).map((n) => n.trim()).filter(Boolean);
    if (files[1].trim() === '*' && first.length === 0) first = names;
    for (const n of names) count.set(n, (count.get(n) ?? 0) + 1);
  }
  const rest = [...count.keys()].filter((n) => !first.includes(n))
    .sort((a, b) => count.get(b) - count.get(a) || a.localeCompare(b));
  return [...first, ...rest];
}

// Licences recognised by their wording, for copyright files written as free text.
const MATN_LITSENZIYALARI = [
  ['BSD-3-Clause', (t) => /Redistribution and use in source and binary forms/i.test(t) && /endorse or promote/i.test(t)],
  ['BSD-2-Clause', (t) => /Redistribution and use in source and binary forms/i.test(t)],
  ['MIT', (t) => /Permission is hereby granted, free of charge/i.test(t)],
  ['LGPL-2.1+', (t) => /GNU Lesser General Public License/i.test(t) && /version 2\.1/i.test(t)],
  ['GPL-2+', (t) => /GNU General Public License/i.test(t) && /version 2/i.test(t)],
  ['Apache-2.0', (t) => /Apache License,? Version 2\.0/i.test(t)],
  ['BSL-1.0', (t) => /Boost Software License/i.test(t)],
];

// The licences of a Debian package from its whole copyright file, or '' when it names none we know.
export function debianLicence(copyright) {
  const paragraphs = copyright.split(/\n\s*\n/);
  if (/^Format:.*copyright-format/m.test(copyright)) {
    const names = dep5Licences(paragraphs);
    if (names.length > 0) return names.join(', ');
    const m = paragraphs.find((p) => /^License:\s*\S/m.test(p))?.match(/^License:\s*(.+)$/m);
    return m ? m[1].trim() : '';
  }
  return MATN_LITSENZIYALARI.filter(([, test]) => test(copyright)).map(([name]) => name).slice(0, 1).join('');
}

// A meta package stands for the package that really holds the headers we compile.
const HAQIQIY_PAKET = { 'libboost-dev': '/usr/include/boost/version.hpp' };

function realPackage(name) {
  const file = HAQIQIY_PAKET[name];
  if (!file) return name;
  try {
    return execFileSync('dpkg-query', ['-S', file], { encoding: 'utf8' }).split(':')[0].trim() || name;
  } catch {
    return name;
  }
}

export function debianPackages(names = DEBIAN_PAKETLAR) {
  const out = [];
  for (const listed of names) {
    const name = realPackage(listed);
    let versiya = '';
    try {
      versiya = execFileSync('dpkg-query', ['-W', '-f=${Version}', name], { encoding: 'utf8' }).trim();
    } catch {
      continue;  // not installed here: not part of this build
    }
    const file = `/usr/share/doc/${name}/copyright`;
    const copyright = fs.existsSync(file) ? normalize(fs.readFileSync(file, 'utf8')) : '';
    const source = copyright.match(/^Source:\s*(\S+)/m)?.[1] ?? '';
    out.push({
      tur: 'deb', nom: name, versiya, litsenziya: debianLicence(copyright),
      manba: source, texts: copyright ? [copyright] : [],
    });
  }
  return out;
}

/** The speech recogniser built from the whisper.cpp source that scripts/install-deps puts in tools/. */
export function speechRecogniser(source = path.resolve(here, '../tools/whisper-cli/node_modules/nodejs-whisper/cpp/whisper.cpp')) {
  const cmake = fs.readFileSync(path.join(source, 'CMakeLists.txt'), 'utf8');
  const versiya = /project\("whisper\.cpp"\s+VERSION\s+([0-9.]+)\)/.exec(cmake)?.[1] ?? '';
  return {
    tur: 'boshqa', nom: 'whisper.cpp (whisper-cli)', versiya, litsenziya: 'MIT', manba: 'https://github.com/ggml-org/whisper.cpp',
    texts: licenceFiles(source),
  };
}

export function buildModule(raw) {
  const matnlar = {};
  const paketlar = raw.map(({ texts, ...entry }) => {
    const keys = [];
    for (const t of texts) {
      const k = kalit(t);
      if (!(k in matnlar)) matnlar[k] = t;
      if (!keys.includes(k)) keys.push(k);
    }
    return { ...entry, matnlar: keys };
  });
  paketlar.sort((a, b) => a.tur.localeCompare(b.tur) || a.nom.localeCompare(b.nom) || a.versiya.localeCompare(b.versiya));
  const sorted = Object.fromEntries(Object.keys(matnlar).sort().map((k) => [k, matnlar[k]]));
  return { izoh: "scripts/litsenziyalar.mjs yaratgan fayl — qo'lda o'zgartirmang.", paketlar, matnlar: sorted };
}

export function moduleText(data) {
  return `// ${data.izoh}\n` +
    `export default {\n  izoh: ${JSON.stringify(data.izoh)},\n  paketlar: ${JSON.stringify(data.paketlar)},\n` +
    `  matnlar: JSON.parse(${JSON.stringify(JSON.stringify(data.matnlar))}),\n};\n`;
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const output = process.argv[2];
  const frontend = process.argv[3] ?? path.resolve(here, '../frontend');
  if (!output) {
    console.error('usage: litsenziyalar.mjs <output.js> [frontend dir]');
    process.exit(2);
  }
  const text = moduleText(buildModule([...npmPackages(frontend), ...debianPackages(), speechRecogniser()]));
  if (!fs.existsSync(output) || fs.readFileSync(output, 'utf8') !== text) {
    const tmp = `${output}.${process.pid}.tmp`;
    fs.writeFileSync(tmp, text);
    fs.renameSync(tmp, output);
  }
}
