// The program's text pages: the help topics, the function list and the
// title page, shown with the toolkit's ShowPage.
#pragma once

#include "ui/menu.h"
#include "ui/pages.h"

// The page commands: the help topics (HelpDesktop .. HelpHardware) and the
// function list; an unknown help code shows nothing and reads no key.
void ShowHelpPage(const UiLook& look, int code);
void ShowFunctionList(const UiLook& look);
void ShowTitlePage(const UiLook& look);

// The lines of those pages; help codes other than the topics have none.
PageLines HelpPageLines(int code);
PageLines FunctionListLines();
PageLines TitlePageLines();
