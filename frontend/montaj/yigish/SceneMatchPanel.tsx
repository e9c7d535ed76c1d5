// Pictures and clips whose names carry no scene id: a scene proposed for each (by name, by order, by
// an AI service that looks at them, or by hand) and, once confirmed, each copied into the project
// under its scene's file name; the source files stay where they are.
import { useEffect, useMemo, useRef, useState, type ReactElement } from 'react';
import { errorText, invokeAiBekor, invokePapkaHolati, invokeSahnaNusxa, toMediaUrl } from '../../kopruk/buyruqlar';
import { uiText } from '../../matnlar';
import {
  chooseByHand,
  listLooseFiles,
  matchByOrder,
  matchPicturesWithAi,
  pictureMatchSystem,
  pictureRequestCount,
  planCopies,
  sceneChoices,
  sceneDescriptions,
  suggestByName,
  type LooseFile,
  type Suggestion,
} from '../../project/sahnaMoslash';
import type { ProjectDoc } from '../../project/turlar';
import { loadPictureForAi, loadVideoFrameForAi } from '../../rasmlar/aiRasm';
import { pictureAsker, readMatchServices } from '../../rasmlar/aiTanlov';
import { TurnButton } from '../../ui/TurnButton';

export interface SceneMatchPanelProps {
  loyiha: ProjectDoc;
  papka: string;
  holat: { rasm: readonly string[]; video: readonly string[]; promptlar: string | null };
  /** Further files handed in by the caller. */
  qoshimcha?: readonly string[];
  /** The sources that were copied into scenes. */
  nusxalandi?: (yollar: string[]) => void;
  /** Reads the project folder again. */
  yangilandi: () => void;
}

type Work = { tur: 'tayyorlash' } | { tur: 'sorov'; n: number; jami: number } | { tur: 'nusxa' };

const serviceNames: Readonly<Record<string, string>> = { gemini: 'Gemini', chatgpt: 'ChatGPT', claude: 'Claude' };

function sourceNote(t: Suggestion): string | null {
  const foiz = Math.round(t.ishonch * 100);
  if (t.manba === 'ai' && t.sahna === null) return uiText('moslash.topilmadi');
  if (t.manba === 'ai' && !t.tanlangan) return uiText('moslash.taxmin', { sahna: t.sahna ?? '', foiz });
  if (!t.tanlangan || t.manba === null) return null;
  return t.manba === 'ai' ? uiText('moslash.manba.ai', { foiz }) : uiText(`moslash.manba.${t.manba}`);
}

export function SceneMatchPanel(p: SceneMatchPanelProps): ReactElement {
  const { fayllar, yoq } = useMemo(() => listLooseFiles(p.loyiha, p.papka, p.holat, p.qoshimcha), [p.loyiha, p.papka, p.holat, p.qoshimcha]);
  const kalit = fayllar.map((f) => f.yol).join('\n') + '|' + yoq.rasm.join(',') + '|' + yoq.video.join(',');
  const [takliflar, setTakliflar] = useState<Suggestion[]>(() => suggestByName(fayllar, yoq));
  const [ish, setIsh] = useState<Work | null>(null);
  const [xabarlar, setXabarlar] = useState<string[]>([]);
  const [xizmat, setXizmat] = useState<{ id: string; model: string } | null>(null);
  const toxtat = useRef(false);
  const tirik = useRef(true);

  useEffect(() => setTakliflar(suggestByName(fayllar, yoq)), [kalit]);
  useEffect(() => {
    tirik.current = true;
    void readMatchServices().then((s) => tirik.current && setXizmat(s.rasm === null ? null : { id: s.rasm, model: s.rasmModel }));
    return () => {
      tirik.current = false;
    };
  }, []);

  const joriy = takliflar.length === fayllar.length ? takliflar : suggestByName(fayllar, yoq);
  const tartib = matchByOrder(fayllar, joriy, yoq);
  const tavsiflar = useMemo(() => sceneDescriptions(p.loyiha, p.holat.promptlar), [p.loyiha, p.holat.promptlar]);
  const sahnalar = { rasm: yoq.rasm.map((id) => ({ id, tavsif: tavsiflar.get(id) ?? '' })), video: yoq.video.map((id) => ({ id, tavsif: tavsiflar.get(id) ?? '' })) };
  const sorovlar = pictureRequestCount(fayllar, joriy, sahnalar);
  const tanlanganlar = joriy.filter((t) => t.tanlangan && t.sahna !== null).length;
  const band = ish !== null;

  const aiBilan = async () => {
    if (xizmat === null) return;
    toxtat.current = false;
    setXabarlar([]);
    setIsh({ tur: 'tayyorlash' });
    const { id, model } = xizmat;
    const io = pictureAsker(p.papka, id, pictureMatchSystem, (f: LooseFile) => (f.turi === 'video' ? loadVideoFrameForAi(f.yol, id, model) : loadPictureForAi(f.yol, id, model)));
    try {
      const r = await matchPicturesWithAi({
        fayllar,
        takliflar: joriy,
        sahnalar,
        io,
        holat: (n, jami) => tirik.current && setIsh({ tur: 'sorov', n, jami }),
        toxtadimi: () => toxtat.current,
        xatoMatni: (x) => errorText(x).replace(/^Error: /, ''),
        oqilmadi: (nomlar) => uiText('moslash.oqilmadi', { nomlar }),
      });
      if (!tirik.current) return;
      setTakliflar(r.takliflar);
      const soralganlar = fayllar.filter((_, i) => !joriy[i].tanlangan && sahnalar[fayllar[i].turi].length > 0).length;
      const topildi = r.takliflar.filter((t, i) => !joriy[i].tanlangan && t.tanlangan && t.sahna !== null).length;
      setXabarlar([uiText('moslash.aiNatija', { jami: soralganlar, topildi, sorov: r.soralgan }), ...r.xatolar.filter((x) => !x.endsWith(': bekor'))]);
    } finally {
      if (tirik.current) setIsh(null);
    }
  };

  const nusxala = async () => {
    setXabarlar([]);
    setIsh({ tur: 'nusxa' });
    const xatolar: string[] = [];
    const nusxalangan: string[] = [];
    try {
      const h = await invokePapkaHolati(p.papka);
      for (const r of planCopies(fayllar, joriy, { rasm: h.rasm, video: h.video })) {
        try {
          await invokeSahnaNusxa(p.papka, r.fayl.yol, r.ichki, r.nom);
          nusxalangan.push(r.fayl.yol);
        } catch (x) {
          xatolar.push(`${r.fayl.nom}: ${errorText(x).replace(/^Error: /, '')}`);
        }
      }
    } catch (x) {
      xatolar.push(errorText(x).replace(/^Error: /, ''));
    }
    if (!tirik.current) return;
    setIsh(null);
    setXabarlar([uiText('moslash.nusxalandi', { soni: nusxalangan.length }), ...xatolar]);
    if (nusxalangan.length > 0) p.nusxalandi?.(nusxalangan);
    p.yangilandi();
  };

  const toxtatish = () => {
    toxtat.current = true;
    void invokeAiBekor().catch(() => undefined);
  };

  return (
    <section className="ustun yg-moslash" data-sahna-moslash-panel="">
      {fayllar.length > 0 && (
        <>
          <h3>{uiText('moslash.sarlavha', { soni: fayllar.length })}</h3>
          <p className="izoh">{uiText('moslash.izoh', { rasm: yoq.rasm.length, video: yoq.video.length })}</p>
          <ul className="yg-moslash-royxat">
            {fayllar.map((f, i) => {
              const t = joriy[i];
              const url = f.turi === 'rasm' ? toMediaUrl(f.yol) : null;
              const izoh = sourceNote(t);
              return (
                <li key={f.yol} data-moslash-fayl={f.nom}>
                  {url !== null ? <img src={url} alt="" loading="lazy" /> : <span className="yg-moslash-rasm">{f.turi === 'video' ? '▶' : ''}</span>}
                  <span className="yg-moslash-nom" title={f.yol}>
                    {f.nom}
                    {izoh !== null && <small className="izoh">{izoh}</small>}
                  </span>
                  <select
                    value={t.tanlangan && t.sahna !== null ? t.sahna : ''}
                    aria-label={uiText('moslash.sahna')}
                    disabled={band}
                    data-moslash-sahna=""
                    onChange={(e) => setTakliflar(chooseByHand(fayllar, joriy, i, e.target.value === '' ? null : e.target.value))}
                  >
                    <option value="">{uiText('moslash.qoshilmasin')}</option>
                    {sceneChoices(fayllar, joriy, yoq, i).map((id) => (
                      <option key={id} value={id}>
                        {id}
                      </option>
                    ))}
                  </select>
                </li>
              );
            })}
          </ul>
          <div className="dk-tugmalar">
            <button type="button" className="tugma" data-moslash-tartib="" title={uiText('moslash.tartibIzoh')} disabled={band || tartib === null} onClick={() => tartib && setTakliflar(tartib)}>
              {uiText('moslash.tartib')}
            </button>
            <TurnButton
              className="tugma"
              data-moslash-ai=""
              title={xizmat === null ? undefined : uiText('moslash.aiIzoh', { xizmat: serviceNames[xizmat.id] ?? xizmat.id, soni: sorovlar })}
              disabled={band || xizmat === null || sorovlar === 0}
              onClick={() => void aiBilan()}
            >
              {uiText('moslash.ai')}
            </TurnButton>
            <button type="button" className="tugma asosiy-tugma" data-moslash-nusxala="" disabled={band || tanlanganlar === 0} onClick={() => void nusxala()}>
              {uiText('moslash.nusxala', { soni: tanlanganlar })}
            </button>
          </div>
        </>
      )}
      {ish !== null && (
        <div className="dk-tugmalar" role="status" data-moslash-ish={ish.tur}>
          <span className="izoh">
            {ish.tur === 'tayyorlash' ? uiText('moslash.boshlandi') : ish.tur === 'sorov' ? uiText('moslash.sorov', { n: ish.n, jami: ish.jami }) : uiText('moslash.nusxalanmoqda')}
          </span>
          {ish.tur !== 'nusxa' && (
            <TurnButton className="tugma" data-moslash-toxtat="" onClick={toxtatish}>
              {uiText('sozVaqti.toxtat')}
            </TurnButton>
          )}
        </div>
      )}
      {xabarlar.map((x) => (
        <p key={x} className="izoh" data-moslash-xabar="">
          {x}
        </p>
      ))}
    </section>
  );
}
