// The editor's keyboard table: which key does what, and the rows of the help dialog.
export type KeyAction =
  | 'ijro'
  | 'orqagaYur'
  | 'toxta'
  | 'oldingaYur'
  | 'kadrOrqaga'
  | 'kadrOldinga'
  | 'soniyaOrqaga'
  | 'soniyaOldinga'
  | 'oldingiChet'
  | 'keyingiChet'
  | 'boshiga'
  | 'oxiriga'
  | 'bolish'
  | 'yozuvQosh'
  | 'ochir'
  | 'yopibOchir'
  | 'qaytar'
  | 'takrorla'
  | 'nusxa'
  | 'kesibOl'
  | 'qoy'
  | 'ikkila'
  | 'hammasi'
  | 'kattalash'
  | 'kichrayt'
  | 'sigdir'
  | 'butunEkran'
  | 'yopishish'
  | 'magnit'
  | 'yordam'
  | 'esc';

export interface KeyInput {
  key: string;
  code?: string;
  ctrlKey?: boolean;
  metaKey?: boolean;
  shiftKey?: boolean;
  altKey?: boolean;
}

/** Where the key was pressed: a text field takes every key but Escape. */
export interface KeyContext {
  dialogOchiq: boolean;
  matnMaydonida: boolean;
}

/** The action of a key press, or null when the editor leaves it alone. Meta acts as Ctrl. */
export function keyAction(e: KeyInput, joy: KeyContext): KeyAction | null {
  if (joy.dialogOchiq) return null;
  if (joy.matnMaydonida) return e.key === 'Escape' ? 'esc' : null;
  const ctrl = !!(e.ctrlKey || e.metaKey);
  const shift = !!e.shiftKey;
  const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
  if (ctrl) {
    switch (k) {
      case 'z':
        return shift ? 'takrorla' : 'qaytar';
      case 'y':
        return 'takrorla';
      case 'c':
        return 'nusxa';
      case 'x':
        return 'kesibOl';
      case 'v':
        return 'qoy';
      case 'd':
        return 'ikkila';
      case 'a':
        return 'hammasi';
      case '+':
      case '=':
        return 'kattalash';
      case '-':
        return 'kichrayt';
      default:
        return null;
    }
  }
  if (e.altKey) return null;
  switch (k) {
    case ' ':
      return 'ijro';
    case 'j':
      return 'orqagaYur';
    case 'k':
      return 'toxta';
    case 'l':
      return 'oldingaYur';
    case 'ArrowLeft':
      return shift ? 'soniyaOrqaga' : 'kadrOrqaga';
    case 'ArrowRight':
      return shift ? 'soniyaOldinga' : 'kadrOldinga';
    case 'ArrowUp':
      return 'oldingiChet';
    case 'ArrowDown':
      return 'keyingiChet';
    case 'Home':
      return 'boshiga';
    case 'End':
      return 'oxiriga';
    case 's':
      return shift ? null : 'bolish';
    case 't':
      return shift ? null : 'yozuvQosh';
    case 'Delete':
    case 'Backspace':
      return shift ? 'yopibOchir' : 'ochir';
    case '+':
    case '=':
      return 'kattalash';
    case '-':
      return 'kichrayt';
    case 'z':
      return shift ? 'sigdir' : null;
    case 'f':
      return shift ? null : 'butunEkran';
    case 'n':
      return shift ? null : 'yopishish';
    case 'm':
      return shift ? null : 'magnit';
    case '?':
      return 'yordam';
    case 'Escape':
      return 'esc';
    default:
      return null;
  }
}

/** True for an element that takes typed text (range inputs, checkboxes and buttons do not). */
export function isTextField(el: Element | null): boolean {
  if (!el) return false;
  const tag = el.tagName;
  if (tag === 'TEXTAREA' || tag === 'SELECT') return true;
  if ((el as HTMLElement).isContentEditable) return true;
  if (tag !== 'INPUT') return false;
  const tur = ((el as HTMLInputElement).type || 'text').toLowerCase();
  return !['range', 'checkbox', 'radio', 'button', 'submit', 'reset', 'color', 'file'].includes(tur);
}

/** The help dialog's rows: the key text and the action text, as dictionary keys. */
export const helpRows: readonly (readonly [string, string])[] = [
  ['tugma.ijro', 'tugmaAmal.ijro'],
  ['tugma.jkl', 'tugmaAmal.jkl'],
  ['tugma.kadr', 'tugmaAmal.kadr'],
  ['tugma.soniya', 'tugmaAmal.soniya'],
  ['tugma.chegara', 'tugmaAmal.chegara'],
  ['tugma.boshOxir', 'tugmaAmal.boshOxir'],
  ['tugma.bolish', 'tugmaAmal.bolish'],
  ['tugma.yozuv', 'tugmaAmal.yozuv'],
  ['tugma.ochirish', 'tugmaAmal.ochirish'],
  ['tugma.yopib', 'tugmaAmal.yopib'],
  ['tugma.orqaga', 'tugmaAmal.orqaga'],
  ['tugma.nusxa', 'tugmaAmal.nusxa'],
  ['tugma.ikkilash', 'tugmaAmal.ikkilash'],
  ['tugma.hammasi', 'tugmaAmal.hammasi'],
  ['tugma.kattalash', 'tugmaAmal.kattalash'],
  ['tugma.sigdir', 'tugmaAmal.sigdir'],
  ['tugma.butunEkran', 'tugmaAmal.butunEkran'],
  ['tugma.yopishish', 'tugmaAmal.yopishish'],
  ['tugma.magnit', 'tugmaAmal.magnit'],
  ['tugma.alt', 'tugmaAmal.alt'],
  ['tugma.esc', 'tugmaAmal.esc'],
];
