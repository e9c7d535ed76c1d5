// The texts tab of the publishing window: title options with AI scores, the description's parts with
// the chapters from the timeline, hashtags and tags, each checked against the video service's limits
// and saved as `seo/seo.json` and `seo/seo.txt`.
import { Copy, Trash2 } from 'lucide-react';
import { useEffect, useMemo, useRef, useState, type ReactElement, type ReactNode } from 'react';
import { archiveKeeper } from '../render/eksport/arxiv';
import { errorText, isCancelled } from '../kopruk/buyruqlar';
import { invokeAiYoz } from '../kopruk/buyruqlar/ai';
import { invokeSeoOqi, invokeSeoYoz } from '../kopruk/buyruqlar/ssenariy';
import { invokeNusxaYoz } from '../kopruk/buyruqlar/yadro';
import { narrationLanguages } from '../katalog';
import { uiText } from '../matnlar';
import { getProjectLength, type ProjectDoc } from '../project';
import type { WorkService } from '../ssenariy';
import { useTirik } from '../ui/useTirik';
import { LimitedInput, LimitedTextarea } from '../ui/LimitedText';
import { chaptersFromTimeline, chapterTime, fitChapters } from './boblar';
import { serviceModel, serviceReady, workServices, type PublishContext } from './kontekst';
import { askWithRetry, publishReason } from './qaytaSorov';
import { applySeoAnswer, buildSeoPrompt, buildSeoSystemPrompt, getSeoScriptText, parseSeoAnswer, type SeoAnswer } from './seoAi';
import {
  addTitleOption,
  chosenTitleText,
  cleanHashtags,
  cleanTags,
  emptySeoDoc,
  parseSeoDoc,
  removeTitleOption,
  seoDoc,
  seoPlatformLimits,
  setTitleOption,
  tagsLength,
  utf8Length,
  type SeoDoc,
} from './seoHujjat';
import { buildDescription, checkSeoTexts, seoCheckText, seoCopyText, type SeoCheck, type SeoField } from './seoMatn';
import { useDelayedSave } from './useKechikibSaqla';
import { putSeoDraft } from './seoQoralama';
import { useCloseFlush } from '../ui/yopilishdaSaqlash';
import { LanguageOptions } from '../ui/TilTanlovlari';
import { useTypingSettled } from '../ui/useTypingSettled';

export interface SeoScreenProps {
  papka: string;
  loyiha: ProjectDoc;
  ctx: PublishContext;
  /** The AI service the publishing window uses. */
  xizmat: WorkService;
  setXizmat: (x: WorkService) => void;
  /** Reports the SEO document, so the thumbnail tab sees the chosen title. */
  ozgardi?: (doc: SeoDoc) => void;
}

type Loaded = { holat: 'yuklanmoqda' } | { holat: 'tayyor' | 'buzuq' | 'yangiroq' };

export function serviceLabel(x: WorkService): string {
  return x === 'qolda' ? uiText('ai.qolda') : uiText(`kalit.${x}`);
}

export function SeoScreen({ papka, loyiha, ctx, xizmat, setXizmat, ozgardi }: SeoScreenProps): ReactElement {
  const tirik = useTirik();
  const [yuklandi, setYuklandi] = useState<Loaded>({ holat: 'yuklanmoqda' });
  const [doc, setDoc] = useState<SeoDoc>(emptySeoDoc);
  // The document as it is now: an answer that comes after a wait is laid onto it, not onto the copy taken when it was asked.
  const docRef = useRef(doc);
  docRef.current = doc;
  const [ozgargan, setOzgargan] = useState(false);
  // The document as last read or written: what a draft of the screen's texts is based on.
  const asosRef = useRef<SeoDoc | null>(null);
  const [oldingi, setOldingi] = useState<SeoDoc | null>(null);
  const [band, setBand] = useState<string | null>(null);
  const [xabar, setXabar] = useState<{ matn: string; xato: boolean } | null>(null);
  // The written `seo.txt` while both files hold the document on the screen.
  const [saqlandi, setSaqlandi] = useState<string | null>(null);
  const [saqlashXato, setSaqlashXato] = useState<string | null>(null);
  const [qoldaJavob, setQoldaJavob] = useState<string | null>(null);

  useEffect(() => {
    invokeSeoOqi(papka, 'seo.json').then(
      (matn) => {
        if (!tirik.current) return;
        const r = parseSeoDoc(matn);
        asosRef.current = r.hujjat;
        setDoc(r.hujjat);
        setYuklandi({ holat: r.holat === 'yoq' ? 'tayyor' : r.holat });
      },
      (e) => {
        if (!tirik.current) return;
        setXabar({ matn: errorText(e), xato: true });
        setYuklandi({ holat: 'buzuq' });
      },
    );
  }, [papka]);

  useEffect(() => ozgardi?.(doc), [doc]);

  const til = doc.til ?? ctx.ish?.sozlama.til ?? ctx.kanal?.til ?? 'en';
  const uzunlikMs = getProjectLength(loyiha);
  const boblar = useMemo(() => fitChapters(chaptersFromTimeline(loyiha, til), uzunlikMs / 1000), [loyiha, til, uzunlikMs]);
  const tavsif = buildDescription(doc, boblar.boblar, til);
  const tekshiruv = checkSeoTexts(doc, tavsif, boblar);
  const yoziladi = yuklandi.holat === 'tayyor' || yuklandi.holat === 'buzuq';

  // The two files are one save: the status names them only once both hold the texts on the screen, and
  // the saves run one at a time, so no newer `seo.json` lies beside an older `seo.txt` after it says so.
  const saqla = async (d: SeoDoc): Promise<boolean> => {
    const matn = seoCopyText(d, buildDescription(d, boblar.boblar, d.til ?? til));
    try {
      await invokeSeoYoz(papka, 'seo.json', JSON.stringify(seoDoc(d), null, 2));
      const yol = await invokeSeoYoz(papka, 'seo.txt', matn);
      archiveKeeper().scheduleArchiveUpdate(papka, false);
      asosRef.current = d;
      if (tirik.current) {
        setSaqlashXato(null);
        if (docRef.current === d) setSaqlandi(yol);
      }
      return true;
    } catch (e) {
      if (tirik.current) setSaqlashXato(uiText('seo.saqlashXato', { xato: errorText(e) }));
      return false;
    }
  };
  useDelayedSave(doc, ozgargan && yoziladi, saqla);
  useCloseFlush(
    () => undefined,
    () => {
      const asos = asosRef.current;
      if (ozgargan && yoziladi && asos !== null && doc !== asos) putSeoDraft(papka, asos, doc, seoCopyText(doc, buildDescription(doc, boblar.boblar, doc.til ?? til)));
    },
  );

  const ozgar = (d: SeoDoc) => {
    docRef.current = d;
    setDoc(d);
    setOzgargan(true);
    setSaqlandi(null);
  };

  const sorovlar = () => {
    const tizim = buildSeoSystemPrompt(ctx.shablon, til);
    const matn = buildSeoPrompt({
      nom: loyiha.nom,
      uzunlikMs,
      mavzu: ctx.ish?.mavzu ?? '',
      work: ctx.ish,
      boblar: boblar.boblar.map((b) => b.nom),
      skript: getSeoScriptText(ctx.ish, loyiha),
    });
    return { tizim, matn };
  };

  const javobniQoy = (javob: string, keshdan: boolean) => applyAnswer(parseSeoAnswer(javob), keshdan);
  // A pasted reply is read once its field's last keys are in.
  const tinch = useTypingSettled();
  const qoldaQoy = tinch.harakat('qolda', () => qoldaJavob !== null && javobniQoy(qoldaJavob, false) && setQoldaJavob(null));

  // `sorovTil`: the language the texts were asked in.
  const applyAnswer = (a: SeoAnswer, keshdan: boolean, sorovTil = til) => {
    if (!a.ok) {
      setXabar({ matn: uiText(`seo.muammo.${a.muammo}`), xato: true });
      return false;
    }
    const now = docRef.current;
    setOldingi(now);
    ozgar(applySeoAnswer({ ...now, til: sorovTil }, a));
    setXabar({ matn: uiText(keshdan ? 'seo.qoyildiKesh' : 'seo.qoyildi'), xato: false });
    return true;
  };

  const aiYoz = async (yangidan: boolean) => {
    setXabar(null);
    const { tizim, matn } = sorovlar();
    if (xizmat === 'qolda') {
      await invokeNusxaYoz(`${tizim}\n\n---\n\n${matn}`).catch(() => {});
      setQoldaJavob('');
      setXabar({ matn: uiText('seo.qoldaIzoh'), xato: false });
      return;
    }
    setBand(uiText('seo.yuklanmoqda'));
    try {
      const send = (m: string, yangi: boolean) =>
        invokeAiYoz(
          papka,
          { xizmat, model: serviceModel(ctx, xizmat), tizim, matn: m, qidiruv: false, yangidan: yangi },
          (s) => tirik.current && setBand(uiText('av.kutish', { soniya: s })),
        );
      const { natija, keshdan } = await askWithRetry(matn, send, parseSeoAnswer, publishReason, yangidan);
      if (tirik.current) applyAnswer(natija, keshdan, til);
    } catch (e) {
      if (tirik.current && !isCancelled(e)) setXabar({ matn: errorText(e), xato: true });
    } finally {
      if (tirik.current) setBand(null);
    }
  };

  if (yuklandi.holat === 'yuklanmoqda') return <p className="izoh">{uiText('seo.yuklanmoqda')}</p>;
  if (yuklandi.holat === 'yangiroq') return <p className="xabar xato">{uiText('seo.yangiroq')}</p>;

  const skriptManba = ctx.ish?.skript.trim() ? 'seo.skriptSsenariy' : loyiha.skript.trim() ? 'seo.skriptLoyiha' : 'seo.skriptSahna';
  const checksOf = (f: SeoField) => tekshiruv.filter((c) => c.maydon === f);
  const bayt = utf8Length(tavsif);
  const tegBox = tagsLength(doc.teglar);

  return (
    <div className="seo-ekran" data-seo-ekran="">
      {yuklandi.holat === 'buzuq' && xabar === null && <p className="xabar xato">{uiText('seo.buzuqFayl')}</p>}
      <div className="seo-bosh">
        <label className="maydon">
          <span>{uiText('seo.til')}</span>
          <select value={til} title={uiText('seo.tilIzoh')} data-seo-til="" onChange={(e) => ozgar({ ...doc, til: e.target.value })}>
            <LanguageOptions kodlar={narrationLanguages} />
          </select>
        </label>
        <label className="maydon">
          <span>{uiText('ssenariy.xizmat')}</span>
          <select value={xizmat} data-seo-xizmat="" onChange={(e) => setXizmat(e.target.value as WorkService)}>
            {workServices.map((x) => (
              <option key={x} value={x} disabled={!serviceReady(ctx, x)}>
                {serviceReady(ctx, x) ? serviceLabel(x) : uiText('ssenariy.sozlanmagan', { nom: serviceLabel(x) })}
              </option>
            ))}
          </select>
        </label>
        <div className="seo-tugmalar">
          <button type="button" className="tugma asosiy-tugma" data-seo-yoz="" disabled={band !== null} onClick={() => void aiYoz(false)}>
            {uiText('seo.yoz')}
          </button>
          {xizmat !== 'qolda' && (
            <button type="button" className="tugma" title={uiText('seo.yangidanIzoh')} disabled={band !== null} onClick={() => void aiYoz(true)}>
              {uiText('seo.yangidan')}
            </button>
          )}
          {oldingi !== null && (
            <button
              type="button"
              className="tugma"
              title={uiText('seo.qaytarIzoh')}
              disabled={band !== null}
              onClick={() => {
                ozgar(oldingi);
                setOldingi(null);
                setXabar({ matn: uiText('seo.qaytarildi'), xato: false });
              }}
            >
              {uiText('seo.qaytar')}
            </button>
          )}
        </div>
      </div>
      <p className="izoh">
        {uiText('seo.manba', { shablon: ctx.shablon?.nom ?? uiText('seo.shablonYoq'), skript: uiText(skriptManba) })}
      </p>
      {band !== null && (
        <p className="izoh" role="status" data-seo-band="">
          {band}
        </p>
      )}
      {xabar !== null && (
        <p className={xabar.xato ? 'xabar xato' : 'izoh'} role="status" data-seo-xabar="">
          {xabar.matn}
        </p>
      )}
      {saqlashXato !== null && (
        <p className="xabar xato" role="alert" data-seo-saqlash-xato="">
          {saqlashXato}
        </p>
      )}
      {qoldaJavob !== null && (
        <div className="seo-bolim">
          <textarea className="seo-qisqa" placeholder={uiText('seo.javobJoy')} value={qoldaJavob} data-seo-qolda="" onKeyDown={tinch.onKeyDown} onChange={(e) => setQoldaJavob(e.target.value)} />
          <div>
            <button type="button" className="tugma" disabled={qoldaJavob.trim() === ''} data-seo-qolda-qoy="" onMouseDown={tinch.onMouseDown} onClick={() => qoldaQoy()}>
              {uiText('umumiy.saqlash')}
            </button>
          </div>
        </div>
      )}

      <Block sarlavha={uiText('seo.sarlavhalar')} nusxa={chosenTitleText(doc)} nusxaMatn="seo.sarlavhaNusxa" checks={checksOf('sarlavha')}>
        {doc.sarlavhalar.length === 0 && <p className="izoh">{uiText('seo.sarlavhaYoq')}</p>}
        {doc.sarlavhalar.map((s, i) => (
          <div key={i} className="seo-sarlavha" data-seo-sarlavha={i}>
            <input
              type="radio"
              name="seo-tanlangan"
              aria-label={uiText('seo.tanlash')}
              checked={doc.tanlangan === i}
              onChange={() => ozgar({ ...doc, tanlangan: i })}
            />
            <LimitedInput type="text" value={s.matn} limit={300} onText={(matn) => ozgar(setTitleOption(doc, i, matn))} />
            <ScoreBadge ball={s.ball} />
            <span className="seo-son">{Array.from(s.matn).length}</span>
            <button type="button" className="ik-tugma" aria-label={uiText('umumiy.ochirish')} title={uiText('umumiy.ochirish')} onClick={() => ozgar(removeTitleOption(doc, i))}>
              <Trash2 size={14} />
            </button>
            {s.sabab !== '' && <span className="seo-sabab">{s.sabab}</span>}
          </div>
        ))}
        {doc.sarlavhalar.length < 5 && (
          <div>
            <button type="button" className="tugma" data-seo-sarlavha-qosh="" onClick={() => ozgar(addTitleOption(doc))}>
              {uiText('seo.sarlavhaQosh')}
            </button>
          </div>
        )}
      </Block>

      <Block sarlavha={uiText('seo.tavsif')} nusxa={tavsif} checks={[...checksOf('tavsif'), ...checksOf('boblar')]}>
        <label className="maydon">
          <span>{uiText('seo.bosh')}</span>
          <LimitedTextarea className="seo-qisqa" data-seo-maydon="bosh" limit={1500} value={doc.bosh} onText={(bosh) => ozgar({ ...doc, bosh })} />
        </label>
        <label className="maydon">
          <span>{uiText('seo.mazmun')}</span>
          <LimitedTextarea className="seo-qisqa" data-seo-maydon="mazmun" limit={3000} value={doc.mazmun} onText={(mazmun) => ozgar({ ...doc, mazmun })} />
        </label>
        <label className="belgilash">
          <input type="checkbox" checked={doc.boblarQosh} onChange={(e) => ozgar({ ...doc, boblarQosh: e.target.checked })} />
          {uiText('seo.boblarQosh')}
        </label>
        {doc.boblarQosh &&
          (boblar.boblar.length > 0 ? (
            <pre className="seo-boblar" data-seo-boblar="">
              {boblar.boblar.map((b) => `${chapterTime(b.vaqt)} ${b.nom}`).join('\n')}
            </pre>
          ) : (
            <p className="izoh">{uiText('seo.boblarYoq')}</p>
          ))}
        <label className="maydon">
          <span>{uiText('seo.cta')}</span>
          <LimitedTextarea className="seo-qisqa" data-seo-maydon="cta" limit={600} value={doc.cta} onText={(cta) => ozgar({ ...doc, cta })} />
        </label>
        <ListField
          nom={uiText('seo.xeshteglar')}
          maydon="xeshteglar"
          qiymat={doc.xeshteglar.join(' ')}
          qoy={(matn) => ozgar({ ...doc, xeshteglar: cleanHashtags(matn) })}
        />
        <label className="maydon">
          <span>
            {uiText('seo.tayyorTavsif')}{' '}
            <span className={bayt > seoPlatformLimits.tavsifBayt ? 'seo-son xato' : 'seo-son'} data-seo-bayt="">
              {uiText('seo.bayt', { son: bayt, max: seoPlatformLimits.tavsifBayt })}
            </span>
          </span>
          <textarea className="seo-tayyor" readOnly value={tavsif} data-seo-tavsif="" />
        </label>
      </Block>

      <Block sarlavha={uiText('seo.teglar')} nusxa={doc.teglar.join(', ')} checks={checksOf('teglar')}>
        <ListField nom="" maydon="teglar" qiymat={doc.teglar.join(', ')} qoy={(matn) => ozgar({ ...doc, teglar: cleanTags(matn) })} />
        <span className={tegBox > seoPlatformLimits.teglarBelgi ? 'seo-son xato' : 'seo-son'} data-seo-teg-belgi="">
          {uiText('seo.tegBelgi', { son: tegBox, max: seoPlatformLimits.teglarBelgi })}
        </span>
      </Block>

      {saqlandi !== null && (
        <p className="izoh" data-seo-saqlandi="">
          {uiText('seo.saqlandi', { yol: saqlandi })}
        </p>
      )}
    </div>
  );
}

function ScoreBadge({ ball }: { ball: number | null }): ReactElement {
  if (ball === null) {
    return (
      <span className="pv-ball" title={uiText('seo.ballYoqIzoh')}>
        {uiText('seo.ballYoq')}
      </span>
    );
  }
  const tur = ball >= 75 ? 'yaxshi' : ball < 50 ? 'past' : '';
  return <span className={`pv-ball ${tur}`}>{uiText('seo.ball', { ball })}</span>;
}

/** A list typed as free text and read into its cleaned form when the field is left. */
function ListField({ nom, maydon, qiymat, qoy }: { nom: string; maydon: string; qiymat: string; qoy: (matn: string) => void }): ReactElement {
  const [qoralama, setQoralama] = useState<string | null>(null);
  const input = (
    <textarea
      className="seo-qisqa"
      data-seo-maydon={maydon}
      value={qoralama ?? qiymat}
      onChange={(e) => setQoralama(e.target.value)}
      onBlur={() => {
        if (qoralama !== null) qoy(qoralama);
        setQoralama(null);
      }}
    />
  );
  if (nom === '') return input;
  return (
    <label className="maydon">
      <span>{nom}</span>
      {input}
    </label>
  );
}

function Block({
  sarlavha,
  nusxa,
  nusxaMatn = 'seo.nusxalash',
  checks,
  children,
}: {
  sarlavha: string;
  nusxa: string;
  nusxaMatn?: string;
  checks: SeoCheck[];
  children: ReactNode;
}): ReactElement {
  const [nusxalandi, setNusxalandi] = useState(false);
  useEffect(() => {
    if (!nusxalandi) return;
    const t = setTimeout(() => setNusxalandi(false), 1500);
    return () => clearTimeout(t);
  }, [nusxalandi]);
  return (
    <section className="seo-bolim">
      <div className="seo-blok-bosh">
        <h3>{sarlavha}</h3>
        <button
          type="button"
          className="tugma seo-nusxa"
          disabled={nusxa.trim() === ''}
          onClick={() => void invokeNusxaYoz(nusxa).then(() => setNusxalandi(true), () => {})}
        >
          <Copy size={14} /> {uiText(nusxalandi ? 'seo.nusxalandi' : nusxaMatn)}
        </button>
      </div>
      {children}
      {checks.length > 0 && (
        <ul className="seo-ogoh" data-seo-ogoh="">
          {checks.map((c) => (
            <li key={`${c.maydon}.${c.kod}`} className={c.xato ? 'xabar xato' : undefined}>
              {seoCheckText(c)}
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

