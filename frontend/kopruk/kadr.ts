// The frames of the window's command connection.
//
// page -> host: text {"id", "buyruq", "args"}; an upload is one binary frame: a 4-byte big-endian
// length N, N bytes of JSON {"id", "buyruq", "sarlavhalar"}, then the raw body.
// host -> page: text {"id", "javob"} | {"id", "xato"} | {"kanal", "xabar"} | {"olay", "yuk"}; a
// raw-byte answer is a binary frame laid out like an upload, its JSON being {"id"}.

export type HostFrame =
  | { tur: 'javob'; id: number; qiymat: unknown }
  | { tur: 'xato'; id: number; qiymat: unknown }
  | { tur: 'baytlar'; id: number; baytlar: ArrayBuffer }
  | { tur: 'kanal'; kanal: number; xabar: unknown }
  | { tur: 'olay'; olay: string; yuk: unknown };

export function commandFrame(id: number, buyruq: string, args: object): string {
  return JSON.stringify({ id, buyruq, args });
}

export function uploadFrame(id: number, buyruq: string, sarlavhalar: Record<string, string>, tana: Uint8Array): Uint8Array {
  const bosh = new TextEncoder().encode(JSON.stringify({ id, buyruq, sarlavhalar }));
  const kadr = new Uint8Array(4 + bosh.length + tana.length);
  new DataView(kadr.buffer).setUint32(0, bosh.length);
  kadr.set(bosh, 4);
  kadr.set(tana, 4 + bosh.length);
  return kadr;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** Reads one frame from the host; null for a frame that fits none of the shapes above. */
export function readHostFrame(data: string | ArrayBuffer): HostFrame | null {
  if (typeof data !== 'string') return readBytesAnswer(data);
  let xabar: unknown;
  try {
    xabar = JSON.parse(data);
  } catch {
    return null;
  }
  if (!isRecord(xabar)) return null;
  if (typeof xabar.kanal === 'number') return { tur: 'kanal', kanal: xabar.kanal, xabar: xabar.xabar ?? null };
  if (typeof xabar.olay === 'string') return { tur: 'olay', olay: xabar.olay, yuk: xabar.yuk ?? null };
  if (typeof xabar.id !== 'number') return null;
  if ('xato' in xabar) return { tur: 'xato', id: xabar.id, qiymat: xabar.xato };
  return { tur: 'javob', id: xabar.id, qiymat: xabar.javob ?? null };
}

function readBytesAnswer(data: ArrayBuffer): HostFrame | null {
  if (data.byteLength < 4) return null;
  const uzunlik = new DataView(data).getUint32(0);
  if (4 + uzunlik > data.byteLength) return null;
  let bosh: unknown;
  try {
    bosh = JSON.parse(new TextDecoder().decode(new Uint8Array(data, 4, uzunlik)));
  } catch {
    return null;
  }
  if (!isRecord(bosh) || typeof bosh.id !== 'number') return null;
  return { tur: 'baytlar', id: bosh.id, baytlar: data.slice(4 + uzunlik) };
}
