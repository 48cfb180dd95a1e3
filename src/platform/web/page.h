#pragma once
// What the page's JavaScript (web.js, page.js) and the WebAssembly program call of each other.
// Positions are in canvas pixels (device pixels), origin top left.

extern "C" {

// ---- The page's, called by the program -----------------------------------------------------
/// Draws a frame's commands (canvas.cpp says how they are laid out).
void fs_web_draw(const float* commands, int count);
/// Whether the canvas lost or must redraw what it shows (a new size, a picture that arrived
/// since); asking clears it.
int fs_web_dirty();
/// Names string `id` for later draw commands.
void fs_web_string(int id, const char* text, int length);
/// Defines picture `id`: an emoji (`text`, kind 0), a picture file (`text`, a path in the
/// program's files; kind 1 a PNG, kind 3 an SVG drawn at the size it shows), or straight RGBA
/// pixels of `width`×`height` (kind 2; `text` names the shape they draw, if any), or those of a
/// round rectangle that the page draws again at the size it shows (kind 4).
void fs_web_picture(int id, int kind, const char* text, const unsigned char* rgba, int width, int height);
void fs_web_open_url(const char* url);
/// Offers `text` as a download named `name`.
void fs_web_download(const char* name, const char* text, int length);
/// Opens the browser's file picker; what is chosen is taken by fs_web_take_chosen_file.
int fs_web_choose_file();
/// The chosen file's text into `out` (its length), or -1 while none was chosen; a number
/// larger than `size` asks for that much room (the text is kept).
int fs_web_take_chosen_file(char* out, int size);
int fs_web_can_vibrate();
void fs_web_vibrate(int milliseconds);
/// The audio context's sample rate; 0 when the browser has no WebAudio.
int fs_web_sound_rate();
void fs_web_sound_clip(int id, const short* samples, int count);
/// Clip `id` is the compressed file at `url` (beside the page), looping over `loopLength`
/// seconds from `loopStart`; the page fetches and decodes it when it first plays.
void fs_web_sound_file(int id, const char* url, double loopStart, double loopLength);
void fs_web_sound_play(int voice, int clip, int oneShot, int loop, float volume);
void fs_web_sound_stop(int voice);
void fs_web_sound_pause(int voice, int paused);
void fs_web_sound_volume(int voice, float volume);
/// A kept file changed (the preferences, a photo): the page copies what changed to the
/// browser's storage.
void fs_web_files_written();
/// Something the child earned was written durably: the page asks the browser to keep its storage.
void fs_web_earned();
/// Writes `w`×`h` of what the canvas shows at `x`, `y` as a PNG file `file` of the program's
/// files: 1 when it is written, else 0 with the reason in `error` (at most `size` bytes).
int fs_web_capture(int x, int y, int w, int h, const char* file, char* error, int size);

// ---- The program's, called by the page -----------------------------------------------------
/// kind 0 down, 1 move, 2 up (the pointer the page follows: the mouse or the first finger).
void fs_web_pointer(int kind, float x, float y);
void fs_web_back();
void fs_web_resize(float width, float height);
/// 1 while the tab is hidden: no frames until 0.
void fs_web_pause(int paused);
/// The page has news for the game (a picture arrived, a file was chosen): frames that had
/// stopped on a still picture start again.
void fs_web_wake();
/// 1 while the frames have stopped on a still picture with nothing due.
int fs_web_asleep();
/// Seconds until the game next has something timed to do (Engine::NextDue).
double fs_web_due();
/// Where to touch the object at `path` (as a script names it): true with `out` set to canvas
/// pixels, false when it is not there or not active.
int fs_web_aim(const char* path, float* out);
/// The text of the object at `path` (as a script names it); "" when it has none or is not active.
const char* fs_web_text(const char* path);
/// The active scene's name.
const char* fs_web_scene();
/// The controls a press can reach now, a line each: the path, a tab, then left, top, width and
/// height of what their pictures cover, canvas pixels.
const char* fs_web_touch_areas();
/// What a press at canvas pixel (x, y) goes to: the control's path, a layer above the scene as
/// a player names it ("the banner"), or "" for nothing.
const char* fs_web_touch_at(float x, float y);
/// Whether a full-screen ad is up.
int fs_web_ad_shown();
/// Where the close button of the full-screen ad is, when one is up and can be closed.
int fs_web_ad_close(float* out);
/// Frames since the last call, their mean and longest cost in ms (step and draw): out[0..2].
void fs_web_frame_cost(double* out);
/// The stored preference `key` as "int 3", "float 0.5" or "string abc"; "" when none.
const char* fs_web_pref(const char* key);
/// What the browser answered when asked to keep the storage: 1 it promised, 0 it did not.
void fs_web_storage_kept(int kept);
}
