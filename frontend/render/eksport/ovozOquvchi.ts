// The sound reader of one layer in the export: it decodes forward from the layer's source start and
// keeps just enough decoded sound to answer the mixer's next second. A file without a sound track is
// silent; one whose sound cannot be read fails the read.
import type { SoundPiece } from '../dekod/ovozFayl';
import type { DecodedSound, SoundReader } from './aralash';

export type { SoundPiece };

/** An open sound file decoding forward from a time. */
export interface OpenSound {
  bolaklar: AsyncIterator<SoundPiece, void, undefined>;
  yop(): void;
}

/** Opens a URL's primary sound track decoding from `dan` seconds; null when there is none; fails when it cannot be read. */
export type SoundOpener = (url: string, dan: number) => Promise<OpenSound | null>;

const pieceEnd = (b: SoundPiece) => b.vaqt + (b.kanallar[0]?.length ?? 0) / b.tezlik;

export class LayerSoundReader implements SoundReader {
  private ochiq: OpenSound | null = null;
  private ochildi = false;
  private tugadi = false;
  private bufer: SoundPiece[] = [];

  constructor(
    private readonly url: string,
    /** The layer's source time at its start, seconds. */
    private readonly boshlanish: number,
    private readonly och: SoundOpener,
  ) {}

  async oqi(dan: number, gacha: number): Promise<DecodedSound | null> {
    if (!this.ochildi) {
      this.ochildi = true;
      const ochiq = await this.och(this.url, this.boshlanish);
      // A reader closed while its file opened (which ends it) closes the file at once.
      if (this.tugadi) ochiq?.yop();
      else this.ochiq = ochiq;
      if (!this.ochiq) this.tugadi = true;
    }
    while (!this.tugadi && this.ochiq && (this.bufer.length === 0 || pieceEnd(this.bufer[this.bufer.length - 1]) < gacha)) {
      const keyingi = await this.ochiq.bolaklar.next();
      if (keyingi.done) this.tugadi = true;
      else this.bufer.push(keyingi.value);
    }
    while (this.bufer.length > 1 && pieceEnd(this.bufer[0]) < dan - 0.01) this.bufer.shift();
    return this.bufer.length === 0 ? null : joinPieces(this.bufer);
  }

  yop(): void {
    this.tugadi = true;
    this.ochiq?.yop();
    this.ochiq = null;
    this.bufer = [];
  }
}

/** The buffered pieces as one block from the first piece's start; a mono piece in stereo company feeds both sides. */
function joinPieces(bolaklar: readonly SoundPiece[]): DecodedSound {
  const kanalSoni = Math.max(...bolaklar.map((b) => b.kanallar.length));
  const uzunlik = bolaklar.reduce((s, b) => s + (b.kanallar[0]?.length ?? 0), 0);
  const kanallar = Array.from({ length: kanalSoni }, () => new Float32Array(uzunlik));
  let joy = 0;
  for (const b of bolaklar) {
    kanallar.forEach((k, i) => k.set(b.kanallar[Math.min(i, b.kanallar.length - 1)], joy));
    joy += b.kanallar[0]?.length ?? 0;
  }
  return { kanallar, boshlanish: bolaklar[0].vaqt, tezlik: bolaklar[0].tezlik };
}
