// The page's address as the program's command line. A link that draws a graph,
// index.html?plot=Y%3DSIN(X)&set=XMin%3D-5&style=line&3d&mode=EGA, asks for
// what the batch options ask for and is checked as they are; the link of the
// screen now is made of the same options. A link may instead name a recorded
// session to replay (session=URL).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/session.h"
#include "launch/batch.h"
#include "launch/cmdline.h"

// A longer query is refused, and no link of the screen is made longer.
constexpr size_t LinkMaxBytes = 65536;

// What a link asks of the page.
struct LinkRequest {
  CommandLine Line;         // the options the parameters stand for; AdapterArgs from mode
  bool Plots = false;       // the link draws a graph: Request holds it, checked
  BatchRequest Request;
  std::string SessionUrl;   // session=URL: a recorded session to replay; empty when none
};

// Reads a link's query (the part after "?", percent-encoded; "+" is a plus):
// plot and set (each again for more), style, 3d, mode, session. False with the
// message for the user: the batch run's own for bad options, or one naming a
// parameter the page does not know.
bool ReadLinkQuery(std::string_view query, LinkRequest& out, std::string& error);
// The query of the link that reproduces the curves graphed since the graph
// window was last cleared, the settings and colours that differ from the
// defaults, the style and the mode of the session's screen now ("mode=VGA"
// alone when no curve is on it). False with the reason when no link can hold them.
bool LinkQueryOfScreen(const Session& session, std::string& query, std::string& error);
