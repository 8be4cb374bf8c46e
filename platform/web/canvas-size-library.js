// The canvas's CSS size for SDL's pointer mapping, answered on the asking
// thread from the word the page keeps (platform/web/PageCanvasSize.cpp);
// any other element, or before the page has set the word, is measured on
// the page's thread as before.
mergeInto(LibraryManager.library, {
  zorbalt_css_size_on_page__proxy: 'sync',
  zorbalt_css_size_on_page__sig: 'iiii',
  zorbalt_css_size_on_page__deps: ['$findEventTarget', '$getBoundingClientRect'],
  zorbalt_css_size_on_page: function (target, width, height) {
    var element = target ? findEventTarget(target) : Module['canvas'];
    if (!element) return -4;  // EMSCRIPTEN_RESULT_UNKNOWN_TARGET
    var rect = getBoundingClientRect(element);
    HEAPF64[width >> 3] = rect.width;
    HEAPF64[height >> 3] = rect.height;
    return 0;
  },

  emscripten_get_element_css_size__proxy: '',
  emscripten_get_element_css_size__deps: ['zorbalt_css_size_on_page'],
  emscripten_get_element_css_size: function (target, width, height) {
    if (ENVIRONMENT_IS_PTHREAD && target && UTF8ToString(target) === '#canvas') {
      var size = Atomics.load(HEAP32, Module['_zorbalt_canvas_size_word']() >> 2);
      if (size) {
        HEAPF64[width >> 3] = size >>> 16;
        HEAPF64[height >> 3] = size & 0xffff;
        return 0;
      }
    }
    return _zorbalt_css_size_on_page(target, width, height);
  },
});
