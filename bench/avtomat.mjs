// Timeline automation's two heavy jobs as ratios to real time (work time / audio length): the music
// synthesis of a ten-minute piece (every mood), and the waveform peaks of a ten-minute WAV, decoded
// with the media library as the waveform worker decodes it. Run by hand:
//   node bench/avtomat.mjs [seconds]
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { root } from './dastur.mjs';

const fromFrontend = createRequire(path.join(root, 'frontend/package.json'));
const soniya = Number(process.argv[2] ?? 600);

const work = await mkdtemp(path.join(tmpdir(), 'lumivar-avtomat-olchov-'));
try {
  // The page's modules are TypeScript; bundle the ones measured for Node.
  const entry = path.join(work, 'kirish.ts');
  await writeFile(
    entry,
    [
      `export { synthesizeMusic, encodeWav, musicMoods } from ${JSON.stringify(path.join(root, 'frontend/montaj/musiqa/sintez.ts'))};`,
      `export { PeakCollector } from ${JSON.stringify(path.join(root, 'frontend/montaj/tepalar/tepalar.ts'))};`,
      `export { Input, BufferSource, ALL_FORMATS, AudioSampleSink } from 'mediabunny';`,
    ].join('\n'),
  );
  const { rolldown } = await import(pathToFileURL(fromFrontend.resolve('rolldown')).href);
  const bundle = await rolldown({ input: entry, platform: 'node', logLevel: 'silent', resolve: { modules: [path.join(root, 'frontend/node_modules')] } });
  const { output } = await bundle.generate({ format: 'esm' });
  const js = path.join(work, 'kirish.mjs');
  await writeFile(js, output[0].code);
  const m = await import(pathToFileURL(js).href);

  console.log(`musiqa sintezi, ${soniya} s:`);
  let wav = null;
  for (const kayfiyat of m.musicMoods) {
    const t0 = performance.now();
    const b = m.encodeWav(m.synthesizeMusic(kayfiyat, soniya * 1000, 0));
    const s = (performance.now() - t0) / 1000;
    console.log(`  ${kayfiyat.padEnd(9)} ${s.toFixed(1)} s, real vaqtga nisbat ${(s / soniya).toFixed(3)}`);
    wav ??= b;
  }

  const t0 = performance.now();
  const input = new m.Input({ formats: m.ALL_FORMATS, source: new m.BufferSource(wav) });
  const trek = await input.getPrimaryAudioTrack();
  const yiguvchi = new m.PeakCollector();
  for await (const namuna of new m.AudioSampleSink(trek).samples()) {
    const kanallar = [];
    for (let c = 0; c < namuna.numberOfChannels; c++) {
      const k = new Float32Array(namuna.numberOfFrames);
      namuna.copyTo(k, { planeIndex: c, format: 'f32-planar' });
      kanallar.push(k);
    }
    yiguvchi.add(kanallar, namuna.timestamp, namuna.sampleRate);
    namuna.close();
  }
  const tepalar = yiguvchi.finish();
  const s = (performance.now() - t0) / 1000;
  console.log(`tepalar, ${soniya} s WAV: ${tepalar.length} bayt, ${s.toFixed(2)} s, real vaqtga nisbat ${(s / soniya).toFixed(4)}`);
} finally {
  await rm(work, { recursive: true, force: true });
}
