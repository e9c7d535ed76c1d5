// One lint rule of the page: a change to the open project is computed from the project it is given.
// An edit function that takes no argument hands over a project computed earlier (often before an
// await) and silently drops what the user did meanwhile; the same holds for the editor's `amal`.
import tsParser from '@typescript-eslint/parser';

const edits = ['tahrir', 'amal'];
const message = 'An edit must compute the new project from the project it is given: write tahrir((loyiha) => …), never a function that ignores the project it is given.';

export default [
  { ignores: ['node_modules/**', 'dist/**', '**/*.d.ts'] },
  {
    files: ['**/*.ts', '**/*.tsx'],
    languageOptions: { parser: tsParser, parserOptions: { ecmaFeatures: { jsx: true } } },
    linterOptions: { reportUnusedDisableDirectives: 'error', noInlineConfig: true },
    rules: {
      'no-restricted-syntax': [
        'error',
        ...edits.flatMap((nom) => [
          { selector: `CallExpression[callee.name='${nom}'] > ArrowFunctionExpression[params.length=0]`, message },
          { selector: `CallExpression[callee.property.name='${nom}'] > ArrowFunctionExpression[params.length=0]`, message },
        ]),
      ],
    },
  },
];
