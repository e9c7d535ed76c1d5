// One clip box of the timeline: label, picture strip, fades, keyframe dots, marks and trim handles.
import { memo, type ReactElement } from 'react';
import type { Clip } from '../project/turlar';
import { hasTrimHandles, msToPx } from './holat/imo';
import { Waveform } from './Waveform';
import { useFilmStrip } from './kadrLenta';

function FilmStrip({ klip, url, eni, zoom }: { klip: Clip; url: string; eni: number; zoom: number }): ReactElement {
  const lenta = useFilmStrip(url, klip, eni, zoom);
  return (
    <div className="t-klip-film" data-film="">
      {lenta.map((f) => (
        <img key={f.x} src={f.src} alt="" style={{ left: f.x }} />
      ))}
    </div>
  );
}

export interface TimelineClipProps {
  klip: Clip;
  zoom: number;
  qulf: boolean;
  tanlangan: boolean;
  nom: string;
  /** The picture's URL for the strip of a picture clip. */
  rasm: string | null;
  /** The sound file's URL of an audio clip, for its waveform. */
  ovoz?: string | null;
  /** The video file's URL of a video clip, for its film strip. */
  video?: string | null;
  /** Where the music is lowered under speech, in timeline ms (music clips only). */
  pasayish?: readonly (readonly [number, number])[] | null;
}

export const TimelineClip = memo(function TimelineClip({ klip, zoom, qulf, tanlangan, nom, rasm, ovoz, video, pasayish }: TimelineClipProps): ReactElement {
  const eni = msToPx(klip.davomiylik, zoom);
  const sinf = ['t-klip', klip.turi === 'rasm' || klip.turi === 'video' ? '' : klip.turi, qulf ? 'qulf' : '', tanlangan ? 'tanlangan' : '', rasm && eni >= 40 ? 'bor-rasm' : '', klip.sozlama.yashirin === 1 ? 'yashirin' : '']
    .filter(Boolean)
    .join(' ');
  const tutqich = hasTrimHandles(eni, qulf);
  return (
    <div
      className={sinf}
      data-klip={klip.id}
      title={`${nom} · ${(klip.davomiylik / 1000).toFixed(1)} s`}
      style={{ left: msToPx(klip.boshlanish, zoom), width: Math.max(1, eni) }}
    >
      {rasm && eni >= 40 && <div className="t-klip-lenta" style={{ backgroundImage: `url("${rasm.replace(/"/g, '%22')}")` }} />}
      {pasayish?.map(([a, b]) => {
        const bosh = Math.max(a, klip.boshlanish);
        const oxir = Math.min(b, klip.boshlanish + klip.davomiylik);
        return oxir > bosh ? (
          <div key={a} className="t-pasayish" data-pasayish="" style={{ left: msToPx(bosh - klip.boshlanish, zoom), width: msToPx(oxir - bosh, zoom) }} />
        ) : null;
      })}
      {video && klip.turi === 'video' && eni >= 40 && <FilmStrip klip={klip} url={video} eni={eni} zoom={zoom} />}
      {ovoz && klip.turi === 'ovoz' && <Waveform klip={klip} url={ovoz} eni={eni} zoom={zoom} />}
      {klip.fadeKirish > 0 && <div className="t-fade kirish" style={{ width: msToPx(klip.fadeKirish, zoom) }} />}
      {klip.fadeChiqish > 0 && <div className="t-fade chiqish" style={{ width: msToPx(klip.fadeChiqish, zoom) }} />}
      <span className="t-klip-nom">{nom}</span>
      {eni >= 30 && klip.nuqtalar.map((n) => <span key={n.ms} className="t-nuqta" style={{ left: msToPx(n.ms, zoom) }} />)}
      {klip.turi === 'video' && !klip.jim && <span className="t-klip-ovoz">♪</span>}
      {klip.harakat && <span className="t-klip-harakat">↗</span>}
      {tutqich && <div className="t-chet chap" data-chet="chap" />}
      {tutqich && <div className="t-chet ong" data-chet="ong" />}
    </div>
  );
});
