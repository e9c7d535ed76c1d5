// The assistant's conversation document `aqlli/chat.json`.
import { cutChars, parseJsonRecord } from '../../project/qiymat';

export interface ChatMessage {
  kim: 'men' | 'ai';
  matn: string;
  vaqt: string;
  natija?: string;
}

export interface SmartChat {
  versiya: 1;
  xabarlar: ChatMessage[];
  korsatmalar: string[];
  avvalKorsat?: true;
}

export const chatFileName = 'chat.json';
export const maxChatText = 4000;
export const maxChatMessages = 200;
export const maxInstructions = 20;
export const maxInstructionLength = 200;

export function emptyChat(): SmartChat {
  return { versiya: 1, xabarlar: [], korsatmalar: [] };
}

/** White space collapsed, cut to the instruction length; empty when nothing is left. */
export function normaliseInstruction(matn: string): string {
  return cutChars(matn.replace(/\s+/g, ' ').trim(), maxInstructionLength);
}

function readMessage(x: unknown): ChatMessage | null {
  if (typeof x !== 'object' || x === null) return null;
  const m = x as Record<string, unknown>;
  if ((m.kim !== 'men' && m.kim !== 'ai') || typeof m.matn !== 'string' || m.matn === '') return null;
  const xabar: ChatMessage = { kim: m.kim, matn: cutChars(m.matn, maxChatText), vaqt: typeof m.vaqt === 'string' ? m.vaqt : '' };
  if (typeof m.natija === 'string' && m.natija !== '') xabar.natija = cutChars(m.natija, maxChatText);
  return xabar;
}

/** Reads the document; a missing, broken or newer one reads as an empty conversation. */
export function parseSmartChat(matn: string | null | undefined): SmartChat {
  const d = parseJsonRecord(matn);
  if (!d || d.versiya !== 1) return emptyChat();
  const xabarlar = (Array.isArray(d.xabarlar) ? d.xabarlar : []).map(readMessage).filter((m): m is ChatMessage => m !== null).slice(-maxChatMessages);
  const korsatmalar: string[] = [];
  for (const k of Array.isArray(d.korsatmalar) ? d.korsatmalar : []) {
    if (typeof k !== 'string') continue;
    const n = normaliseInstruction(k);
    if (n !== '' && !korsatmalar.includes(n) && korsatmalar.length < maxInstructions) korsatmalar.push(n);
  }
  const chat: SmartChat = { versiya: 1, xabarlar, korsatmalar };
  if (d.avvalKorsat === true) chat.avvalKorsat = true;
  return chat;
}

export function appendChatMessage(chat: SmartChat, xabar: ChatMessage): SmartChat {
  const m = readMessage(xabar);
  if (!m) return chat;
  return { ...chat, xabarlar: [...chat.xabarlar, m].slice(-maxChatMessages) };
}

/** A new message as the document stores it (its text cut to the limit), or null for an empty text. */
export function chatMessage(kim: ChatMessage['kim'], matn: string, vaqt = new Date().toISOString()): ChatMessage | null {
  return readMessage({ kim, matn, vaqt });
}

/** The same message: who wrote it, when and what (its result may differ). */
export function sameMessage(a: ChatMessage, b: ChatMessage): boolean {
  return a.kim === b.kim && a.vaqt === b.vaqt && a.matn === b.matn;
}

/** Where the message stands in the conversation (the last one that matches), or -1. */
export function messageIndex(chat: SmartChat, xabar: ChatMessage | null): number {
  if (xabar === null) return -1;
  return chat.xabarlar.findLastIndex((m) => sameMessage(m, xabar));
}

/** Appends the messages that are not empty. */
export function appendChatMessages(chat: SmartChat, ...xabarlar: (ChatMessage | null)[]): SmartChat {
  return xabarlar.reduce<SmartChat>((c, m) => (m === null ? c : appendChatMessage(c, m)), chat);
}

/** Sets the result of the message wherever it stands now; a message no longer there changes nothing. */
export function setMessageResult(chat: SmartChat, xabar: ChatMessage | null, natija: string): SmartChat {
  const i = messageIndex(chat, xabar);
  return i < 0 ? chat : setChatResult(chat, i, natija);
}

/**
 * Lays a change of the remembered instructions (`oldin` to `keyin`) onto the list as it is: the ones
 * it dropped go, the ones it added come at the end, and every other one stays where it is.
 */
export function layInstructions(chat: SmartChat, oldin: readonly string[], keyin: readonly string[]): SmartChat {
  const ketdi = oldin.filter((k) => !keyin.includes(k));
  const keldi = keyin.filter((k) => !oldin.includes(k));
  if (ketdi.length === 0 && keldi.length === 0) return chat;
  const korsatmalar = chat.korsatmalar.filter((k) => !ketdi.includes(k));
  for (const k of keldi) if (!korsatmalar.includes(k) && korsatmalar.length < maxInstructions) korsatmalar.push(k);
  return korsatmalar.join('\n') === chat.korsatmalar.join('\n') ? chat : { ...chat, korsatmalar };
}

/** Renames one remembered instruction (an empty new text removes it); one no longer there changes nothing. */
export function editInstruction(chat: SmartChat, eski: string, yangi: string): SmartChat {
  const n = normaliseInstruction(yangi);
  if (!chat.korsatmalar.includes(eski) || n === eski) return chat;
  const korsatmalar = n === '' ? chat.korsatmalar.filter((k) => k !== eski) : chat.korsatmalar.map((k) => (k === eski ? n : k)).filter((k, j, a) => a.indexOf(k) === j);
  return { ...chat, korsatmalar };
}

/** Turns «Avval ko'rsat» on or off (stored only when on). */
export function withPreviewFirst(chat: SmartChat, on: boolean): SmartChat {
  if ((chat.avvalKorsat === true) === on) return chat;
  const { avvalKorsat: _eski, ...qolgan } = chat;
  return on ? { ...qolgan, avvalKorsat: true } : qolgan;
}

export function setChatResult(chat: SmartChat, indeks: number, natija: string): SmartChat {
  if (indeks < 0 || indeks >= chat.xabarlar.length) return chat;
  const xabarlar = chat.xabarlar.map((m, i) => {
    if (i !== indeks) return m;
    const { natija: _eski, ...qolgan } = m;
    return natija === '' ? qolgan : { ...qolgan, natija: cutChars(natija, maxChatText) };
  });
  return { ...chat, xabarlar };
}

export function serializeSmartChat(chat: SmartChat): string {
  return JSON.stringify(chat, null, 1);
}
