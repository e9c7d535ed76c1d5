// The channel and the parent folder of the format wizards; the channel the first-project wizard
// remembered is offered first.
import { useEffect, useRef, useState } from 'react';
import { invokePapkaTanla, invokeStandartJoy } from '../kopruk/buyruqlar/loyiha';
import { narrationLanguages } from '../katalog';
import { channelsDocument } from '../kutubxona/hujjatlar';
import { rememberedChannelId, type ChannelProfile } from '../kutubxona/kanal';
import { uiText } from '../matnlar';
import { entriesOf, useFollowedDocument } from '../ui/useFollowedDocument';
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
 * The channel list as stored now (the remembered channel chosen once it is read) and the parent
 * folder (the standard place until one is picked). A channel brings its shape, and its language
 * unless chosen by hand.
 */
export function useWizardPlace(r: WizardPlaceRules) {
  const tirik = useTirik();
  const hujjat = useFollowedDocument(channelsDocument);
  const kanallar = entriesOf(hujjat);
  // Held by id: a channel removed elsewhere leaves none chosen.
  const [tanlangan, setKanalId] = useState('');
  const [ota, setOta] = useState('');
  const kanal = kanallar.find((k) => k.id === tanlangan) ?? null;

  const chooseChannel = (k: ChannelProfile | null) => {
    setKanalId(k?.id ?? '');
    if (!k) return;
    r.setNisbat(k.format === '9:16' ? '9:16' : '16:9');
    if (!r.tilQolda && narrationLanguages.includes(k.til)) r.setLanguage(k.til);
  };

  // The remembered channel is chosen once, from the first list read.
  const eslandi = useRef(false);
  useEffect(() => {
    if (hujjat.holat !== 'oqildi' || eslandi.current) return;
    eslandi.current = true;
    chooseChannel(rememberedChannel(hujjat.qiymat.list));
  }, [hujjat]);

  useEffect(() => {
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
    kanalId: kanal?.id ?? '',
    kanal,
    ota,
    chooseChannelId: (id: string) => chooseChannel(kanallar.find((k) => k.id === id) ?? null),
    chooseFolder,
  };
}
