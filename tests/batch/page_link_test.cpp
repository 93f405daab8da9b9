// The page's address read as the batch options it stands for, and the link of
// a screen read back as the same request. (The browser tests in
// tests/web/links_test.py hold the page's screens to the batch pictures.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/page_link.h"

namespace {

TEST(PageLink, ParametersAreTheBatchOptionsDecoded) {
  LinkRequest link;
  std::string error;
  ASSERT_TRUE(ReadLinkQuery("plot=Y%3DSIN(X)&plot=Y=1+X%20/%202&set=XMin%3D-5&style=line&mode=EGA", link, error))
      << error;
  EXPECT_TRUE(link.Plots);
  // "+" is a plus, %XX its byte, blanks dropped as the entry drops them.
  EXPECT_EQ(link.Request.Equations, (std::vector<std::string>{"Y=SIN(X)", "Y=1+X/2"}));
  EXPECT_EQ(link.Request.Values[static_cast<int>(BatchField::XMin)], -5.0);
  EXPECT_EQ(link.Request.Style, LineConnect);
  EXPECT_EQ(link.Line.AdapterArgs, std::vector<std::string>{"EGA"});
}

TEST(PageLink, RefusalsAreTheBatchRunsOwnOrNameTheParameter) {
  struct Case {
    const char* Query;
    const char* Said;
  };
  const Case cases[] = {
      {"plot=Z%3DX*Y", "--plot Z=X*Y: a Z= surface needs --3d"},
      {"set=XMin%3D-5", "--set, --style and --3d go with --plot"},
      {"plot=Y%3DX&3d=1", "option --3d takes no value"},
      {"plot=", "--plot needs an EQUATION"},
      {"mode=SVGA", "SVGA"},
      {"plot=Y%3DX&headless", "unknown parameter \"headless\""},
      {"session=a.kvx&style=line", "session replays a recorded session"},
      {"session=", "session needs the address"},
  };
  for (const Case& c : cases) {
    LinkRequest link;
    std::string error;
    EXPECT_FALSE(ReadLinkQuery(c.Query, link, error)) << c.Query;
    EXPECT_NE(error.find(c.Said), std::string::npos) << c.Query << ": " << error;
  }
  LinkRequest link;
  std::string error;
  EXPECT_FALSE(ReadLinkQuery(std::string(LinkMaxBytes + 1, 'a'), link, error));
}

TEST(PageLink, AModeAloneOrASessionDrawsNothing) {
  LinkRequest link;
  std::string error;
  ASSERT_TRUE(ReadLinkQuery("mode=CGA", link, error)) << error;
  EXPECT_FALSE(link.Plots);
  ASSERT_TRUE(ReadLinkQuery("session=bugs/one.kvx&mode=VGA", link, error)) << error;
  EXPECT_FALSE(link.Plots);
  EXPECT_EQ(link.SessionUrl, "bugs/one.kvx");
}

TEST(PageLink, TheLinkOfAScreenReadsBackAsItsCurvesAndSettings) {
  Session session;  // no menu bar: no colours to compare
  ProgramSettings& s = session.Settings;
  s.Curves = {"Y=SIN(X)", "Y>=X^2/4-3", "Y=X+1"};
  s.Axis.XMin = -2.5;
  s.Axis.YIntervals = 0.1;
  s.Axis.DotsOn = 0;
  s.Axis.SampleInterval = 2;  // for surfaces only: left out in 2-D
  s.GraphStyle = PlotPoints;
  s.GraphDriver = 3;  // EGA
  std::string query, error;
  ASSERT_TRUE(LinkQueryOfScreen(session, query, error)) << error;
  EXPECT_EQ(query,
            "plot=Y%3DSIN(X)&plot=Y%3E%3DX%5E2/4-3&plot=Y%3DX%2B1&set=XMin%3D-2.5&set=YIntervals%3D0.1&"
            "set=DotsOn%3D0&style=points&mode=EGA");
  LinkRequest link;
  ASSERT_TRUE(ReadLinkQuery(query, link, error)) << error;
  EXPECT_EQ(link.Request.Equations, s.Curves);
  EXPECT_EQ(link.Request.Values[static_cast<int>(BatchField::YIntervals)], 0.1);
  EXPECT_EQ(link.Request.Values[static_cast<int>(BatchField::DotsOn)], 0.0);
  EXPECT_FALSE(link.Request.Values[static_cast<int>(BatchField::SampleInterval)].has_value());

  s.Curves.clear();
  ASSERT_TRUE(LinkQueryOfScreen(session, query, error)) << error;
  EXPECT_EQ(query, "mode=EGA");
}

}  // namespace
