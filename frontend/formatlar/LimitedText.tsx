// A studio's text fields take no more than their document keeps: the limit counts characters as the
// document's reader does, so an emoji at the end is neither refused nor split.
import type { InputHTMLAttributes, ReactElement, TextareaHTMLAttributes } from 'react';
import { cutChars, maxLengthFor } from '../project/qiymat';

const unitsFor = (value: string, limit: number) => (Number.isFinite(limit) ? maxLengthFor(value, limit) : undefined);

type Limited<A> = Omit<A, 'value' | 'maxLength' | 'onChange'> & {
  value: string;
  /** The stored limit in characters (Infinity: none). */
  limit: number;
  onText: (matn: string) => void;
};

export function LimitedInput({ value, limit, onText, ...rest }: Limited<InputHTMLAttributes<HTMLInputElement>>): ReactElement {
  return <input {...rest} value={value} maxLength={unitsFor(value, limit)} onChange={(e) => onText(cutChars(e.target.value, limit))} />;
}

export function LimitedTextarea({ value, limit, onText, ...rest }: Limited<TextareaHTMLAttributes<HTMLTextAreaElement>>): ReactElement {
  return <textarea {...rest} value={value} maxLength={unitsFor(value, limit)} onChange={(e) => onText(cutChars(e.target.value, limit))} />;
}
