// The templates screen: the built-in genre templates (viewed and copied) and the user's own (edited,
// copied and deleted), with a live sample of the image prompt a template writes.
import { Copy, Eye, Pencil, Plus, Trash2 } from 'lucide-react';
import { useMemo, useState, type ReactElement } from 'react';
import {
  type VideoTemplate,
  allTemplates,
  checkTemplate,
  composeImagePrompt,
  copyTemplate,
  defaultTemplateId,
  genreTemplates,
  newTemplate,
  newTemplateId,
  normalizeTemplate,
  templateById,
  channelsDocument,
  templatesDocument,
} from '../kutubxona';
import { errorText } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useLibraryFormDraft, useUnsavedLibraryEntry } from './qoralama';
import { canWrite, useLibraryList } from './hujjat';
import { useFollowedList } from '../ui/useFollowedDocument';
import { ChoiceField, FormHead, ListHead, LongTextField, NumberField, SaveButton, TextField } from './maydonlar';
import { TemplateCover } from './ShablonMuqovasi';
import { deleteTemplate, storedTemplateDelete } from './shablonOchirish';
import { useTypingSettled } from '../ui/useTypingSettled';

const sampleScene = 'a person sitting alone at a kitchen table late at night, staring at a glowing phone';

export interface TemplatesScreenProps {
  /** Starts a new project from a template. */
  loyihaYarat: (shablonId: string) => void;
}

export function TemplatesScreen({ loyihaYarat }: TemplatesScreenProps): ReactElement {
  const { state, xabar, setXabar, store } = useLibraryList(templatesDocument, { saqlandi: 'shablon.saqlandi', ochirildi: 'shablon.ochirildi' });
  const kanallar = useFollowedList(channelsDocument);
  const [tahrir, setTahrir] = useState<{ shablon: VideoTemplate; tayyor: boolean } | null>(null);
  useUnsavedLibraryEntry<VideoTemplate>('shablonlar', state.holat === 'tayyor', (shablon) => setTahrir({ shablon, tayyor: false }));
  const yozsa = canWrite(state);
  const hammasi = allTemplates(state.royxat);

  const nusxa = (t: VideoTemplate) => {
    setXabar(null);
    setTahrir({ shablon: copyTemplate(t, hammasi, uiText('shablon.nusxaQoshimcha'), newTemplateId()), tayyor: false });
  };

  const saqla = async (t: VideoTemplate): Promise<string | null> => {
    const norm = normalizeTemplate(t);
    const tekshir = (royxat: readonly VideoTemplate[]) => {
      const k = checkTemplate(norm, allTemplates(royxat));
      return k === null ? null : uiText(k);
    };
    return tekshir(state.royxat) ?? store(norm, () => setTahrir(null), tekshir);
  };

  const ochir = async (t: VideoTemplate) => {
    try {
      const natija = await deleteTemplate(storedTemplateDelete, t.id);
      if (!natija.ok) {
        setXabar({ matn: natija.xato, xato: true });
        return;
      }
      if (natija.kanallar.length > 0) {
        setXabar({ matn: uiText('shablon.ochirildiKanallar', { nomlar: natija.kanallar.join(', '), standart: templateById(defaultTemplateId).nom }), xato: false });
      } else {
        setXabar({ matn: uiText('shablon.ochirildi', { nom: t.nom }), xato: false });
      }
    } catch (e) {
      setXabar({ matn: errorText(e), xato: true });
    }
  };

  if (tahrir) {
    return (
      <TemplateForm
        shablon={tahrir.shablon}
        tayyor={tahrir.tayyor}
        yangi={!state.royxat.some((t) => t.id === tahrir.shablon.id)}
        nusxaOlsa={yozsa}
        saqla={saqla}
        nusxa={() => nusxa(tahrir.shablon)}
        orqaga={() => setTahrir(null)}
      />
    );
  }

  const karta = (t: VideoTemplate, tayyor: boolean) => {
    const ishlatadi = kanallar.filter((k) => k.shablon === t.id).map((k) => k.nom);
    return (
      <li key={t.id} className="sh-karta" data-shablon={t.id}>
        <TemplateCover shablonId={t.id} />
        <div className="sh-karta-tana">
          <div className="sh-karta-nom">
            {t.nom} {tayyor && <span className="belgi">{uiText('shablon.belgiTayyor')}</span>}
          </div>
          <div className="sh-karta-tavsif">{t.tavsif}</div>
          <div className="sh-karta-meta">{uiText('shablonlar.meta', { daqiqa: t.davomiylik, min: t.sahnaMin, max: t.sahnaMax })}</div>
          {ishlatadi.length > 0 && <div className="sh-karta-meta">{uiText('shablonlar.ishlatadi', { nomlar: ishlatadi.join(', ') })}</div>}
        </div>
        <div className="sh-karta-amallar">
          <button type="button" className="tugma asosiy-tugma" title={uiText('shablonlar.yaratIzoh')} onClick={() => loyihaYarat(t.id)} data-shablon-yarat="">
            <Plus /> {uiText('shablonlar.yarat')}
          </button>
          {tayyor ? (
            <button type="button" className="tugma" onClick={() => setTahrir({ shablon: t, tayyor: true })} data-shablon-korish="">
              <Eye /> {uiText('shablon.korish')}
            </button>
          ) : (
            <button type="button" className="tugma" onClick={() => setTahrir({ shablon: t, tayyor: false })} data-shablon-tahrir="">
              <Pencil /> {uiText('umumiy.tahrirlash')}
            </button>
          )}
          {yozsa && (
            <button type="button" className="tugma" onClick={() => nusxa(t)} data-shablon-nusxa="">
              <Copy /> {uiText('shablon.nusxa')}
            </button>
          )}
          {!tayyor && (
            <button type="button" className="tugma xavfli" onClick={() => void ochir(t)} data-shablon-ochir="">
              <Trash2 /> {uiText('umumiy.ochirish')}
            </button>
          )}
        </div>
      </li>
    );
  };

  return (
    <div data-bolim="shablonlar" data-shablonlar-ekrani="">
      <ListHead
        sarlavha="shablonlar.sarlavha"
        yangi="shablonlar.yangi"
        belgi="shablon"
        yarat={yozsa ? () => setTahrir({ shablon: newTemplate(), tayyor: false }) : null}
        doc="shablonlar"
        state={state}
        xabar={xabar}
      />
      <h2 className="bolim-sarlavha">{uiText('shablonlar.tayyor')}</h2>
      <p className="izoh kx-izoh">{uiText('shablonlar.tayyorIzoh')}</p>
      <ul className="sh-tor">{genreTemplates.map((t) => karta(t, true))}</ul>
      <h2 className="bolim-sarlavha">{uiText('shablonlar.oz')}</h2>
      {state.holat === 'tayyor' && state.royxat.length === 0 ? (
        <div className="bosh-holat">
          <p>{uiText('shablonlar.ozBosh')}</p>
        </div>
      ) : (
        <ul className="sh-tor">{state.royxat.map((t) => karta(t, false))}</ul>
      )}
    </div>
  );
}

interface FormProps {
  shablon: VideoTemplate;
  tayyor: boolean;
  yangi: boolean;
  nusxaOlsa: boolean;
  saqla: (t: VideoTemplate) => Promise<string | null>;
  nusxa: () => void;
  orqaga: () => void;
}

function TemplateForm({ shablon, tayyor, yangi, nusxaOlsa, saqla, nusxa, orqaga }: FormProps): ReactElement {
  const [t, setT] = useState(shablon);
  const [fonlar, setFonlar] = useState(shablon.bobFonlari.join('\n'));
  const [xato, setXato] = useState<string | null>(null);
  const [sahna, setSahna] = useState(sampleScene);
  const [bob, setBob] = useState(0);
  const ochiq = !tayyor;
  const set = <F extends keyof VideoTemplate>(f: F, v: VideoTemplate[F]) => setT((old) => ({ ...old, [f]: v }));
  const fonRoyxati = (matn: string) => matn.split('\n').slice(0, 12);
  const joriy = useMemo(() => ({ ...t, bobFonlari: fonRoyxati(fonlar) }), [t, fonlar]);
  const norm = useMemo(() => (tayyor ? joriy : normalizeTemplate(joriy)), [joriy, tayyor]);
  const [asos] = useState(() => ({ ...shablon, bobFonlari: fonRoyxati(shablon.bobFonlari.join('\n')) }));
  const saqlanmagan = useLibraryFormDraft('shablonlar', asos, tayyor ? null : joriy, yangi);
  const boblar = Math.max(2, norm.bobFonlari.length);
  const namuna = useMemo(() => composeImagePrompt(norm, sahna, bob), [norm, sahna, bob]);
  const tinch = useTypingSettled();

  return (
    <div data-bolim="shablonlar" data-shablon-formasi="" onKeyDown={tinch.onKeyDown}>
      <FormHead
        sarlavha={tayyor ? t.nom : uiText(yangi ? 'shablon.yangi' : 'shablon.tahrir')}
        izoh={tayyor && <p className="izoh kx-izoh">{uiText('shablonlar.tayyorIzoh')}</p>}
        xato={xato}
        saqlanmagan={saqlanmagan}
      >
        <button type="button" className="tugma" onClick={orqaga}>
          {uiText('shablon.orqaga')}
        </button>
        {tayyor && nusxaOlsa && (
          <button type="button" className="tugma asosiy-tugma" onClick={nusxa} data-shablon-nusxa="">
            <Copy /> {uiText('shablon.nusxa')}
          </button>
        )}
        {!tayyor && <SaveButton belgi="shablon" tinch={tinch} saqla={() => saqla(joriy).then(setXato)} />}
      </FormHead>
      <section className="karta">
        <h2>{uiText('shablon.umumiy')}</h2>
        <div className="panjara">
          <TextField yorliq="shablon.nom" nom="nom" qiymat={t.nom} max={60} ozgar={(v) => set('nom', v)} ochiq={ochiq} />
          <NumberField yorliq="shablon.davomiylik" nom="davomiylik" qiymat={t.davomiylik} min={1} max={20} ozgar={(v) => set('davomiylik', v)} ochiq={ochiq} />
          <NumberField yorliq="shablon.sahnaMin" nom="sahnaMin" qiymat={t.sahnaMin} min={2} max={20} ozgar={(v) => set('sahnaMin', v)} ochiq={ochiq} />
          <NumberField yorliq="shablon.sahnaMax" nom="sahnaMax" qiymat={t.sahnaMax} min={2} max={20} ozgar={(v) => set('sahnaMax', v)} ochiq={ochiq} />
          <NumberField yorliq="shablon.videoUlush" nom="videoUlush" qiymat={t.videoUlush} min={0} max={100} ozgar={(v) => set('videoUlush', v)} ochiq={ochiq} />
        </div>
        <div className="ustun">
          <LongTextField yorliq="shablon.tavsif" nom="tavsif" qiymat={t.tavsif} max={200} qatorlar={2} ozgar={(v) => set('tavsif', v)} ochiq={ochiq} />
          <LongTextField yorliq="shablon.ohang" nom="ohang" qiymat={t.ohang} max={300} qatorlar={2} ozgar={(v) => set('ohang', v)} ochiq={ochiq} />
        </div>
      </section>
      <section className="karta">
        <h2>{uiText('shablon.ai')}</h2>
        <p className="izoh">{uiText('shablon.aiIzoh')}</p>
        <div className="ustun">
          <LongTextField yorliq="shablon.systemPrompt" nom="systemPrompt" qiymat={t.systemPrompt} max={8000} qatorlar={8} ozgar={(v) => set('systemPrompt', v)} ochiq={ochiq} />
        </div>
      </section>
      <section className="karta">
        <h2>{uiText('shablon.uslub')}</h2>
        <p className="izoh">{uiText('shablon.uslubIzoh')}</p>
        <div className="ustun">
          <LongTextField yorliq="shablon.prefiks" nom="rasmPrefiks" qiymat={t.rasmPrefiks} max={3000} qatorlar={6} ozgar={(v) => set('rasmPrefiks', v)} ochiq={ochiq} />
          <LongTextField yorliq="shablon.personaj" nom="personaj" qiymat={t.personaj} max={600} qatorlar={2} ozgar={(v) => set('personaj', v)} ochiq={ochiq} izoh={uiText('shablon.personajIzoh')} />
          <label className="maydon kx-uzun">
            <span>{uiText('shablon.bobFonlari')}</span>
            <textarea
              name="bobFonlari"
              rows={4}
              value={fonlar}
              readOnly={!ochiq}
              onChange={(e) => setFonlar(fonRoyxati(e.target.value).map((f) => Array.from(f).slice(0, 60).join('')).join('\n'))}
            />
            <small className="izoh">{uiText('shablon.bobFonlariIzoh')}</small>
          </label>
          <LongTextField yorliq="shablon.suffiks" nom="rasmSuffiks" qiymat={t.rasmSuffiks} max={1500} qatorlar={3} ozgar={(v) => set('rasmSuffiks', v)} ochiq={ochiq} />
          <LongTextField yorliq="shablon.videoSuffiks" nom="videoSuffiks" qiymat={t.videoSuffiks} max={2000} qatorlar={3} ozgar={(v) => set('videoSuffiks', v)} ochiq={ochiq} />
        </div>
      </section>
      <section className="karta" data-shablon-namuna="">
        <h2>{uiText('shablon.namuna')}</h2>
        <div className="panjara">
          <TextField yorliq="shablon.namunaSahna" nom="namunaSahna" qiymat={sahna} max={300} ozgar={setSahna} />
          <ChoiceField
            yorliq="shablon.namunaBob"
            nom="namunaBob"
            qiymat={String(bob)}
            variantlar={Array.from({ length: boblar }, (_, n) => ({ qiymat: String(n), matn: n === 0 ? uiText('shablon.bobHook') : uiText('shablon.bobN', { n }) }))}
            ozgar={(v) => setBob(Number(v))}
          />
        </div>
        <pre className="namuna kx-namuna" data-namuna-matn="">{namuna}</pre>
      </section>
    </div>
  );
}
