import { describe, it, expect } from 'vitest';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
// @ts-expect-error plain build script without type declarations
import { buildModule, moduleText, debianLicence, debianPackages, npmPackages, kalit, speechRecogniser } from '../../../scripts/litsenziyalar.mjs';

const entry = (tur: string, nom: string, versiya: string, texts: string[] = [], litsenziya = 'MIT') =>
  ({ tur, nom, versiya, litsenziya, manba: '', texts });

describe('open-source notices data', () => {
  it('stores byte-identical licence texts once, under the first 16 hex digits of their SHA-256', () => {
    const mit = 'MIT License\n\nCopyright (c) someone';
    const data = buildModule([entry('npm', 'a', '1.0.0', [mit]), entry('npm', 'b', '2.0.0', [mit, 'NOTICE text'])]);
    const key = createHash('sha256').update(mit).digest('hex').slice(0, 16);
    expect(kalit(mit)).toBe(key);
    expect(Object.keys(data.matnlar)).toHaveLength(2);
    expect(data.paketlar[0].matnlar).toEqual([key]);
    expect(data.paketlar[1].matnlar[0]).toBe(key);
    expect(Object.keys(data.matnlar)).toEqual([...Object.keys(data.matnlar)].sort());
  });

  it('keeps a package without licence files, with an empty text list', () => {
    const data = buildModule([entry('npm', 'guid', '1.0.9', [], 'ISC')]);
    expect(data.paketlar[0]).toEqual({ tur: 'npm', nom: 'guid', versiya: '1.0.9', litsenziya: 'ISC', manba: '', matnlar: [] });
  });

  it('orders entries by kind, name and version as text', () => {
    const data = buildModule([
      entry('shrift', 'Oswald', ''), entry('npm', 'x', '0.9.6'), entry('npm', 'x', '0.10.2'),
      entry('deb', 'libzip4', '1.7.3'), entry('npm', 'a-b', '1'), entry('npm', 'a_b', '1'),
    ]);
    expect(data.paketlar.map((p: { tur: string; nom: string; versiya: string }) => `${p.tur} ${p.nom} ${p.versiya}`)).toEqual([
      'deb libzip4 1.7.3', 'npm a_b 1', 'npm a-b 1', 'npm x 0.10.2', 'npm x 0.9.6', 'shrift Oswald ',
    ]);
  });

  it('writes a module whose default export reads back to the same data', async () => {
    const data = buildModule([entry('npm', 'react', '19.3.1', ['The MIT License "quoted" \\ text'])]);
    const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'lt-')), 'm.mjs');
    fs.writeFileSync(file, moduleText(data));
    const loaded = (await import(file)).default;
    expect(loaded).toEqual(data);
    expect(loaded.izoh).toContain("qo'lda o'zgartirmang");
  });

  it.each([
    ['the "Files: *" licence first, then every other one named, split and counted',
      'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\nFiles: *\nCopyright: me\nLicense: BSD-2-clause\n text\n\n' +
      'Files: a.c\nLicense: LGPL-2.1+\n\nFiles: b.c\nLicense: LGPL-2.1+ or MPL-1.1\n\nFiles: c.c\nLicense: BSD-2-clause and MIT\n\nLicense: LGPL-2.1+\n the text',
      'BSD-2-clause, LGPL-2.1+, MIT, MPL-1.1'],
    ['a file without "Files: *"',
      'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n\nFiles: src/*\nLicense: BSL-1.0\n\nFiles: x/*\nLicense: BSL-1.0 and Zlib',
      'BSL-1.0, Zlib'],
    ['a free-text file with the three-clause BSD wording',
      'This package was debianized by someone.\n\nLicense:\n\n    Redistribution and use in source and binary forms, with or without\n' +
      '    modification, are permitted ...\n    3. The names of the authors may not be used to endorse or promote products',
      'BSD-3-Clause'],
    ['a free-text file with the MIT wording', 'Copyright 2020 me\n\nPermission is hereby granted, free of charge, to any person', 'MIT'],
    ['a file that names no licence', 'This package was debianized by someone.', ''],
  ])('reads a Debian copyright file whole: %s', (_what, copyright, expected) => {
    expect(debianLicence(copyright)).toBe(expected);
  });

  it('knows the licence of every package the program ships', () => {
    const debian = debianPackages();
    const shipped = [...npmPackages(path.resolve(__dirname, '../..')), ...debian];
    expect(shipped.length).toBeGreaterThan(10);
    const unknown = shipped.filter((p: { litsenziya: string }) => p.litsenziya.trim() === '').map((p: { nom: string }) => p.nom);
    expect(unknown).toEqual([]);
    const deb = Object.fromEntries(debian.map((p: { nom: string; litsenziya: string }) => [p.nom, p.litsenziya]));
    const boost = Object.keys(deb).find((n) => n.startsWith('libboost'));
    expect(boost && deb[boost].split(', ')[0]).toBe('BSL-1.0');
    expect(deb['libzip4']).toBe('BSD-3-Clause');
    expect(deb['libwebkit2gtk-4.1-0']).toMatch(/LGPL-2\.1\+/);
    const mpg123 = shipped.find((p: { nom: string }) => p.nom === 'libmpg123');
    expect(mpg123).toMatchObject({ tur: 'boshqa', litsenziya: 'LGPL-2.1' });
    expect(mpg123.texts[0]).toMatch(/GNU LESSER GENERAL PUBLIC LICENSE\s+Version 2\.1/);
  }, 60_000);

  it('lists the bundled speech recogniser with its version and licence text', () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'whisper-'));
    fs.writeFileSync(path.join(dir, 'CMakeLists.txt'), 'cmake_minimum_required(VERSION 3.5)\nproject("whisper.cpp" C CXX)\nproject("whisper.cpp" VERSION 1.9.1)\n');
    fs.writeFileSync(path.join(dir, 'LICENSE'), 'MIT License\r\n\r\nCopyright (c) The ggml authors\n');
    const data = buildModule([speechRecogniser(dir)]);
    expect(data.paketlar).toEqual([
      { tur: 'boshqa', nom: 'whisper.cpp (whisper-cli)', versiya: '1.9.1', litsenziya: 'MIT', manba: 'https://github.com/ggml-org/whisper.cpp', matnlar: [kalit('MIT License\n\nCopyright (c) The ggml authors')] },
    ]);
  });
});
