import { describe, expect, it } from 'vitest';
import { textFingerprint } from '../ssenariy/ish';
import { lengthWarning, matchVoiceFiles, nextPieceToRecord, parseVoiceRecord, planDroppedFiles, voiceTextsFile } from './ovozPapka';

const pieces = [
  { id: 'intro', matn: 'Salom' },
  { id: 'Q01-savol', matn: 'Birinchi savol' },
  { id: 'Q01-javob', matn: 'Javob' },
  { id: 'outro', matn: 'Xayr' },
];

describe('matching voice files to pieces', () => {
  it('takes the first file in byte order for a piece, lists repeats, strays and outdated texts', () => {
    const record = { versiya: 1 as const, izlar: { intro: textFingerprint('Eski salom'), 'Q01-savol': textFingerprint('Birinchi savol') } };
    const m = matchVoiceFiles(pieces, ['q01-SAVOL.mp3', 'Q01-savol.wav', 'intro.wav', 'boshqa.mp3', 'matnlar.txt'], record);
    expect(m.bor).toEqual({ intro: 'intro.wav', 'Q01-savol': 'Q01-savol.wav' });
    expect(m.takror).toEqual(['Q01-savol']);
    expect(m.ortiqcha).toEqual(['boshqa.mp3']);
    expect(m.yoq).toEqual(['Q01-javob', 'outro']);
    expect(m.eskirgan).toEqual(['intro']);
    expect(nextPieceToRecord(pieces, m, 1)).toBe(2);
    expect(nextPieceToRecord(pieces, m, 4 - 0)).toBe(0);
  });

  it('reads a broken record as empty', () => {
    expect(parseVoiceRecord('{')).toEqual({ versiya: 1, izlar: {} });
    expect(parseVoiceRecord(null)).toEqual({ versiya: 1, izlar: {} });
  });
});

describe('dropped files', () => {
  it('puts named files on their piece and the others in natural order on the pieces still to record', () => {
    const m = matchVoiceFiles(pieces, ['intro.wav'], { versiya: 1, izlar: {} });
    const r = planDroppedFiles(['/d/yozuv 10.mp3', '/d/outro.M4A', '/d/yozuv 2.mp3', '/d/izoh.txt', '/d/yozuv 3.mp3'], pieces, m, 1);
    expect(r.reja.map((p) => [p.manba, p.nom, p.nomdan])).toEqual([
      ['yozuv 2.mp3', 'Q01-savol.mp3', false],
      ['yozuv 3.mp3', 'Q01-javob.mp3', false],
      ['outro.M4A', 'outro.m4a', true],
    ]);
    expect(r.ortiqcha).toEqual(['yozuv 10.mp3']);
  });

  it('writes the texts file and warns about lengths far from the text', () => {
    expect(voiceTextsFile('Sarlavha', pieces.slice(0, 1))).toBe('Sarlavha\n\n1. intro.wav\nSalom\n');
    const text = 'x'.repeat(150); // 10 s expected
    expect(lengthWarning(3000, text)).toBe('qisqa');
    expect(lengthWarning(10000, text)).toBeNull();
    expect(lengthWarning(27001, text)).toBe('uzun');
    expect(lengthWarning(0, text)).toBeNull();
  });
});
