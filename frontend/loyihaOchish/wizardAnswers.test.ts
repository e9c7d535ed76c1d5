import { describe, expect, it } from 'vitest';
import { allTemplates, newChannel, type ChannelProfile } from '../kutubxona';
import type { CatalogueTopic } from '../mavzular/katalog';
import { deriveWizard, type WizardLibrary } from './wizardHooks';
import { answersFromLibrary, chooseChannel, chooseFamily, chooseFormat, chooseLength, chooseTemplate, initialAnswers, nextIdeas, pickIdea, writeTopic } from './wizardAnswers';

const hamma = allTemplates([]);
const channel = (o: Partial<ChannelProfile>): ChannelProfile => ({ ...newChannel(), ...o });
const tarixKanal = channel({ id: 'k-tarix', nom: 'Tarix', shablon: 'tarixiy', format: '9:16', til: 'ru' });
const idea: CatalogueTopic = { id: 'm-1', toifa: 'tarix' as CatalogueTopic['toifa'], sarlavha: 'Amir Temur', ilgak: '', shablonlar: ['tarixiy'] };
const library = (kanallar: ChannelProfile[]): WizardLibrary => ({
  kalitlar: { gemini: true, elevenlabs: false, chatgpt: false, claude: false, boshqa: false },
  sozlama: {} as WizardLibrary['sozlama'],
  kanallar,
  ozShablonlar: [],
  uslublar: [],
  personajlar: [],
  joy: '/uy/Loyihalar',
});

describe('the wizard answers', () => {
  it('start from the channel: its format (except in the simple variant) and its template', () => {
    const j = answersFromLibrary(initialAnswers(), { kanallar: [tarixKanal], eslangan: null, joy: '/uy', hammaShablon: hamma, oddiy: false });
    expect(j).toMatchObject({ kanalId: 'k-tarix', nisbat: '9:16', shablon: 'tarixiy', joy: '/uy' });
    const oddiy = answersFromLibrary(initialAnswers({ mavzu: 'Mavzu', nisbat: '16:9' }), { kanallar: [tarixKanal], eslangan: null, joy: '/uy', hammaShablon: hamma, oddiy: true });
    expect(oddiy.nisbat).toBe('16:9');
  });

  it('a channel change brings its format, resets the length and a chosen language, and keeps a template the user picked', () => {
    const oldin = { ...initialAnswers(), til: 'en', uzunlik: 5, qolda: '7', shablon: 'psixologiya' };
    expect(chooseChannel(oldin, 'k-tarix', tarixKanal, hamma)).toMatchObject({ kanalId: 'k-tarix', nisbat: '9:16', til: null, uzunlik: null, qolda: '', shablon: 'tarixiy' });
    const tanlangan = chooseTemplate(oldin, 'psixologiya');
    expect(chooseChannel(tanlangan, 'k-tarix', tarixKanal, hamma).shablon).toBe('psixologiya');
  });

  it('a new format resets the chosen length; a length chip clears the typed one', () => {
    expect(chooseFormat({ ...initialAnswers(), uzunlik: 12, qolda: '3' }, '9:16')).toMatchObject({ nisbat: '9:16', uzunlik: null, qolda: '' });
    expect(chooseLength({ ...initialAnswers(), qolda: '3' }, 8)).toMatchObject({ uzunlik: 8, qolda: '' });
  });

  it('editing a catalogue idea\'s title drops the idea; typing it back unchanged keeps it', () => {
    const j = pickIdea(initialAnswers(), idea);
    expect(writeTopic(j, 'Amir Temur ').katalog).toBe(idea);
    expect(writeTopic(j, 'Amir Temur saltanati').katalog).toBeNull();
    expect(writeTopic(initialAnswers(), 'x'.repeat(1200)).mavzu).toHaveLength(1000);
  });

  it('a family switch keeps the genre, and the idea counter starts at random then steps by one', () => {
    const j = chooseTemplate(initialAnswers(), 'tarixiy');
    expect(chooseFamily(j, 'uch3d', [], null).shablon).toBe('tarixiy--3d');
    expect(chooseFamily(chooseFamily(j, 'uch3d', [], null), '2d', [], null).shablon).toBe('tarixiy');
    const birinchi = nextIdeas(initialAnswers(), () => 0.5);
    expect(birinchi.goyaHisob).toBe(500);
    expect(nextIdeas(birinchi).goyaHisob).toBe(501);
  });

  it('derive the summary: the typed length wins, the language comes from the topic, then the channel', () => {
    const d = library([tarixKanal]);
    const j = { ...answersFromLibrary(initialAnswers(), { kanallar: d.kanallar, eslangan: null, joy: d.joy, hammaShablon: hamma, oddiy: false }), qolda: '25' };
    const v = deriveWizard(j, d, false);
    expect(v.joriyUzunlik).toBe(20);
    expect(v.tilTanlov).toEqual({ til: 'ru', manba: 'kanal' });
    expect(v.tavsiyaJanr).toBe('tarixiy');
    expect(deriveWizard({ ...j, mavzu: 'Бу ҳақда гаплашамиз, ўзбекча қўшиқлар' }, d, false).tilTanlov.manba).toBe('mavzu');
  });
});
