// The program in a browser page: the same run as the command line's, on the
// page's backend. The page's address is its command line (launch/page_link.h):
// the mode, a link's curves, typed as the batch run types them, or a recorded
// session to replay.
#include <memory>
#include <string>
#include <vector>

#include <algorithm>

#include "app/kurvex.h"
#include "backends/headless/headless_backend.h"
#include "backends/web/web_backend.h"
#include "backends/web/web_links.h"
#include "files/escape.h"
#include "launch/batch.h"
#include "launch/page_link.h"
#include "launch/page_replay.h"
#include "launch/recording.h"

namespace {

std::string PageQuery() {
  std::vector<char> buf(LinkMaxBytes + 1, '\0');
  const int length = kurvex_link_query(buf.data(), static_cast<int>(buf.size()));
  // A longer query is cut at the bound, and refused for its length.
  return std::string(buf.data(), static_cast<size_t>(std::clamp(length, 0, static_cast<int>(LinkMaxBytes) + 1)));
}

// The session the page is asked to replay: the link's, or one dropped on the
// page; false with the message when there is one that cannot be had or read.
bool SessionToReplay(const std::string& url, HeadlessScript& script, bool& found, std::string& error) {
  found = false;
  char why[512] = {};
  const int length = kurvex_fetch_session(url.c_str(), static_cast<int>(ScriptMaxBytes), why, sizeof why);
  const std::string named = url.empty() ? "the session" : "session " + EscapedInput(url);
  if (length == -1) return true;
  if (length < 0) {
    error = "cannot read " + named + ": " + why;
    return false;
  }
  std::string text(static_cast<size_t>(length), '\0');
  kurvex_take_session(text.data(), length);
  found = true;
  // A record someone sent is held to what a safe replay may do: plain picture
  // names, a bounded number of them, bounded waits.
  if (!ParseHeadlessScript(text, script, error) || !BoundReplay(script, error)) {
    error = named + ": " + error;
    return false;
  }
  return true;
}

// The keys of a link's batch run, planned as the command line plans them;
// false with the message when the menus offer no way to a setting.
bool LinkScript(const LinkRequest& link, std::vector<std::string>& adapterArgs, Session& session,
                HeadlessScript& script, std::string& error) {
  BatchStart start;
  const std::string keys = PlanBatch(link.Request, adapterArgs, session, start);
  if (keys.empty()) {
    error = "the menus offer no way to a setting asked for";
    return false;
  }
  return ParseHeadlessScript(keys, script, error);
}

}  // namespace

int main() {
  // The page's files (its palette files) are there from here on: a link is planned for them.
  kurvex_links_start();
  LinkRequest link;
  std::string error;
  HeadlessScript script;
  Session session;
  bool replay = false;
  if (!ReadLinkQuery(PageQuery(), link, error)) {
    kurvex_link_refused(error.c_str());
    return ExitUsage;
  }
  std::vector<std::string> adapterArgs = link.Line.AdapterArgs;
  if ((link.Plots && !LinkScript(link, adapterArgs, session, script, error)) ||
      (!link.Plots && !SessionToReplay(link.SessionUrl, script, replay, error))) {
    kurvex_link_refused(error.c_str());
    return ExitUsage;
  }
  Platform platform;
  std::unique_ptr<WebPageBackend> page = CreateWebBackend();
  // A replay starts as its session started; the page's own record starts as this run does.
  if (replay) TakeScriptStart(script.Start, adapterArgs, session.Settings);
  ScriptStart start = FindRunStart(adapterArgs);
  if (!session.Settings.GivenPalettes.empty()) start.Palettes = session.Settings.GivenPalettes;
  ScriptPlayer player(std::move(script.Lines));
  WebRun run;
  if (link.Plots || replay) run.Script = &player;
  run.RecordHead = RecordHead(start);
  run.RecordMaxBytes = ScriptMaxBytes;
  run.Link = [&session](std::string& query, std::string& why) {
    return LinkQueryOfScreen(session, query, why);
  };
  page->BeginRun(std::move(run));
  platform.Io = std::move(page);
  const int code = RunKurvex(platform, session, adapterArgs);
  WebProgramEnded(code);
  return code;
}
