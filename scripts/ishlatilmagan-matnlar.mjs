#!/usr/bin/env node
// Lists the UI dictionary's texts that no page code names, and checks them against the allowlist
// frontend/matnlar/ishlatilmaganlar.txt ("key: reason" lines; a key may hold a colon, the reason follows the first ": "). Code names a key literally (a string
// or plain template literal equal to it) or by a pattern completed at run time: a template literal
// with substitutions (`av.h.${holat}`) or a string joined with `+` ('nav.' + id).
// Fails on an unnamed key that is not allowlisted, on an allowlisted key that code names or the
// dictionary no longer has, and on an allowlisted key without a reason.
//   node scripts/ishlatilmagan-matnlar.mjs            check
//   node scripts/ishlatilmagan-matnlar.mjs --royxat   print today's unnamed keys in the list's format
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.join(path.dirname(fileURLToPath(import.meta.url)), '..', 'frontend');
const dictionaryDir = path.join(root, 'matnlar');
const allowlistFile = path.join(dictionaryDir, 'ishlatilmaganlar.txt');
const keyShape = /^[A-Za-z0-9_][A-Za-z0-9_.:\-]*$/;

/** The keys of the dictionary tables: each entry is one `"key": "text"` line. */
function dictionaryKeys() {
  const keys = new Set();
  for (const name of readdirSync(dictionaryDir)) {
    if (!name.endsWith('.ts') || name.endsWith('.test.ts') || name === 'index.ts' || name === 'davlatlar.ts') continue;
    const text = readFileSync(path.join(dictionaryDir, name), 'utf8');
    for (const m of text.matchAll(/^\s*"([^"\\]+)"\s*:/gm)) keys.add(m[1]);
  }
  return keys;
}

function sourceFiles(dir, out = []) {
  for (const e of readdirSync(dir, { withFileTypes: true })) {
    if (e.name === 'node_modules' || e.name === 'dist' || e.name.startsWith('.')) continue;
    const full = path.join(dir, e.name);
    if (e.isDirectory()) {
      if (full !== dictionaryDir) sourceFiles(full, out);
    } else if (/\.(ts|tsx|js|mjs)$/.test(e.name) && !/\.test\.tsx?$/.test(e.name) && !e.name.endsWith('.d.ts')) {
      out.push(full);
    }
  }
  return out;
}

const escape = (s) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * The string and template literals of a source text, comments skipped: {parts} (a template's fixed
 * parts around its substitutions; one part for a plain literal) and whether a `+` follows.
 */
function literals(text) {
  const found = [];
  const stack = []; // open templates: {parts, current, depth}
  let depth = 0;
  let i = 0;
  const followedByPlus = (at) => /^\s*\+(?!\+)/.test(text.slice(at, at + 40));
  while (i < text.length) {
    const c = text[i];
    const top = stack[stack.length - 1];
    if (top && top.inText) {
      if (c === '\\') {
        top.current += text.slice(i, i + 2);
        i += 2;
      } else if (c === '`') {
        top.parts.push(top.current);
        stack.pop();
        i++;
        found.push({ parts: top.parts, plus: followedByPlus(i) });
      } else if (c === '$' && text[i + 1] === '{') {
        top.parts.push(top.current);
        top.current = '';
        top.inText = false;
        top.depth = depth;
        i += 2;
      } else {
        top.current += c;
        i++;
      }
      continue;
    }
    if (c === '/' && text[i + 1] === '/') {
      const end = text.indexOf('\n', i);
      i = end < 0 ? text.length : end;
    } else if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      i = end < 0 ? text.length : end + 2;
    } else if (c === '/' && /[(,=:[!&|?{;]\s*$|(?:return|typeof)\s*$|^\s*$/.test(text.slice(Math.max(0, i - 12), i).split('\n').pop())) {
      // A regular expression literal: skipped to its closing slash on the same line.
      let j = i + 1;
      let inClass = false;
      while (j < text.length && text[j] !== '\n') {
        if (text[j] === '\\') j++;
        else if (text[j] === '[') inClass = true;
        else if (text[j] === ']') inClass = false;
        else if (text[j] === '/' && !inClass) break;
        j++;
      }
      i = j + 1;
    } else if (c === "'" || c === '"') {
      let j = i + 1;
      let value = '';
      while (j < text.length && text[j] !== c && text[j] !== '\n') {
        if (text[j] === '\\') {
          value += text.slice(j, j + 2);
          j += 2;
        } else value += text[j++];
      }
      i = j + 1;
      found.push({ parts: [value], plus: followedByPlus(i) });
    } else if (c === '`') {
      stack.push({ parts: [], current: '', inText: true, depth: 0 });
      i++;
    } else if (c === '{') {
      depth++;
      i++;
    } else if (c === '}') {
      if (top && !top.inText && depth === top.depth) top.inText = true;
      else depth--;
      i++;
    } else i++;
  }
  return found;
}

const keyPiece = /^[A-Za-z0-9_.:\-]*$/;

/** What the code names: exact keys and patterns of keys completed at run time. */
function namedInCode() {
  const exact = new Set();
  const patterns = new Set();
  for (const file of sourceFiles(root)) {
    for (const { parts, plus } of literals(readFileSync(file, 'utf8'))) {
      if (parts.length === 1) {
        if (!keyShape.test(parts[0])) continue;
        if (plus) patterns.add(`^${escape(parts[0])}`);
        else exact.add(parts[0]);
        continue;
      }
      // Only a template whose fixed parts look like a key's pieces names keys.
      if (!parts.every((p) => keyPiece.test(p)) || parts.join('').replace(/[^A-Za-z]/g, '').length < 2) continue;
      patterns.add(`^${parts.map(escape).join('[A-Za-z0-9_.:\\-]+')}${plus ? '' : '$'}`);
    }
  }
  return { exact, patterns: [...patterns].map((p) => new RegExp(p)) };
}

function readAllowlist() {
  const list = new Map();
  const problems = [];
  readFileSync(allowlistFile, 'utf8')
    .split('\n')
    .forEach((line, i) => {
      const t = line.trim();
      if (t === '' || t.startsWith('#')) return;
      const at = t.indexOf(': ');
      const key = (at < 0 ? t.replace(/:$/, '') : t.slice(0, at)).trim();
      const reason = at < 0 ? '' : t.slice(at + 2).trim();
      if (reason === '') problems.push(`${i + 1}-qator: «${key}» uchun sabab yozilmagan`);
      if (list.has(key)) problems.push(`${i + 1}-qator: «${key}» ikki marta yozilgan`);
      list.set(key, reason);
    });
  return { list, problems };
}

const keys = dictionaryKeys();
const { exact, patterns } = namedInCode();
const named = (key) => exact.has(key) || patterns.some((p) => p.test(key));
const unnamed = [...keys].filter((k) => !named(k)).sort();
const { list, problems } = readAllowlist();

if (process.argv.includes('--royxat')) {
  for (const k of unnamed) console.log(`${k}: ${list.get(k) ?? ''}`);
  process.exit(0);
}

const notListed = unnamed.filter((k) => !list.has(k));
const nowNamed = [...list.keys()].filter((k) => keys.has(k) && named(k));
const gone = [...list.keys()].filter((k) => !keys.has(k));
const report = (title, items) => {
  if (items.length === 0) return;
  console.log(`${title} (${items.length}):`);
  for (const k of items) console.log(`  ${k}`);
};
report("Hech bir kod ishlatmaydigan, ro'yxatda yo'q matnlar", notListed);
report("Kod endi ishlatadi, ro'yxatdan olib tashlang", nowNamed);
report("Lug'atda yo'q, ro'yxatdan olib tashlang", gone);
report("Ro'yxat xatolari", problems);
console.log(`${keys.size} matn, ${unnamed.length} tasini kod ishlatmaydi, ro'yxatda ${list.size} ta.`);
process.exit(notListed.length + nowNamed.length + gone.length + problems.length === 0 ? 0 : 1);
