// The assistant prompt: the montage snapshot, the conversation and the allowed actions.
import { markAiNames, markTypes, plateKinds } from '../aqlli/natija';
import { subtitleLookFields } from '../subtitr/joylash';
import { assistantReplyFormat } from './javob';
import type { AssistantContext, AutomaticCheck } from './kontekst';
import type { CharacterProblem, Gender } from './qahramon';
import { cutChars } from '../../project/qiymat';

export const assistantSystemPrompt =
  'You are the assistant inside a video editor. The user edits a narrated YouTube video that was marked up automatically (labels, big words, emojis, arrows, circles, camera moves, transitions). You change only those automatic marks and settings, through the allowed actions. You reply with JSON only.';

const sec = (ms: number) => (ms / 1000).toFixed(1);
const cut = (t: string, n: number) => (t.length > n ? `${cutChars(t, n)}…` : t);
const moveNames: Record<string, string> = { 'zoom-kirish': 'zoom_in', 'zoom-chiqish': 'zoom_out', 'pan-chap': 'pan_left', 'pan-ong': 'pan_right', 'pan-tepa': 'pan_up', 'pan-past': 'pan_down' };
const transitionNames: Record<string, string> = { crossfade: 'crossfade', doira: 'circle', surilish: 'slide', yuqoriga: 'up' };
const soundModes: Record<string, string> = { aqlli: 'smart', kamroq: 'fewer', yoq: 'off' };
const densityOut: Record<string, string> = { kam: 'low', orta: 'medium', kop: 'high' };
const cameraOut: Record<string, string> = { yoq: 'none', sokin: 'calm', ortacha: 'medium', kuchli: 'strong' };

export function listItems(items: readonly string[]): string {
  return items.length > 12 ? `${items.slice(0, 12).join(', ')} and ${items.length - 12} more` : items.join(', ');
}

const genderName = (g: Gender) => (g === 'ayol' ? 'a woman' : 'a man');

function characterItem(q: CharacterProblem): string {
  return q.tur === 'ism'
    ? `${q.sahna} (narration names ${q.ismlar.join(', ')}, picture shows ${q.rasmda.join(', ')})`
    : `${q.sahna} (narration: ${genderName(q.jins)}, picture: ${genderName(q.rasmJins)})`;
}

const scenesPart = (c: AutomaticCheck) => (c.sahnalar.length ? `, scenes ${listItems(c.sahnalar)}` : '');

export function checkPromptLine(c: AutomaticCheck): string {
  switch (c.tur) {
    case 'belgisiz':
      return `no marks on screen for ${Math.round(((c.oxir ?? 0) - (c.vaqt ?? 0)) / 1000)} s (${sec(c.vaqt ?? 0)}–${sec(c.oxir ?? 0)} s${scenesPart(c)})`;
    case 'zich':
      return `${c.soni ?? 0} marks start within 10 s (${sec(c.vaqt ?? 0)}–${sec(c.oxir ?? 0)} s): may be too busy`;
    case 'topilmadi':
      return `arrow/circle marks whose object was not found in the picture: ${listItems(c.belgilar ?? [])}`;
    case 'sfxYoq':
      return `${c.soni ?? 0} planned sound cue(s) have no matching sound in the library and were not placed (scenes ${listItems(c.sahnalar)}); add_sfx can only use library sounds`;
    case 'harakatsiz':
      return `still pictures longer than 6 s with no camera move: ${listItems(c.sahnalar)}`;
    case 'otishsiz':
      return `chapters that start with a plain cut (no transition): before ${listItems(c.sahnalar)}`;
    case 'musiqaYoq':
      return 'no background music (you cannot add music from here: only mention it)';
    case 'pasayishOchiq':
      return 'music does not duck under the voice';
    case 'subtitrYoq':
      return 'there is narration but no subtitles (you cannot create subtitles from here: the user does it in the narration window)';
    case 'ustmaUst':
      return `${c.soni ?? 0} scene caption(s) sit low on the screen at the same time as subtitles (first at ${sec(c.vaqt ?? 0)} s)`;
    case 'qahramon':
      return `pictures whose recurring character does not match the narration (the picture must be regenerated; you cannot fix it with marks): ${listItems((c.qahramonlar ?? []).map(characterItem))}`;
  }
}

function montageSummary(ctx: AssistantContext): string[] {
  const q: string[] = ['Montage summary:'];
  for (const s of ctx.sahnalar) {
    const k = s.kliplar[0];
    if (!k) continue;
    const parts = [
      `camera ${k.harakat ? (moveNames[k.harakat.id] ?? k.harakat.id) : 'none'}`,
      k.harakat ? `strength ${k.harakat.kuch}` : '',
      `shots ${s.kliplar.length}`,
      typeof k.sozlama.filtr === 'string' ? `filter ${k.sozlama.filtr}` : '',
      k.harakat && k.sozlama.aqlliKamera !== 1 ? 'set by the user' : '',
      k.sozlama.aqlliHold === 1 ? 'no motion (user)' : '',
      k.sozlama.aqlliBolma === 1 ? 'no split (user)' : '',
      k.turi === 'video' ? 'real video' : '',
      k.otish ? `transition before: ${transitionNames[k.otish.id] ?? k.otish.id} ${sec(k.otish.davomiylik)} s ${k.sozlama.aqlliOtish === 1 ? 'automatic' : "the user's"}` : '',
      k.sozlama.aqlliOtishYoq === 1 ? 'wants no transition' : '',
      s.caption ? `caption "${cut(s.caption, 120)}"` : '',
    ].filter(Boolean);
    q.push(`- ${s.id}: ${parts.join(', ')}`);
  }
  const sub = ctx.subtitrlar[0];
  const subLook = sub ? subtitleLookFields.filter((f) => sub.sozlama[f] !== undefined).map((f) => `${f} ${String(sub.sozlama[f])}`) : [];
  const subNames: Record<string, string> = { karaoke: 'karaoke', oddiy: 'plain', ramkali: 'boxed' };
  const lineNames: Record<string, string> = { qisqa: 'short', orta: 'medium', uzun: 'long' };
  q.push(
    sub
      ? `Subtitles: ${ctx.subtitrlar.length} lines, template ${subNames[sub.element ?? 'oddiy'] ?? sub.element}, line length ${lineNames[String(sub.sozlama.avtoUzunlik ?? 'orta')] ?? 'medium'}${subLook.length ? `, ${subLook.join(', ')}` : ''}`
      : 'Subtitles: none',
  );
  const vol = ctx.musiqalar[0]?.balandlik;
  q.push(ctx.musiqalar.length ? `Music: ${ctx.musiqalar.length} clip(s), volume ${vol}, ducking ${ctx.loyiha.pasayish.yoqiq ? `on (${ctx.loyiha.pasayish.kuch})` : 'off'}` : 'Music: none');
  q.push(`Automatic sounds: ${soundModes[ctx.loyiha.avtoSfx.rejim]}, volume ${ctx.loyiha.avtoSfx.balandlik}`);
  if (ctx.sfxlar.length) {
    const nomi = (k: (typeof ctx.sfxlar)[number]) => (k.manba?.tur === 'kutubxona' ? k.manba.id : k.manba?.tur === 'fayl' ? k.manba.yol.split(/[\\/]/).pop() : k.id);
    q.push(`Sound clips: ${ctx.sfxlar.slice(0, 40).map((k) => `${k.id} (${nomi(k)}) at ${sec(k.boshlanish)} s${k.bogliq ? ' automatic' : ''}`).join(', ')}`);
  }
  const kutubxona = ctx.tovushlar.filter((t) => t.tur === 'kutubxona');
  if (kutubxona.length) q.push(`Library sounds (id: category): ${kutubxona.map((t) => `${t.id}: ${t.toifa}`).join(', ')}`);
  const ozi = ctx.tovushlar.filter((t) => t.tur === 'fayl');
  if (ozi.length) q.push(`The user's own sounds: ${ozi.map((t) => `${t.id} (${(t.yol ?? '').split(/[\\/]/).pop()})`).join(', ')}`);
  if (ctx.filtrlar.length) q.push(`Filters: ${ctx.filtrlar.map((f) => (f.sozlamalar.length ? `${f.ai} (${f.sozlamalar.map((x) => `${x.ai} ${x.min}..${x.max}`).join(', ')})` : f.ai)).join(', ')}`);
  return q;
}

const allowedActions = [
  'Allowed actions (the "do" value and its fields; ids from the lists above):',
  '- {"do":"delete","mark":"b1"}: delete a mark',
  '- {"do":"add","type":"name_plate|big_word|emoji|arrow|circle","scene":"S001","words":"1-4 words copied from the scene narration","text":"...","subtitle":"","plate":"person|place|date","object":"english noun (arrow/circle)"}',
  '- {"do":"edit","mark":"b1", and the fields to change as in add}',
  '- {"do":"refind","mark":"b1","object":"..."}: look for an arrow/circle object in the picture again',
  '- {"do":"settings","types":{"arrow":true,...},"density":"low|medium|high","camera":"none|calm|medium|strong","transitions":true,"sfx":true,"silence_cut":false,"split_long_images":true,"max_shot":4.5}: any of these fields',
  '- {"do":"style","id":"style id" | "none"}: the drawing style of the marks',
  '- {"do":"redo","scenes":[...] | "chapter":2 | "from":10,"to":40,"instruction":"..."}: ask the marks of those scenes again',
  '- {"do":"redo_all","instruction":"..."}: ask the marks of the whole video again',
  '- {"do":"image","scene":"S001","note":"what to change"}: redraw the scene picture (at most 4 per reply)',
  '- {"do":"remember","instruction":"..."}: remember a general wish for later replies',
  '- {"do":"forget","index":1}: forget a remembered instruction (1-based)',
  '- {"do":"camera","scenes":["S001"] | "all":true | "chapter":2,"move":"zoom_in|zoom_out|pan_left|pan_right|pan_up|pan_down|none|auto","strength":"calm|medium|strong"}',
  '- {"do":"split","scenes":[...],"on":true|false}: allow or forbid splitting long pictures',
  '- {"do":"transition","scenes":[...] (the cut before each) | "chapters":true | "chapter":2,"type":"crossfade|circle|slide|up|none|auto","seconds":0.6}',
  '- {"do":"music","volume":0..2,"ducking":true|false,"ducking_level":0.1..1}: only when there is music',
  '- {"do":"auto_sfx","mode":"smart|fewer|off","volume":0.05..1.5}',
  '- {"do":"delete_sfx","clip":"id"} or {"do":"delete_sfx","scene":"S001"}',
  '- {"do":"caption","scene":"S001","text":"..."} (120 characters; empty removes)',
  '- {"do":"filter","scenes":[...] | "all":true,"filter":"filter name | none", and optional settings of that filter by name}: colour filter of the pictures',
  '- {"do":"subtitles","template":"karaoke|plain|boxed","line_length":"short|medium|long","size":0.5..2,"height":0.02..0.95,"width":0.4..1,"outline":0..2,"color":"#rrggbb|default","text_color":"...","outline_color":"...","background":"#rrggbb|none","background_opacity":0..1,"uppercase":true,"shadow":true|0..1,"appear":"fade|pop|rise|typewriter|zoom|none","font":"font id|default"}: restyle every automatic subtitle (any of these fields)',
  '- {"do":"add_sfx","sound":"sound id","scene":"S001" | "mark":"b1" | "time":12.5}: a sound at the scene start, the mark start or that time',
];

const rules = [
  'Rules:',
  '- Use listed ids only and change only what was asked.',
  '- A moment in seconds is sent as "at" instead of scenes or a mark (the program finds the scene playing then; for transitions the nearest cut; for delete, edit and refind the mark on screen then; for add_sfx that exact time).',
  '- General wishes also get "remember"; wishes about the whole video use settings or redo_all.',
  '- Unclear requests get a question and no actions.',
  '- "reply" is one or two short sentences in the user\'s language.',
  '- For a review request: no actions, and up to 5 pieces of advice {"title","why","actions"} based on the automatic checks.',
];

export function buildAssistantPrompt(ctx: AssistantContext, xabar: string): string {
  const q: string[] = ['The user wants to change the automatic montage of this video.', `Title: ${ctx.nom}`];
  const l = ctx.loyiha;
  const st = ctx.sozlama;
  const onOff = (x: boolean) => (x ? 'on' : 'off');
  q.push(
    `Settings: ${markTypes.map((t) => `${markAiNames[t]} ${onOff(st.turlar[t])}`).join(', ')}, density ${densityOut[st.zichlik]}, camera ${cameraOut[st.kamera]}, ` +
      `transitions ${onOff(st.otish)}, sfx ${onOff(st.avtoSfx)} (${soundModes[l.avtoSfx.rejim]}), silence_cut ${onOff(st.jimlik)}, split_long_images ${onOff(st.bolish)}, max_shot ${st.kadrMax / 1000} s`,
  );
  q.push(`Style: ${l.uslub ? `${l.uslub.id} (${l.uslub.nom})` : 'none'}; available: ${ctx.uslublar.length ? ctx.uslublar.map((u) => `${u.id} (${u.nom})`).join(', ') : 'none'}`);
  if (ctx.chat.korsatmalar.length) {
    q.push('Remembered instructions:');
    ctx.chat.korsatmalar.forEach((k, i) => q.push(`${i + 1}. ${k}`));
  }
  q.push('Chapters:');
  ctx.boblar.forEach((b, i) => q.push(`${i + 1}. ${b.nom}`));
  q.push('Scenes (id | chapter | time | narration):', '<<<');
  for (const s of ctx.sahnalar) {
    const vaqt = s.bosh === null || s.oxir === null ? 'not on timeline' : `${sec(s.bosh)}–${sec(s.oxir)} s`;
    q.push(`${s.id} | ${s.bob} | ${vaqt} | ${s.caption ? `[${cut(s.caption, 120)}] ` : ''}${cut(s.matn.replace(/\s+/g, ' ').trim(), 400)}`);
  }
  q.push('>>>');
  q.push('Marks (id | type | scene | words | text or object | status):');
  for (const m of ctx.belgilar) {
    const c = m.nomzod;
    const obj = c.tur === 'strelka' || c.tur === 'doira';
    const holat = m.joy ? `on screen ${sec(m.joy.bosh)}–${sec(m.joy.oxir)} s` : obj && c.quti === undefined ? 'waiting for picture check' : 'not on screen';
    const matn = obj ? `${c.obyekt}${c.quti === null ? ' (not found in picture)' : ''}` : `${c.tur === 'plashka' ? `${plateKinds[c.plashka]}: ` : ''}${c.yozuv.replace(/\n/g, ' / ')}`;
    q.push(`${c.id ?? ''} | ${markAiNames[c.tur]} | ${c.sahna} | ${c.soz} | ${matn} | ${holat}${c.manba === 'chat' ? ' | edited in chat' : ''}`);
  }
  if (ctx.belgilar.length === 0) q.push('(none)');
  const joy = ctx.sahnalar.find((s) => s.bosh !== null && s.oxir !== null && ctx.pleyhed >= s.bosh && ctx.pleyhed < s.oxir);
  const ekranda = ctx.belgilar.filter((m) => m.joy && m.joy.bosh <= ctx.pleyhed && ctx.pleyhed < m.joy.oxir).map((m) => m.nomzod.id ?? '');
  q.push(`Player position: ${sec(ctx.pleyhed)} s${joy ? `, scene ${joy.id}` : ''}; marks on screen there: ${ekranda.length ? ekranda.join(', ') : 'none'}`);
  const t = ctx.tanlov;
  q.push(`Selection: ${t === null ? 'nothing' : t.tur === 'belgi' ? `mark ${t.id}` : t.tur === 'sahna' ? `scene ${t.id}` : `a ${t.turi} clip (not a mark)`}`);
  q.push('"Here", "this" and "now" mean the player position or the selection.');
  q.push(...montageSummary(ctx));
  q.push('Automatic checks (measured by the program, not opinions):');
  q.push(...(ctx.kuzatuvlar.length ? ctx.kuzatuvlar.map((c) => `- ${checkPromptLine(c)}`) : ['- none']));
  const oxirgi = ctx.chat.xabarlar.slice(-6);
  if (oxirgi.length) {
    q.push('Conversation:');
    for (const m of oxirgi) q.push(`${m.kim === 'men' ? 'User' : 'You'}: ${cut(m.matn, 400)}${m.natija ? ` [applied: ${cut(m.natija, 400)}]` : ''}`);
  }
  q.push('User message:', '<<<', xabar, '>>>');
  q.push(...allowedActions, ...rules);
  q.push('Reply with JSON only, no other text:', assistantReplyFormat);
  return q.join('\n');
}

