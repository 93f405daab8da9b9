#include "launch/page_link.h"

#include <vector>

#include "app/startup.h"
#include "files/escape.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// %XX becomes its byte; a "%" without two hex digits stays as it is. A "+" is
// a plus, not a blank, so that a link written by hand means what it says.
std::string Decoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// Letters, digits and the marks a query may hold as they are; the rest (= & # + %
// blank ^ < > and any byte beyond ASCII) as %XX.
std::string Encoded(std::string_view text) {
  constexpr std::string_view Plain = "-._~()*!,:/'";
  constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    const bool alnum = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
    if (alnum || Plain.find(c) != std::string_view::npos) {
      out += c;
    } else {
      out += '%';
      out += Hex[u >> 4];
      out += Hex[u & 15];
    }
  }
  return out;
}

void Add(std::string& query, std::string_view name, std::string_view value, bool flag = false) {
  if (!query.empty()) query += '&';
  query += name;
  if (flag) return;
  query += '=';
  query += Encoded(value);
}

}  // namespace

bool ReadLinkQuery(std::string_view query, LinkRequest& out, std::string& error) {
  out = LinkRequest{};
  error.clear();
  if (query.size() > LinkMaxBytes) {
    error = "the link is longer than " + std::to_string(LinkMaxBytes) + " bytes";
    return false;
  }
  // The options a batch run would be given, checked by the command line's own reader.
  std::vector<std::string> args = {"kurvex", "--headless", "--screenshot=page"};
  std::vector<std::string> adapter;
  bool batchOptions = false;
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view part = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (part.empty()) continue;
    const size_t eq = part.find('=');
    const std::string name = Decoded(part.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? "" : Decoded(part.substr(eq + 1));
    if (name == "plot" || name == "set" || name == "style") {
      args.push_back("--" + name + "=" + value);
      batchOptions = true;
    } else if (name == "3d") {
      args.push_back(eq == std::string_view::npos ? "--3d" : "--3d=" + value);
      batchOptions = true;
    } else if (name == "mode") {
      adapter = {value};
    } else if (name == "session") {
      out.SessionUrl = value;
      if (value.empty()) {
        error = "session needs the address of a recorded session (a .kvx file)";
        return false;
      }
    } else {
      error = "unknown parameter \"" + EscapedInput(name) +
              "\" (a link takes plot, set, style, 3d, mode and session)";
      return false;
    }
  }
  if (batchOptions && !out.SessionUrl.empty()) {
    error = "session replays a recorded session: leave out plot, set, style and 3d";
    return false;
  }
  args.push_back("--");
  args.insert(args.end(), adapter.begin(), adapter.end());
  if (!ParseCommandLine(args, out.Line, error)) return false;
  out.Plots = IsBatch(out.Line);
  return !out.Plots || ReadBatchRequest(out.Line, out.Request, error);
}

bool LinkQueryOfScreen(const Session& session, std::string& query, std::string& error) {
  const ProgramSettings& settings = session.Settings;
  query.clear();
  error.clear();
  if (!settings.Curves.empty()) {
    CommandLine options;
    OptionsOfSession(session, options);
    for (const std::string& curve : settings.Curves) Add(query, "plot", curve);
    for (const std::string& set : options.Settings) Add(query, "set", set);
    if (!options.Style.empty()) Add(query, "style", options.Style);
    if (options.ThreeD) Add(query, "3d", "", true);
  }
  Add(query, "mode", AdapterName(settings.GraphDriver));
  // The link must open as the screen it stands for, or not be given at all.
  LinkRequest check;
  if (!ReadLinkQuery(query, check, error)) {
    error = "no link can draw this screen: " + error;
    query.clear();
    return false;
  }
  return true;
}
