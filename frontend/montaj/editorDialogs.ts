// The montage editor's windows, named apart from the editor so the pages that open it need not load it.
export type EditorDialog = 'eksport' | 'seo' | 'rasmNavbat' | 'diktor' | 'tillar' | 'yigish' | 'aqlli' | 'shorts';

/** The windows a caller may ask the editor to open first. */
export const editorDialogs: readonly Extract<EditorDialog, 'eksport' | 'seo' | 'diktor' | 'yigish' | 'aqlli'>[] = ['eksport', 'seo', 'diktor', 'yigish', 'aqlli'];
