// The frame panel: position, size, turn and the quarter turn (into the keyframe at the playhead when the clip has
// keyframes), keyframes, crop, colour filter and the blurred background fill.
import { ChevronLeft, ChevronRight, Diamond, RotateCcw, RotateCw } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import { evalKeyframesAt } from '../../project/kadr';
import { setClipFilter, setClipSettings } from '../../project/tahrir/kliplar';
import type { ClipCrop, ClipTransform, ProjectDoc } from '../../project/turlar';
import { elementCatalogue, listFilters } from '../../render/katalog';
import { uiText } from '../../matnlar';
import { keyframeAt, neighbourKeyframe, quarterTurnAt, resetFrame, setClipCrop, setClipTransform, toggleKeyframe, turnOnDial } from '../holat/kadrTahrir';
import { missingStyleFilter } from '../holat/harakatlar';
import { Slider } from '../Surgich';
import type { InspectorPanel, PanelProps } from '../uskunaTurlari';

const foiz = (v: number) => `${Math.round(v * 100)}`;

/**
 * The turn slider spans one turn while a turn may hold ten either way: the knob shows the direction,
 * the number the turn itself, and a drag moves the turn by the distance dragged. Whole turns are held
 * from the first move to the end, so crossing an end of the slider never jumps by a turn.
 */
function TurnSlider({ burilish, jonli, saqla }: { burilish: number; jonli: (v: number) => void; saqla: (v: number) => void }): ReactElement {
  const [tutilgan, setTutilgan] = useState<number | null>(null);
  const butun = tutilgan ?? burilish - turnOnDial(burilish);
  return (
    <Slider
      nom={uiText('kadr.burilish')}
      belgi="burilish"
      qiymat={burilish - butun}
      min={-180}
      max={180}
      qadam={1}
      korinish={(v) => String(Math.round(v + butun))}
      jonli={(v) => {
        setTutilgan(butun);
        jonli(v + butun);
      }}
      saqla={(v) => {
        setTutilgan(null);
        saqla(v + butun);
      }}
    />
  );
}

// The panel shows the frame at the last still playhead; every action reads the playhead as it is when it acts.
function FramePanel({ klip, loyiha, pleyhed, pleyhedOl, setPleyhed, tahrir, jonli }: PanelProps): ReactElement {
  const nisbiy = pleyhed - klip.boshlanish;
  const ichida = nisbiy >= 0 && nisbiy <= klip.davomiylik;
  const kadr = evalKeyframesAt(klip.nuqtalar, Math.max(0, Math.min(klip.davomiylik, nisbiy)), klip.kadr);
  const rasmmi = klip.turi === 'rasm' || klip.turi === 'video';
  const ozgartir = (k: keyof ClipTransform) => ({
    jonli: (v: number) => {
      const t = pleyhedOl();
      jonli((l) => setClipTransform(l, klip.id, { [k]: v }, t));
    },
    saqla: (v: number) => {
      const t = pleyhedOl();
      tahrir((l) => setClipTransform(l, klip.id, { [k]: v }, t));
    },
  });
  const transform = (k: keyof ClipTransform, nom: string, min: number, max: number, qadam: number, kor: (v: number) => string) => (
    <Slider key={k} nom={nom} belgi={k} qiymat={kadr[k]} min={min} max={max} qadam={qadam} korinish={kor} {...ozgartir(k)} />
  );
  const kesish = (k: keyof ClipCrop, nom: string) => (
    <Slider
      key={k}
      nom={nom}
      qiymat={klip.kesish[k]}
      min={0}
      max={0.95}
      qadam={0.01}
      korinish={foiz}
      jonli={(v) => jonli((l) => setClipCrop(l, klip.id, { [k]: v }))}
      saqla={(v) => tahrir((l) => setClipCrop(l, klip.id, { [k]: v }))}
    />
  );
  const nuqtaBor = ichida && keyframeAt(klip, nisbiy) >= 0;
  const oldingi = neighbourKeyframe(klip, pleyhed, -1);
  const keyingi = neighbourKeyframe(klip, pleyhed, 1);
  const qoshni = (yonalish: -1 | 1) => {
    const t = neighbourKeyframe(klip, pleyhedOl(), yonalish);
    if (t !== null) setPleyhed(t);
  };
  const vaqtida = (f: (l: ProjectDoc, id: string, t: number) => ProjectDoc) => {
    const t = pleyhedOl();
    tahrir((l) => f(l, klip.id, t));
  };
  const filtr = typeof klip.sozlama.filtr === 'string' ? klip.sozlama.filtr : '';
  const tavsiya = rasmmi ? missingStyleFilter(loyiha) : null;
  const xira = typeof klip.sozlama.xiraFon === 'number' && klip.sozlama.xiraFon > 0;
  return (
    <>
      <details open>
        <summary>{uiText('kadr.ramka')}</summary>
        <div className="u-ikki">
          {transform('joyX', uiText('kadr.x'), -1, 1, 0.001, foiz)}
          {transform('joyY', uiText('kadr.y'), -1, 1, 0.001, foiz)}
        </div>
        {transform('olcham', uiText('kadr.olcham'), 0.05, 5, 0.01, foiz)}
        <TurnSlider burilish={kadr.burilish} {...ozgartir('burilish')} />
        <button type="button" className="tugma" data-chorak-burish="" onClick={() => vaqtida(quarterTurnAt)}>
          <RotateCw size={14} /> {uiText('kadr.burish')}
        </button>
      </details>
      <details open>
        <summary>{uiText('kadr.nuqtalar')}</summary>
        <p className="izoh">{uiText(ichida ? 'kadr.nuqtaIzoh' : 'kadr.oqchaTashqarida')}</p>
        <div className="m-guruh">
          <button type="button" className="ik-tugma" title={uiText('kadr.oldingi')} aria-label={uiText('kadr.oldingi')} disabled={oldingi === null} onClick={() => qoshni(-1)}>
            <ChevronLeft />
          </button>
          <button
            type="button"
            className={nuqtaBor ? 'tugma yoqilgan' : 'tugma'}
            disabled={!ichida}
            data-kalit-kadr=""
            onClick={() => vaqtida(toggleKeyframe)}
          >
            <Diamond size={14} /> {uiText(nuqtaBor ? 'kadr.nuqtaOl' : 'kadr.nuqtaQoy')}
          </button>
          <button type="button" className="ik-tugma" title={uiText('kadr.keyingi')} aria-label={uiText('kadr.keyingi')} disabled={keyingi === null} onClick={() => qoshni(1)}>
            <ChevronRight />
          </button>
        </div>
      </details>
      {rasmmi && (
        <details>
          <summary>{uiText('kadr.kesish')}</summary>
          <div className="u-ikki">
            {kesish('chap', uiText('kadr.chap'))}
            {kesish('ong', uiText('kadr.ong'))}
          </div>
          <div className="u-ikki">
            {kesish('tepa', uiText('kadr.tepa'))}
            {kesish('past', uiText('kadr.past'))}
          </div>
        </details>
      )}
      {rasmmi && (
        <label className="maydon" title={uiText('filtr.izoh')}>
          <span>{uiText('filtr.nom')}</span>
          <select value={filtr} onChange={(e) => tahrir((l) => setClipFilter(l, [klip.id], e.target.value || null))}>
            <option value="">{uiText('filtr.yoq')}</option>
            {listFilters(elementCatalogue).map((f) => (
              <option key={f.id} value={f.id}>
                {f.nom}
              </option>
            ))}
          </select>
          <button type="button" className="tugma" title={uiText('filtr.hammasigaIzoh')} onClick={() => tahrir((l) => setClipFilter(l, null, filtr || null))}>
            {uiText('filtr.hammasiga')}
          </button>
        </label>
      )}
      {tavsiya && (
        <button type="button" className="tugma" data-filtr-tavsiya={tavsiya} onClick={() => tahrir((l) => setClipFilter(l, null, tavsiya))}>
          {uiText('filtr.tavsiya', { filtr: elementCatalogue.filtr.get(tavsiya)?.nom ?? tavsiya })}
        </button>
      )}
      {rasmmi && (
        <div className="maydon">
          <label className="belgila" title={uiText('kadr.xiraFonIzoh')}>
            <input type="checkbox" checked={xira} onChange={(e) => tahrir((l) => setClipSettings(l, [klip.id], { xiraFon: e.target.checked ? 1 : null }))} />{' '}
            {uiText('kadr.xiraFon')}
          </label>
          <button
            type="button"
            className="tugma"
            title={uiText('kadr.xiraHammasigaIzoh')}
            onClick={() =>
              tahrir((l) =>
                setClipSettings(
                  l,
                  l.kliplar.filter((k) => k.turi === 'rasm' || k.turi === 'video').map((k) => k.id),
                  { xiraFon: xira ? 1 : null },
                ),
              )
            }
          >
            {uiText('filtr.hammasiga')}
          </button>
        </div>
      )}
      <button type="button" className="tugma" onClick={() => tahrir((l) => resetFrame(l, klip.id))}>
        <RotateCcw size={14} /> {uiText('kadr.tikla')}
      </button>
    </>
  );
}

const panel: InspectorPanel = {
  id: 'kadr',
  nom: uiText('uskuna.kadr'),
  tartib: 2,
  kerakmi: (k) => k.turi !== 'ovoz',
  Panel: FramePanel,
};
export default panel;
