// The object-finding test window: the plan, the services to compare, the pause between requests,
// the run with its progress and stop, the per-service summary and the report page.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { isAiServiceReady } from '../ai/sozlamaModeli';
import { errorText } from '../kopruk/buyruqlar';
import { defaultAiSettings, invokeAiBekor, invokeAiSozlamaOqi, invokeAiYoz, invokeKalitHolati } from '../kopruk/buyruqlar/ai';
import { toMediaUrl } from '../kopruk/buyruqlar/asos';
import { invokeAqlliOch, invokeAqlliOqi } from '../kopruk/buyruqlar/loyiha';
import { changeWorkText } from '../kopruk/ishHujjati';
import type { AiImage, AiSettings, KeyPresence } from '../kopruk/buyruqlar/turlar';
import { uiText } from '../matnlar';
import { joinPath } from '../project/nomlar';
import { ModalDialog } from '../ui/ModalDialog';
import { StopOrClose } from '../ui/ToxtatYopish';
import { useEscapeKey } from '../ui/useEscapeKey';
import { boxFormatFor } from '../montaj/aqlli/obyekt';
import { sizedJpegForAi } from '../rasmlar/aiRasm';
import { parsePlan, planFile, serviceColours, serviceNames, summarise, type PlanPicture, type ServiceSummary, type TestService } from './olchov';
import { defaultPause, pauseChoices, reportName, runObjectTest, type TestProgress } from './sinov';

const testServices: readonly TestService[] = ['gemini', 'claude', 'chatgpt', 'boshqa'];
const planName = 'olchov-obyektlar.json';
const noKeys: KeyPresence = { gemini: false, elevenlabs: false, chatgpt: false, claude: false, boshqa: false };

export interface ObyektSinoviProps {
  papka: string;
  loyihaNomi: string;
  yop: () => void;
}

type PlanState = { reja: PlanPicture[] } | { xabar: string };

async function loadPicture(yol: string, xizmat: string, model: string): Promise<{ rasm: AiImage; w: number; h: number; aslW: number; aslH: number }> {
  const url = toMediaUrl(yol);
  if (url === null) throw new Error('rasm topilmadi');
  const javob = await fetch(url);
  if (!javob.ok) throw new Error('rasm topilmadi');
  const bitmap = await createImageBitmap(await javob.blob());
  try {
    return { ...(await sizedJpegForAi(bitmap, bitmap.width, bitmap.height, xizmat, model, 0.85)), aslW: bitmap.width, aslH: bitmap.height };
  } finally {
    bitmap.close();
  }
}

export function ObyektSinovi(p: ObyektSinoviProps): ReactElement {
  const [reja, setReja] = useState<PlanState | null>(null);
  const [kalitlar, setKalitlar] = useState<KeyPresence>(noKeys);
  const [ai, setAi] = useState<AiSettings>(defaultAiSettings);
  const [tanlangan, setTanlangan] = useState<TestService[]>([]);
  const [pauza, setPauza] = useState<number>(defaultPause);
  const [holat, setHolat] = useState<TestProgress | null>(null);
  const [ishlayapti, setIshlayapti] = useState(false);
  const [natija, setNatija] = useState<{ xabar: string; xulosa: ServiceSummary[]; ogoh: boolean } | null>(null);
  const toxta = useRef(false);
  const tirik = useRef(true);

  useEffect(() => {
    tirik.current = true;
    void Promise.all([
      invokeAqlliOqi(p.papka, planName).then(
        (m): PlanState => {
          if (m === null) return { xabar: uiText('obyekt.reja.yoq', { fayl: planFile }) };
          const r = parsePlan(m);
          if (r === null) return { xabar: uiText('obyekt.reja.json', { fayl: planFile }) };
          if (r.length === 0) return { xabar: uiText('obyekt.reja.bosh', { fayl: planFile }) };
          return { reja: r };
        },
        (x): PlanState => ({ xabar: errorText(x) }),
      ),
      invokeKalitHolati().catch(() => noKeys),
      invokeAiSozlamaOqi().catch(() => defaultAiSettings),
    ]).then(([r, k, s]) => {
      if (!tirik.current) return;
      setReja(r);
      setKalitlar(k);
      setAi(s);
      setTanlangan(testServices.filter((x) => isAiServiceReady(x, k[x], s)));
    });
    return () => {
      tirik.current = false;
    };
  }, [p.papka]);

  useEscapeKey(() => {
    if (!ishlayapti) p.yop();
  });

  const tayyor = (x: TestService) => isAiServiceReady(x, kalitlar[x], ai);
  const rasmlar = reja !== null && 'reja' in reja ? reja.reja : [];

  const boshla = async () => {
    toxta.current = false;
    setNatija(null);
    setIshlayapti(true);
    try {
      const r = await runObjectTest({
        io: {
          rasm: (fayl, x, model) => loadPicture(joinPath(p.papka, fayl), x, model),
          ai: (sorov, kutish) => invokeAiYoz(p.papka, sorov, kutish),
          // Each run's results and report are its own: laid over the stored ones as they are then.
          yoz: async (nom, matn) => {
            await changeWorkText(p.papka, nom, () => matn);
          },
          soniya: () => new Promise((hal) => setTimeout(hal, 1000)),
          hozir: () => performance.now(),
        },
        reja: rasmlar,
        xizmatlar: tanlangan.map((x) => ({ xizmat: x, model: ai[x] ?? '', format: boxFormatFor(x, ai) })),
        loyiha: p.loyihaNomi,
        vaqt: new Date().toLocaleString('uz-UZ'),
        pauza,
        holat: (h) => tirik.current && setHolat(h),
        toxtadimi: () => toxta.current,
      });
      if (!tirik.current) return;
      const xabar =
        r.toxtadi === null
          ? uiText('obyekt.natija', { soni: r.javoblar })
          : r.toxtadi === 'stop'
            ? uiText('obyekt.toxtatildi')
            : uiText('obyekt.limit', { xato: r.toxtadi.limit });
      setNatija({ xabar, xulosa: summarise(r.natija), ogoh: r.toxtadi !== null });
    } catch (x) {
      if (tirik.current) setNatija({ xabar: uiText('obyekt.xato', { xato: errorText(x) }), xulosa: [], ogoh: true });
    } finally {
      if (tirik.current) {
        setIshlayapti(false);
        setHolat(null);
      }
    }
  };

  const toxtat = () => {
    toxta.current = true;
    void invokeAiBekor().catch(() => {});
  };

  return (
    <ModalDialog sarlavha={uiText('obyekt.sarlavha')} klass="yg-oyna" yop={p.yop}>
      <div className="ustun" data-obyekt-sinovi="">
        <p className="izoh">{uiText('obyekt.izoh')}</p>
        {reja === null ? (
          <p className="izoh">{uiText('aqlli.yuklanmoqda')}</p>
        ) : 'xabar' in reja ? (
          <p className="ogoh-matn" data-obyekt-reja="">
            {reja.xabar}
          </p>
        ) : (
          <p className="izoh" data-obyekt-reja="">
            {uiText('obyekt.reja', { rasm: rasmlar.length, obyekt: rasmlar.reduce((n, r) => n + r.obyektlar.length, 0) })}
          </p>
        )}
        <fieldset className="aq-sozlama" disabled={ishlayapti}>
          <legend>{uiText('obyekt.xizmat')}</legend>
          <div className="aq-turlar">
            {testServices.map((x) => (
              <label key={x}>
                <input
                  type="checkbox"
                  data-obyekt-xizmat={x}
                  disabled={!tayyor(x)}
                  checked={tanlangan.includes(x)}
                  onChange={(e) => setTanlangan((t) => (e.target.checked ? testServices.filter((s) => s === x || t.includes(s)) : t.filter((s) => s !== x)))}
                />
                <span style={{ color: serviceColours[x] }}>{serviceNames[x]}</span>
                {!tayyor(x) && <span className="izoh">— {uiText('ai.tayyorEmas')}</span>}
              </label>
            ))}
          </div>
          <label className="maydon" title={uiText('obyekt.pauzaIzoh')}>
            <span>{uiText('obyekt.pauza')}</span>
            <select value={pauza} data-obyekt-pauza="" onChange={(e) => setPauza(Number(e.target.value))}>
              {pauseChoices.map((s) => (
                <option key={s} value={s}>
                  {s === 0 ? uiText('obyekt.pauzaYoq') : uiText('aqlli.soniya', { soniya: s })}
                </option>
              ))}
            </select>
          </label>
        </fieldset>
        {rasmlar.length > 0 && tanlangan.length > 0 && <p className="izoh">{uiText('obyekt.sorovlar', { soni: rasmlar.length * tanlangan.length })}</p>}
        {holat !== null && (
          <p className="aq-kutish" role="status" data-obyekt-holat="">
            {'kutish' in holat ? uiText('obyekt.kutish', { soniya: holat.kutish }) : uiText('obyekt.jarayon', { xizmat: serviceNames[holat.xizmat], n: holat.n, jami: holat.jami })}
          </p>
        )}
        {natija !== null && (
          <div className="ustun" data-obyekt-natija="">
            <p className={natija.ogoh ? 'ogoh-matn' : 'izoh'}>{natija.xabar}</p>
            {natija.xulosa.map((s) => (
              <p key={s.xizmat} className="izoh" data-obyekt-xulosa={s.xizmat}>
                <strong style={{ color: serviceColours[s.xizmat] }}>{serviceNames[s.xizmat]}</strong>: {uiText('obyekt.topildi', { soni: s.quti })}
                {s.ortacha !== null && <> · {uiText('obyekt.vaqt', { soniya: s.ortacha.toFixed(1) })}</>}
              </p>
            ))}
            <p className="izoh">{uiText('obyekt.sahifaIzoh')}</p>
          </div>
        )}
      </div>
      <div className="ek-amallar">
        <StopOrClose ishlayapti={ishlayapti} toxtat={toxtat} yop={p.yop} belgi="data-obyekt-toxtat" />
        {natija !== null && (
          <button type="button" className="tugma" data-obyekt-och="" onClick={() => void invokeAqlliOch(p.papka, reportName).catch(() => {})}>
            {uiText('obyekt.och')}
          </button>
        )}
        <button type="button" className="tugma asosiy-tugma" data-obyekt-boshla="" disabled={ishlayapti || rasmlar.length === 0 || tanlangan.length === 0} onClick={() => void boshla()}>
          {uiText('obyekt.boshla')}
        </button>
      </div>
    </ModalDialog>
  );
}
