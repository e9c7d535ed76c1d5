// Narration voice presets: a direction for Gemini and settings for ElevenLabs.

export interface VoiceStyle {
  id: string;
  nom: string;
  /** Uzbek note shown under the preset choice. */
  izoh: string;
  /** English direction for the speech service. */
  yoriq: string;
  tezlik: number;
  eleven: { stability: number; style: number };
}

function preset(
  id: string, nom: string, yoriq: string, tezlik: number, stability: number, style: number, izoh: string,
): VoiceStyle {
  return { id, nom, izoh, yoriq, tezlik, eleven: { stability, style } };
}

export const voiceStyles: readonly VoiceStyle[] = [
  preset('hikoyachi', 'Tinch hikoyachi',
    'a calm, warm storyteller: unhurried pace, gentle pauses at commas and full stops, soft and reassuring tone',
    0.95, 0.6, 0.2,
    "Iliq, shoshilmasdan, vergul va nuqtalarda yumshoq to'xtab. Psixologiya va o'ylantiradigan mavzular uchun."),
  preset('jonli', 'Jonli va energetik',
    'an upbeat, energetic narrator with a smile in the voice: brisk but clear pace, punchy emphasis on key words',
    1.05, 0.35, 0.6,
    "Tabassum bilan, tez va aniq, asosiy so'zlarga urg'u. Qisqa, quvnoq videolar va Shorts uchun."),
  preset('sirli', 'Sirli (detektiv)',
    'a low, hushed, suspenseful voice: slower pace, dramatic pauses before reveals, a sense of mystery without overacting',
    0.92, 0.55, 0.5,
    "Past, sokin, ichida taranglik; muhim joydan oldin to'xtab. Sirli voqealar va detektiv hikoyalar uchun."),
  preset('hujjatli', 'Hujjatli film',
    'an authoritative documentary narrator: measured, confident and steady, neutral warmth, clear articulation',
    1, 0.7, 0.15,
    'Ishonchli, salmoqli, bir tekis. Tarix, qadimiy sivilizatsiyalar va jiddiy mavzular uchun.'),
  preset('suhbat', "Do'stona suhbat",
    'a friendly, casual voice, as if explaining something to a friend: natural rhythm, light smile, relaxed',
    1, 0.45, 0.35,
    "Do'stga gapirgandek oddiy, tabiiy ritmda. Ilmiy-ommabop va tushuntiruvchi videolar uchun."),
  preset('motivatsion', 'Motivatsion',
    'an inspiring, motivational speaker: confident and firm, rising intensity towards the end of key sentences',
    1, 0.4, 0.55,
    "Ruhlantiruvchi, qat'iy urg'u, oxirga tomon kuchayib boradi. Biznes va o'z ustida ishlash mavzulari uchun."),
  preset('ertak', 'Bolalar ertagi',
    'a soft, warm, playful voice reading a bedtime story to children: expressive, slightly slower, very clear diction',
    0.93, 0.5, 0.5,
    "Yumshoq, mehribon, o'ynoqi va ifodali, biroz sekinroq. Bolalar va oilaviy kontent uchun."),
  preset('yangiliklar', 'Yangiliklar',
    'a crisp, neutral, professional news anchor: even pace, precise pronunciation, no exaggerated emotion',
    1.02, 0.75, 0.1,
    'Aniq, betaraf, professional boshlovchi; bir xil tezlikda. Faktlar, sharhlar va xabar uslubidagi videolar uchun.'),
];

const byId = new Map(voiceStyles.map((s) => [s.id, s]));

export function findVoiceStyle(id: string | null | undefined): VoiceStyle | null {
  return (typeof id === 'string' && byId.get(id)) || null;
}

/** The id when a preset has it, else the empty text (no preset). */
export function validVoiceStyle(id: unknown): string {
  return typeof id === 'string' && byId.has(id) ? id : '';
}

const byGenre: Readonly<Record<string, string>> = {
  stickman: 'jonli',
  psixologiya: 'hikoyachi',
  sirli: 'sirli',
  tarixiy: 'hujjatli',
  sivilizatsiya: 'hujjatli',
  ilmiy: 'suhbat',
  biznes: 'motivatsion',
};

/**
 * The default preset of a template: a look variant ("tarixiy--3d") uses its base genre's;
 * a user template has none (the empty text).
 */
export function voiceStyleByGenre(templateId: string): string {
  const base = templateId.split('--')[0];
  return Object.hasOwn(byGenre, base) ? byGenre[base] : '';
}
