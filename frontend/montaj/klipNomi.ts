// A clip's display label: the timeline boxes, the inspector heading and the missing-media lines use it.
import { getBaseName } from '../project/nomlar';
import type { Clip } from '../project/turlar';
import { elementCatalogue } from '../render/katalog';
import { uiText } from '../matnlar';

export function describeClip(klip: Clip, kutubxonaNomi?: (id: string) => string | undefined): string {
  if (klip.turi === 'matn') return klip.matn;
  if (klip.turi === 'shakl') {
    const element = klip.element === null ? undefined : elementCatalogue.shakl.get(klip.element);
    return element ? element.nom : uiText('klipTur.shakl');
  }
  const m = klip.manba;
  if (m === null) return '';
  if (m.tur === 'sahna') return m.sahnaId;
  if (m.tur === 'fayl') return getBaseName(m.yol);
  return kutubxonaNomi?.(m.id) ?? m.id;
}
