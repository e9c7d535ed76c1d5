// The module that scripts/litsenziyalar.mjs writes at build time.
import type { NoticesData } from './litsenziyaRoyxati';

declare const notices: NoticesData;
export default notices;
