// What a key costs the page in the desktop window's engine (WebKitGTK 4.1, a view set up as the
// window's, under Xvfb): the home page's topic field against plain inputs, and the «Avto» screen's
// topic field. WebKitGTK hands keys to the page one at a time, each once the page has handled the
// one before, so a burst of keys put at once arrives at the pace the page takes them: the time from
// the first key's keydown to the last key's input event over the keys between is the page's cost per
// key, and the last key's delay (the page's clock less the key's own time) is how late a fast typist's
// last key lands. Each run checks that the field holds exactly what was typed. Run by hand:
//   node bench/yozish.mjs [runs] [keys]
// (LUMIVAR_BIN names the program; default build/lumivar.) Fields, in turn within each run:
//   bosh     the home page's topic field (its drawn caret included)
//   oddiy    a plain input put into the home page's form beside it
//   ustida   a plain input fixed over the page, outside its flow
//   avto     the «Avto» screen's topic field of a recent project
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import path from 'node:path';
import { runWebkitSteps, startHeadless } from './dastur.mjs';

const runs = Number(process.argv[2] ?? 5);
const keys = Number(process.argv[3] ?? 40);
const matn = 'misr piramidalari va ularning sirlari haqida qisqa hikoya'.padEnd(keys, ' x').slice(0, keys);
const yuklama = () => loadavg().map((l) => l.toFixed(1)).join(' ');

/** The step script: every field `runs` times in turn, a burst of `keys` keys each; answers the samples. */
function steps(papka) {
  return `(() => {
  const papka = ${JSON.stringify(papka)};
  const s = (globalThis.__yozish ??= { bosqich: localStorage.getItem('yozish:sozlandi') ? 'bosh' : 'sozla', run: 0, namunalar: [] });
  const q = (t) => document.querySelector(t);
  if (s.bosqich === 'sozla') {
    localStorage.setItem('zentovira:tanishuv-korildi', '1');
    localStorage.setItem('yozish:sozlandi', '1');
    s.bosqich = 'qayta';
    location.reload();
    return '';
  }
  if (s.bosqich === 'qayta') return '';
  const maydonlar = {
    bosh: () => q('.hero-kiritish input'),
    oddiy: () => {
      if (!s.oddiy && q('.hero-matnlar')) {
        s.oddiy = document.createElement('input');
        s.oddiy.type = 'text';
        q('.hero-matnlar').append(s.oddiy);
      }
      return s.oddiy;
    },
    ustida: () => {
      if (!s.ustida) {
        s.ustida = document.createElement('input');
        s.ustida.type = 'text';
        s.ustida.style.cssText = 'position:fixed;left:24px;bottom:24px;width:360px;z-index:50';
        document.body.append(s.ustida);
      }
      return s.ustida;
    },
    avto: () => q('[data-avto-mavzu]'),
  };
  /** Brings the next field to hand: the home page's ones first, then the project's «Avto» screen. */
  const navbat = ['bosh', 'oddiy', 'ustida'];
  if (s.bosqich === 'bosh') {
    if (s.run === ${runs} * navbat.length) { s.bosqich = 'karta'; s.run = 0; return ''; }
    return tayyorla(maydonlar[navbat[s.run % navbat.length]](), navbat[s.run % navbat.length]);
  }
  if (s.bosqich === 'karta') {
    const k = q('[data-songgi="' + CSS.escape(papka) + '"]');
    if (!k) return '';
    k.click();
    s.bosqich = 'ochildi';
    return '';
  }
  if (s.bosqich === 'ochildi') {
    q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-boshqa-amallar]')?.click();
    q('[data-ochilgan-loyiha="' + CSS.escape(papka) + '"] [data-avto-och]')?.click();
    if (maydonlar.avto()) s.bosqich = 'avto';
    return '';
  }
  if (s.bosqich === 'avto') {
    if (s.run === ${runs}) return 'natija ' + JSON.stringify(s.namunalar);
    return tayyorla(maydonlar.avto(), 'avto');
  }
  if (s.bosqich === 'yoz') {
    const o = s.olchov;
    if (o.soni < ${keys}) return performance.now() - o.bosh > 120000 ? 'natija ' + JSON.stringify({ xato: o.nom + ': ' + o.soni + ' kalit keldi' }) : '';
    document.removeEventListener('keydown', s.tingla, true);
    document.removeEventListener('input', s.tingla, true);
    s.namunalar.push({ maydon: o.nom, msKalit: (o.oxirgi - o.birinchi) / (${keys} - 1), kechikish: o.kechikish, togri: o.el.value === ${JSON.stringify(matn)} });
    s.run += 1;
    s.bosqich = 'dam';
    s.dam = performance.now();
    return '';
  }
  if (s.bosqich === 'dam') {
    // A second between bursts: what the last one left to draw is drawn before the next.
    if (performance.now() - s.dam < 1000) return '';
    s.bosqich = s.olchov.nom === 'avto' ? 'avto' : 'bosh';
    return '';
  }
  return '';

  function tayyorla(el, nom) {
    if (!el || el.disabled) return '';
    const proto = el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, '');
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.focus();
    const o = (s.olchov = { nom, el, birinchi: null, oxirgi: null, kechikish: null, soni: 0, bosh: performance.now() });
    s.tingla = (e) => {
      if (!e.isTrusted) return;
      if (e.type === 'keydown') {
        o.birinchi ??= performance.now();
        o.kechikish = performance.now() - e.timeStamp;
      } else {
        o.soni += 1;
        o.oxirgi = performance.now();
      }
    };
    document.addEventListener('keydown', s.tingla, true);
    document.addEventListener('input', s.tingla, true);
    s.bosqich = 'yoz';
    // All the keys at once; the click that the driver ends with is put off past the run.
    return 'klav ' + JSON.stringify({ matn: ${JSON.stringify(matn)}, oraliq: 0, bosish: 3600000, x: 1, y: 1 });
  }
})()`;
}

const median = (xs) => {
  const t = [...xs].sort((a, b) => a - b);
  return t.length === 0 ? NaN : t.length % 2 ? t[(t.length - 1) / 2] : (t[t.length / 2 - 1] + t[t.length / 2]) / 2;
};

const work = await mkdtemp(path.join(tmpdir(), 'lumivar-yozish-olchov-'));
let program;
try {
  const home = path.join(work, 'home');
  const papka = path.join(home, 'Loyihalar', 'Misr');
  await mkdir(path.join(papka, 'ssenariy'), { recursive: true });
  await writeFile(path.join(papka, 'loyiha.json'), JSON.stringify({ versiya: 13, nom: 'Misr', nisbat: '16:9', skript: '', sahnalar: [], kliplar: [] }));
  await writeFile(
    path.join(papka, 'ssenariy', 'ish.json'),
    JSON.stringify({ versiya: 3, mavzu: '', sozlama: { shablon: 'ilmiy', til: 'uz', davomiylik: 2, xizmat: 'gemini', qidiruv: false, muharrirAvto: true } }),
  );
  let manzil;
  ({ program, manzil } = await startHeadless(work, { LUMIVAR_URL_YANGILANISH: 'http://127.0.0.1:9', LUMIVAR_URL_YANGILIK: 'http://127.0.0.1:9' }));
  const songgi = await fetch(`${manzil}ipc/songgilar_yoz`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ malumot: { versiya: 1, loyihalar: [{ yol: papka, nom: 'Misr', ochilgan: '' }] } }),
  });
  if (!songgi.ok) throw new Error(`songgilar_yoz: ${songgi.status}`);

  const qadam = path.join(work, 'qadam.js');
  await writeFile(qadam, steps(papka));
  const oldin = yuklama();
  const namunalar = await runWebkitSteps(manzil, qadam, { soniya: 300 + runs * 60, env: { HOME: home } });
  if (namunalar.xato) throw new Error(namunalar.xato);
  console.log(`WebKitGTK, ${keys} kalit birdaniga, ${runs} marta har maydonga; yuklama ${oldin} → ${yuklama()}`);
  for (const nom of ['bosh', 'oddiy', 'ustida', 'avto']) {
    const n = namunalar.filter((x) => x.maydon === nom);
    if (n.length === 0) continue;
    const xato = n.filter((x) => !x.togri).length;
    console.log(
      `  ${nom.padEnd(7)} ${median(n.map((x) => x.msKalit)).toFixed(1)} ms/kalit (${n.map((x) => x.msKalit.toFixed(1)).join(', ')}); ` +
        `oxirgi kalit ${Math.round(median(n.map((x) => x.kechikish)))} ms kech${xato ? `; ${xato} marta matn boshqacha` : ''}`,
    );
  }
} finally {
  program?.kill('SIGTERM');
  await rm(work, { recursive: true, force: true });
}
