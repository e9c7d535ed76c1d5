// A type card of the size-comparison wizard: the type's gradient cover, over which three objects of
// its built-in list are drawn standing at scale once their pictures are loaded.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { uiText } from '../../matnlar';
import { coverBackground, drawTypePreview, silhouetteOf, sizeCoverBars, sizeTypeCovers, typePreviewPictures, typePreviewScene, typePreviewStage } from './turKorinish';
import type { SizeTypeId } from './turlar';

async function loadPicture(src: string): Promise<HTMLImageElement> {
  const img = new Image();
  img.src = src;
  await img.decode();
  return img;
}

export interface SizeTypeCardProps {
  tur: SizeTypeId;
  til: string;
  faol: boolean;
  tanla: () => void;
}

export function SizeTypeCard({ tur, til, faol, tanla }: SizeTypeCardProps): ReactElement {
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [chizildi, setChizildi] = useState(false);
  const cover = sizeTypeCovers[tur];

  useEffect(() => {
    let tirik = true;
    void Promise.all(typePreviewPictures(tur).map(loadPicture)).then(
      (images) => {
        const canvas = canvasRef.current;
        const ctx = canvas?.getContext('2d');
        if (!tirik || !canvas || !ctx) return;
        const scene = typePreviewScene(tur, til, images.map((i) => ({ en: i.naturalWidth, boy: i.naturalHeight })));
        ctx.clearRect(0, 0, canvas.width, canvas.height);
        drawTypePreview(ctx, scene, images, (i) => silhouetteOf(i as HTMLImageElement));
        setChizildi(true);
      },
      () => {},
    );
    return () => {
      tirik = false;
    };
  }, [tur, til]);

  return (
    <button type="button" className={faol ? 'qz-tur ol-tur faol' : 'qz-tur ol-tur'} aria-pressed={faol} onClick={tanla} data-tur={tur}>
      <span className="ol-tur-muqova" style={{ background: coverBackground(cover) }} aria-hidden="true">
        <span className="ol-tur-ustunlar">
          {sizeCoverBars.map((h) => (
            <span key={h} style={{ height: `${h}%` }} />
          ))}
        </span>
        <canvas ref={canvasRef} width={typePreviewStage.eni} height={typePreviewStage.boyi} className={chizildi ? 'chizildi' : ''} data-tur-korinish={chizildi ? 'tayyor' : ''} />
        <span className="ol-tur-belgi" style={{ background: coverBackground(cover) }}>
          {cover.belgi}
        </span>
      </span>
      <b>{uiText(`ol.tur.${tur}`)}</b>
      <small>{uiText(`ol.tur.${tur}.izoh`)}</small>
    </button>
  );
}
