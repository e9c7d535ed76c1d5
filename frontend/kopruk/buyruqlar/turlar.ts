// The records that commands take and answer, as they travel as JSON.

/** One file found by a Downloads scan. */
export interface DownloadEntry {
  yol: string;
  nom: string;
  hajm: number;
  /** Last write, Unix milliseconds. */
  vaqt: number;
}

export interface FolderStatus {
  bor: boolean;
  loyihaBor: boolean;
  promptlar: string | null;
  rasm: string[];
  video: string[];
  ovoz: string[];
  eksport: string[];
  prevyu: string[];
}

export interface PromptPackage {
  montaj: string;
  boblar: string | null;
  rasmPromptlari: Record<string, string>;
  videoPromptlari: Record<string, string>;
  skript: string | null;
}

export interface FileFacts {
  hajm: number;
  /** Last write, Unix milliseconds (0 before 1970). */
  ozgargan: number;
}

export interface ZipImport {
  rasm: number;
  video: number;
  /** The extracted sound files. */
  ovoz: string[];
  otkazildi: number;
}

export interface ExportClosed {
  fayl: string;
  baytlar: number;
}

/** One image passed to or from an AI service. */
export interface AiImage {
  tur: 'image/jpeg' | 'image/png' | 'image/webp';
  /** Standard Base64. */
  data: string;
}

/** One AI text request (`ai::Sorov`). */
export interface AiRequest {
  xizmat: string;
  model?: string;
  tizim?: string;
  matn: string;
  qidiruv?: boolean;
  yangidan?: boolean;
  rasmlar?: AiImage[];
}

export interface AiSource {
  url: string;
  nom: string;
}

/** The answer to an AI text request (`Javob`). */
export interface AiAnswer {
  matn: string;
  manbalar: AiSource[];
  kesildi: boolean;
  keshdan: boolean;
  zaxira?: string | null;
  qidiruvsiz?: boolean;
}

/** One image-generation request (`RasmSorov`). */
export interface ImageRequest {
  matn: string;
  model?: string;
  namunalar?: AiImage[];
  nisbat: '1:1' | '16:9' | '9:16';
  olcham: string;
}

/** The AI settings document `ai.json` (`Sozlama`). */
export interface AiSettings {
  gemini: string;
  chatgpt: string;
  claude: string;
  boshqa: string;
  boshqaUrl: string;
  rasmModel: string;
  rasmOlcham: string;
  boshqaKoordinata: string;
  boshqaParam: string;
  asosiyXizmat: string;
}

export type KeyService = 'gemini' | 'elevenlabs' | 'chatgpt' | 'claude' | 'boshqa';

export type KeyPresence = Record<KeyService, boolean>;

/** The state of one stored Gemini key in the key pool. */
export interface KeyStatus {
  tur: 'ishlaydi' | 'yaroqsiz' | 'limit';
  soniya: number;
}

export interface UsageCount {
  sorov: number;
  token: number;
}

/** One service's usage: the day of its last request and the counts of that day, its month and all time. */
export interface ServiceUsage {
  kun: string;
  bugun: UsageCount;
  shuOy: UsageCount;
  jami: UsageCount;
}

/** The answer of `api_sarf`. */
export interface UsageReport {
  xizmatlar: Record<string, ServiceUsage>;
  openrouter: { jami: number; bugun: number; hafta: number; oy: number; limit: number | null; qoldiq: number | null } | null;
  openrouterXato: string | null;
  elevenlabs: { ishlatilgan: number; limit: number; yangilanish: number | null } | null;
}

export interface VoiceSettings {
  stability: number;
  style: number;
  speed: number;
}

/** One speech-synthesis request (`tts::Sorov`). */
export interface SpeechRequest {
  xizmat: 'elevenlabs' | 'gemini';
  model: string;
  ovoz: string;
  matn: string;
  til?: string;
  oldingi?: string;
  keyingi?: string;
  uslub?: string;
  sozlama?: VoiceSettings;
}

export interface SpeechResult {
  yol: string;
  keshdan: boolean;
}

/** One ElevenLabs voice. */
export interface VoiceEntry {
  id: string;
  nom: string;
  tur: string;
}

export interface RecognitionResult {
  /** The recogniser's JSON output as text. */
  json: string;
  dtw: boolean;
}

export interface ModelStatus {
  bor: boolean;
  hajm: number;
}

export interface QuizVoiceFolder {
  papka: string;
  fayllar: string[];
}

/** An extra file of a package: its path and its entry name inside the package. */
export interface PackageExtra {
  yol: string;
  ichida: string;
}

/** A text stored in a package under its entry name. */
export interface PackageText {
  ichida: string;
  matn: string;
}

export interface PackageWriteOptions {
  chiqish: string;
  papka: string;
  eksport: boolean;
  qoshimcha: PackageExtra[];
  matnlar: PackageText[];
}

export interface PackageWritten {
  yol: string;
  hajm: number;
  soni: number;
}

export interface PackageOpened {
  manifest: string;
  /** [entry name, text] pairs of the package's global documents. */
  global: [string, string][];
  logo: string | null;
  soni: number;
  /** Project-relative paths of source files passed over because the name was already unpacked. */
  otkazildi: string[];
}

export interface PackageChecked {
  manifest: string;
  hajm: number;
  soni: number;
}

export interface PackageSize {
  hajm: number;
  soni: number;
}

/** Progress of package writing and opening. */
export interface PackageProgress {
  yozildi: number;
  jami: number;
}

export interface UpdateFound {
  versiya: string;
  joriy: string;
  izoh: string | null;
  sana: string | null;
}

export interface UpdateProgress {
  yuklandi: number;
  jami: number | null;
}

/** One entry of the recent-projects document `songgi-loyihalar.json`. */
export interface RecentProject {
  yol: string;
  nom: string;
  ochilgan: string;
}
