// What the WebAssembly program calls of its page (--js-library); page.js does the work.
mergeInto(LibraryManager.library, {
  fs_web_draw: function (commands, count) {
    Module['fsPage'].draw(HEAPF32.subarray(commands >> 2, (commands >> 2) + count));
  },
  fs_web_dirty: function () { return Module['fsPage'].takeDirty() ? 1 : 0; },
  fs_web_string: function (id, text, length) {
    Module['fsPage'].strings[id] = UTF8ToString(text, length);
  },
  fs_web_picture: function (id, kind, text, rgba, width, height) {
    Module['fsPage'].definePicture(id, kind, UTF8ToString(text), HEAPU8.slice(rgba, rgba + width * height * 4),
                                   width, height);
  },
  fs_web_open_url: function (url) { Module['fsPage'].openUrl(UTF8ToString(url)); },
  fs_web_download: function (name, text, length) {
    Module['fsPage'].download(UTF8ToString(name), UTF8ToString(text, length));
  },
  fs_web_choose_file: function () { return Module['fsPage'].chooseFile() ? 1 : 0; },
  fs_web_take_chosen_file: function (out, size) {
    var page = Module['fsPage'], text = page.chosenText;
    if (text === null || text === undefined) return -1;
    var length = lengthBytesUTF8(text);
    if (length + 1 > size) return length + 1;  // asked again with room for it
    page.chosenText = null;
    stringToUTF8(text, out, size);
    return length;
  },
  fs_web_can_vibrate: function () { return Module['fsPage'].canVibrate() ? 1 : 0; },
  fs_web_vibrate: function (milliseconds) { Module['fsPage'].vibrate(milliseconds); },
  fs_web_sound_rate: function () { return Module['fsPage'].soundRate(); },
  fs_web_sound_clip: function (id, samples, count) {
    Module['fsPage'].soundClip(id, HEAP16.subarray(samples >> 1, (samples >> 1) + count));
  },
  fs_web_sound_file: function (id, url, loopStart, loopLength) {
    Module['fsPage'].soundFile(id, UTF8ToString(url), loopStart, loopLength);
  },
  fs_web_sound_play: function (voice, clip, oneShot, loop, volume) {
    Module['fsPage'].soundPlay(voice, clip, !!oneShot, !!loop, volume);
  },
  fs_web_sound_stop: function (voice) { Module['fsPage'].soundStop(voice); },
  fs_web_sound_pause: function (voice, paused) { Module['fsPage'].soundPause(voice, !!paused); },
  fs_web_sound_volume: function (voice, volume) { Module['fsPage'].soundVolume(voice, volume); },
  fs_web_files_written: function () { Module['fsPage'].storeFiles(); },
  fs_web_earned: function () { Module['fsPage'].earned(); },
  fs_web_capture: function (x, y, w, h, file, error, size) {
    const why = Module['fsPage'].capture(x, y, w, h, UTF8ToString(file));
    if (!why) return 1;
    stringToUTF8(why, error, size);
    return 0;
  },
});
