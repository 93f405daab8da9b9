// What the page does for its links, replays and records (web_links.js): the
// buttons Link, Record, Replay, Pause and Stop, the session a replay plays, the
// message of a link that is refused, and the downloads.
#pragma once

// The page's buttons, as the field of a WebCommand event.
enum WebPageCommand : int {
  WebLinkButton = 1,    // copy the link of the screen now
  WebPauseButton = 2,   // pause the replay, or let it go on
  WebStopButton = 3,    // stop the replay: the program is the person's
  WebRecordButton = 4,  // download the record of the page's session so far
  WebShotButton = 5,    // the Screenshot button: as F12
};

extern "C" {
// Opens the page's files (the current directory kept in its storage), and
// registers its offline cache (the service worker) where the browser has one.
void kurvex_links_start(void);
// Adds the buttons Link, Record and Replay, the replay's Pause and Stop, and
// the page's drop target for a recorded session.
void kurvex_links_controls(void);
// The page's query (after "?"), percent-encoded as the address holds it, into
// buf; returns its length in bytes, which is more than size - 1 when it did not fit.
int kurvex_link_query(char* buf, int size);
// Fetches the recorded session at url (relative to the page), or, for an empty
// url, takes the one dropped on the page or chosen with its button before it
// reloaded. Returns its length in bytes; -1 when there is none; -2 when it
// could not be had, with the reason in why. The program waits meanwhile.
int kurvex_fetch_session(const char* url, int maxBytes, char* why, int whySize);
// The session fetched last, size bytes of it.
void kurvex_take_session(char* buf, int size);
// The page shows that the link was refused, with the message, and runs nothing.
void kurvex_link_refused(const char* message);
// The link of the screen (a query; ok 0: the reason none can be made) is copied
// to the clipboard and shown.
void kurvex_link_ready(const char* text, int ok);
// The replay's state on the page: lines done of total, paused, still playing.
void kurvex_replay_state(int done, int total, int paused, int playing);
// Downloads the last frame, without the pointer, as name.
void kurvex_save_screen_as(const char* name);
// Downloads the last frame as the next kurvex-NNNN.png and gives its name
// (empty when there is no frame to save).
void kurvex_screenshot_named(char* name, int size);
// Downloads text as a file of this name.
void kurvex_download_text(const char* name, const char* text, int length);
}
