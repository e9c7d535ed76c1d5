// Viewer cultures: the local names, cities, food and money a script or quiz may use.

export interface Culture {
  /** Country code. */
  id: string;
  /** English country name. */
  nom: string;
  ismlar: readonly string[];
  shaharlar: readonly string[];
  taomlar: readonly string[];
  pul: string;
}

// id, country, names, cities, food, money; the lists are texts split at ", ".
const rows: ReadonlyArray<readonly [string, string, string, string, string, string]> = [
  ['uz', 'Uzbekistan', 'Sardor, Dilnoza, Jasur, Malika, Bekzod, Nodira', 'Tashkent, Samarkand, Bukhara, Fergana, Namangan', 'plov, somsa, lagman, shurpa, non bread', 'Uzbek som'],
  ['us', 'the United States', 'James, Emily, Michael, Sarah, Tyler, Jessica', 'New York, Chicago, Houston, Los Angeles', 'burgers, mac and cheese, apple pie, BBQ ribs', 'US dollar'],
  ['gb', 'the United Kingdom', 'Oliver, Amelia, Harry, Isla, George, Emily', 'London, Manchester, Birmingham, Edinburgh', "fish and chips, Sunday roast, shepherd's pie, tea and scones", 'pound sterling'],
  ['in', 'India', 'Rahul, Priya, Amit, Anjali, Arjun, Sneha', 'Mumbai, Delhi, Bengaluru, Jaipur, Kolkata', 'biryani, dal, roti, samosa, masala chai', 'Indian rupee'],
  ['ru', 'Russia', 'Ivan, Anna, Dmitry, Olga, Sergey, Maria', 'Moscow, Saint Petersburg, Kazan, Novosibirsk', 'borscht, pelmeni, blini, shchi', 'Russian ruble'],
  ['tr', 'Turkey', 'Mehmet, Ayşe, Emre, Zeynep, Burak, Elif', 'Istanbul, Ankara, Izmir, Bursa, Antalya', 'kebab, baklava, menemen, lahmacun, Turkish tea', 'Turkish lira'],
  ['kz', 'Kazakhstan', 'Nurlan, Aigerim, Yerlan, Dana, Arman, Aruzhan', 'Almaty, Astana, Shymkent, Karaganda', 'beshbarmak, baursak, kazy, kumis', 'Kazakh tenge'],
  ['kg', 'Kyrgyzstan', 'Azamat, Aizada, Bakyt, Nurgul, Emil, Aidana', 'Bishkek, Osh, Karakol, Jalal-Abad', 'beshbarmak, plov, kuurdak, boorsok', 'Kyrgyz som'],
  ['tj', 'Tajikistan', 'Firuz, Zarina, Rustam, Manizha, Daler, Nigina', 'Dushanbe, Khujand, Kulob, Bokhtar', 'osh (plov), qurutob, sambusa, non bread', 'Tajik somoni'],
  ['az', 'Azerbaijan', 'Elvin, Leyla, Rashad, Aysel, Murad, Gunel', 'Baku, Ganja, Sumgait, Sheki', 'dolma, plov, qutab, piti', 'Azerbaijani manat'],
  ['mx', 'Mexico', 'José, María, Luis, Guadalupe, Diego, Sofía', 'Mexico City, Guadalajara, Monterrey, Puebla', 'tacos, tamales, enchiladas, pozole', 'Mexican peso'],
  ['es', 'Spain', 'Javier, Lucía, Pablo, Carmen, Alejandro, Marta', 'Madrid, Barcelona, Seville, Valencia', 'paella, tortilla española, gazpacho, churros', 'euro'],
  ['br', 'Brazil', 'Lucas, Ana, Gabriel, Júlia, Pedro, Beatriz', 'São Paulo, Rio de Janeiro, Salvador, Belo Horizonte', 'feijoada, pão de queijo, brigadeiro, açaí', 'Brazilian real'],
  ['pt', 'Portugal', 'João, Inês, Tiago, Mariana, Rui, Beatriz', 'Lisbon, Porto, Coimbra, Faro', 'bacalhau, pastel de nata, caldo verde, francesinha', 'euro'],
  ['id', 'Indonesia', 'Budi, Siti, Agus, Dewi, Rizky, Putri', 'Jakarta, Surabaya, Bandung, Yogyakarta', 'nasi goreng, rendang, satay, gado-gado', 'Indonesian rupiah'],
  ['eg', 'Egypt', 'Ahmed, Fatma, Mohamed, Nour, Omar, Mariam', 'Cairo, Alexandria, Giza, Luxor', "koshari, ful medames, molokhia, ta'ameya", 'Egyptian pound'],
  ['sa', 'Saudi Arabia', 'Abdullah, Noura, Faisal, Sara, Khalid, Reem', 'Riyadh, Jeddah, Mecca, Dammam', 'kabsa, mandi, jareesh, dates with Arabic coffee', 'Saudi riyal'],
];

export const cultures: readonly Culture[] = rows.map(([id, nom, ismlar, shaharlar, taomlar, pul]) => ({
  id,
  nom,
  ismlar: ismlar.split(', '),
  shaharlar: shaharlar.split(', '),
  taomlar: taomlar.split(', '),
  pul,
}));

const byId = new Map(cultures.map((c) => [c.id, c]));

// The first country of each language is its automatic choice.
const countriesByLanguage: Readonly<Record<string, readonly string[]>> = {
  uz: ['uz'],
  en: ['us', 'gb', 'in'],
  ru: ['ru', 'kz', 'kg'],
  tr: ['tr'],
  kk: ['kz'],
  ky: ['kg'],
  tg: ['tj'],
  az: ['az'],
  es: ['mx', 'es'],
  pt: ['br', 'pt'],
  hi: ['in'],
  id: ['id'],
  ar: ['eg', 'sa'],
};

/** The setting of a new channel or script work: the language's first country. */
export const defaultCulture = 'avto';

/** The language's countries, the automatic one first; a code outside the table gets English's. */
export function cultureCountries(language: string): readonly string[] {
  return Object.hasOwn(countriesByLanguage, language)
    ? countriesByLanguage[language]
    : countriesByLanguage.en;
}

/**
 * The choices of a culture field, in order: "avto" (the language's first country), the language's
 * other countries, a stored country the language does not list, and the empty text (no culture).
 */
export function cultureChoices(language: string, stored: string): string[] {
  const [, ...others] = cultureCountries(language);
  const choices = [defaultCulture, ...others];
  if (stored !== '' && !choices.includes(stored)) choices.push(stored);
  return [...choices, ''];
}

/** The empty text (no culture), "avto" or a country code of the table; anything else is "avto". */
export function normalizeCulture(setting: unknown): string {
  if (setting === '' || (typeof setting === 'string' && byId.has(setting))) return setting;
  return defaultCulture;
}

/** The culture a setting names for a language, or null for no culture. */
export function cultureFor(setting: unknown, language: string): Culture | null {
  const norm = normalizeCulture(setting);
  if (norm === '') return null;
  if (norm === defaultCulture) return byId.get(cultureCountries(language)[0]) ?? null;
  return byId.get(norm) ?? null;
}

export type CulturePromptVariant = 'skript' | 'quiz';

/** The prompt line that localises everyday details; null without a culture. */
export function culturePrompt(culture: Culture | null, variant: CulturePromptVariant): string | null {
  if (!culture) return null;
  const country = culture.nom;
  const l =
    'names such as ' + culture.ismlar.join(', ') +
    '; cities such as ' + culture.shaharlar.join(', ') +
    '; food such as ' + culture.taomlar.join(', ') +
    '; money: ' + culture.pul;
  if (variant === 'quiz') {
    return `Audience: viewers in ${country}. Where a question involves everyday people, places, food or money, prefer ones familiar in ${country} (${l}). Every fact must stay true, and questions must not require local knowledge unless the topic asks for it.`;
  }
  return `Cultural setting: the viewers live in ${country}. When the script needs everyday characters, places, food or money, make them typical for ${country} (${l}). These are examples, not a list to use up. Keep real people, historical events, scientific facts and quotes exactly as they are.`;
}
