// The voices page: both speech services' narration voices, a sample of each synthesised into the
// per-user samples folder (so the same voice and text play again from the cache), and making a
// voice a channel's narrator.
import { Mic, Play } from 'lucide-react';
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { elevenCategoryName, geminiVoices, sampleLanguages, sampleModels } from '../katalog';
import { errorText, isCancelled, isDesktopShell, toMediaUrl } from '../kopruk/buyruqlar';
import { invokeKalitHolati } from '../kopruk/buyruqlar/ai';
import { invokeNamunaPapka, invokeTtsOvozlar, invokeTtsYarat } from '../kopruk/buyruqlar/ovoz';
import type { KeyPresence, SpeechRequest } from '../kopruk/buyruqlar/turlar';
import { assignChannelVoice, changeLibraryList, channelsDocument, type ChannelProfile } from '../kutubxona';
import { uiText } from '../matnlar';
import { ModalDialog } from '../ui/ModalDialog';
import { entriesOf, useFollowedDocument } from '../ui/useFollowedDocument';
import { useTirik } from '../ui/useTirik';
import { useTypingSettled } from '../ui/useTypingSettled';
import { buildTtsRequests, type SpeechService } from './sintez';

export interface VoiceCard {
  xizmat: SpeechService;
  id: string;
  nom: string;
  tavsif: string;
}

export const geminiVoiceCards: readonly VoiceCard[] = geminiVoices.map((v) => ({ xizmat: 'gemini', id: v.nom, nom: v.nom, tavsif: v.tavsif }));

/** Entries whose name or description contains the trimmed, lower-cased query. */
export function filterVoices(list: readonly VoiceCard[], query: string): VoiceCard[] {
  const q = query.trim().toLocaleLowerCase();
  if (q === '') return [...list];
  return list.filter((v) => v.nom.toLocaleLowerCase().includes(q) || v.tavsif.toLocaleLowerCase().includes(q));
}

/** The one request of a sample: the service's first model, the voice and the sample language, no style. */
export function sampleRequest(v: Pick<VoiceCard, 'xizmat' | 'id'>, matn: string, til: string): SpeechRequest {
  return buildTtsRequests({ xizmat: v.xizmat, model: sampleModels[v.xizmat], ovoz: v.id, til, uslub: null }, [matn])[0];
}

const serviceName: Record<SpeechService, string> = { gemini: 'kalit.gemini', elevenlabs: 'kalit.elevenlabs' };

export interface VoicesPageProps {
  bolimgaOt: (bolim: 'sozlamalar' | 'kanallar') => void;
}

type ElevenList = { holat: 'yoq' } | { holat: 'olinmoqda' } | { holat: 'tayyor'; royxat: VoiceCard[] } | { holat: 'xato'; xato: string };

export function VoicesPage({ bolimgaOt }: VoicesPageProps): ReactElement {
  const tirik = useTirik();
  const oynada = isDesktopShell();
  const [kalitlar, setKalitlar] = useState<KeyPresence | null>(null);
  // A channel made or given a voice in another page shows here too.
  const kanalHujjat = useFollowedDocument(channelsDocument);
  const kanallar = entriesOf(kanalHujjat);
  const kanalXato = kanalHujjat.holat === 'xato' ? kanalHujjat.xato : null;
  const [xizmat, setXizmat] = useState<SpeechService>('gemini');
  const [til, setTil] = useState('uz');
  const [matn, setMatn] = useState(sampleLanguages[0].matn);
  const [qidiruv, setQidiruv] = useState('');
  const [eleven, setEleven] = useState<ElevenList>({ holat: 'yoq' });
  const [ishlayapti, setIshlayapti] = useState<{ kalit: string; matn: string } | null>(null);
  const [natija, setNatija] = useState<{ kalit: string; url: string | null; xato: string | null } | null>(null);
  const [tanlangan, setTanlangan] = useState<VoiceCard | null>(null);
  const [xabar, setXabar] = useState<string | null>(null);
  const band = useRef(false);
  const tinch = useTypingSettled();

  const [kalitXato, setKalitXato] = useState<string | null>(null);

  const readKeys = () => {
    setKalitXato(null);
    invokeKalitHolati().then(
      (k) => tirik.current && setKalitlar(k),
      (e) => tirik.current && setKalitXato(errorText(e)),
    );
  };

  useEffect(() => {
    readKeys();
  }, []);

  const kalitBor = kalitlar === null ? true : kalitlar[xizmat];

  useEffect(() => {
    if (xizmat !== 'elevenlabs' || kalitlar === null || !kalitlar.elevenlabs || eleven.holat !== 'yoq') return;
    setEleven({ holat: 'olinmoqda' });
    invokeTtsOvozlar().then(
      (r) => tirik.current && setEleven({ holat: 'tayyor', royxat: r.map((v) => ({ xizmat: 'elevenlabs', id: v.id, nom: v.nom, tavsif: elevenCategoryName(v.tur) })) }),
      (e) => tirik.current && setEleven({ holat: 'xato', xato: errorText(e) }),
    );
  }, [xizmat, kalitlar]);

  const royxat = xizmat === 'gemini' ? geminiVoiceCards : eleven.holat === 'tayyor' ? eleven.royxat : [];
  const korinadi = filterVoices(royxat, qidiruv);
  const kalitOf = (v: VoiceCard) => `${v.xizmat}:${v.id}`;

  const tingla = async (v: VoiceCard) => {
    const t = matn.trim();
    if (t === '') {
      setNatija({ kalit: kalitOf(v), url: null, xato: uiText('ov.matnKerak') });
      return;
    }
    if (band.current) return;
    band.current = true;
    setIshlayapti({ kalit: kalitOf(v), matn: uiText('ov.yaratilmoqda') });
    setNatija(null);
    try {
      const papka = await invokeNamunaPapka();
      const r = await invokeTtsYarat(papka, sampleRequest(v, t, til), (s) => tirik.current && setIshlayapti({ kalit: kalitOf(v), matn: uiText('tts.kutilmoqda', { s }) }));
      if (tirik.current) setNatija({ kalit: kalitOf(v), url: toMediaUrl(r.yol), xato: null });
    } catch (e) {
      if (tirik.current && !isCancelled(e)) setNatija({ kalit: kalitOf(v), url: null, xato: errorText(e).replace(/^\[limit\] /u, '') });
    } finally {
      band.current = false;
      if (tirik.current) setIshlayapti(null);
    }
  };

  const qoy = async (v: VoiceCard, kanal: ChannelProfile) => {
    try {
      // Only this channel's voice is laid onto the channel list as it is stored.
      const r = await changeLibraryList(channelsDocument, (now) => now.map((k) => (k.id === kanal.id ? assignChannelVoice(k, v.xizmat, v.id) : k)));
      if (!r.ok) throw new Error(r.yangiroq ? uiText('kanallar.yangiroq') : r.xato);
      if (!tirik.current) return;
      setTanlangan(null);
      setXabar(uiText('ov.qoyildi', { ovoz: v.nom, kanal: kanal.nom || uiText('ov.nomsizKanal') }));
    } catch (e) {
      if (tirik.current) setXabar(errorText(e));
    }
  };

  const tilTanla = (kod: string) => {
    const oldingi = sampleLanguages.find((s) => s.kod === til);
    const keyingi = sampleLanguages.find((s) => s.kod === kod);
    setTil(kod);
    // A text the user has not changed follows the language.
    if (keyingi && (matn === oldingi?.matn || matn.trim() === '')) setMatn(keyingi.matn);
  };

  const tinglaTinch = tinch.harakat('tingla', (v: VoiceCard) => void tingla(v));

  return (
    <div className="ov-xizmat" data-ovozlar="">
      {!oynada && <p className="xabar ogoh">{uiText('sozVaqti.dasturda')}</p>}
      <div className="ov-namuna">
        <div className="nashr-tablar" role="tablist" aria-label={uiText('ov.xizmat')}>
          {(['gemini', 'elevenlabs'] as const).map((x) => (
            <button key={x} type="button" role="tab" className="nashr-tab" aria-selected={xizmat === x} data-ov-xizmat={x} onClick={() => setXizmat(x)}>
              {uiText(serviceName[x])}
            </button>
          ))}
        </div>
        <div className="ov-namuna-bosh">
          <label className="maydon">
            <span>{uiText('ov.namunaTil')}</span>
            <select value={til} data-ov-til="" onChange={(e) => tilTanla(e.target.value)}>
              {sampleLanguages.map((s) => (
                <option key={s.kod} value={s.kod}>
                  {s.nom}
                </option>
              ))}
            </select>
          </label>
          <label className="maydon ov-qidiruv">
            <span>&nbsp;</span>
            <input type="search" placeholder={uiText('ov.qidiruv')} value={qidiruv} data-ov-qidiruv="" onChange={(e) => setQidiruv(e.target.value)} />
          </label>
        </div>
        <label className="maydon">
          <span>{uiText('ov.namunaMatn')}</span>
          <textarea className="seo-qisqa" maxLength={300} value={matn} data-ov-matn="" onKeyDown={tinch.onKeyDown} onChange={(e) => setMatn(e.target.value)} />
          <small className="izoh">{uiText('ov.namunaIzoh')}</small>
        </label>
      </div>
      {kanalXato !== null && <p className="xabar xato">{kanalXato}</p>}
      {xabar !== null && (
        <p className="xabar" role="status" data-ov-xabar="">
          {xabar}
        </p>
      )}
      {xizmat === 'elevenlabs' && kalitlar === null && kalitXato !== null ? (
        <div className="karta ov-kalitsiz" data-ov-kalit-xato="">
          <p className="xabar xato" role="alert">{uiText('ov.kalitXato', { xato: kalitXato })}</p>
          <button type="button" className="tugma asosiy-tugma" data-ov-qayta="" onClick={readKeys}>
            {uiText('ov.qaytaUrin')}
          </button>
        </div>
      ) : !kalitBor ? (
        <div className="karta ov-kalitsiz" data-ov-kalitsiz="">
          <h3>{uiText('ov.kalitYoq', { xizmat: uiText(serviceName[xizmat]) })}</h3>
          <p className="izoh">{uiText('ov.kalitYoqIzoh')}</p>
          <button type="button" className="tugma asosiy-tugma" onClick={() => bolimgaOt('sozlamalar')}>
            {uiText('ov.sozlamalarga')}
          </button>
        </div>
      ) : xizmat === 'elevenlabs' && eleven.holat === 'olinmoqda' ? (
        <p className="izoh">{uiText('ov.yuklanmoqda')}</p>
      ) : xizmat === 'elevenlabs' && eleven.holat === 'xato' ? (
        <div className="karta ov-kalitsiz" data-ov-royxat-xato="">
          <p className="xabar xato" role="alert">{eleven.xato}</p>
          <button type="button" className="tugma asosiy-tugma" data-ov-qayta="" onClick={() => setEleven({ holat: 'yoq' })}>
            {uiText('ov.qaytaUrin')}
          </button>
        </div>
      ) : korinadi.length === 0 && royxat.length > 0 ? (
        <p className="izoh">{uiText('ov.topilmadi')}</p>
      ) : (
        <div className="ov-tor">
          {korinadi.map((v) => {
            const k = kalitOf(v);
            const diktor = kanallar.filter((c) => c.ovozManba === v.xizmat && c.ovozNomi === v.id);
            const shu = natija?.kalit === k ? natija : null;
            return (
              <div key={k} className="karta ov-karta" data-ov-karta={v.id}>
                <div className="ov-karta-bosh">
                  <span className="ov-belgi">
                    <Mic aria-hidden="true" />
                  </span>
                  <span className="ov-matn">
                    <strong>{v.nom}</strong>
                    <small>{v.tavsif}</small>
                  </span>
                </div>
                {diktor.length > 0 && (
                  <div className="ov-kanallar">
                    {diktor.map((c) => (
                      <span key={c.id} className="ov-kanal-belgi" title={uiText('ov.diktorIzoh')} data-ov-diktor={c.id}>
                        {c.nom || uiText('ov.nomsizKanal')}
                      </span>
                    ))}
                  </div>
                )}
                <div className="ov-amallar">
                  <button type="button" className="tugma" disabled={!oynada || ishlayapti !== null} data-ov-tingla="" onMouseDown={tinch.onMouseDown} onClick={() => tinglaTinch(v)}>
                    <Play size={14} aria-hidden="true" /> {ishlayapti?.kalit === k ? ishlayapti.matn : uiText('ov.tingla')}
                  </button>
                  <button type="button" className="tugma" disabled={!oynada} data-ov-kanalga="" onClick={() => setTanlangan(v)}>
                    {uiText('ov.kanalga')}
                  </button>
                </div>
                {shu?.xato && <p className="xabar xato">{shu.xato}</p>}
                {shu?.url && <audio className="ov-audio" src={shu.url} controls autoPlay data-ov-audio="" />}
              </div>
            );
          })}
        </div>
      )}
      {tanlangan !== null && (
        <ModalDialog sarlavha={uiText('ov.kanalgaSarlavha', { ovoz: tanlangan.nom })} yop={() => setTanlangan(null)} fonBos>
          {kanallar.length === 0 ? (
            <>
              <p className="izoh">{uiText('ov.kanalYoq')}</p>
              <button type="button" className="tugma asosiy-tugma" onClick={() => bolimgaOt('kanallar')}>
                {uiText('ov.kanalYarat')}
              </button>
            </>
          ) : (
            <>
              <p className="izoh">{uiText('ov.kanalgaIzoh')}</p>
              <div className="ov-kanal-royxat">
                {kanallar.map((c) => {
                  const shu = c.ovozManba === tanlangan.xizmat && c.ovozNomi === tanlangan.id;
                  const hozir = c.ovozManba === 'fayl' ? uiText('ov.fayldan') : c.ovozNomi || '—';
                  return (
                    <button key={c.id} type="button" className="tugma ov-kanal" disabled={shu} data-ov-kanal={c.id} onClick={() => void qoy(tanlangan, c)}>
                      <strong>{c.nom || uiText('ov.nomsizKanal')}</strong>
                      <small>{shu ? uiText('ov.hozirShu') : uiText('ov.hozirgi', { ovoz: hozir })}</small>
                    </button>
                  );
                })}
              </div>
            </>
          )}
        </ModalDialog>
      )}
    </div>
  );
}
