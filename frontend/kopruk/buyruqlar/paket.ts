// Project packages, the self-update and the news feed.
import { invokeCommand } from '../kopruk';
import { withChannel } from './asos';
import type {
  PackageChecked,
  PackageOpened,
  PackageProgress,
  PackageSize,
  PackageWriteOptions,
  PackageWritten,
  UpdateFound,
  UpdateProgress,
} from './turlar';

/** Writes a package; the options become the command's arguments, `jarayonda` receives {yozildi, jami}. */
export function invokePaketYoz(sozlama: PackageWriteOptions, jarayonda: (holat: PackageProgress) => void): Promise<PackageWritten> {
  return withChannel('paket_yoz', { ...sozlama }, jarayonda);
}

/** Checks and extracts a package into a new project folder. */
export function invokePaketOch(yol: string, manzil: string, jarayonda: (holat: PackageProgress) => void): Promise<PackageOpened> {
  return withChannel('paket_och', { yol, manzil }, jarayonda);
}

/** Checks a package and reads only its manifest. */
export function invokePaketTekshir(yol: string): Promise<PackageChecked> {
  return invokeCommand('paket_tekshir', { yol });
}

/** Lets the user choose a package file; null when cancelled. */
export function invokePaketTanla(sarlavha: string): Promise<string | null> {
  return invokeCommand('paket_tanla', { sarlavha });
}

/** Lets the user choose where to save a package; null when cancelled. */
export function invokePaketJoyTanla(sarlavha: string, nom: string): Promise<string | null> {
  return invokeCommand('paket_joy_tanla', { sarlavha, nom });
}

/** What a package of the project would hold. */
export function invokePaketHajm(papka: string, eksport: boolean): Promise<PackageSize> {
  return invokeCommand('paket_hajm', { papka, eksport });
}

/** Stops the running package operation ("To'xtatildi."). */
export function invokePaketBekor(): Promise<null> {
  return invokeCommand('paket_bekor');
}

/** Shows a package in the file manager (screens use `showFileInExplorer`). */
export function invokePaketKorsat(yol: string): Promise<null> {
  return invokeCommand('paket_korsat', { yol });
}

/** Asks for a newer version; null when there is none. */
export function invokeYangilanishTekshir(): Promise<UpdateFound | null> {
  return invokeCommand('yangilanish_tekshir');
}

/** Downloads and installs the update found last; `jarayonda` receives {yuklandi, jami}. */
export function invokeYangilanishOrnat(jarayonda: (holat: UpdateProgress) => void): Promise<null> {
  return withChannel('yangilanish_ornat', {}, jarayonda);
}

/** The news feed document. */
export function invokeYangilikOl(manba: string): Promise<unknown> {
  return invokeCommand('yangilik_ol', { manba });
}

/** Downloads a news media file once; answers its local path. */
export function invokeYangilikFayl(manba: string, url: string): Promise<string> {
  return invokeCommand('yangilik_fayl', { manba, url });
}
