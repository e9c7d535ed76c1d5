// The size-comparison document read and written in the project's `aqlli` folder.
import { invokeAqlliOqi, invokeAqlliYoz } from '../../kopruk/buyruqlar/loyiha';
import { parseSizeDoc, serializeSizeDoc, sizeDocName } from './hujjat';
import type { SizeDoc } from './turlar';

export async function readSizeDoc(papka: string): Promise<{ ish: SizeDoc | null; yangiroq: boolean }> {
  return parseSizeDoc(await invokeAqlliOqi(papka, sizeDocName));
}

export async function writeSizeDoc(papka: string, doc: SizeDoc): Promise<void> {
  await invokeAqlliYoz(papka, sizeDocName, serializeSizeDoc(doc));
}
