// The page's side of the news: the shared document request and its careful readers.
export { useSocialLinks } from './havolalar';
export { parseNewsVideo, parseSocialLinks, socialLinkKeys, type NewsItem, type SocialLinkKey, type SocialLinks } from './hujjat';
export { isSafeLinkUrl, isSecureOrLocalUrl, sameOriginMediaUrl, youtubeEmbedUrl, youtubeThumbnailUrl } from './manzillar';
export { fetchNewsOnce, newsFetcher, newsSource } from './olish';
