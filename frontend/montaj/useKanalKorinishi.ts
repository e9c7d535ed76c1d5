// The project's channel as the editor uses it (watermark, subtitle template, music), following the
// project: a channel picked elsewhere (the card, another page) is read again when the editor takes in
// the new `kanalId`.
import { useEffect, useState } from 'react';
import { readChannelLook, type ChannelLook } from './loyihaniOch';

const noLook: ChannelLook = { kanalSuvi: null, yozuvShabloni: 'oddiy', kanalMusiqa: null };

/**
 * The look of the channel `kanalId`, starting from `boshi`, the one read for `ochilgan` when the editor
 * opened. While another channel's look is being read, none is shown rather than the old channel's.
 */
export function useChannelLook(kanalId: string | null, ochilgan: string | null, boshi: ChannelLook): ChannelLook {
  const [held, setHeld] = useState({ kanalId: ochilgan, look: boshi });
  useEffect(() => {
    if (kanalId === held.kanalId) return;
    let tirik = true;
    void readChannelLook(kanalId).then(
      (look) => tirik && setHeld({ kanalId, look }),
      () => tirik && setHeld({ kanalId, look: noLook }),
    );
    return () => {
      tirik = false;
    };
  }, [kanalId, held.kanalId]);
  return held.kanalId === kanalId ? held.look : noLook;
}
