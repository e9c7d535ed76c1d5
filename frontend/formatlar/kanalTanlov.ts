// The channel and the parent folder of the format wizards; the channel the first-project wizard
// remembered is offered first.
import { useEffect, useState } from 'react';
import { invokePapkaTanla, invokeStandartJoy } from '../kopruk/buyruqlar/loyiha';
import { narrationLanguages } from '../katalog';
import { readChannels } from '../kutubxona/hujjatlar';
import { rememberedChannelId, type ChannelProfile } from '../kutubxona/kanal';
import { uiText } from '../matnlar';
import { useTirik } from '../ui/useTirik';

export function rememberedChannel(kanallar: readonly ChannelProfile[]): ChannelProfile | null {
  const id = rememberedChannelId();
  return kanallar.find((k) => k.id === id) ?? null;
}

export interface WizardPlaceRules {
  setNisbat: (n: '16:9' | '9:16') => void;
  setLanguage: (til: string) => void;
  /** The language was chosen by hand: a channel no longer brings its own. */
  tilQolda: boolean;
}

/**
 * The channel list (the remembered channel chosen on opening) and the parent folder (the standard
 * place until one is picked). A channel brings its shape, and its language unless chosen by hand.
 */
export function useWizardPlace(r: WizardPlaceRules) {
  const tirik = useTirik();
  const [kanallar, setKanallar] = useState<ChannelProfile[]>([]);
  const [kanalId, setKanalId] = useState('');
  const [ota, setOta] = useState('');
  const kanal = kanallar.find((k) => k.id === kanalId) ?? null;

  const chooseChannel = (k: ChannelProfile | null) => {
    setKanalId(k?.id ?? '');
    if (!k) return;
    r.setNisbat(k.format === '9:16' ? '9:16' : '16:9');
    if (!r.tilQolda && narrationLanguages.includes(k.til)) r.setLanguage(k.til);
  };

  useEffect(() => {
    void readChannels()
      .then((x) => {
        if (!tirik.current) return;
        setKanallar(x.kanallar);
        chooseChannel(rememberedChannel(x.kanallar));
      })
      .catch(() => {});
    void invokeStandartJoy()
      .then((j) => tirik.current && setOta((o) => o || j))
      .catch(() => {});
  }, []);

  const chooseFolder = async () => {
    const tanlangan = await invokePapkaTanla(uiText('loyiha.joy')).catch(() => null);
    if (tanlangan && tirik.current) setOta(tanlangan);
  };

  return {
    kanallar,
    kanalId,
    kanal,
    ota,
    chooseChannelId: (id: string) => chooseChannel(kanallar.find((k) => k.id === id) ?? null),
    chooseFolder,
  };
}
