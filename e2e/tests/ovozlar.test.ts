// The voices section of the app shell: a Gemini voice's sample is synthesised once by a loopback
// Gemini and played again from the samples folder's cache; a voice is made a channel's narrator.
// The keyring is shared by the whole test session: the test holds the session's key lock while a
// key is stored and leaves none behind.
import { readdir } from 'node:fs/promises';
import path from 'node:path';
import { expect, test } from './lumivar';
import { openReturning } from './qobiq-sahifa';
import { startWithGeminiKey, stopWithGeminiKey } from './kalitOmbori';
import { startFakeGemini } from './soxtaServer';
import { toneWav } from './tovush';

test('a voice sample is made once and heard again from the cache; a voice becomes a channel narrator', async ({ page }) => {
  test.setTimeout(120_000);
  const asked: { voice: string; text: string }[] = [];
  const wav = toneWav(500).toString('base64');
  const fake = await startFakeGemini(({ json }) => {
    const j = json as { generation_config: { speech_config: { voice: string }[] }; input: { content: { text: string }[] }[] };
    asked.push({ voice: j.generation_config.speech_config[0].voice, text: j.input[0].content[0].text });
    return { type: 'audio', data: wav };
  });
  const program = await startWithGeminiKey(fake.origin, 'AIzaSy-ovoz-sinovi-123456');
  try {
    const kanal = { id: 'k-tarix', nom: 'Tarix', til: 'uz', ovozManba: 'gemini', ovozNomi: 'Kore', zaxiraOvoz: '' };
    expect((await program.invoke('kanallar_yoz', { malumot: { versiya: 4, kanallar: [kanal] } })).status).toBe(200);

    await openReturning(page, program.manzil);
    await page.locator('[data-nav="ovozlar"]').first().click();
    await expect(page.locator('[data-ovozlar]')).toBeVisible();
    await expect(page.locator('[data-ov-karta="Kore"] [data-ov-diktor="k-tarix"]')).toHaveText('Tarix');

    await page.locator('[data-ov-qidiruv]').fill('qat');
    await expect(page.locator('[data-ov-karta]')).toHaveCount(3);
    await page.locator('[data-ov-qidiruv]').fill('');

    const puck = page.locator('[data-ov-karta="Puck"]');
    for (let i = 0; i < 2; i++) {
      await puck.locator('[data-ov-tingla]').click();
      await expect(puck.locator('[data-ov-audio]')).toBeVisible();
      await expect(puck.locator('[data-ov-tingla]')).toBeEnabled();
    }
    expect(asked).toEqual([{ voice: 'Puck', text: 'Salom! Bugun sizga juda qiziqarli bir voqeani aytib beraman. Oxirigacha tomosha qiling, chunki eng muhim qismi hali oldinda.' }]);
    const namuna = path.join(program.dataDir, 'ovoz-namunalar', 'ovoz', 'tts');
    expect((await readdir(namuna)).filter((n) => n.endsWith('.wav'))).toHaveLength(1);
    await page.screenshot({ path: test.info().outputPath('ovozlar.png') });

    await puck.locator('[data-ov-kanalga]').click();
    await expect(page.locator('[role="dialog"]')).toContainText('Hozir: Kore');
    await page.locator('[data-ov-kanal="k-tarix"]').click();
    await expect(page.locator('[data-ov-xabar]')).toHaveText('«Puck» endi «Tarix» kanalining diktori.');
    await expect(puck.locator('[data-ov-diktor="k-tarix"]')).toHaveText('Tarix');
    const stored = (await program.invoke('kanallar_oqi')).body as { kanallar: { ovozManba: string; ovozNomi: string; zaxiraOvoz: string }[] };
    expect(stored.kanallar[0]).toMatchObject({ ovozManba: 'gemini', ovozNomi: 'Puck', zaxiraOvoz: '' });
  } finally {
    await stopWithGeminiKey(program);
    await fake.close();
  }
});
