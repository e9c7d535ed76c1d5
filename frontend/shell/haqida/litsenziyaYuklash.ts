// The notices data is a chunk of its own, fetched only when the user first asks for the list.
import type { NoticesData } from './litsenziyaRoyxati';

export async function loadNotices(): Promise<NoticesData> {
  return (await import('./litsenziyalar.js')).default;
}
