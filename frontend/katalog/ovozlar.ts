// The narration voices the voices page lists: Gemini's fixed voices with their one-word Uzbek
// characterisations, the shown names of ElevenLabs' voice categories, and the sample languages.

export const geminiVoices: readonly { nom: string; tavsif: string }[] = [
  ['Kore', "Qat'iy"], ['Zephyr', 'Yorqin'], ['Puck', 'Quvnoq'], ['Charon', "Ma'lumot beruvchi"], ['Fenrir', 'Hayajonli'],
  ['Leda', 'Yoshlarcha'], ['Orus', "Qat'iy"], ['Aoede', 'Yengil'], ['Callirrhoe', 'Bosiq'], ['Autonoe', 'Yorqin'],
  ['Enceladus', 'Nafasli'], ['Iapetus', 'Tiniq'], ['Umbriel', 'Bosiq'], ['Algieba', 'Silliq'], ['Despina', 'Silliq'],
  ['Erinome', 'Tiniq'], ['Algenib', 'Xirildoq'], ['Rasalgethi', "Ma'lumot beruvchi"], ['Laomedeia', 'Quvnoq'], ['Achernar', 'Mayin'],
  ['Alnilam', "Qat'iy"], ['Schedar', 'Bir maromda'], ['Gacrux', 'Yetuk'], ['Pulcherrima', 'Dadil'], ['Achird', "Do'stona"],
  ['Zubenelgenubi', 'Erkin'], ['Vindemiatrix', 'Muloyim'], ['Sadachbia', 'Jonli'], ['Sadaltager', 'Bilimdon'], ['Sulafat', 'Iliq'],
].map(([nom, tavsif]) => ({ nom, tavsif }));

const elevenCategories: Readonly<Record<string, string>> = {
  premade: 'Tayyor ovoz',
  cloned: 'Klonlangan',
  generated: 'Yaratilgan',
  professional: 'Professional klon',
};

/** An ElevenLabs voice category as the page shows it; an unknown one as it comes. */
export function elevenCategoryName(tur: string): string {
  return elevenCategories[tur] ?? tur;
}

export const sampleLanguages: readonly { kod: string; nom: string; matn: string }[] = [
  {
    kod: 'uz',
    nom: "O'zbekcha",
    matn: 'Salom! Bugun sizga juda qiziqarli bir voqeani aytib beraman. Oxirigacha tomosha qiling, chunki eng muhim qismi hali oldinda.',
  },
  {
    kod: 'en',
    nom: 'English',
    matn: "Hello! Today I'm going to tell you a truly fascinating story. Watch until the end, because the most important part is still ahead.",
  },
  {
    kod: 'ru',
    nom: 'Русский',
    matn: 'Привет! Сегодня я расскажу вам по-настоящему удивительную историю. Досмотрите до конца, ведь самое важное ещё впереди.',
  },
];

/** The first model of each speech service, used for samples. */
export const sampleModels = { gemini: 'gemini-3.8-flash-tts', elevenlabs: 'eleven_v4' } as const;
