// Controls shared by the inspector panels: a slider with its number that shows a temporary project
// while dragged and commits one edit when let go, and a number field that commits on change.
import { useState, type ReactElement } from 'react';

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
