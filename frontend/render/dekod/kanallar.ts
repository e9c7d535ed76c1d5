// The failure of sound with more channels than the engine hands over to the page, apart from the
// decoder so that screens can name it without loading the decoder.

/** Sound of more than two channels that this engine decodes but cannot hand over to the page. */
export class TooManyChannels extends Error {
  constructor(
    readonly kanallar: number,
    readonly kodek: string,
  ) {
    super(`${kanallar} kanalli ${kodek} bu dvigatelda ochilmaydi`);
    this.name = 'TooManyChannels';
  }
}

/** The failure of too many channels that a failure is or was caused by, or null. */
export function tooManyChannelsIn(xato: unknown): TooManyChannels | null {
  for (let x = xato; x instanceof Error; x = x.cause) if (x instanceof TooManyChannels) return x;
  return null;
}

/** Whether a failure, or one it was caused by, is sound of too many channels for this engine. */
export function isTooManyChannels(xato: unknown): boolean {
  return tooManyChannelsIn(xato) !== null;
}
