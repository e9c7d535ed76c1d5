// The page's layers, bottom to top; each folder imports only its own layer and those below it.
//   kopruk (bridge, command client) -> matnlar (texts) -> ui (shared controls and hooks)
//   -> models (project, katalog, kutubxona) -> features (every other folder) -> shell (the app frame)
// A feature imports no other feature unless a pair is listed in featurePairs below.
// Run: npx depcruise --config .dependency-cruiser.cjs .   (part of `make test`)

const lower = [['kopruk'], ['matnlar'], ['ui'], ['project', 'katalog', 'kutubxona']];
const named = [...lower.flat(), 'shell'];

/** [from, to]: a feature that may use another feature's exports. */
const featurePairs = [
  ['loyihaOchish', 'ssenariy'], // a new project starts with its script work document
  ['montaj', 'rasmlar'], // the editor opens the in-app image queue
  ['rasmlar', 'ssenariy'], // AI replies read leniently; the script work's characters for the samples
  ['rasmlar', 'ai'], // picked pictures are matched through the ready AI text and picture services
  ['kutubxona-ekran', 'render'], // the styles screen's sample is drawn by the frame compositor
  ['montaj', 'render'], // the montage editor shows and exports through the compositor, the preview and the export dialog
  ['ovoz', 'render'], // the voice analysis decodes sound with the shared sound decoding
  ['montaj', 'ovoz'], // the editor hosts the narrator window; subtitles and the silence cut are redone from the stored word timing
  ['formatlar', 'ai'], // the quiz studio writes through the chosen AI service and shows whether a key is there
  ['formatlar', 'mavzular'], // quiz questions are compared by the topic similarity and kept in the topics document
  ['formatlar', 'render'], // the quiz montage writes the card, span and subtitle settings that the quiz elements read
  ['formatlar', 'montaj'], // the quiz video gets the editor's generated music under it
  ['formatlar', 'ovoz'], // quiz narration is synthesised with the speech helpers
  ['formatlar', 'rasmlar'], // the quiz studio draws its scene pictures with the in-app image queue
  ['formatlar', 'ssenariy'], // quiz reviews are tied to their text by the script's text fingerprint
  ['montaj', 'nashr'], // the editor's toolbar opens the publishing window
  ['nashr', 'render'], // thumbnails are drawn with the compositor's fonts; saved texts refresh the video archive
  ['nashr', 'ssenariy'], // publishing reads the script work, its answer reader and system text
  ['nashr', 'ai'], // the AI service choice of the publishing screens
  ['montaj', 'ai'], // the editor's AI chat picks a ready AI service
  ['montaj', 'ssenariy'], // the editor's AI chat reads the script work's cast by scene and its language
  ['ssenariy', 'ai'], // the script screen picks its AI service from the keys and AI settings
  ['loyihaOchish', 'paket'], // the projects home's other ways open a package and pack the opened project
  ['avto', 'ssenariy'], // the automatic mode runs the script pipeline on the project's work
  ['avto', 'ai'], // the automatic mode's AI service choice
  ['avto', 'mavzular'], // a finished script adds its topic to the topic history
  ['avto', 'rasmlar'], // the images step draws with the in-app image queue
  ['avto', 'montaj'], // the assembly and music steps run the editor's one-step assembly and generated music
  ['avto', 'ovoz'], // the voice step synthesises the narration or takes the studio's block files; the assembly times the words
  ['loyihaOchish', 'ai'], // the new-project wizard's readiness picks the AI text service
  ['loyihaOchish', 'mavzular'], // the new-project wizard offers catalogue topics as ideas
  ['ssenariy', 'mavzular'], // the script screen's topic gallery, own topics and the channel's topic history
  ['montaj', 'formatlar'], // the editor opens the Shorts dialog
  ['formatlar', 'montaj'], // a Short breaks its automatic subtitles again with the editor's line builder
  ['olchov', 'montaj'], // the object-finding test sends the smart marks' locate request and reads its boxes
  ['montaj', 'loyihaOchish'], // the editor's sub-steps strip reads the project's road status and keeps its skipped steps
  ['olchov', 'rasmlar'], // the object-finding test sends pictures sized for each service like every AI picture
  ['olchov', 'ai'], // the object-finding test offers the services that are ready
  ['loyihaOchish', 'olchov'], // the opened project's card opens the object-finding test
  ['loyihaOchish', 'formatlar'], // the wizard's quiz and size-comparison families show their kinds before handing over
  ['loyihaOchish', 'kutubxona-ekran'], // the wizard's new-character card opens the character form and saves like the characters screen
];

const any = (folders) => `^(${folders.join('|')})/`;
// Whatever is outside the page's own folders: packages, the repository's scripts, package.json.
const outside = '^(node_modules|\\.\\.)/|^[^/]+$';
// Type directives (`/// <reference types="vite/client" />`) resolve to no file and are left to tsc,
// so the rules below take only imports that resolve (`couldNotResolve: false`).

const layerRules = lower.map((layer, i) => ({
  name: `layer-${layer.join('-')}`,
  comment: `${layer.join(', ')} import only ${lower.slice(0, i + 1).flat().join(', ')}`,
  severity: 'error',
  from: { path: any(layer) },
  to: { pathNot: [any(lower.slice(0, i + 1).flat()), outside], couldNotResolve: false },
}));

const feature = `^(?!(?:${named.join('|')}|node_modules)/)([^/]+)/`;
const withPairs = [...new Set(featurePairs.map(([from]) => from))];

const featureRule = (name, from, allowed) => ({
  name,
  comment: 'a feature imports no other feature (allowed pairs are listed in featurePairs)',
  severity: 'error',
  from,
  to: { path: feature, pathNot: ['^$1/', outside, ...allowed.map((f) => `^${f}/`)], couldNotResolve: false },
});

const featureRules = [
  featureRule('feature-to-feature', withPairs.length ? { path: feature, pathNot: any(withPairs) } : { path: feature }, []),
  ...withPairs.map((a) =>
    featureRule(`feature-to-feature-${a}`, { path: `^(${a})/` }, featurePairs.filter(([f]) => f === a).map(([, b]) => b)),
  ),
];

module.exports = {
  forbidden: [
    ...layerRules,
    ...featureRules,
    {
      name: 'nothing-imports-shell',
      comment: 'the app frame sits on top: no layer below it imports it',
      severity: 'error',
      from: { pathNot: '^shell/' },
      to: { path: '^shell/' },
    },
    {
      name: 'first-screen-loads-alone',
      comment: 'the app frame loads the editor, the studios and the automatic mode only when they open (a dynamic import), so the page starts with the home page\'s code alone',
      severity: 'error',
      from: { path: '^shell/' },
      to: { path: '^(montaj/MontageEditor|formatlar/quiz/QuizStudio|formatlar/olcham/SizeStudio|avto/AvtoScreen)\\.tsx$', dynamic: false },
    },
    {
      name: 'no-circular',
      comment: 'modules that import each other, directly or around a loop',
      severity: 'error',
      from: {},
      to: { circular: true },
    },
  ],
  options: {
    doNotFollow: { path: 'node_modules' },
    exclude: { path: '^(node_modules|dist)/' },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
    enhancedResolveOptions: {
      extensions: ['.ts', '.tsx', '.js', '.mjs', '.json'],
    },
  },
};
