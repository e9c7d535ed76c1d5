// Controls shared by the inspector panels: a slider with its number that shows a temporary project
// while dragged and commits one edit when let go, a number field that commits on change, and a
// colour field that commits when its picker closes.
import { useEffect, useRef, useState, type ReactElement } from 'react';
import type { SettingsMap } from '../project/turlar';
import type { ElementTanlovi } from '../render/katalog';

export interface SliderProps {
  nom: string;
  qiymat: number;
  min: number;
  max: number;
  qadam: number;
  /** The shown number for a value (defaults to the value). */
  korinish?: (v: number) => string;
  jonli: (v: number) => void;
  saqla: (v: number) => void;
  izoh?: string;
  belgi?: string;
}

export function Slider({ nom, qiymat, min, max, qadam, korinish, jonli, saqla, izoh, belgi }: SliderProps): ReactElement {
  const [surilmoqda, setSurilmoqda] = useState<number | null>(null);
  const v = surilmoqda ?? qiymat;
  const tugat = () => {
    if (surilmoqda === null) return;
    setSurilmoqda(null);
    saqla(surilmoqda);
  };
  return (
    <label className="maydon" title={izoh} data-surgich={belgi}>
      <span>
        {nom}: <b>{korinish ? korinish(v) : v}</b>
      </span>
      <input
        type="range"
        min={min}
        max={max}
        step={qadam}
        value={v}
        onChange={(e) => {
          const q = Number(e.target.value);
          setSurilmoqda(q);
          jonli(q);
        }}
        onPointerUp={tugat}
        onKeyUp={tugat}
        onBlur={tugat}
      />
    </label>
  );
}

export interface NumberFieldProps {
  nom: string;
  qiymat: number;
  qadam: number;
  min?: number;
  max?: number;
  saqla: (v: number) => void;
  belgi?: string;
}

export function NumberField({ nom, qiymat, qadam, min, max, saqla, belgi }: NumberFieldProps): ReactElement {
  const [matn, setMatn] = useState<string | null>(null);
  const yoz = () => {
    if (matn === null) return;
    const v = Number(matn.replace(',', '.'));
    setMatn(null);
    if (Number.isFinite(v)) saqla(v);
  };
  return (
    <label className="maydon">
      <span>{nom}</span>
      <input
        type="number"
        step={qadam}
        min={min}
        max={max}
        data-son={belgi}
        value={matn ?? String(qiymat)}
        onChange={(e) => setMatn(e.target.value)}
        onBlur={yoz}
        onKeyDown={(e) => {
          if (e.key === 'Enter') yoz();
        }}
      />
    </label>
  );
}

export interface ColourFieldProps {
  qiymat: string;
  /** While the picker is open. */
  jonli: (v: string) => void;
  /** Once the picker is closed. */
  saqla: (v: string) => void;
  nom: string;
  belgi?: string;
}

/** A colour input: picking shows a temporary project; the chosen colour is one edit. */
export function ColourField({ qiymat, jonli, saqla, nom, belgi }: ColourFieldProps): ReactElement {
  const ref = useRef<HTMLInputElement>(null);
  const saqlaRef = useRef(saqla);
  saqlaRef.current = saqla;
  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const tugadi = () => saqlaRef.current(el.value);
    el.addEventListener('change', tugadi);
    return () => el.removeEventListener('change', tugadi);
  }, []);
  return <input ref={ref} type="color" aria-label={nom} title={nom} data-rang={belgi} value={qiymat} onChange={(e) => jonli(e.target.value)} />;
}

/** An element's choice parameters as selects over the clip's settings (the first variant when unset). */
export function ElementChoices({ tanlovlar, sozlama, qoy }: { tanlovlar: readonly ElementTanlovi[] | undefined; sozlama: SettingsMap; qoy: (kalit: string, id: string) => void }): ReactElement {
  return (
    <>
      {tanlovlar?.map((t) => (
        <label key={t.kalit} className="maydon">
          <span>{t.nom}</span>
          <select data-tanlov={t.kalit} value={String(sozlama[t.kalit] ?? t.variantlar[0]?.id ?? '')} onChange={(e) => qoy(t.kalit, e.target.value)}>
            {t.variantlar.map((v) => (
              <option key={v.id} value={v.id}>
                {v.nom}
              </option>
            ))}
          </select>
        </label>
      ))}
    </>
  );
}
