// Finding the JSON inside an AI reply that may wrap it in a fenced block or words.

/** The first JSON object or list in the text (a fenced block or surrounding words allowed). */
export function findJson(matn: string): unknown {
  const t = matn.trim();
  const boshlar = [t.indexOf('{'), t.indexOf('[')].filter((i) => i >= 0).sort((a, b) => a - b);
  for (const bosh of boshlar) {
    const yopuvchi = t[bosh] === '{' ? '}' : ']';
    for (let oxir = t.lastIndexOf(yopuvchi); oxir > bosh; oxir = t.lastIndexOf(yopuvchi, oxir - 1)) {
      try {
        return JSON.parse(t.slice(bosh, oxir + 1));
      } catch {
        // try a shorter piece
      }
    }
  }
  return undefined;
}
