// The styles screen: the five built-in drawing styles and the user's own, each with a live sample
// drawn by the frame compositor; user styles are edited over a base style.
import { Copy, Pencil, Trash2 } from 'lucide-react';
import { useMemo, useState, type ReactElement } from 'react';
import {
  type VisualStyle,
  builtinStyles,
  checkStyleName,
  copyStyle,
  frameFilters,
  lineKinds,
  newStyle,
  normalizeStyle,
  styleAnimations,
  styleBaseIds,
  styleCatalogue,
  styleFontIds,
  userStylesDocument,
} from '../kutubxona';
import { findFont } from '../render/shriftlar';
import { uiText } from '../matnlar';
import { useLibraryFormDraft, useUnsavedLibraryEntry } from './qoralama';
import { canWrite, useLibraryList } from './hujjat';
import { ChoiceField, CancelSave, FormHead, ListHead, TextField, optionsOf } from './maydonlar';
import { StyleSample } from './UslubNamunasi';
import { useTypingSettled } from '../ui/useTypingSettled';

const baseName = (id: string) => builtinStyles.find((s) => s.id === id)?.nom ?? id;

export function StylesScreen(): ReactElement {
  const { state, xabar, store, remove } = useLibraryList(userStylesDocument, { saqlandi: 'uslub.saqlandi', ochirildi: 'uslub.ochirildi' });
  const [tahrir, setTahrir] = useState<VisualStyle | null>(null);
  useUnsavedLibraryEntry<VisualStyle>('uslublar', state.holat === 'tayyor', setTahrir);
  const [tasdiq, setTasdiq] = useState<string | null>(null);
  const yozsa = canWrite(state);
  const hammasi = [...builtinStyles, ...state.royxat];

  const saqla = async (u: VisualStyle): Promise<string | null> => {
    const norm = normalizeStyle(u, styleCatalogue);
    const tekshir = (royxat: readonly VisualStyle[]) => {
      const k = checkStyleName(norm, [...builtinStyles, ...royxat]);
      return k === null ? null : uiText(k);
    };
    return tekshir(state.royxat) ?? store(norm, () => setTahrir(null), tekshir);
  };

  const ochir = async (u: VisualStyle) => {
    if (tasdiq !== u.id) {
      setTasdiq(u.id);
      return;
    }
    setTasdiq(null);
    await remove(u);
  };

  if (tahrir) {
    return <StyleForm uslub={tahrir} yangi={!state.royxat.some((s) => s.id === tahrir.id)} saqla={saqla} bekor={() => setTahrir(null)} />;
  }

  const karta = (u: VisualStyle, tayyor: boolean) => (
    <li key={u.id} className="sh-karta" data-uslub={u.id}>
      <StyleSample uslub={u} kichik />
      <div className="sh-karta-tana">
        <div className="sh-karta-nom">
          {u.nom} {tayyor && <span className="belgi">{uiText('shablon.belgiTayyor')}</span>}
        </div>
        <div className="sh-karta-meta">{uiText('uslub.qisqa', { asos: baseName(u.asos) })}</div>
      </div>
      <div className="sh-karta-amallar">
        {!tayyor && (
          <button type="button" className="tugma" onClick={() => setTahrir(u)} data-uslub-tahrir="">
            <Pencil /> {uiText('umumiy.tahrirlash')}
          </button>
        )}
        {yozsa && (
          <button type="button" className="tugma" onClick={() => setTahrir(copyStyle(u, hammasi, uiText('shablon.nusxaQoshimcha')))} data-uslub-nusxa="">
            <Copy /> {uiText('shablon.nusxa')}
          </button>
        )}
        {!tayyor && (
          <button type="button" className="tugma xavfli" onClick={() => void ochir(u)} data-uslub-ochir="">
            <Trash2 /> {uiText(tasdiq === u.id ? 'uslub.ochirTasdiq' : 'umumiy.ochirish')}
          </button>
        )}
      </div>
    </li>
  );

  return (
    <div data-bolim="uslublar" data-uslublar-ekrani="">
      <ListHead sarlavha="uslublar.sarlavha" yangi="uslublar.yangi" belgi="uslub" yarat={yozsa ? () => setTahrir(newStyle(styleCatalogue)) : null} doc="uslublar" state={state} xabar={xabar} />
      <h2 className="bolim-sarlavha">{uiText('uslublar.tayyor')}</h2>
      <p className="izoh kx-izoh">{uiText('uslublar.tayyorIzoh')}</p>
      <ul className="sh-tor">{builtinStyles.map((u) => karta(u, true))}</ul>
      <h2 className="bolim-sarlavha">{uiText('uslublar.oz')}</h2>
      {state.holat === 'tayyor' && state.royxat.length === 0 ? (
        <div className="bosh-holat">
          <p>{uiText('uslublar.ozBosh')}</p>
        </div>
      ) : (
        <ul className="sh-tor">{state.royxat.map((u) => karta(u, false))}</ul>
      )}
    </div>
  );
}

function StyleForm({ uslub, yangi, saqla, bekor }: { uslub: VisualStyle; yangi: boolean; saqla: (u: VisualStyle) => Promise<string | null>; bekor: () => void }): ReactElement {
  const [u, setU] = useState(uslub);
  const saqlanmagan = useLibraryFormDraft('uslublar', uslub, u, yangi);
  const [xato, setXato] = useState<string | null>(null);
  const set = <F extends keyof VisualStyle>(f: F, v: VisualStyle[F]) => setU((old) => ({ ...old, [f]: v }));
  const toBase = (asos: VisualStyle['asos']) => {
    const base = builtinStyles.find((s) => s.id === asos)!;
    setU((old) => ({ ...base, id: old.id, nom: old.nom, asos }));
  };
  const korinish = useMemo(() => normalizeStyle(u, styleCatalogue), [u]);
  const tinch = useTypingSettled();

  return (
    <div data-bolim="uslublar" data-uslub-formasi="" onKeyDown={tinch.onKeyDown}>
      <FormHead sarlavha={uiText(yangi ? 'uslub.yangi' : 'uslub.tahrir')} xato={xato} saqlanmagan={saqlanmagan}>
        <CancelSave belgi="uslub" bekor={bekor} tinch={tinch} saqla={() => saqla(u).then(setXato)} />
      </FormHead>
      <div className="kx-ikki">
        <section className="karta">
          <h2>{uiText('uslub.sozlamalar')}</h2>
          <div className="ustun">
            <TextField yorliq="uslub.nom" nom="nom" qiymat={u.nom} max={40} ozgar={(v) => set('nom', v)} />
            <ChoiceField
              yorliq="uslub.asos"
              nom="asos"
              qiymat={u.asos}
              variantlar={styleBaseIds.map((id) => ({ qiymat: id, matn: baseName(id) }))}
              ozgar={(v) => set('asos', v as VisualStyle['asos'])}
              izoh={uiText('uslub.asosIzoh')}
            />
            <div className="amallar">
              <button type="button" className="tugma" onClick={() => toBase(u.asos)} data-uslub-asosga="">
                {uiText('uslub.asosgaQaytar')}
              </button>
            </div>
            <ChoiceField yorliq="uslub.chiziq" nom="chiziq" qiymat={u.chiziq} variantlar={optionsOf(lineKinds, (v) => `chiziq.${v}`)} ozgar={(v) => set('chiziq', v as VisualStyle['chiziq'])} />
            <div className="panjara">
              <label className="maydon">
                <span>{uiText('uslub.rang')}</span>
                <input type="color" name="rang" value={u.rang} onChange={(e) => set('rang', e.target.value.toLowerCase())} />
              </label>
              <label className="maydon">
                <span>{uiText('uslub.urgu')}</span>
                <input type="color" name="urgu" value={u.urgu} onChange={(e) => set('urgu', e.target.value.toLowerCase())} />
              </label>
            </div>
            <p className="izoh">{uiText('uslub.rangIzoh')}</p>
            <ChoiceField yorliq="uslub.animatsiya" nom="animatsiya" qiymat={u.animatsiya} variantlar={optionsOf(styleAnimations, (v) => `animatsiya.${v}`)} ozgar={(v) => set('animatsiya', v as VisualStyle['animatsiya'])} />
            <ChoiceField
              yorliq="uslub.filtr"
              nom="kadrFiltr"
              qiymat={u.kadrFiltr ?? ''}
              variantlar={[{ qiymat: '', matn: uiText('filtr.yoq') }, ...optionsOf(frameFilters, (v) => `filtr.${v}`)]}
              ozgar={(v) => set('kadrFiltr', v === '' ? null : (v as VisualStyle['kadrFiltr']))}
            />
            <ChoiceField
              yorliq="uslub.shrift"
              nom="shrift"
              qiymat={u.shrift ?? ''}
              variantlar={[{ qiymat: '', matn: uiText('filtr.yoq') }, ...styleFontIds.map((id) => ({ qiymat: id, matn: findFont(id)?.nom ?? id }))]}
              ozgar={(v) => set('shrift', v === '' ? null : v)}
            />
          </div>
        </section>
        <section className="karta">
          <h2>{uiText('uslub.namuna')}</h2>
          <StyleSample uslub={korinish} />
        </section>
      </div>
    </div>
  );
}
