// "Fon musiqasi": a mood and a variant, made into a piece of the video's length and placed on a
// music track in place of earlier generated music, as one edit.
import { Music } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import type { ProjectDoc } from '../../project/turlar';
import { errorText } from '../../kopruk/buyruqlar/asos';
import { uiText } from '../../matnlar';
import { useTirik } from '../../ui/useTirik';
import { defaultMusicVolume, moodForGenre, musicLength, readGeneratedMusicClip, shortestMusicVideo } from './musiqa';
import { makeMusicFile } from './musiqaFayl';
import { keepPlacement, layOrKeep, type GatedEdit } from '../tutish/kutayotganJoylar';
import { musicMoods, type Mood } from './sintez';
import { MediaAction } from '../MediaAmal';

export interface MusicPanelProps {
  papka: string;
  loyiha: ProjectDoc;
  /** The editor's edit entry: whether it applied the edit. */
  tahrir: GatedEdit;
  xabar: (matn: string) => void;
  /** A message that stays until closed: the music track is locked. */
  ogohlantir: (matn: string) => void;
  yoqiq: boolean;
  /** The project's genre template, for the recommended mood. */
  shablon?: string | null;
  /** The channel's music volume, 0..1. */
  balandlik?: number | null;
}

export function MusicPanel(p: MusicPanelProps): ReactElement {
  const hozirgi = readGeneratedMusicClip(p.loyiha);
  const tavsiya = moodForGenre(p.shablon);
  const [kayfiyat, setKayfiyat] = useState<Mood>(hozirgi?.kayfiyat ?? tavsiya);
  const [variant, setVariant] = useState(hozirgi?.variant ?? 0);
  const [band, setBand] = useState(false);
  const tirik = useTirik();
  const uzunlik = musicLength(p.loyiha);
  const qisqa = uzunlik < shortestMusicVideo;
  const hozirgiKlip = p.loyiha.kliplar.find((k) => k.sozlama.sintezMusiqa === 1);

  const yarat = async () => {
    setBand(true);
    try {
      const yol = await makeMusicFile(p.papka, kayfiyat, variant, uzunlik);
      const joy = { tur: 'musiqa' as const, o: { yol, uzunlik, balandlik: p.balandlik ?? defaultMusicVolume, kayfiyat, variant, yolakNomi: uiText('musiqa.yolak') } };
      // The panel closed meanwhile (the editor, or its sound tab): the project's editor places it.
      if (!tirik.current) {
        keepPlacement(p.papka, joy);
        return;
      }
      // Placed on the project as it is now (the music track may have been locked while the piece was
      // made), or kept until the editor holds the project again.
      layOrKeep(p.papka, joy, p.tahrir, (s) => (s.ogoh ? p.ogohlantir : p.xabar)(s.matn));
    } catch (x) {
      p.xabar(errorText(x));
    } finally {
      setBand(false);
    }
  };

  return (
    <div className="mp-blok" data-musiqa-panel="">
      <strong className="mp-sarlavha">{uiText('musiqa.sarlavha')}</strong>
      <p className="mp-bosh-matn izoh">{uiText('musiqa.izoh')}</p>
      <label className="mp-maydon">
        <span>{uiText('musiqa.kayfiyat')}</span>
        <select value={kayfiyat} onChange={(e) => setKayfiyat(e.target.value as Mood)} data-musiqa-kayfiyat="">
          {musicMoods.map((m) => (
            <option key={m} value={m}>
              {m === tavsiya ? '★ ' : ''}
              {uiText(`musiqa.kayfiyat.${m}`)}
            </option>
          ))}
        </select>
      </label>
      <label className="mp-maydon">
        <span>{uiText('musiqa.variant')}</span>
        <select value={variant} onChange={(e) => setVariant(Number(e.target.value))} data-musiqa-variant="">
          {[0, 1, 2].map((v) => (
            <option key={v} value={v}>
              {uiText('musiqa.variantN', { n: v + 1 })}
            </option>
          ))}
        </select>
      </label>
      {hozirgi && hozirgiKlip && (
        <p className="mp-bosh-matn">
          {uiText('musiqa.joriy', { nom: uiText(`musiqa.kayfiyat.${hozirgi.kayfiyat}`), variant: hozirgi.variant + 1 })}
        </p>
      )}
      {qisqa && <p className="mp-bosh-matn izoh">{uiText('musiqa.qisqa')}</p>}
      {!qisqa && hozirgi && Math.abs(hozirgi.uzunlik - uzunlik) > 1000 && <p className="mp-bosh-matn izoh">{uiText('musiqa.eskirgan')}</p>}
      <MediaAction
        ikonka={Music}
        matn={band ? uiText('musiqa.yaratilmoqda') : uiText(hozirgi ? 'musiqa.almashtir' : 'musiqa.yarat')}
        asosiy
        disabled={qisqa || band || !p.yoqiq}
        onClick={() => void yarat()}
        data-musiqa-yarat=""
      />
    </div>
  );
}
