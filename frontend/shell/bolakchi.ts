// The export's hidden helper page: its address names the export's channel after "#". It starts one
// export worker to serve that channel, and closes itself once the worker is told to stop.
import { createExportWorker } from '../render/eksport/ishchiYarat';

const kanal = location.hash.slice(1);
if (/^[A-Za-z0-9-]{8,64}$/.test(kanal)) {
  const ishchi = createExportWorker();
  ishchi.onmessage = ({ data }: MessageEvent<{ tur?: string }>) => {
    if (data?.tur !== 'yopildi') return;
    ishchi.terminate();
    window.close();
  };
  ishchi.postMessage({ tur: 'bolakchi', kanal });
}
