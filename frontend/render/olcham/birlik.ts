// Length texts in metric and imperial units, ratios and "name (category)" splitting.
import { languageInfo } from '../../katalog';

const unitFactors = { mm: 0.001, sm: 0.01, m: 1, km: 1000 } as const;
export type MetricUnit = keyof typeof unitFactors;
export const metricUnits = Object.keys(unitFactors) as MetricUnit[];

export function metricUnitFactor(unit: MetricUnit): number {
  return unitFactors[unit];
}

/** A typed value in `unit` as metres (12 significant digits), positive or 0. */
export function convertSize(value: number, unit: MetricUnit): number {
  const m = Number((value * unitFactors[unit]).toPrecision(12));
  return Number.isFinite(m) && m > 0 ? m : 0;
}

/** English and Arabic-script languages group with "," and mark decimals with "."; others use a blank and ",". */
function usesPoint(til: string): boolean {
  return til === 'en' || languageInfo(til).yozuv === 'arab';
}

function roundTo(v: number, decimals: number): number {
  const f = 10 ** decimals;
  return Math.round(v * f) / f;
}

/** A rounded number with its integer part grouped by threes. */
function formatNumber(v: number, til: string): string {
  const nuqta = usesPoint(til);
  const [butun = '0', kasr] = String(Math.abs(v)).split('.');
  const guruh = butun.replace(/\B(?=(\d{3})+(?!\d))/g, nuqta ? ',' : ' ');
  return (v < 0 ? '-' : '') + guruh + (kasr ? (nuqta ? '.' : ',') + kasr : '');
}

export function pickMetricUnit(metr: number): MetricUnit {
  if (!(metr > 0)) return 'm';
  if (metr < 0.01) return 'mm';
  if (metr < 1) return 'sm';
  if (metr < 10000) return 'm';
  return 'km';
}

/** Metres in `unit`, rounded to 0 decimals from 100, 1 from 10, 2 from 1, else 3. */
export function convertToUnit(metr: number, unit: MetricUnit): number {
  const v = metr / metricUnitFactor(unit);
  const a = Math.abs(v);
  return roundTo(v, a >= 100 ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : 3);
}

export function formatMetricLength(metr: number, til: string): string {
  if (!(metr > 0)) return '—';
  const unit = pickMetricUnit(metr);
  return `${formatNumber(convertToUnit(metr, unit), til)} ${unit}`;
}

export function formatImperialLength(metr: number, til: string): string {
  if (!(metr > 0)) return '—';
  const [birlik, qadam] = metr < 0.3048 ? ['in', 0.0254] : metr < 1609.344 ? ['ft', 0.3048] : ['mi', 1609.344];
  const v = metr / (qadam as number);
  const r = roundTo(v, v >= 1000 ? 0 : v >= 100 ? 1 : 2);
  return `${formatNumber(r, til)} ${birlik}`;
}

/** Whole numbers from 10, one decimal from 1, else two; "." or "," as the decimal mark. */
export function formatRatio(v: number, belgi: '.' | ','): string {
  const s = v >= 10 ? String(Math.round(v)) : v >= 1 ? v.toFixed(1) : v.toFixed(2);
  return belgi === ',' ? s.replace('.', ',') : s;
}

export function ratioMarkFor(til: string): '.' | ',' {
  return til === 'en' ? '.' : ',';
}

/** "Name (category)" splits into the name and the category; any other text is all name. */
export function parseNameAndCategory(text: string): { nom: string; toifa?: string } {
  const t = text.trim();
  const m = /^(.*\S)\s*\(([^()]+)\)$/.exec(t);
  if (!m) return { nom: t };
  const toifa = m[2]!.trim();
  return toifa === '' ? { nom: t } : { nom: m[1]!.trim(), toifa };
}
