// The object-finding test's documents: the plan of pictures and object names, the stored answers
// per service, the per-service summary and the HTML page on which right boxes are ticked.
import { uiText } from '../matnlar';
import { cutChars } from '../project/qiymat';

export type TestService = 'gemini' | 'claude' | 'chatgpt' | 'boshqa';

export const planFile = 'aqlli/olchov-obyektlar.json';
export const serviceColours: Record<TestService, string> = { gemini: '#1a73e8', claude: '#d97757', chatgpt: '#10a37f', boshqa: '#9c27b0' };
export const serviceNames: Record<TestService, string> = { gemini: 'Gemini', claude: 'Claude', chatgpt: 'ChatGPT', boshqa: 'Boshqa' };
const maxPictures = 100;
const maxObjects = 5;
const maxObjectName = 120;

export interface PlanPicture {
  fayl: string;
  obyektlar: string[];
}

export interface FoundBox {
  nom: string;
  /** [x, y, w, h] as fractions of the picture. */
  quti: [number, number, number, number];
  tomon?: string;
}

export interface ServiceAnswer {
  model: string;
  topilgan: FoundBox[] | null;
  xato: string | null;
  ms: number;
  keshdan: boolean;
  olcham: { w: number; h: number };
}

export interface TestPicture extends PlanPicture {
  w: number;
  h: number;
  javoblar: Partial<Record<TestService, ServiceAnswer>>;
}

export interface TestResults {
  versiya: 1;
  loyiha: string;
  vaqt: string;
  xizmatlar: TestService[];
  rasmlar: TestPicture[];
}

const picturePath = /^(rasm|video)\/[^/]+\.(png|jpe?g|webp)$/i;

/** A plan path with backslashes read as slashes, or null when it leaves `rasm/` or `video/` or is no picture. */
function planPath(x: unknown): string | null {
  if (typeof x !== 'string') return null;
  const yol = x.trim().replace(/\\/g, '/');
  const nom = yol.slice(yol.indexOf('/') + 1);
  if (!picturePath.test(yol) || nom === '.' || nom === '..' || nom.startsWith('..')) return null;
  return yol;
}

/** The valid pictures of a plan text (at most 100); null when the text is no JSON object. */
export function parsePlan(matn: string): PlanPicture[] | null {
  let x: unknown;
  try {
    x = JSON.parse(matn);
  } catch {
    return null;
  }
  if (typeof x !== 'object' || x === null || Array.isArray(x)) return null;
  const rasmlar = (x as { rasmlar?: unknown }).rasmlar;
  const natija: PlanPicture[] = [];
  for (const r of Array.isArray(rasmlar) ? rasmlar : []) {
    if (natija.length >= maxPictures) break;
    if (typeof r !== 'object' || r === null) continue;
    const fayl = planPath((r as { fayl?: unknown }).fayl);
    const xom = (r as { obyektlar?: unknown }).obyektlar;
    const obyektlar = (Array.isArray(xom) ? xom : [])
      .filter((o): o is string => typeof o === 'string')
      .map((o) => cutChars(o.trim(), maxObjectName))
      .filter((o) => o !== '')
      .slice(0, maxObjects);
    if (fayl !== null && obyektlar.length > 0) natija.push({ fayl, obyektlar });
  }
  return natija;
}

export interface ServiceSummary {
  xizmat: TestService;
  javob: number;
  xato: number;
  soralgan: number;
  quti: number;
  /** Mean seconds of answers that neither failed nor came from the cache; null when none. */
  ortacha: number | null;
}

export function summarise(n: TestResults): ServiceSummary[] {
  return n.xizmatlar.map((xizmat) => {
    const s: ServiceSummary = { xizmat, javob: 0, xato: 0, soralgan: 0, quti: 0, ortacha: null };
    const vaqtlar: number[] = [];
    for (const r of n.rasmlar) {
      const j = r.javoblar[xizmat];
      if (!j) continue;
      s.javob++;
      s.soralgan += r.obyektlar.length;
      if (j.xato !== null || j.topilgan === null) s.xato++;
      else {
        s.quti += j.topilgan.length;
        if (!j.keshdan) vaqtlar.push(j.ms);
      }
    }
    if (vaqtlar.length) s.ortacha = vaqtlar.reduce((a, b) => a + b, 0) / vaqtlar.length / 1000;
    return s;
  });
}

export function escapeHtml(matn: string): string {
  return matn.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!);
}

const pct = (x: number) => `${Math.round(Math.min(1, Math.max(0, Number.isFinite(x) ? x : 0)) * 10000) / 100}%`;

const style = `:root{color-scheme:light dark;font-family:system-ui,sans-serif}
body{margin:24px;background:#fff;color:#1d1f23}
@media (prefers-color-scheme:dark){body{background:#121317;color:#e6e7ea}}
table{border-collapse:collapse;margin:12px 0}td,th{border:1px solid #8884;padding:4px 8px;text-align:left}
.rasm{position:relative;display:inline-block;max-width:100%}.rasm img{display:block;max-width:100%}
.quti{position:absolute;border:2px solid;box-sizing:border-box}.quti span{position:absolute;left:0;top:-18px;font-size:12px;color:#fff;padding:0 4px;white-space:nowrap}
.karta{margin:24px 0;padding:12px;border:1px solid #8884;border-radius:8px}`;

/** The report page; every text from the plan, the answers or the project is escaped. */
export function buildReport(n: TestResults): string {
  const e = escapeHtml;
  const kalit = `olchov:${n.vaqt}`;
  const jadval = summarise(n)
    .map(
      (s) =>
        `<tr><td style="color:${serviceColours[s.xizmat]}">${e(serviceNames[s.xizmat])}</td><td>${s.quti}/${s.soralgan}</td><td>${s.xato}</td>` +
        `<td>${s.ortacha === null ? '—' : `${s.ortacha.toFixed(1)} s`}</td><td data-togri="${s.xizmat}">0</td></tr>`,
    )
    .join('');
  const kartalar = n.rasmlar
    .map((r, ri) => {
      const qutilar = n.xizmatlar.flatMap((x) =>
        (r.javoblar[x]?.topilgan ?? []).map((b) => {
          const [qx, qy, qw, qh] = b.quti;
          return `<div class="quti" style="left:${pct(qx)};top:${pct(qy)};width:${pct(qw)};height:${pct(qh)};border-color:${serviceColours[x]}"><span style="background:${serviceColours[x]}">${e(serviceNames[x][0])}: ${e(b.nom)}</span></div>`;
        }),
      );
      const qatorlar = r.obyektlar
        .map((o, oi) => {
          const kataklar = n.xizmatlar.map((x) => {
            const j = r.javoblar[x];
            if (!j) return '<td>—</td>';
            if (j.xato !== null) return `<td>xato: ${e(cutChars(j.xato, 80))}</td>`;
            const bor = (j.topilgan ?? []).some((b) => b.nom.toLowerCase() === o.toLowerCase());
            const id = `${ri}-${oi}-${x}`;
            return bor ? `<td><label><input type="checkbox" data-quti="${e(id)}" data-xizmat="${x}"> to'g'ri</label></td>` : '<td>topilmadi</td>';
          });
          return `<tr><td>${e(o)}</td>${kataklar.join('')}</tr>`;
        })
        .join('');
      return (
        `<div class="karta"><h2>${e(r.fayl)}</h2><div class="rasm"><img src="${e(`../${r.fayl}`)}" alt="">${qutilar.join('')}</div>` +
        `<table><tr><th></th>${n.xizmatlar.map((x) => `<th>${e(serviceNames[x])}</th>`).join('')}</tr>${qatorlar}</table></div>`
      );
    })
    .join('');
  const skript = `const k=${JSON.stringify(kalit).replace(/</g, '\\u003c')};
const q=[...document.querySelectorAll('[data-quti]')];
const saqla=()=>localStorage.setItem(k,JSON.stringify(q.filter(b=>b.checked).map(b=>b.dataset.quti)));
const sana=()=>{const c={};q.forEach(b=>{if(b.checked)c[b.dataset.xizmat]=(c[b.dataset.xizmat]||0)+1});document.querySelectorAll('[data-togri]').forEach(t=>t.textContent=String(c[t.dataset.togri]||0));return c};
try{const b=new Set(JSON.parse(localStorage.getItem(k)||'[]'));q.forEach(x=>x.checked=b.has(x.dataset.quti))}catch{}
q.forEach(b=>b.addEventListener('change',()=>{saqla();sana()}));sana();
document.getElementById('nusxa').addEventListener('click',()=>{const t=JSON.stringify({togri:sana(),belgilar:q.filter(b=>b.checked).map(b=>b.dataset.quti)});navigator.clipboard.writeText(t).catch(()=>prompt('',t))});`;
  return `<!doctype html>
<html lang="uz"><head><meta charset="utf-8"><title>Obyekt topish sinovi</title><style>${style}</style></head>
<body><h1>Obyekt topish sinovi: ${e(n.loyiha)}</h1>
<p>${e(n.vaqt)} · ${n.rasmlar.length} ta rasm. ${e(uiText('obyekt.sahifaIzoh'))}</p>
<table><tr><th>Xizmat</th><th>Quti qaytdi</th><th>Xato</th><th>O'rtacha vaqt</th><th>To'g'ri (siz belgilagan)</th></tr>${jadval}</table>
<button type="button" id="nusxa">Natijani nusxalash</button>
${kartalar}
<script>${skript}</script></body></html>
`;
}
