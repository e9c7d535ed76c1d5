// The project's channel as the editor uses it (watermark, subtitle template, music), following both
// the project and the channel list: a channel picked elsewhere (the card, another page), or the
// channel itself changed in another page, shows without reopening the editor.
import { useEffect, useState } from 'react';
import { watchDocument } from '../kopruk/hujjatlar';
import { channelsDocument } from '../kutubxona/hujjatlar';
import { grantedChannelLook, type ChannelLook } from './loyihaniOch';

const noLook: ChannelLook = { kanalSuvi: null, yozuvShabloni: 'oddiy', kanalMusiqa: null };

/**
 * The look of the channel `kanalId`, starting from `boshi`, the one read for `ochilgan` when the editor
 * opened. While another channel's look is being read, none is shown rather than the old channel's.
 */
export function useChannelLook(kanalId: string | null, ochilgan: string | null, boshi: ChannelLook): ChannelLook {
  const [held, setHeld] = useState({ kanalId: ochilgan, look: boshi });
  useEffect(() => {
    let tirik = true;
    let soni = 0;
    const kuzatuv = watchDocument(channelsDocument, (v) => {
      const bu = ++soni;
      void grantedChannelLook(v.list, kanalId).then((look) => {
        if (tirik && bu === soni) setHeld({ kanalId, look });
      });
    });
    return () => {
      tirik = false;
      kuzatuv.stop();
    };
  }, [kanalId]);
  return held.kanalId === kanalId ? held.look : noLook;
}
