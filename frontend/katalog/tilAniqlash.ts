// Guesses the language of a short text (a topic, a title) from its script, its special letters and
// its most common words. Two words at least; an unclear text gives null.

const stopWords: Readonly<Record<string, readonly string[]>> = {
  uz: 'va uchun bilan nima nega qanday qanaqa haqida eng bir bu qilib qiladi qilish nimani kim qachon qayerda nimaga edi emas ham yoki dunyoning tarixdagi sirlari odamlar vaqtini'.split(' '),
  en: 'the and of to why how what is are in for your you with that this do does most world history secrets people time'.split(' '),
  tr: 've bir için neden nasıl nedir en ile bu da de dünyanın tarihin insanlar zaman gizemli'.split(' '),
  az: 'və üçün niyə necə nədir ən ilə bu dünyanın tarixin insanlar'.split(' '),
  es: 'el la los las de por qué cómo para con más del una mundo historia personas'.split(' '),
  pt: 'o os as de do da por que como para com mais uma mundo história pessoas não'.split(' '),
  id: 'yang dan di ini itu untuk dengan mengapa bagaimana apa paling dunia sejarah orang'.split(' '),
};

const uzSuffixes = ['lar', 'larni', 'larning', 'ning', 'dagi', 'lari', 'ini', 'ida', 'dan', 'gacha', 'siz', 'chi'];
const apostrophes = "'ʻʼ‘’`";

const has = (text: string, letters: string) => [...letters].some((c) => text.includes(c));

function uzbekScore(words: readonly string[]): number {
  let score = 0;
  for (const w of words) {
    const bare = w.replace(new RegExp(`[${apostrophes}]`, 'g'), '');
    if (bare.length > 4 && uzSuffixes.some((s) => bare.endsWith(s))) score += 1;
    if (/q(?!u)/.test(w)) score += 0.5;
  }
  return score;
}

export function detectLanguage(text: string): string | null {
  const lower = text.toLowerCase();
  const words = lower.match(new RegExp(`[\\p{L}${apostrophes}]+`, 'gu')) ?? [];
  if (words.length < 2) return null;
  const letters = [...lower].filter((c) => /\p{L}/u.test(c));
  const half = letters.length / 2;
  const count = (re: RegExp) => letters.filter((c) => re.test(c)).length;

  if (count(/\p{Script=Cyrillic}/u) > half) {
    if (has(lower, 'ўқғҳ')) return has(lower, 'ҳҷӣӯ') && !has(lower, 'ўқғ') ? 'tg' : 'uz';
    if (has(lower, 'ҷӣӯ')) return 'tg';
    if (has(lower, 'әіұ')) return 'kk';
    if (has(lower, 'ңөү')) return has(lower, 'ғқһ') ? 'kk' : 'ky';
    return 'ru';
  }
  if (count(/\p{Script=Arabic}/u) > half) return 'ar';
  if (count(/\p{Script=Devanagari}/u) > half) return 'hi';
  if (count(/\p{Script=Latin}/u) <= half) return null;

  if (lower.includes('ə')) return 'az';
  if (has(lower, 'ığş') || text.includes('İ')) return 'tr';
  if (has(lower, 'ãõ')) return 'pt';
  if (has(lower, 'ñ¿¡')) return 'es';
  if (words.some((w) => /^[og]/.test(w) && apostrophes.includes(w[1] ?? ''))) return 'uz';

  const scores = Object.entries(stopWords).map(([kod, list]) => {
    let s = words.filter((w) => list.includes(w)).length;
    if (kod === 'uz') s += uzbekScore(words);
    return [kod, s] as const;
  });
  const best = Math.max(...scores.map(([, s]) => s));
  const winners = scores.filter(([, s]) => s === best);
  return best < 1 || winners.length > 1 ? null : winners[0]![0];
}
