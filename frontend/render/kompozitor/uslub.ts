// The drawing style a styled clip carries in its settings, and the style's appear animation: the
// library's built-in style catalogue owns both.
export { resolveProjectStyle, styleAnimationState, type StyleAnimation } from '../../kutubxona/tayyorUslublar';
