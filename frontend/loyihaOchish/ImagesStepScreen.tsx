// The images step: how the scene pictures are made (through the outside generation site with the
// assistant window, drawn in the program, or the user's own files), with the folder watched so the
// count of scenes with a picture stays current.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import { groupSceneFiles, type ProjectDoc } from '../project';
import {
  errorText,
  invokeAqlliOqi,
  invokeFayllarTanla,
  invokeKalitHolati,
  invokeMediaRuxsat,
  invokePapkaHolati,
  invokeSahnaNusxa,
  invokeYordamchiOch,
  type FolderStatus,
} from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { CharacterReferenceOffer } from '../ssenariy/QahramonTaklifi';
import { ModalDialog } from '../ui/ModalDialog';
import { useBusyAction } from '../ui/useBusyAction';
import { useEscapeKey } from '../ui/useEscapeKey';
import { useTirik } from '../ui/useTirik';
import { keepUntilLanded } from '../ui/yopilishdaSaqlash';
import { putImageMethodDraft } from './kartaQoralama';
import {
  assignOwnFiles,
  chooseImageMethod,
  imageMethodIds,
  imageMethods,
  imageScreenDocName,
  parseImageScreenDoc,
  scenesWithoutPrompts,
  shortIdList,
  type ImageMethodId,
} from './yolXaritasi';

export const imagesPollMs = 5000;

export interface ImagesStepScreenProps {
  papka: string;
  loyiha: ProjectDoc;
  /** The method to show first (the road map's "draw" button asks for gemini). */
  usul?: ImageMethodId | null;
  /** Opens the in-app image queue of the montage editor. */
  navbatOch: () => void;
  /** Goes on to the next road step. */
  keyingi: () => void;
  yop: () => void;
}

function scenesWithPicture(loyiha: ProjectDoc, h: FolderStatus): number {
  const fayllar = groupSceneFiles([...h.rasm, ...h.video]).sahnalar;
  return loyiha.sahnalar.filter((s) => {
    const f = fayllar[s.id];
    return f !== undefined && (f.rasm.length > 0 || f.video.length > 0);
  }).length;
}

export function ImagesStepScreen({ papka, loyiha, usul = null, navbatOch, keyingi, yop }: ImagesStepScreenProps): ReactElement {
  const tirik = useTirik();
  const [papkaHolati, setPapkaHolati] = useState<FolderStatus | null>(null);
  const [geminiBor, setGeminiBor] = useState(false);
  const [tanlangan, setTanlangan] = useState<ImageMethodId | null>(usul);
  const { band, xato, setXato, run: ish } = useBusyAction();
  const [xabar, setXabar] = useState<string | null>(null);
  const [nusxalandi, setNusxalandi] = useState(false);
  const usulRef = useRef(usul);
  // The method as stored, which a click changes: a click not landed when the page goes is a draft made on it.
  const saqlangan = useRef<ImageMethodId | null>(null);
  useEscapeKey(() => !band && yop());

  useEffect(() => {
    void invokeKalitHolati().then((k) => tirik.current && setGeminiBor(k.gemini), () => {});
    void invokeMediaRuxsat([papka]).catch(() => {});
    void invokeAqlliOqi(papka, imageScreenDocName).then((m) => {
      saqlangan.current = parseImageScreenDoc(m);
      if (tirik.current && usulRef.current === null) setTanlangan((t) => t ?? saqlangan.current);
    }, () => {});
    let tirikEffekt = true;
    const oqi = () => void invokePapkaHolati(papka).then((h) => tirikEffekt && setPapkaHolati(h), () => {});
    oqi();
    const taymer = setInterval(oqi, imagesPollMs);
    return () => {
      tirikEffekt = false;
      clearInterval(taymer);
    };
  }, [papka]);

  const sahnalar = loyiha.sahnalar.map((s) => s.id);
  const bor = papkaHolati === null ? 0 : scenesWithPicture(loyiha, papkaHolati);
  const promptlar = papkaHolati?.promptlar ?? null;
  const usullar = imageMethods({ promptlarBor: promptlar !== null && promptlar.trim() !== '', geminiRasm: geminiBor, tanlangan });

  const usulTanla = (m: ImageMethodId) => {
    const oldin = saqlangan.current;
    setTanlangan(m);
    const yozuv = chooseImageMethod(papka, m).then(() => {
      saqlangan.current = m;
    });
    void keepUntilLanded(yozuv, () => putImageMethodDraft(papka, oldin, m)).catch((x) => tirik.current && setXato(errorText(x)));
  };

  const ozFayllar = () =>
    void ish(async () => {
      const yollar = await invokeFayllarTanla(uiText('re.oz.tanlashSarlavha'));
      if (yollar.length === 0) return;
      const h = await invokePapkaHolati(papka);
      const { joylar, otkazildi } = assignOwnFiles(yollar, sahnalar, h);
      for (const j of joylar) await invokeSahnaNusxa(papka, j.manba, j.ichki, j.nom);
      if (tirik.current) setXabar(otkazildi > 0 ? uiText('re.oz.otkazildi', { soni: otkazildi }) : null);
      const yangi = await invokePapkaHolati(papka);
      if (tirik.current) setPapkaHolati(yangi);
    });

  const nusxala = () =>
    void navigator.clipboard.writeText(papka).then(
      () => {
        setNusxalandi(true);
        setTimeout(() => tirik.current && setNusxalandi(false), 2500);
      },
      (x) => setXato(errorText(x)),
    );

  let ichi: ReactElement;
  if (sahnalar.length === 0) {
    ichi = <p className="izoh" data-re-sahna-yoq="">{uiText('re.sahnaYoq')}</p>;
  } else if (papkaHolati !== null && bor >= sahnalar.length) {
    ichi = (
      <div className="ustun" data-re-hammasi="">
        <p className="xabar">{uiText('re.hammasi')}</p>
        <button type="button" className="tugma asosiy-tugma" data-re-keyingi="" onClick={keyingi}>
          {uiText('re.keyingi')}
        </button>
      </div>
    );
  } else {
    const faol = usullar.samarali;
    const promptsiz = faol === 'gemini' ? scenesWithoutPrompts(sahnalar, promptlar) : [];
    ichi = (
      <>
        <p className="izoh" data-re-soni="">
          {uiText('yx.rasmSoni', { bor, jami: sahnalar.length })}
        </p>
        <h3>{uiText('re.usul')}</h3>
        <div className="usta-shablonlar" role="radiogroup" aria-label={uiText('re.usul')}>
          {imageMethodIds.map((m) => {
            const holat = usullar.holatlar[m];
            return (
              <button
                key={m}
                type="button"
                role="radio"
                aria-checked={m === faol}
                className={m === faol ? 'usta-shablon faol' : 'usta-shablon'}
                data-re-usul={m}
                data-holat={holat}
                disabled={band || holat !== 'tayyor'}
                onClick={() => usulTanla(m)}
              >
                <span className="usta-shablon-nom">
                  {uiText(`re.${m}.nom`)}
                  {m === usullar.tavsiya && <span className="usta-belgi">{uiText('re.tavsiya')}</span>}
                </span>
                <span className="usta-shablon-tavsif">{uiText(`re.${m}.tavsif`)}</span>
                {holat !== 'tayyor' && <small className="izoh">{uiText(`re.sabab.${holat}`)}</small>}
              </button>
            );
          })}
        </div>
        <section className="usta-shart" data-re-panel={faol}>
          {faol === 'flow' && (
            <>
              <CharacterReferenceOffer papka={papka} loyiha={loyiha} promptlar={promptlar} yozildi={() => void invokePapkaHolati(papka).then((h) => tirik.current && setPapkaHolati(h), () => {})} />
              <p>{uiText('re.flow.q1')}</p>
              <p>{uiText('re.flow.q2')}</p>
              <p>{uiText('re.flow.q3')}</p>
              <div className="usullar-qator">
                <button type="button" className="tugma asosiy-tugma" data-re-yordamchi="" disabled={band} onClick={() => void ish(async () => void (await invokeYordamchiOch(papka)))}>
                  {uiText('re.flow.och')}
                </button>
              </div>
              <p className="izoh">{uiText('re.flow.kengaytma')}</p>
              <div className="usullar-qator">
                <code className="yol">{papka}</code>
                <button type="button" className="tugma" onClick={nusxala}>
                  {uiText(nusxalandi ? 'ssenariy.nusxalandi' : 'shablon.nusxa')}
                </button>
              </div>
              <p className="izoh">{uiText('re.kuzatiladi')}</p>
            </>
          )}
          {faol === 'gemini' && (
            <>
              {promptsiz.length > 0 && <p className="xabar ogoh" data-re-promptsiz="">{uiText('av.r.promptsiz', { royxat: shortIdList(promptsiz) })}</p>}
              <p className="izoh">{uiText('re.gemini.tavsif')}</p>
              <div className="usullar-qator">
                <button type="button" className="tugma asosiy-tugma" data-re-navbat="" onClick={navbatOch}>
                  {uiText('yx.chiz')}
                </button>
              </div>
            </>
          )}
          {faol === 'oz' && (
            <>
              <p className="izoh">{uiText('re.oz.izoh')}</p>
              <div className="usullar-qator">
                <button type="button" className="tugma asosiy-tugma" data-re-oz="" disabled={band} onClick={ozFayllar}>
                  {uiText('re.oz.tanlash')}
                </button>
              </div>
            </>
          )}
        </section>
      </>
    );
  }

  return (
    <ModalDialog sarlavha={uiText('re.sarlavha')} klass="usta" yop={yop} yopiq={band}>
      <div className="ustun" data-rasm-ekran="">
        {ichi}
        {xabar !== null && <p className="xabar">{xabar}</p>}
        {xato !== null && (
          <p className="xato" role="alert">
            {xato}
          </p>
        )}
        <div className="usta-pastki">
          <button type="button" className="tugma" title={uiText('re.keyinIzoh')} disabled={band} onClick={yop}>
            {uiText('re.keyin')}
          </button>
        </div>
      </div>
    </ModalDialog>
  );
}
