// The characters screen: the built-in characters by kind and the user's own, each with its card,
// a reference-sheet prompt to copy, and a form for the user's characters.
import { ClipboardCopy, Copy, Pencil, PersonStanding, Trash2 } from 'lucide-react';
import { useState, type ReactElement } from 'react';
import {
  type CharacterKind,
  type RecurringCharacter,
  builtinCharacters,
  characterCard,
  characterKinds,
  characterSheetPrompt,
  copyCharacter,
  genresOfDefaultCharacter,
  kindTemplates,
  namedReference,
  newCharacter,
  newCharacterId,
  templateById,
  charactersDocument,
} from '../kutubxona';
import { errorText, invokeNusxaYoz } from '../kopruk/buyruqlar';
import { uiText } from '../matnlar';
import { useLibraryFormDraft, useUnsavedLibraryEntry } from './qoralama';
import { canWrite, useLibraryList } from './hujjat';
import { placeCharacter } from './qahramon';
import { CancelSave, ChoiceField, FormHead, ListHead, LongTextField, TextField, optionsOf } from './maydonlar';
import { useTypingSettled } from '../ui/useTypingSettled';

const templateNames = (kind: CharacterKind) => kindTemplates(kind).map((id) => templateById(id).nom);

function CharacterPicture({ c }: { c: RecurringCharacter }): ReactElement {
  const card = characterCard(c.id, c.tur);
  return (
    <div className="sh-muqova kx-personaj-muqova" style={{ background: card.fon }}>
      {card.rasm ? <img className="muqova-rasm" src={card.rasm} alt="" /> : <PersonStanding className="sh-muqova-ikonka" />}
    </div>
  );
}

export function CharactersScreen(): ReactElement {
  const { state, xabar, setXabar, store, remove: ochir } = useLibraryList(charactersDocument, { saqlandi: 'personaj.saqlandi', ochirildi: 'personaj.ochirildi' });
  const [tur, setTur] = useState<CharacterKind | 'hammasi'>('hammasi');
  const [tahrir, setTahrir] = useState<RecurringCharacter | null>(null);
  useUnsavedLibraryEntry<RecurringCharacter>('personaj', state.holat === 'tayyor', setTahrir);
  const yozsa = canWrite(state);
  const mos = (c: RecurringCharacter) => tur === 'hammasi' || c.tur === tur;

  const saqla = async (c: RecurringCharacter): Promise<string | null> => {
    const placed = placeCharacter(c, state.royxat);
    if (typeof placed === 'string') return placed;
    return store(placed.personaj, () => setTahrir(null), (royxat) => {
      const p = placeCharacter(c, royxat);
      return typeof p === 'string' ? p : null;
    });
  };

  const referens = async (c: RecurringCharacter) => {
    const shablon = kindTemplates(c.tur)[0];
    if (!shablon) return;
    const t = templateById(shablon);
    try {
      await invokeNusxaYoz(characterSheetPrompt(c, t));
      setXabar({ matn: uiText('personaj.referensNusxalandi', { nom: c.referensNomi, shablon: t.nom }), xato: false });
    } catch (e) {
      setXabar({ matn: errorText(e), xato: true });
    }
  };

  if (tahrir) {
    return <CharacterForm personaj={tahrir} yangi={!state.royxat.some((c) => c.id === tahrir.id)} saqla={saqla} bekor={() => setTahrir(null)} />;
  }

  const karta = (c: RecurringCharacter, tayyor: boolean) => {
    const asosiy = genresOfDefaultCharacter(c.id);
    return (
      <li key={c.id} className="sh-karta" data-personaj={c.id}>
        <CharacterPicture c={c} />
        <div className="sh-karta-tana">
          <div className="sh-karta-nom">
            {c.nom} <span className="belgi">{uiText(`personaj.tur.${c.tur}`)}</span>
          </div>
          <div className="sh-karta-tavsif">{c.rol}</div>
          {asosiy.length > 0 && <div className="sh-karta-meta">{uiText('personaj.asosiy', { shablon: templateById(asosiy[0]).nom })}</div>}
          <div className="sh-karta-meta">{uiText('personaj.flowNomi', { nom: c.referensNomi })}</div>
        </div>
        <div className="sh-karta-amallar">
          {kindTemplates(c.tur).length > 0 && (
            <button type="button" className="tugma" onClick={() => void referens(c)} data-personaj-referens="">
              <ClipboardCopy /> {uiText('personaj.referens')}
            </button>
          )}
          {yozsa && (
            <button type="button" className="tugma" onClick={() => setTahrir(copyCharacter(c, uiText('personaj.nusxaQoshimcha'), newCharacterId()))} data-personaj-nusxa="">
              <Copy /> {uiText('personaj.nusxa')}
            </button>
          )}
          {!tayyor && (
            <>
              <button type="button" className="tugma" onClick={() => setTahrir(c)} data-personaj-tahrir="">
                <Pencil /> {uiText('umumiy.tahrirlash')}
              </button>
              <button type="button" className="tugma xavfli" onClick={() => void ochir(c)} data-personaj-ochir="">
                <Trash2 /> {uiText('umumiy.ochirish')}
              </button>
            </>
          )}
        </div>
      </li>
    );
  };

  const ozlari = state.royxat.filter(mos);
  return (
    <div data-bolim="qahramonlar" data-qahramonlar-ekrani="">
      <ListHead
        sarlavha="personaj.sarlavha"
        izoh="personaj.izoh"
        yangi="personaj.yangi"
        belgi="personaj"
        yarat={yozsa ? () => setTahrir(newCharacter()) : null}
        doc="personaj"
        state={state}
        xabar={xabar}
      />
      <div className="segment kx-turlar" role="group" aria-label={uiText('personaj.turlar')}>
        {(['hammasi', ...characterKinds] as const).map((k) => (
          <button key={k} type="button" className={tur === k ? 'faol' : undefined} onClick={() => setTur(k)} data-personaj-tur={k}>
            {k === 'hammasi' ? uiText('mavzu.hammasi') : uiText(`personaj.tur.${k}`)}
          </button>
        ))}
      </div>
      {tur !== 'hammasi' && (
        <p className="izoh kx-izoh" data-tur-shablonlari="">
          {uiText('personaj.turShablonlari', { nomlar: templateNames(tur).join(', ') || '—' })}
        </p>
      )}
      <h2 className="bolim-sarlavha">{uiText('personaj.ozlari')}</h2>
      {ozlari.length > 0 ? <ul className="sh-tor kx-personajlar">{ozlari.map((c) => karta(c, false))}</ul> : <p className="izoh">—</p>}
      <h2 className="bolim-sarlavha">{uiText('personaj.tayyorlar')}</h2>
      <ul className="sh-tor kx-personajlar">{builtinCharacters.filter(mos).map((c) => karta(c, true))}</ul>
    </div>
  );
}

export function CharacterForm({ personaj, yangi, saqla, bekor }: { personaj: RecurringCharacter; yangi: boolean; saqla: (c: RecurringCharacter) => Promise<string | null>; bekor: () => void }): ReactElement {
  const [c, setC] = useState(personaj);
  const saqlanmagan = useLibraryFormDraft('personaj', personaj, c, yangi);
  const [xato, setXato] = useState<string | null>(null);
  const set = <F extends keyof RecurringCharacter>(f: F, v: RecurringCharacter[F]) => setC((old) => ({ ...old, [f]: v }));
  const tinch = useTypingSettled();
  return (
    <div data-bolim="qahramonlar" data-personaj-formasi="" onKeyDown={tinch.onKeyDown}>
      <FormHead sarlavha={uiText(yangi ? 'personaj.yangi' : 'personaj.tahrir')} xato={xato} saqlanmagan={saqlanmagan}>
        <CancelSave belgi="personaj" bekor={bekor} tinch={tinch} saqla={() => saqla(c).then(setXato)} />
      </FormHead>
      <section className="karta">
        <div className="panjara">
          <TextField yorliq="personaj.nom" nom="nom" qiymat={c.nom} max={60} ozgar={(v) => set('nom', v)} />
          <ChoiceField yorliq="personaj.turi" nom="tur" qiymat={c.tur} variantlar={optionsOf(characterKinds, (v) => `personaj.tur.${v}`)} ozgar={(v) => set('tur', v as CharacterKind)} />
          <TextField
            yorliq="personaj.flow"
            nom="referensNomi"
            qiymat={c.referensNomi}
            max={80}
            ozgar={(v) => set('referensNomi', v)}
            izoh={uiText('personaj.flowNomi', { nom: namedReference(c).referensNomi })}
          />
        </div>
        <div className="ustun">
          <LongTextField yorliq="personaj.rol" nom="rol" qiymat={c.rol} max={200} qatorlar={2} ozgar={(v) => set('rol', v)} />
          <LongTextField yorliq="personaj.qulf" nom="qulf" qiymat={c.qulf} max={600} qatorlar={4} ozgar={(v) => set('qulf', v)} izoh={uiText('personaj.qulfIzoh')} />
        </div>
      </section>
    </div>
  );
}
