// Which language a short text is in, from its script, its telling letters and its common words.

const stopWords: Record<string, readonly string[]> = {
  uz: 'va uchun bilan nima nega qanday qanaqa haqida eng bir bu qilib qiladi qilish nimani kim qachon qayerda nimaga edi emas ham yoki dunyoning tarixdagi sirlari odamlar vaqtini'.split(' '),
  en: 'the and of to why how what is are in for your you with that this do does most world history secrets people time'.split(' '),
  tr: 've bir için neden nasıl nedir en ile bu da de dünyanın tarihin insanlar zaman gizemli'.split(' '),
  az: 'və üçün niyə necə nədir ən ilə bu dünyanın tarixin insanlar'.split(' '),
  es: 'el la los las de por qué cómo para con más del una mundo historia personas'.split(' '),
  pt: 'o os as de do da por que como para com mais uma mundo história pessoas não'.split(' '),
  id: 'yang dan di ini itu untuk dengan mengapa bagaimana apa paling dunia sejarah orang'.split(' '),
};
const uzbekEndings = ['larning', 'larni', 'lar', 'ning', 'dagi', 'lari', 'ini', 'ida', 'dan', 'gacha', 'siz', 'chi'];
const apostrophes = "'ʻʼ‘’`";

const has = (t: string, harflar: string) => [...harflar].some((h) => t.includes(h));

export function detectLanguage(matn: string): string | null {
  const kichik = matn.toLowerCase();
  const sozlar = kichik.match(new RegExp(`[\\p{L}${apostrophes}]+`, 'gu')) ?? [];
  if (sozlar.length < 2) return null;
  const harflar = [...kichik].filter((c) => /\p{L}/u.test(c));
  const ulush = (re: RegExp) => harflar.filter((c) => re.test(c)).length > harflar.length / 2;
  if (ulush(/\p{Script=Cyrillic}/u)) {
    if (has(kichik, 'ўқғҳ')) return has(kichik, 'ҳҷӣӯ') && !has(kichik, 'ўқғ') ? 'tg' : 'uz';
    if (has(kichik, 'ҷӣӯ')) return 'tg';
    if (has(kichik, 'әіұ')) return 'kk';
    if (has(kichik, 'ңөү')) return has(kichik, 'ғқһ') ? 'kk' : 'ky';
    return 'ru';
  }
  if (ulush(/\p{Script=Arabic}/u)) return 'ar';
  if (ulush(/\p{Script=Devanagari}/u)) return 'hi';
  if (!ulush(/\p{Script=Latin}/u)) return null;
  if (kichik.includes('ə')) return 'az';
  if (has(kichik, 'ığş') || matn.includes('İ')) return 'tr';
  if (has(kichik, 'ãõ')) return 'pt';
  if (has(kichik, 'ñ¿¡')) return 'es';
  if (sozlar.some((s) => /^[og]/.test(s) && apostrophes.includes(s[1] ?? ''))) return 'uz';
  const ball: Record<string, number> = {};
  for (const [til, royxat] of Object.entries(stopWords)) ball[til] = sozlar.filter((s) => royxat.includes(s)).length;
  for (const s of sozlar) {
    const harfli = s.replace(new RegExp(`[${apostrophes}]`, 'g'), '');
    if (harfli.length > 4 && uzbekEndings.some((e) => harfli.endsWith(e))) ball.uz += 1;
    if (/q(?!u)/.test(s)) ball.uz += 0.5;
  }
  const tartib = Object.entries(ball).sort((a, b) => b[1] - a[1]);
  if (tartib[0][1] < 1 || tartib[0][1] === tartib[1][1]) return null;
  return tartib[0][0];
}
