#!/usr/bin/env node
// Draws the sample picture of every built-in character as an SVG into
// frontend/kutubxona/personajlar/rasm/<id>.svg. Each kind has its own drawing manner; each character
// takes its colours and accessories from its locked look. Run it again after changing a character.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const out = join(dirname(fileURLToPath(import.meta.url)), '..', 'frontend', 'kutubxona', 'personajlar', 'rasm');

const SKIN = '#f3c9a5';
const DARK_SKIN = '#b9825a';
const ZOMBIE = '#a8c89a';
const INK = '#1d1d1f';

// Characters: kind, top colour, bottom colour, hair, skin and accessories.
const characters = {
  kozoynakli: { k: 'stickman', x: ['glasses'] },
  'stk-qiz': { k: 'stickman', x: ['stickPonytail', 'bow'] },
  'stk-bola': { k: 'stickman', small: true, x: ['tuft'] },
  'stk-bobo': { k: 'stickman', hunched: true, x: ['whiteBeard', 'cane'] },

  plashli: { k: 'kattaBosh', top: '#7a4a2a', x: ['cloak', 'hood', 'scarf'] },
  olim: { k: 'kattaBosh', top: '#ffffff', x: ['labcoat', 'goggles'] },
  biznesmen: { k: 'kattaBosh', top: '#1f8a8a', x: ['tie'] },
  patli: { k: 'kattaBosh', top: '#efe3c8', x: ['feathers', 'armband'] },
  xudili: { k: 'kattaBosh', top: '#f07c68', x: ['hoodie'] },
  detektiv: { k: 'kattaBosh', top: '#c9a46a', x: ['collar', 'fedora'] },
  sayohatchi: { k: 'kattaBosh', top: '#b59b6a', x: ['backpack', 'explorerHat', 'stubble'] },
  'kb-qiz': { k: 'kattaBosh', top: '#e0b43a', dress: true, hair: ['ponytail', '#1b1b1b'], x: ['belt'] },

  yigit: { k: 'cartoon', top: '#4a78b5', bottom: '#2b3550', hair: ['short', '#1b1b1b'], x: ['stubble', 'tshirt'] },
  qiz: { k: 'cartoon', top: '#d6423a', dress: true, hair: ['braid', '#3a2418'], x: ['dots'] },
  bobo: { k: 'cartoon', top: '#6f7fa8', bottom: '#6f7fa8', robe: true, x: ['whiteBeard', 'skullcap', 'cane', 'stripes'] },
  buvi: { k: 'cartoon', top: '#efe4cf', dress: true, dressColour: '#4f8a4b', hair: ['none', '#9a9a9a'], x: ['headscarf'] },
  talaba: { k: 'cartoon', top: '#f2c53d', bottom: '#3e5f9a', hair: ['messy', '#6b4226'], x: ['backpack'] },
  shifokor: { k: 'cartoon', top: '#ffffff', bottom: '#9cc6e6', hair: ['bun', '#1b1b1b'], x: ['labcoat', 'stethoscope'] },
  oqituvchi: { k: 'cartoon', top: '#8a5a3a', bottom: '#5a5a66', hair: ['short', '#8a8a8a'], x: ['glasses', 'beard', 'book'] },

  'uch-kozoynakli': { k: 'uch3d', top: '#ffffff', bottom: '#8a8f99', hair: ['short', '#2a2a2a'], x: ['glasses', 'tshirt'] },
  'uch-plashli': { k: 'uch3d', top: '#7a4a2a', bottom: '#4a3322', hair: ['none', '#3a2418'], x: ['cloak', 'hood', 'scarf'] },
  'uch-olim': { k: 'uch3d', top: '#ffffff', bottom: '#55606e', hair: ['messy', '#a8a8a8'], x: ['labcoat', 'goggles'] },
  'uch-biznesmen': { k: 'uch3d', top: '#1f8a8a', bottom: '#2b3550', hair: ['short', '#2a2a2a'], x: ['tie'] },
  'uch-yigit': { k: 'uch3d', top: '#6b7a3a', bottom: '#2b3550', hair: ['wavy', '#7a4a2a'], x: ['stubble'] },
  'uch-qiz': { k: 'uch3d', top: '#b79ad6', bottom: '#f4f1ea', skirt: true, hair: ['ponytail', '#8a4a2a'], x: [] },
  'uch-bobo': { k: 'uch3d', top: '#2f3f66', bottom: '#55606e', hair: ['bald', '#eeeeee'], x: ['whiteBeard', 'cane'] },
  'uch-buvi': { k: 'uch3d', top: '#7a3a6a', dress: true, dressColour: '#d98c8c', hair: ['bun', '#a0a0a0'], x: ['glasses'] },
  'uch-bola': { k: 'uch3d', small: true, top: '#f28c28', bottom: '#3e5f9a', hair: ['short', '#1b1b1b'], x: [] },

  'blok-kozoynakli': { k: 'blok', top: '#f4f4f4', bottom: '#8a8f99', hair: ['short', '#2a2a2a'], x: ['glasses'] },
  'blok-plashli': { k: 'blok', top: '#7a4a2a', bottom: '#4a3322', hair: ['none', '#3a2418'], x: ['hood', 'scarf'] },
  'blok-olim': { k: 'blok', top: '#f4f4f4', bottom: '#55606e', hair: ['short', '#a8a8a8'], x: ['goggles'] },
  'blok-biznesmen': { k: 'blok', top: '#1f8a8a', bottom: '#2b3550', hair: ['short', '#2a2a2a'], x: ['tie'] },
  'blok-yigit': { k: 'blok', top: '#3a6fc4', bottom: '#2b3550', hair: ['short', '#1b1b1b'], x: ['stubble'] },
  'blok-qiz': { k: 'blok', top: '#e58fb0', bottom: '#3e5f9a', hair: ['braid', '#6b4226'], x: [] },
  'blok-bobo': { k: 'blok', top: '#7a5a3a', bottom: '#55606e', hair: ['short', '#eeeeee'], x: ['whiteBeard', 'cane'] },
  'blok-buvi': { k: 'blok', top: '#4f8a4b', bottom: '#4f8a4b', hair: ['none', '#a0a0a0'], x: ['headscarf'] },
  'blok-bola': { k: 'blok', small: true, top: '#d6423a', bottom: '#3e5f9a', hair: ['short', '#e0772a'], x: [] },

  'stiker-sallali': { k: 'stiker', top: '#4f8a4b', bottom: '#4f8a4b', robe: true, skin: DARK_SKIN, hair: ['none', '#2a1a10'], x: ['turban', 'beard', 'sash', 'stripes'] },
  'stiker-patli': { k: 'stiker', top: '#efe3c8', bottom: '#efe3c8', robe: true, skin: DARK_SKIN, hair: ['short', '#1b1b1b'], x: ['feathers', 'armband'] },
  'stiker-detektiv': { k: 'stiker', top: '#c9a46a', bottom: '#4a4a52', hair: ['none', '#3a2418'], x: ['collar', 'fedora'] },
  'stiker-xudili': { k: 'stiker', top: '#f07c68', bottom: '#3e5f9a', hair: ['short', '#2a2a2a'], x: ['hoodie'] },
  'stiker-kozoynakli': { k: 'stiker', top: '#ffffff', bottom: '#8a8f99', hair: ['short', '#2a2a2a'], x: ['glasses', 'tshirt'] },
  'stiker-olim': { k: 'stiker', top: '#ffffff', bottom: '#55606e', hair: ['messy', '#a8a8a8'], x: ['labcoat', 'goggles'] },
  'stiker-biznesmen': { k: 'stiker', top: '#1f8a8a', bottom: '#2b3550', hair: ['short', '#2a2a2a'], x: ['tie'] },
  'stiker-qiz': { k: 'stiker', top: '#3f8a5a', dress: true, dressColour: '#e0b43a', hair: ['twoBraids', '#c2452d'], x: [] },
  'stiker-bobo': { k: 'stiker', top: '#7a5a3a', bottom: '#7a5a3a', robe: true, hair: ['bald', '#eeeeee'], x: ['longBeard', 'skullcap'] },
  'stiker-bola': { k: 'stiker', small: true, top: '#d6423a', bottom: '#3e5f9a', hair: ['curly', '#1b1b1b'], x: ['dungarees'] },

  'zombi-plashli': { k: 'zombi', top: '#7a4a2a', bottom: '#4a3322', hair: ['none', '#3a2418'], x: ['cloak', 'hood', 'scarf'] },
  'zombi-patli': { k: 'zombi', top: '#efe3c8', bottom: '#efe3c8', robe: true, hair: ['none', '#1b1b1b'], x: ['feathers', 'armband'] },
  'zombi-detektiv': { k: 'zombi', top: '#c9a46a', bottom: '#4a4a52', hair: ['none', '#3a2418'], x: ['collar', 'fedora'] },
  'zombi-xudili': { k: 'zombi', top: '#f07c68', bottom: '#3e5f9a', hair: ['none', '#2a2a2a'], x: ['hoodie', 'patch'] },
  'zombi-kozoynakli': { k: 'zombi', top: '#ffffff', bottom: '#8a8f99', hair: ['short', '#2a2a2a'], x: ['glasses', 'tshirt'] },
  'zombi-olim': { k: 'zombi', top: '#ffffff', bottom: '#55606e', hair: ['messy', '#a8a8a8'], x: ['labcoat', 'goggles'] },
  'zombi-biznesmen': { k: 'zombi', top: '#1f8a8a', bottom: '#2b3550', hair: ['slick', '#2a2a2a'], x: ['tie'] },
  'zombi-qiz': { k: 'zombi', top: '#c5663f', bottom: '#efe3c8', hair: ['braid', '#2a1a10'], x: [] },
  'zombi-bobo': { k: 'zombi', top: '#7a5a3a', bottom: '#55606e', hair: ['bald', '#eeeeee'], x: ['whiteBeard', 'cane'] },
  'zombi-bola': { k: 'zombi', small: true, top: '#4f9a5a', bottom: '#3e5f9a', hair: ['fringe', '#e0772a'], x: ['stripes'] },
};

const backgrounds = {
  stickman: ['#7fb7b0', '#5e9c95'],
  kattaBosh: ['#f2d9a6', '#e3bb7c'],
  cartoon: ['#f7d2cc', '#eaa59c'],
  uch3d: ['#c4d8f7', '#8fb0e8'],
  blok: ['#cfe8ad', '#98c86e'],
  stiker: ['#f7ecd8', '#ecd3ab'],
  zombi: ['#9d8bc4', '#5e4d86'],
};

function shade(hex, amount) {
  const n = parseInt(hex.slice(1), 16);
  const ch = (v) => Math.max(0, Math.min(255, Math.round(v + amount * (amount > 0 ? 255 - v : v))));
  const r = ch(n >> 16), g = ch((n >> 8) & 255), b = ch(n & 255);
  return '#' + ((1 << 24) | (r << 16) | (g << 8) | b).toString(16).slice(1);
}

function draw(id, c) {
  const defs = [];
  const k = c.k;
  const s = c.small ? 0.8 : 1;
  const lineKind = k === 'stickman' || k === 'kattaBosh';
  const outline = k === 'uch3d' ? 'none' : INK;
  const sw = k === 'uch3d' ? 0 : k === 'blok' ? 2.5 : 3.5;
  const gradients = new Map();
  const paint = (hex) => {
    if (k !== 'uch3d') return hex;
    if (!gradients.has(hex)) {
      const gid = `${id}-g${gradients.size}`;
      gradients.set(hex, gid);
      defs.push(`<radialGradient id="${gid}" cx="35%" cy="30%" r="80%"><stop offset="0" stop-color="${shade(hex, 0.35)}"/><stop offset="0.6" stop-color="${hex}"/><stop offset="1" stop-color="${shade(hex, -0.35)}"/></radialGradient>`);
    }
    return `url(#${gradients.get(hex)})`;
  };
  const skin = k === 'zombi' ? ZOMBIE : c.skin ?? SKIN;
  const ground = 228;
  const legLen = 52 * s;
  const hip = ground - legLen;
  const torsoLen = (lineKind ? 56 : 58) * s;
  const shoulder = hip - torsoLen;
  const r = (k === 'kattaBosh' ? 40 : k === 'stickman' ? 27 : k === 'blok' ? 26 : 30) * s;
  const cy = shoulder - r - (lineKind ? 6 : 2) * s + (c.hunched ? 6 : 0);
  const cx = 100 + (c.hunched ? 6 : 0);
  const back = [];
  const body = [];
  const head = [];
  const front = [];
  const has = (x) => c.x.includes(x);
  const top = c.top ?? '#ffffff';
  const bottom = c.bottom ?? '#55606e';

  // Legs and arms.
  if (lineKind) {
    const w = k === 'stickman' ? 7 : 6;
    body.push(`<path d="M${cx} ${shoulder - 4} L${100} ${hip}" stroke="${INK}" stroke-width="${w}" stroke-linecap="round" fill="none"/>`);
    body.push(`<path d="M100 ${hip} L${84} ${ground} M100 ${hip} L${116} ${ground}" stroke="${INK}" stroke-width="${w}" stroke-linecap="round" fill="none"/>`);
    const sy = shoulder + 10 * s;
    body.push(`<path d="M${cx} ${sy} L${70} ${hip - 8} M${cx} ${sy} L${132} ${hip - 12}" stroke="${INK}" stroke-width="${w}" stroke-linecap="round" fill="none"/>`);
    if (k === 'stickman') front.push(`<circle cx="70" cy="${hip - 8}" r="6" fill="${INK}"/><circle cx="132" cy="${hip - 12}" r="6" fill="${INK}"/>`);
    if (k === 'kattaBosh') {
      if (has('cloak')) back.push(`<path d="M${cx - 22} ${shoulder} L${cx - 40} ${hip + 18} L${cx + 40} ${hip + 18} L${cx + 22} ${shoulder} Z" fill="${top}" stroke="${INK}" stroke-width="3"/>`);
      const bottomY = c.dress ? hip + 26 : has('labcoat') || has('collar') ? hip + 16 : hip + 4;
      const spread = c.dress ? 30 : 20;
      body.push(`<path d="M${cx - 17} ${shoulder + 2} Q${cx} ${shoulder - 6} ${cx + 17} ${shoulder + 2} L${cx + spread} ${bottomY} L${cx - spread} ${bottomY} Z" fill="${top}" stroke="${INK}" stroke-width="3" stroke-linejoin="round"/>`);
      body.push(`<path d="M${cx - 14} ${shoulder + 6} L${80} ${hip - 22} M${cx + 14} ${shoulder + 6} L${122} ${hip - 24}" stroke="${top}" stroke-width="11" stroke-linecap="round"/>`);
      body.push(`<path d="M${cx - 14} ${shoulder + 6} L${80} ${hip - 22} M${cx + 14} ${shoulder + 6} L${122} ${hip - 24}" stroke="${INK}" stroke-width="1.5" fill="none" opacity="0.5"/>`);
      front.push(`<circle cx="70" cy="${hip - 8}" r="5" fill="${INK}"/><circle cx="132" cy="${hip - 12}" r="5" fill="${INK}"/>`);
    }
  } else if (k === 'blok') {
    const bw = 40 * s;
    body.push(`<rect x="${100 - bw / 2}" y="${hip}" width="${bw / 2 - 1}" height="${legLen}" fill="${bottom}" stroke="${INK}" stroke-width="${sw}"/>`);
    body.push(`<rect x="${101}" y="${hip}" width="${bw / 2 - 1}" height="${legLen}" fill="${bottom}" stroke="${INK}" stroke-width="${sw}"/>`);
    body.push(`<rect x="${100 - bw / 2}" y="${shoulder}" width="${bw}" height="${torsoLen}" fill="${top}" stroke="${INK}" stroke-width="${sw}"/>`);
    body.push(`<rect x="${100 - bw / 2 - 16 * s}" y="${shoulder}" width="${16 * s}" height="${torsoLen - 6}" fill="${top}" stroke="${INK}" stroke-width="${sw}"/>`);
    body.push(`<rect x="${100 + bw / 2}" y="${shoulder}" width="${16 * s}" height="${torsoLen - 6}" fill="${top}" stroke="${INK}" stroke-width="${sw}"/>`);
    body.push(`<rect x="${100 - bw / 2 - 16 * s}" y="${shoulder + torsoLen - 12}" width="${16 * s}" height="12" fill="${skin}" stroke="${INK}" stroke-width="${sw}"/>`);
    body.push(`<rect x="${100 + bw / 2}" y="${shoulder + torsoLen - 12}" width="${16 * s}" height="12" fill="${skin}" stroke="${INK}" stroke-width="${sw}"/>`);
    body.push(`<rect x="${100 - bw / 2}" y="${shoulder + 4}" width="${bw}" height="6" fill="${shade(top, -0.15)}"/>`);
  } else {
    const tw = 46 * s;
    const legW = 15 * s;
    if (c.dress || c.robe) {
      const dc = c.dressColour ?? top;
      const hem = c.robe ? ground - 8 : hip + 22;
      if (!c.robe) body.push(`<rect x="${100 - 14 * s}" y="${hip}" width="${9 * s}" height="${legLen - 4}" rx="4" fill="${skin}" stroke="${outline}" stroke-width="${sw}"/><rect x="${100 + 5 * s}" y="${hip}" width="${9 * s}" height="${legLen - 4}" rx="4" fill="${skin}" stroke="${outline}" stroke-width="${sw}"/>`);
      body.push(`<path d="M${100 - tw / 2} ${shoulder + 8} Q100 ${shoulder - 4} ${100 + tw / 2} ${shoulder + 8} L${100 + tw / 2 + 14} ${hem} L${100 - tw / 2 - 14} ${hem} Z" fill="${paint(dc)}" stroke="${outline}" stroke-width="${sw}" stroke-linejoin="round"/>`);
      if (has('stripes')) for (let i = -2; i <= 2; i++) body.push(`<path d="M${100 + i * 9} ${shoulder + 10} L${100 + i * 13} ${hem - 2}" stroke="${shade(dc, 0.35)}" stroke-width="3"/>`);
      if (has('dots')) for (let i = 0; i < 9; i++) body.push(`<circle cx="${84 + (i % 3) * 16 + (i > 5 ? 3 : 0)}" cy="${shoulder + 22 + Math.floor(i / 3) * 18}" r="2.6" fill="#fff"/>`);
      body.push(`<ellipse cx="${100 - 10 * s}" cy="${ground - 2}" rx="10" ry="5" fill="${INK}"/><ellipse cx="${100 + 10 * s}" cy="${ground - 2}" rx="10" ry="5" fill="${INK}"/>`);
    } else {
      body.push(`<rect x="${100 - tw / 2 + 4}" y="${hip - 6}" width="${legW}" height="${legLen + 2}" rx="6" fill="${paint(bottom)}" stroke="${outline}" stroke-width="${sw}"/>`);
      body.push(`<rect x="${100 + tw / 2 - 4 - legW}" y="${hip - 6}" width="${legW}" height="${legLen + 2}" rx="6" fill="${paint(bottom)}" stroke="${outline}" stroke-width="${sw}"/>`);
      body.push(`<ellipse cx="${100 - tw / 2 + 4 + legW / 2}" cy="${ground - 2}" rx="11" ry="6" fill="${c.small ? '#d6423a' : INK}"/><ellipse cx="${100 + tw / 2 - 4 - legW / 2}" cy="${ground - 2}" rx="11" ry="6" fill="${c.small ? '#d6423a' : INK}"/>`);
      if (c.skirt) body.push(`<path d="M${100 - tw / 2} ${hip - 10} L${100 + tw / 2} ${hip - 10} L${100 + tw / 2 + 10} ${hip + 16} L${100 - tw / 2 - 10} ${hip + 16} Z" fill="${paint(bottom)}" stroke="${outline}" stroke-width="${sw}"/>`);
      const coat = has('labcoat') || has('collar');
      const coatColour = has('labcoat') ? '#ffffff' : top;
      body.push(`<rect x="${100 - tw / 2}" y="${shoulder}" width="${tw}" height="${torsoLen - (coat ? -14 : 4)}" rx="14" fill="${paint(coat ? coatColour : top)}" stroke="${outline}" stroke-width="${sw}"/>`);
      if (has('labcoat') && c.top === '#ffffff') body.push(`<path d="M100 ${shoulder + 4} L100 ${hip + 8}" stroke="#c8c8c8" stroke-width="2"/>`);
      if (has('collar')) body.push(`<path d="M100 ${shoulder + 2} L100 ${hip + 10} M${100 - 8} ${hip - 18} L${100 + 14} ${hip - 18}" stroke="${shade(top, -0.3)}" stroke-width="3"/>`);
      if (has('dungarees')) body.push(`<rect x="${100 - 14}" y="${shoulder + 18}" width="28" height="${torsoLen - 18}" rx="4" fill="${bottom}"/><path d="M${100 - 12} ${shoulder + 2} L${100 - 12} ${shoulder + 20} M${100 + 12} ${shoulder + 2} L${100 + 12} ${shoulder + 20}" stroke="${bottom}" stroke-width="5"/>`);
      if (has('stripes')) for (let i = 0; i < 3; i++) body.push(`<rect x="${100 - tw / 2 + 2}" y="${shoulder + 14 + i * 12}" width="${tw - 4}" height="4" fill="${shade(top, 0.4)}"/>`);
      if (has('patch')) body.push(`<rect x="${100 + tw / 2 - 16}" y="${shoulder + 30}" width="12" height="10" fill="#e8b04a" stroke="${INK}" stroke-width="1.5"/>`);
    }
    const armColour = c.dress && !c.robe ? c.top : has('labcoat') ? '#ffffff' : top;
    const ay = shoulder + 8;
    body.push(`<path d="M${100 - tw / 2 + 4} ${ay} Q${100 - tw / 2 - 14} ${ay + 24} ${100 - tw / 2 - 8} ${ay + 46 * s}" stroke="${outline === 'none' ? shade(armColour, -0.3) : INK}" stroke-width="${14 * s + sw * 2}" stroke-linecap="round" fill="none"/>`);
    body.push(`<path d="M${100 - tw / 2 + 4} ${ay} Q${100 - tw / 2 - 14} ${ay + 24} ${100 - tw / 2 - 8} ${ay + 46 * s}" stroke="${armColour}" stroke-width="${14 * s}" stroke-linecap="round" fill="none"/>`);
    body.push(`<path d="M${100 + tw / 2 - 4} ${ay} Q${100 + tw / 2 + 14} ${ay + 24} ${100 + tw / 2 + 8} ${ay + 46 * s}" stroke="${outline === 'none' ? shade(armColour, -0.3) : INK}" stroke-width="${14 * s + sw * 2}" stroke-linecap="round" fill="none"/>`);
    body.push(`<path d="M${100 + tw / 2 - 4} ${ay} Q${100 + tw / 2 + 14} ${ay + 24} ${100 + tw / 2 + 8} ${ay + 46 * s}" stroke="${armColour}" stroke-width="${14 * s}" stroke-linecap="round" fill="none"/>`);
    front.push(`<circle cx="${100 - tw / 2 - 8}" cy="${ay + 48 * s}" r="${7.5 * s}" fill="${paint(skin)}" stroke="${outline}" stroke-width="${sw * 0.8}"/>`);
    front.push(`<circle cx="${100 + tw / 2 + 8}" cy="${ay + 48 * s}" r="${7.5 * s}" fill="${paint(skin)}" stroke="${outline}" stroke-width="${sw * 0.8}"/>`);
    if (has('cloak')) back.push(`<path d="M${100 - tw / 2 - 4} ${shoulder + 2} L${100 - tw / 2 - 22} ${ground - 14} L${100 + tw / 2 + 22} ${ground - 14} L${100 + tw / 2 + 4} ${shoulder + 2} Z" fill="${paint(shade(top, -0.1))}" stroke="${outline}" stroke-width="${sw}"/>`);
  }

  // Tie, scarf, belt and the like sit on the torso.
  const neckY = shoulder + 2;
  if (has('tie')) front.push(`<path d="M${cx - 4} ${neckY + 2} L${cx + 4} ${neckY + 2} L${cx + 6} ${neckY + 30 * s} L${cx} ${neckY + 38 * s} L${cx - 6} ${neckY + 30 * s} Z" fill="#f28c28" stroke="${outline}" stroke-width="${sw * 0.6}"/>`);
  if (has('scarf')) front.push(`<path d="M${cx - 16} ${neckY} Q${cx} ${neckY + 10} ${cx + 16} ${neckY} L${cx + 14} ${neckY + 8} Q${cx} ${neckY + 16} ${cx - 14} ${neckY + 8} Z M${cx + 6} ${neckY + 8} l6 22 l-8 0 Z" fill="#c8302a" stroke="${outline}" stroke-width="${sw * 0.6}"/>`);
  if (has('belt')) front.push(`<rect x="${cx - 22}" y="${hip - 6}" width="44" height="5" fill="#6b4226"/>`);
  if (has('sash')) front.push(`<rect x="${cx - 26}" y="${hip - 18}" width="52" height="9" fill="#e0b43a" stroke="${outline}" stroke-width="${sw * 0.6}"/>`);
  if (has('armband')) front.push(`<rect x="${lineKind ? 112 : 126}" y="${shoulder + 16}" width="12" height="6" rx="2" fill="#e0b43a" stroke="${outline}" stroke-width="1.5" transform="rotate(${lineKind ? 30 : 20} 120 ${shoulder + 18})"/>`);
  if (has('stethoscope')) front.push(`<path d="M${cx - 12} ${neckY} Q${cx - 14} ${neckY + 30} ${cx} ${neckY + 34} Q${cx + 14} ${neckY + 30} ${cx + 12} ${neckY}" stroke="#2b3550" stroke-width="3" fill="none"/><circle cx="${cx}" cy="${neckY + 36}" r="4" fill="#9aa" stroke="#2b3550" stroke-width="2"/>`);
  if (has('book')) front.push(`<rect x="${144}" y="${hip - 26}" width="22" height="28" rx="2" fill="#c8302a" stroke="${INK}" stroke-width="2.5" transform="rotate(-12 155 ${hip - 12})"/>`);
  if (has('backpack')) back.push(`<rect x="${cx - (lineKind ? 44 : 40)}" y="${shoulder + 4}" width="${lineKind ? 26 : 22}" height="${lineKind ? 40 : 44}" rx="7" fill="${lineKind ? '#3f7a3a' : '#c8302a'}" stroke="${outline}" stroke-width="${sw}"/>`);
  if (has('cane')) front.push(`<path d="M${lineKind ? 132 : 138} ${hip - 14} L${lineKind ? 140 : 146} ${ground} M${lineKind ? 132 : 138} ${hip - 14} q-4 -10 -12 -4" stroke="#7a4a2a" stroke-width="5" stroke-linecap="round" fill="none"/>`);

  // Head.
  const headFill = lineKind ? '#ffffff' : paint(skin);
  if (has('hood')) head.push(k === 'blok'
    ? `<rect x="${cx - r - 6}" y="${cy - r - 6}" width="${2 * r + 12}" height="${2 * r + 14}" fill="${shade(top, 0.05)}" stroke="${INK}" stroke-width="${sw}"/>`
    : `<circle cx="${cx}" cy="${cy + 2}" r="${r + 8}" fill="${paint(shade(top, 0.05))}" stroke="${outline}" stroke-width="${sw}"/>`);
  if (has('hoodie')) head.push(`<circle cx="${cx}" cy="${cy + 6}" r="${r + 6}" fill="${paint(top)}" stroke="${outline}" stroke-width="${sw}"/>`);
  const hair = c.hair ?? ['none', INK];
  const [hs, hc] = hair;
  if (hs === 'ponytail') head.push(`<path d="M${cx + r - 6} ${cy - r + 10} q${26} ${8} ${18} ${44} q-8 -4 -14 -22 Z" fill="${paint(hc)}" stroke="${outline}" stroke-width="${sw * 0.8}"/>`);
  if (hs === 'braid') head.push(`<path d="M${cx + r - 8} ${cy} q14 30 2 ${62 * s}" stroke="${hc}" stroke-width="${k === 'blok' ? 10 : 11}" stroke-linecap="${k === 'blok' ? 'butt' : 'round'}" fill="none"/>`);
  if (hs === 'twoBraids') head.push(`<path d="M${cx - r + 4} ${cy} q-12 30 -4 56 M${cx + r - 4} ${cy} q12 30 4 56" stroke="${hc}" stroke-width="10" stroke-linecap="round" fill="none"/>`);
  if (hs === 'bun') head.push(`<circle cx="${cx}" cy="${cy - r - 4}" r="${r * 0.42}" fill="${paint(hc)}" stroke="${outline}" stroke-width="${sw * 0.8}"/>`);
  if (k === 'blok') head.push(`<rect x="${cx - r}" y="${cy - r}" width="${2 * r}" height="${2 * r}" fill="${skin}" stroke="${INK}" stroke-width="${sw}"/>`);
  else head.push(`<circle cx="${cx}" cy="${cy}" r="${r}" fill="${headFill}" stroke="${outline}" stroke-width="${k === 'stickman' ? 6 : sw}"/>`);
  // Hair on top of the head.
  if (!lineKind) {
    if (k === 'blok') {
      if (hs !== 'none' && hs !== 'bald') head.push(`<rect x="${cx - r}" y="${cy - r}" width="${2 * r}" height="${r * 0.55}" fill="${hc}" stroke="${INK}" stroke-width="${sw}"/>`);
    } else if (hs === 'short' || hs === 'wavy' || hs === 'slick' || hs === 'ponytail' || hs === 'braid' || hs === 'bun' || hs === 'twoBraids') {
      head.push(`<path d="M${cx - r - 1} ${cy + 2} A${r + 1} ${r + 1} 0 0 1 ${cx + r + 1} ${cy + 2} Q${cx + r * 0.4} ${cy - r * 0.45} ${cx - r * 0.2} ${cy - r * 0.55} Q${cx - r * 0.7} ${cy - r * 0.3} ${cx - r - 1} ${cy + 2} Z" fill="${paint(hc)}" stroke="${outline}" stroke-width="${sw * 0.8}"/>`);
    } else if (hs === 'messy' || hs === 'curly' || hs === 'fringe') {
      const bumps = hs === 'curly' ? 7 : 5;
      let d = '';
      for (let i = 0; i < bumps; i++) {
        const a = Math.PI * (1.05 + (0.9 * i) / (bumps - 1));
        d += `<circle cx="${cx + Math.cos(a) * r * 0.85}" cy="${cy + Math.sin(a) * r * 0.85}" r="${r * (hs === 'curly' ? 0.36 : 0.42)}" fill="${paint(hc)}" stroke="${outline}" stroke-width="${sw * 0.6}"/>`;
      }
      head.push(d);
    } else if (hs === 'bald') {
      head.push(`<path d="M${cx - r + 2} ${cy - 4} q-6 8 0 14 M${cx + r - 2} ${cy - 4} q6 8 0 14" stroke="${hc}" stroke-width="6" stroke-linecap="round" fill="none"/>`);
    }
  }
  if (hs === 'tuft' || has('tuft')) head.push(`<path d="M${cx - 6} ${cy - r - 2} l4 -10 l4 8 l4 -10 l3 11" stroke="${INK}" stroke-width="4" stroke-linejoin="round" fill="none"/>`);
  if (has('stickPonytail')) head.push(`<path d="M${cx + r - 2} ${cy - r + 8} q22 2 18 30" stroke="${INK}" stroke-width="6" stroke-linecap="round" fill="none"/>`);
  if (has('bow')) head.push(`<path d="M${cx + r - 8} ${cy - r + 2} l-10 -8 l0 14 Z M${cx + r - 8} ${cy - r + 2} l10 -8 l0 14 Z" fill="#e0577a" stroke="${INK}" stroke-width="2.5"/>`);

  // Face.
  const ey = cy + (k === 'kattaBosh' ? 0 : 2);
  const ex = r * 0.36;
  if (k === 'zombi') {
    head.push(`<circle cx="${cx - ex}" cy="${ey - 2}" r="${r * 0.3}" fill="#fff" stroke="${INK}" stroke-width="2.5"/><circle cx="${cx + ex}" cy="${ey - 2}" r="${r * 0.3}" fill="#fff" stroke="${INK}" stroke-width="2.5"/>`);
    head.push(`<circle cx="${cx - ex + 2}" cy="${ey}" r="${r * 0.11}" fill="${INK}"/><circle cx="${cx + ex - 3}" cy="${ey - 3}" r="${r * 0.11}" fill="${INK}"/>`);
    head.push(`<path d="M${cx - r * 0.35} ${ey + r * 0.5} q${r * 0.35} ${r * 0.2} ${r * 0.7} 0" stroke="${INK}" stroke-width="3" fill="none" stroke-linecap="round"/><rect x="${cx - 2}" y="${ey + r * 0.52}" width="5" height="5" fill="#fff"/>`);
    head.push(`<path d="M${cx + r * 0.5} ${ey + r * 0.2} l${r * 0.3} ${r * 0.15} M${cx + r * 0.56} ${ey + r * 0.14} l-2 8 M${cx + r * 0.68} ${ey + r * 0.2} l-2 8" stroke="#4a6a40" stroke-width="2"/>`);
  } else if (k === 'blok') {
    head.push(`<rect x="${cx - ex - 4}" y="${ey - 4}" width="7" height="7" fill="${INK}"/><rect x="${cx + ex - 3}" y="${ey - 4}" width="7" height="7" fill="${INK}"/>`);
    head.push(`<rect x="${cx - 7}" y="${ey + r * 0.45}" width="14" height="4" fill="#8a3a2a"/>`);
  } else {
    const big = k === 'uch3d' || k === 'cartoon' || k === 'stiker';
    const er = big ? r * 0.12 : r * 0.09;
    head.push(`<ellipse cx="${cx - ex}" cy="${ey}" rx="${er}" ry="${er * 1.3}" fill="${INK}"/><ellipse cx="${cx + ex}" cy="${ey}" rx="${er}" ry="${er * 1.3}" fill="${INK}"/>`);
    if (k === 'uch3d') head.push(`<circle cx="${cx - ex + 1.5}" cy="${ey - 2}" r="1.6" fill="#fff"/><circle cx="${cx + ex + 1.5}" cy="${ey - 2}" r="1.6" fill="#fff"/>`);
    head.push(`<path d="M${cx - ex - er} ${ey - r * 0.3} l${er * 2} -2 M${cx + ex - er} ${ey - r * 0.32} l${er * 2} 2" stroke="${INK}" stroke-width="${lineKind ? 3 : 2.5}" stroke-linecap="round"/>`);
    head.push(`<path d="M${cx - r * 0.25} ${ey + r * 0.42} q${r * 0.25} ${r * 0.2} ${r * 0.5} 0" stroke="${INK}" stroke-width="${lineKind ? 3.5 : 2.5}" fill="none" stroke-linecap="round"/>`);
    if (big && !lineKind) head.push(`<circle cx="${cx - r * 0.6}" cy="${ey + r * 0.3}" r="${r * 0.12}" fill="#e88a80" opacity="0.5"/><circle cx="${cx + r * 0.6}" cy="${ey + r * 0.3}" r="${r * 0.12}" fill="#e88a80" opacity="0.5"/>`);
  }

  // Head accessories.
  if (has('glasses')) head.push(k === 'blok'
    ? `<rect x="${cx - ex - 9}" y="${ey - 9}" width="17" height="17" fill="none" stroke="${INK}" stroke-width="3"/><rect x="${cx + ex - 8}" y="${ey - 9}" width="17" height="17" fill="none" stroke="${INK}" stroke-width="3"/>`
    : `<circle cx="${cx - ex}" cy="${ey}" r="${r * 0.27}" fill="none" stroke="${INK}" stroke-width="2.5"/><circle cx="${cx + ex}" cy="${ey}" r="${r * 0.27}" fill="none" stroke="${INK}" stroke-width="2.5"/><path d="M${cx - ex + r * 0.27} ${ey} L${cx + ex - r * 0.27} ${ey}" stroke="${INK}" stroke-width="2.5"/>`);
  if (has('goggles')) head.push(`<path d="M${cx - r * 0.9} ${cy - r * 0.55} L${cx + r * 0.9} ${cy - r * 0.55}" stroke="#444" stroke-width="4"/><circle cx="${cx - r * 0.32}" cy="${cy - r * 0.58}" r="${r * 0.22}" fill="#9fd8f0" stroke="#444" stroke-width="3"/><circle cx="${cx + r * 0.32}" cy="${cy - r * 0.58}" r="${r * 0.22}" fill="#9fd8f0" stroke="#444" stroke-width="3"/>`);
  if (has('whiteBeard') || has('beard') || has('longBeard')) {
    const colour = has('beard') ? (hc === '#8a8a8a' ? '#7a7a7a' : '#2a1a10') : '#f4f4f4';
    const len = has('longBeard') ? r * 1.1 : r * 0.55;
    head.push(k === 'blok'
      ? `<rect x="${cx - r * 0.7}" y="${cy + r * 0.55}" width="${r * 1.4}" height="${len}" fill="${colour}" stroke="${INK}" stroke-width="${sw}"/>`
      : `<path d="M${cx - r * 0.75} ${cy + r * 0.35} Q${cx} ${cy + r * 0.55 + len * 1.6} ${cx + r * 0.75} ${cy + r * 0.35} Q${cx} ${cy + r * 0.8} ${cx - r * 0.75} ${cy + r * 0.35} Z" fill="${paint(colour)}" stroke="${outline === 'none' ? 'none' : INK}" stroke-width="${lineKind ? 3 : sw * 0.8}"/>`);
  }
  if (has('stubble')) head.push(`<path d="M${cx - r * 0.55} ${cy + r * 0.45} Q${cx} ${cy + r * 1.05} ${cx + r * 0.55} ${cy + r * 0.45}" stroke="#6b5a4a" stroke-width="${r * 0.18}" fill="none" opacity="0.35"/>`);
  if (has('fedora')) head.push(`<ellipse cx="${cx}" cy="${cy - r * 0.55}" rx="${r * 1.25}" ry="${r * 0.2}" fill="${paint('#5a3a22')}" stroke="${outline}" stroke-width="${sw * 0.8}"/><path d="M${cx - r * 0.7} ${cy - r * 0.55} L${cx - r * 0.6} ${cy - r * 1.25} Q${cx} ${cy - r * 1.05} ${cx + r * 0.6} ${cy - r * 1.25} L${cx + r * 0.7} ${cy - r * 0.55} Z" fill="${paint('#5a3a22')}" stroke="${outline}" stroke-width="${sw * 0.8}"/><rect x="${cx - r * 0.68}" y="${cy - r * 0.78}" width="${r * 1.36}" height="${r * 0.16}" fill="#2a1a10"/>`);
  if (has('explorerHat')) head.push(`<ellipse cx="${cx}" cy="${cy - r * 0.6}" rx="${r * 1.35}" ry="${r * 0.24}" fill="#c9b27a" stroke="${INK}" stroke-width="3"/><path d="M${cx - r * 0.65} ${cy - r * 0.6} Q${cx} ${cy - r * 1.45} ${cx + r * 0.65} ${cy - r * 0.6} Z" fill="#c9b27a" stroke="${INK}" stroke-width="3"/>`);
  if (has('skullcap')) head.push(`<path d="M${cx - r * 0.8} ${cy - r * 0.55} Q${cx} ${cy - r * 1.35} ${cx + r * 0.8} ${cy - r * 0.55} Z" fill="${paint('#2b3550')}" stroke="${outline}" stroke-width="${sw * 0.8}"/><path d="M${cx - r * 0.4} ${cy - r * 0.75} l${r * 0.2} -${r * 0.15} l${r * 0.2} ${r * 0.15} l${r * 0.2} -${r * 0.15}" stroke="#fff" stroke-width="2" fill="none"/>`);
  if (has('turban')) head.push(`<ellipse cx="${cx}" cy="${cy - r * 0.6}" rx="${r * 1.05}" ry="${r * 0.6}" fill="#fbfaf4" stroke="${INK}" stroke-width="${sw}"/><path d="M${cx - r * 0.9} ${cy - r * 0.5} Q${cx} ${cy - r * 1.0} ${cx + r * 0.9} ${cy - r * 0.7}" stroke="#d8d2c0" stroke-width="3" fill="none"/>`);
  if (has('headscarf')) head.push(k === 'blok'
    ? `<rect x="${cx - r - 3}" y="${cy - r - 3}" width="${2 * r + 6}" height="${r * 0.9}" fill="#7a4aa0" stroke="${INK}" stroke-width="${sw}"/>`
    : `<path d="M${cx - r - 3} ${cy + r * 0.2} Q${cx - r - 2} ${cy - r - 6} ${cx} ${cy - r - 5} Q${cx + r + 2} ${cy - r - 6} ${cx + r + 3} ${cy + r * 0.2} Q${cx} ${cy - r * 0.55} ${cx - r - 3} ${cy + r * 0.2} Z" fill="#d86a8a" stroke="${INK}" stroke-width="${sw}"/><circle cx="${cx - r * 0.3}" cy="${cy - r * 0.75}" r="3" fill="#fff"/><circle cx="${cx + r * 0.35}" cy="${cy - r * 0.7}" r="3" fill="#fff"/>`);
  if (has('feathers')) {
    const colours = ['#d6423a', '#f2c53d', '#3fa7d6', '#4f9a5a', '#e07a2a'];
    const f = colours.map((col, i) => {
      const a = -60 + i * 30;
      return `<ellipse cx="${cx}" cy="${cy - r - 14}" rx="7" ry="20" fill="${col}" stroke="${INK}" stroke-width="2" transform="rotate(${a} ${cx} ${cy - r + 4})"/>`;
    });
    head.unshift(f.join(''));
    head.push(`<rect x="${cx - r * 0.85}" y="${cy - r * 0.78}" width="${r * 1.7}" height="${r * 0.22}" rx="3" fill="#e0b43a" stroke="${INK}" stroke-width="2"/>`);
  }

  const [bg1, bg2] = backgrounds[k];
  let backdrop = `<rect width="200" height="240" fill="${bg1}"/><ellipse cx="100" cy="${ground + 6}" rx="70" ry="10" fill="${bg2}"/>`;
  if (k === 'stiker') {
    backdrop = `<rect width="200" height="240" fill="${bg1}"/>` +
      [['#c9dcbf', 40, 60, 50], ['#f0c9a8', 160, 50, 40], ['#bcd3e6', 150, 180, 60], ['#e6d49a', 40, 200, 50]]
        .map(([col, x, y, rr]) => `<circle cx="${x}" cy="${y}" r="${rr}" fill="${col}" opacity="0.55"/>`).join('');
    defs.push(`<filter id="${id}-stiker" x="-20%" y="-20%" width="140%" height="140%"><feMorphology in="SourceAlpha" operator="dilate" radius="5" result="o"/><feFlood flood-color="#ffffff"/><feComposite in2="o" operator="in" result="w"/><feGaussianBlur in="o" stdDeviation="4" result="b"/><feOffset in="b" dx="3" dy="4" result="s"/><feFlood flood-color="#000" flood-opacity="0.25"/><feComposite in2="s" operator="in" result="sh"/><feMerge><feMergeNode in="sh"/><feMergeNode in="w"/><feMergeNode in="SourceGraphic"/></feMerge></filter>`);
  }
  if (k === 'zombi') backdrop += '<circle cx="160" cy="44" r="20" fill="#f4efc8" opacity="0.85"/><path d="M0 200 Q50 186 100 198 T200 194 L200 240 L0 240 Z" fill="#7fbf7a" opacity="0.35"/>';
  if (k === 'blok') backdrop = `<rect width="200" height="240" fill="${bg1}"/><rect x="0" y="${ground}" width="200" height="${240 - ground}" fill="${bg2}"/>` +
    Array.from({ length: 10 }, (_, i) => `<rect x="${i * 20}" y="${ground}" width="20" height="12" fill="${i % 2 ? shade(bg2, -0.1) : bg2}"/>`).join('');
  const figure = [...back, ...body, ...head, ...front].join('');
  const group = k === 'stiker' ? `<g filter="url(#${id}-stiker)">${figure}</g>` : `<g>${figure}</g>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 240" width="200" height="240">${defs.length ? `<defs>${defs.join('')}</defs>` : ''}${backdrop}${group}</svg>\n`;
}

mkdirSync(out, { recursive: true });
const tidy = (svg) => svg.replace(/-?\d+\.\d{2,}/g, (n) => String(Math.round(Number(n) * 10) / 10));
for (const [id, c] of Object.entries(characters)) writeFileSync(join(out, `${id}.svg`), tidy(draw(id, c)));
console.log(`${Object.keys(characters).length} pictures in ${out}`);
